// asc.jar's ways through a finally: exits by a return address, returns kept
// in a register across it, and the rethrow-only handler of a try without catch.
#include <algorithm>
#include <span>
#include <unordered_set>

#include "abc/abc_file.h"
#include "engine/body_scan.h"
#include "engine/control_flow.h"
#include "engine/decoding_table.h"
#include "engine/instruction.h"
#include "engine/opcodes.h"

namespace tolvask {
namespace {

// The register a getlocal reads or a setlocal writes, or -1.
std::int64_t registerOf(const Instruction& step, std::uint8_t longForm, std::uint8_t shortBase) {
    if (step.opcode == longForm) {
        return step.index;
    }
    if (step.opcode >= shortBase && step.opcode < shortBase + 4) {
        return step.opcode - shortBase;
    }
    return -1;
}
std::int64_t readRegister(const Instruction& step) { return registerOf(step, 0x62, 0xD0); }
std::int64_t writtenRegister(const Instruction& step) { return registerOf(step, 0x63, 0xD4); }

// The body's instructions in code order, debug instructions left out, up to
// the first one that cannot be decoded.
std::vector<Instruction> readSteps(std::span<const std::uint8_t> code) {
    std::vector<Instruction> steps;
    Instruction step;
    for (std::uint32_t offset = 0; offset < code.size(); offset += step.length) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, step)) {
            break;
        }
        if (!isDebugOpcode(step.opcode)) {
            steps.push_back(step);
        }
    }
    return steps;
}

std::uint32_t endOf(const Instruction& step) { return step.offset + step.length; }

bool opcodesAt(std::span<const Instruction> steps, std::size_t at, std::initializer_list<std::uint8_t> opcodes) {
    if (at + opcodes.size() > steps.size()) {
        return false;
    }
    return std::equal(opcodes.begin(), opcodes.end(), steps.begin() + static_cast<std::ptrdiff_t>(at),
                      [](std::uint8_t opcode, const Instruction& step) { return step.opcode == opcode; });
}

// "getlocal r; kill r; <leaving>" at `at`: the register, or -1.
std::int64_t returnedRegister(std::span<const Instruction> steps, std::size_t at, std::uint8_t leaving) {
    if (at + 3 > steps.size() || steps[at + 1].opcode != kKill || steps[at + 2].opcode != leaving) {
        return -1;
    }
    std::int64_t reg = readRegister(steps[at]);
    return reg >= 0 && steps[at + 1].index == reg ? reg : -1;
}

void findFinallyExits(BodyScan& scan, std::span<const Instruction> steps) {
    std::unordered_set<std::uint32_t> returnAddresses;
    for (const Instruction& step : steps) {
        if (step.opcode == kLookupSwitch) {
            for (std::size_t k = 0; k < step.caseOffsets.size(); ++k) {
                returnAddresses.insert(static_cast<std::uint32_t>(std::int64_t{step.offset} + step.caseOffsets[k]));
            }
        }
    }
    for (std::size_t j = 1; j + 3 < steps.size(); ++j) {
        const Instruction& jump = steps[j];
        const Instruction& address = steps[j - 1];
        if (jump.opcode != kJump || address.opcode != kPushByte || static_cast<std::int8_t>(address.byte) < 0 ||
            !opcodesAt(steps, j + 1, {kLabel, kPop, kLabel}) || !returnAddresses.contains(steps[j + 3].offset)) {
            continue;
        }
        const std::size_t landing = j + 4;
        // The finally handler's own rethrow comes back here too: that jump
        // is how the handler reaches the finally's code, no exit.
        if (returnedRegister(steps, landing, kThrow) >= 0) {
            continue;
        }
        scan.finallyExits[jump.offset] = endOf(steps[j + 3]);
        const std::int64_t returned = returnedRegister(steps, landing, kReturnValue);
        if (returned >= 0 && j >= 2 && writtenRegister(steps[j - 2]) == returned) {
            scan.returnsThroughFinally[steps[j - 2].offset] = endOf(steps[landing + 2]);
        }
    }
}

// The handler's scope set-up, then "newcatch; dup; setlocal; pushscope; throw".
bool onlyRethrows(std::span<const Instruction> steps, std::size_t at, std::uint32_t index) {
    // The set-up pushes the scopes of the body again: a few instructions.
    constexpr std::size_t kMaxSetUp = 16;
    const std::size_t setUpEnd = std::min(steps.size(), at + kMaxSetUp);
    while (at < setUpEnd && steps[at].opcode != kNewCatch) {
        const std::uint8_t opcode = steps[at].opcode;
        if (opcode != kPushScope && readRegister(steps[at]) < 0) {
            return false;
        }
        ++at;
    }
    return at + 4 < steps.size() && steps[at].opcode == kNewCatch && steps[at].index == index &&
           steps[at + 1].opcode == kDup && writtenRegister(steps[at + 2]) >= 0 &&
           opcodesAt(steps, at + 3, {kPushScope, kThrow});
}

void findRethrowOnlyHandlers(BodyScan& scan, const MethodBodyInfo& body, std::span<const Instruction> steps) {
    std::span<const ExceptionInfo> entries = body.exception;
    scan.rethrowOnly.assign(entries.size(), false);
    // The widest finally range starting at each offset: a table of thousands
    // of entries is read twice, not once per entry.
    std::unordered_map<std::uint32_t, std::uint32_t> widestFinally;
    for (const ExceptionInfo& entry : entries) {
        if (isFinallyEntry(entry)) {
            std::uint32_t& end = widestFinally[entry.from];
            end = std::max(end, entry.to);
        }
    }
    for (std::uint32_t index = 0; index < entries.size(); ++index) {
        const ExceptionInfo& entry = entries[index];
        if (!isFinallyEntry(entry) || widestFinally[entry.from] <= entry.to) {
            continue;
        }
        auto handler = std::lower_bound(steps.begin(), steps.end(), entry.target,
                                        [](const Instruction& step, std::uint32_t offset) { return step.offset < offset; });
        if (handler != steps.end() && handler->offset == entry.target &&
            onlyRethrows(steps, static_cast<std::size_t>(handler - steps.begin()), index)) {
            scan.rethrowOnly[index] = true;
        }
    }
}

}  // namespace

void findFinallyShapes(BodyState& state) {
    const std::vector<Instruction> steps = readSteps(state.body.code);
    findFinallyExits(state.scan, steps);
    findRethrowOnlyHandlers(state.scan, state.body, steps);
}

}  // namespace tolvask
