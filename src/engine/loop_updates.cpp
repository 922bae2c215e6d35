// The update part of asc.jar's for loops, where a continue of the body goes.
#include <algorithm>
#include <iterator>
#include <vector>

#include "abc/abc_file.h"
#include "engine/body_scan.h"
#include "engine/decoding_table.h"
#include "engine/instruction.h"
#include "engine/opcodes.h"

namespace tolvask {
namespace {

// What the update part of a for loop is made of: reads, steps and stores of
// locals, constants, arithmetic, conversions and debug records. The locals
// of a body with an activation (asc.jar makes one for a catch) are slots
// read and stored through its scope. Code with a call or a property in it
// is left as the end of the body it already is.
constexpr std::uint8_t kUpdateOpcodes[] = {
    0x02,                                            // nop
    0x08,                                            // kill
    0x24, 0x25, 0x2D, 0x2E, 0x2F,                    // pushbyte, pushshort, pushint, pushuint, pushdouble
    0x29, 0x2A,                                      // pop, dup
    0x62, 0x63, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7,  // getlocal, setlocal
    0x2B, 0x65, 0x6C, 0x6D,                          // swap, getscopeobject, getslot, setslot
    0x91, 0x92, 0x93, 0x94, 0xC0, 0xC1, 0xC2, 0xC3,  // increment, inclocal, decrement, declocal (and _i)
    0xA0, 0xA1, 0xA2, 0xC5, 0xC6, 0xC7,              // add, subtract, multiply (and _i)
    0x73, 0x74, 0x75, 0x76,                          // convert_i, _u, _d, _b
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x88,        // coerce
    0xEF, 0xF0, 0xF1,                                // debug, debugline, debugfile
};

constexpr std::uint8_t kStores[] = {0x63, 0xD4, 0xD5, 0xD6, 0xD7, 0x92, 0x94, 0xC2, 0xC3, 0x6D};

template <std::size_t N>
bool isOneOf(std::uint8_t opcode, const std::uint8_t (&set)[N]) {
    return std::find(std::begin(set), std::end(set), opcode) != std::end(set);
}

struct Step {
    std::uint32_t offset = 0;
    std::uint8_t opcode = 0;
    std::int64_t target = -1;  // of a branch or jump
};

std::int64_t targetOf(const Instruction& instruction) {
    return std::int64_t{instruction.offset} + instruction.length + instruction.offsetOperand;
}

// The instructions in offset order, every place something leads to, and the
// jumps into each place.
struct Scanned {
    std::vector<Step> steps;
    std::vector<std::int64_t> landings;  // sorted
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> jumpsTo;  // target -> jump offsets, ascending
};

// A for loop as asc.jar lays it out: "jump TEST; HEAD: label; body;
// UPDATE: update; TEST: test; branch HEAD", where every `continue` of the
// body is a jump to UPDATE. UPDATE is the last place in the loop that
// anything leads to; from there to the test the code runs straight.
std::uint32_t updateOfLoop(const Scanned& scanned, std::uint32_t head, std::uint32_t test) {
    auto above = std::lower_bound(scanned.landings.begin(), scanned.landings.end(), std::int64_t{test});
    if (above == scanned.landings.begin() || *std::prev(above) <= head) {
        return 0;
    }
    const std::int64_t update = *std::prev(above);
    // A continue: a jump into the update from the loop's body.
    auto jumps = scanned.jumpsTo.find(update);
    if (jumps == scanned.jumpsTo.end()) {
        return 0;
    }
    auto fromBody = std::lower_bound(jumps->second.begin(), jumps->second.end(), head);
    if (fromBody == jumps->second.end() || *fromBody >= update) {
        return 0;
    }
    auto first = std::lower_bound(scanned.steps.begin(), scanned.steps.end(), update,
                                  [](const Step& step, std::int64_t at) { return step.offset < at; });
    bool stores = false;
    for (auto step = first; step != scanned.steps.end() && step->offset < test; ++step) {
        if (!isOneOf(step->opcode, kUpdateOpcodes)) {
            return 0;
        }
        stores = stores || isOneOf(step->opcode, kStores);
    }
    return stores ? static_cast<std::uint32_t>(update) : 0;
}

}  // namespace

void findLoopUpdates(BodyState& state) {
    std::span<const std::uint8_t> code = state.body.code;
    Scanned scanned;
    Instruction instruction;
    for (std::uint32_t offset = 0; offset < code.size(); offset += instruction.length) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            break;
        }
        Step step{offset, instruction.opcode, -1};
        if (isJumpOrBranch(instruction.opcode)) {
            step.target = targetOf(instruction);
            scanned.landings.push_back(step.target);
            if (instruction.opcode == kJump) {
                scanned.jumpsTo[step.target].push_back(offset);
            }
        } else if (instruction.opcode == kLookupSwitch) {
            scanned.landings.push_back(std::int64_t{offset} + instruction.offsetOperand);
            for (std::int32_t caseOffset : instruction.caseOffsets) {
                scanned.landings.push_back(std::int64_t{offset} + caseOffset);
            }
        }
        scanned.steps.push_back(step);
    }
    for (const ExceptionInfo& entry : state.body.exception) {
        scanned.landings.insert(scanned.landings.end(), {entry.from, entry.to, entry.target});
    }
    std::sort(scanned.landings.begin(), scanned.landings.end());
    // Loops that share a test share its update: each test is looked at once,
    // and the straight code before two different tests never overlaps.
    std::unordered_map<std::uint32_t, bool> testsSeen;
    for (std::size_t i = 0; i + 1 < scanned.steps.size(); ++i) {
        const Step& jump = scanned.steps[i];
        const Step& next = scanned.steps[i + 1];
        if (jump.opcode != kJump || next.opcode != kLabel || jump.target <= next.offset ||
            jump.target >= static_cast<std::int64_t>(code.size())) {
            continue;
        }
        const auto test = static_cast<std::uint32_t>(jump.target);
        if (!testsSeen.emplace(test, true).second) {
            continue;
        }
        if (std::uint32_t update = updateOfLoop(scanned, next.offset, test)) {
            state.scan.updateByTest[test] = update;
        }
    }
}

}  // namespace tolvask
