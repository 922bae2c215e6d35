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

// The position of the step at `offset`, or steps.size().
std::size_t positionOf(std::span<const Instruction> steps, std::int64_t offset) {
    auto found = std::lower_bound(steps.begin(), steps.end(), offset,
                                  [](const Instruction& step, std::int64_t at) { return step.offset < at; });
    return found != steps.end() && found->offset == offset ? static_cast<std::size_t>(found - steps.begin())
                                                           : steps.size();
}

// The offset of the first step at or after `offset`, or -1.
std::int64_t landingOf(std::span<const Instruction> steps, std::int64_t offset) {
    auto found = std::lower_bound(steps.begin(), steps.end(), offset,
                                  [](const Instruction& step, std::int64_t at) { return step.offset < at; });
    return found == steps.end() ? -1 : found->offset;
}

// The number a selector store at steps[at] writes (`pushbyte k; [coerce_a];
// setlocal s`), or -1 when no pushbyte gives it.
std::int64_t storedNumber(std::span<const Instruction> steps, std::size_t at) {
    if (at == 0) {
        return -1;
    }
    std::size_t pushed = at - 1;
    if (steps[pushed].opcode == kCoerceA && pushed > 0) {
        --pushed;
    }
    return steps[pushed].opcode == kPushByte ? static_cast<std::int8_t>(steps[pushed].byte) : -1;
}

// ASC 2.0's finally handler at steps[at]: its scopes, then the stores of the
// exception and of the handler's number into the selector. Returns the
// position of the first step of the finally's code, or 0.
std::size_t selectorHandler(std::span<const Instruction> steps, std::size_t at, std::int64_t& thrown,
                            std::int64_t& selector) {
    constexpr std::size_t kMaxSetUp = 16;
    const std::size_t setUpEnd = std::min(steps.size(), at + kMaxSetUp);
    while (at < setUpEnd && (steps[at].opcode == kPushScope || readRegister(steps[at]) >= 0)) {
        ++at;
    }
    if (at + 3 >= steps.size() || steps[at + 1].opcode != kPushByte) {
        return 0;
    }
    thrown = writtenRegister(steps[at]);
    selector = writtenRegister(steps[at + 2]);
    return thrown >= 0 && selector >= 0 && thrown != selector ? at + 3 : 0;
}

void findSelectorFinallies(BodyScan& scan, const MethodBodyInfo& body, std::span<const Instruction> steps) {
    // Each finally's code is read once: a hostile table naming one handler
    // many times does not multiply the work.
    std::unordered_set<std::uint32_t> handlersRead;
    for (std::uint32_t index = 0; index < body.exception.size(); ++index) {
        const ExceptionInfo& entry = body.exception[index];
        if (!isFinallyEntry(entry) || !handlersRead.insert(entry.target).second) {
            continue;
        }
        const std::size_t handler = positionOf(steps, entry.target);
        std::int64_t thrown = -1;
        std::int64_t selector = -1;
        const std::size_t code = handler < steps.size() ? selectorHandler(steps, handler, thrown, selector) : 0;
        if (code == 0) {
            continue;
        }
        // getlocal s; convert_i; lookupswitch, after the finally's code.
        std::size_t dispatch = code;
        while (dispatch + 2 < steps.size() &&
               !(readRegister(steps[dispatch]) == selector && steps[dispatch + 1].opcode == kConvertI &&
                 steps[dispatch + 2].opcode == kLookupSwitch)) {
            ++dispatch;
        }
        if (dispatch + 2 >= steps.size()) {
            continue;
        }
        const Instruction& lookup = steps[dispatch + 2];
        const std::size_t rethrow =
            positionOf(steps, landingOf(steps, std::int64_t{lookup.offset} + lookup.offsetOperand));
        if (lookup.caseOffsets.empty() || rethrow + 1 >= steps.size() || readRegister(steps[rethrow]) != thrown ||
            steps[rethrow + 1].opcode != kThrow) {
            continue;
        }
        const std::uint32_t finallyCode = steps[code].offset;
        scan.selectorFinallies[index] = lookup.offset;
        scan.finallyContinuations[lookup.offset] =
            static_cast<std::uint32_t>(std::int64_t{lookup.offset} + lookup.caseOffsets[0]);
        scan.hiddenStores.insert(steps[code - 3].offset);
        scan.hiddenStores.insert(steps[code - 1].offset);
        // The selector's stores, and the jumps to the finally's code.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Instruction& step = steps[i];
            if (writtenRegister(step) == selector) {
                if (storedNumber(steps, i) >= 0) {
                    scan.hiddenStores.insert(step.offset);
                }
                continue;
            }
            if (step.opcode != kJump || landingOf(steps, branchTarget(step)) != finallyCode) {
                continue;
            }
            std::uint32_t exit = 0;
            const std::int64_t k = i > 0 && writtenRegister(steps[i - 1]) == selector ? storedNumber(steps, i - 1) : -1;
            if (k > 0 && static_cast<std::size_t>(k) < lookup.caseOffsets.size()) {
                exit = static_cast<std::uint32_t>(std::int64_t{lookup.offset} +
                                                  lookup.caseOffsets[static_cast<std::size_t>(k)]);
            }
            scan.selectorJumps[step.offset] = exit;
        }
    }
}

}  // namespace

void findFinallyShapes(BodyState& state) {
    // Every shape here has a handler or a lookupswitch to come back by.
    std::span<const std::uint8_t> code = state.body.code;
    if (state.body.exception.empty() && std::find(code.begin(), code.end(), kLookupSwitch) == code.end()) {
        state.scan.rethrowOnly.clear();
        return;
    }
    const std::vector<Instruction> steps = readSteps(state.body.code);
    findFinallyExits(state.scan, steps);
    findRethrowOnlyHandlers(state.scan, state.body, steps);
    findSelectorFinallies(state.scan, state.body, steps);
}

namespace {

// The landing's instructions up to the one that leaves (at most a few);
// false when some other instruction comes first.
bool readLanding(BodyState& state, std::uint32_t landing, std::vector<Instruction>& read) {
    constexpr std::size_t kMaxLanding = 8;
    std::span<const std::uint8_t> code = state.body.code;
    Instruction step;
    for (std::uint32_t offset = landing; offset < code.size() && read.size() < kMaxLanding; offset += step.length) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, step)) {
            return false;
        }
        state.spend(1);
        if (isDebugOpcode(step.opcode) || step.opcode == kLabel) {
            continue;
        }
        read.push_back(step);
        if (step.opcode == kJump || step.opcode == kReturnVoid || step.opcode == kReturnValue ||
            step.opcode == kThrow) {
            return true;
        }
    }
    return false;
}

}  // namespace

void accountForLanding(BodyState& state, std::uint32_t landing) {
    std::vector<Instruction> read;
    if (readLanding(state, landing, read)) {
        state.accountFor(landing, std::int64_t{read.back().offset} + read.back().length);
    }
}

void emitFinallyExit(BodyState& state, std::uint32_t landing) {
    std::vector<Instruction> read;
    if (!readLanding(state, landing, read)) {
        state.unstructured = landing;
        return;
    }
    const Instruction& last = read.back();
    std::string statement;
    if (read.size() == 1 && last.opcode == kReturnVoid) {
        statement = "return;";
    } else if (read.size() == 1 && last.opcode == kJump) {
        statement = exitStatement(state, branchTarget(last));
    } else if (read.size() == 2 && last.opcode == kReturnValue && readRegister(read[0]) >= 0) {
        const auto reg = static_cast<std::size_t>(readRegister(read[0]));
        const ExprItem* value = reg < kRegisterCount ? state.registers[reg] : nullptr;
        if (value && !value->text.empty()) {
            statement = "return " + value->text + ";";
        }
    }
    if (statement.empty()) {
        state.unstructured = landing;
        return;
    }
    state.emit(std::move(statement));
    state.accountFor(landing, std::int64_t{last.offset} + last.length);
}

}  // namespace tolvask
