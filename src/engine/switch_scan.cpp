// asc.jar writes `switch (subject) { ... }` as
//   jump D; B: label; first body ...; last body;
//   D: subject; setlocal t;
//      value; getlocal t; ifstrictne N1; pushshort 0; jump K;      (a case)
//   N1: pushfalse; iffalse N2; pushshort 1; jump K;                (the default)
//   N2: ...; pushshort d;                                          (no comparison held)
//   K: kill t; lookupswitch ...; E:
// with debug instructions anywhere in between. The comparisons keep the
// source's order, and so do the bodies; the pass needs to know, before it
// meets the jump, that it starts a switch and which number each comparison
// pushes.
#include "engine/switch_scan.h"

#include <algorithm>

#include "abc/abc_file.h"
#include "engine/control_flow.h"
#include "engine/decoding_table.h"
#include "engine/opcodes.h"

namespace tolvask {
namespace {

// One instruction as the scan needs it; debug instructions are left out.
struct Step {
    std::uint32_t offset = 0;
    std::uint32_t end = 0;
    std::uint8_t opcode = 0;
    std::int64_t target = -1;  // of a branch or jump
    std::int64_t number = -1;  // pushed by pushbyte or pushshort; the register of a kill or getlocal
};

std::vector<Step> readSteps(BodyState& state) {
    std::span<const std::uint8_t> code = state.body.code;
    std::vector<Step> steps;
    Instruction instruction;
    std::uint32_t offset = 0;
    while (offset < code.size()) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            break;
        }
        if (!isDebugOpcode(instruction.opcode)) {
            Step step{offset, offset + instruction.length, instruction.opcode};
            if (instruction.opcode == kJump || isConditionalBranch(instruction.opcode)) {
                step.target = branchTarget(instruction);
            } else if (instruction.opcode == kPushByte) {
                step.number = static_cast<std::int8_t>(instruction.byte);
            } else if (instruction.opcode == kPushShort) {
                step.number = static_cast<std::int16_t>(instruction.index & 0xFFFF);
            } else if (instruction.opcode == kKill || instruction.opcode == kGetLocal) {
                step.number = instruction.index;
            } else if (isGetLocal(instruction.opcode)) {
                step.number = instruction.opcode - kGetLocalFirst;
            }
            steps.push_back(step);
        }
        offset += instruction.length;
    }
    return steps;
}

// The position of the step at `offset`, or steps.size() when none starts there.
std::size_t positionOf(const std::vector<Step>& steps, std::int64_t offset) {
    auto found = std::lower_bound(steps.begin(), steps.end(), offset,
                                  [](const Step& step, std::int64_t at) { return step.offset < at; });
    return found != steps.end() && found->offset == offset ? static_cast<std::size_t>(found - steps.begin())
                                                           : steps.size();
}

// The offset of the first step at or after `offset`: where a branch to a
// debug instruction really goes on.
std::int64_t landing(const std::vector<Step>& steps, std::int64_t offset) {
    auto found = std::lower_bound(steps.begin(), steps.end(), offset,
                                  [](const Step& step, std::int64_t at) { return step.offset < at; });
    return found == steps.end() ? -1 : found->offset;
}

bool pushesNumber(const Step& step) { return step.opcode == kPushByte || step.opcode == kPushShort; }

// The switch whose lookupswitch is steps[at], or false when the code around
// it is not asc.jar's dispatch. `walked` counts the steps read, for the bound.
bool readDispatch(BodyState& state, const std::vector<Step>& steps, std::size_t at, std::uint32_t& entry,
                  DispatchSwitch& found, std::size_t& walked) {
    if (at < 2 || steps[at - 1].opcode != kKill || !pushesNumber(steps[at - 2])) {
        return false;
    }
    const Step& kill = steps[at - 1];
    const Step& fallback = steps[at - 2];
    std::span<const std::uint8_t> code = state.body.code;
    Instruction lookup;
    if (!decodeInstruction(code.data(), code.size(), steps[at].offset, *opcodeRow(kLookupSwitch), lookup)) {
        return false;
    }
    std::vector<std::int64_t> targets{std::int64_t{lookup.offset} + lookup.offsetOperand};
    for (std::int32_t caseOffset : lookup.caseOffsets) {
        targets.push_back(std::int64_t{lookup.offset} + caseOffset);
    }
    const auto [lowest, highest] = std::minmax_element(targets.begin(), targets.end());
    // The jump over the bodies stands just before the first one; debug
    // instructions may stand between them.
    const std::size_t firstBody = positionOf(steps, *lowest);
    if (firstBody == 0 || firstBody == steps.size() || steps[firstBody - 1].opcode != kJump) {
        return false;
    }
    const std::size_t jumpAt = firstBody - 1;
    const std::int64_t dispatch = steps[jumpAt].target;
    const std::size_t first = positionOf(steps, landing(steps, dispatch));
    if (dispatch <= *highest || dispatch >= kill.offset || first == steps.size()) {
        return false;
    }
    // The number a case pushes picks its body; one outside the table picks the default's.
    auto bodyOf = [&](std::int64_t number) {
        return number >= 0 && static_cast<std::size_t>(number) < lookup.caseOffsets.size()
                   ? static_cast<std::uint32_t>(targets[static_cast<std::size_t>(number) + 1])
                   : static_cast<std::uint32_t>(targets[0]);
    };
    DispatchSwitch result;
    for (std::size_t i = first; i + 2 < at; ++i) {
        ++walked;
        const Step& step = steps[i];
        if (step.target >= 0 && (step.target <= step.offset || step.target > kill.offset)) {
            return false;  // the dispatch code only goes forward, and not beyond its lookupswitch
        }
        if (!isConditionalBranch(step.opcode)) {
            continue;
        }
        // A comparison of the chain: the number, then the jump to the kill.
        // Other branches belong to the subject or a case's value.
        const Step& number = steps[i + 1];
        const Step& toKill = steps[i + 2];
        if (!pushesNumber(number) || toKill.opcode != kJump || landing(steps, toKill.target) != kill.offset ||
            landing(steps, step.target) != landing(steps, toKill.end)) {
            continue;
        }
        const bool isDefault = step.opcode == kIfFalse && i > first && steps[i - 1].opcode == kPushFalse;
        result.cases.push_back({step.offset, bodyOf(number.number), isDefault});
    }
    if (std::none_of(result.cases.begin(), result.cases.end(), [](const DispatchCase& c) { return c.isDefault; })) {
        result.cases.push_back({0, bodyOf(fallback.number), true});
    }
    result.bodies = static_cast<std::uint32_t>(*lowest);
    result.dispatch = static_cast<std::uint32_t>(dispatch);
    result.end = lookup.offset + lookup.length;
    entry = steps[jumpAt].offset;
    found = std::move(result);
    return true;
}

// Whether the code before steps[at] cannot run on into it.
bool leavesBefore(const std::vector<Step>& steps, std::size_t at) {
    if (at == 0) {
        return false;
    }
    const std::uint8_t opcode = steps[at - 1].opcode;
    return opcode == kJump || opcode == kReturnVoid || opcode == kReturnValue || opcode == kThrow;
}

// The switch whose jump over its bodies is steps[at], when its dispatch code
// after them is a chain of comparisons, each `value; getlocal t; ifstricteq`
// back to a body, ended by a jump to the default's body or past the switch,
// or by the code after the switch:
//   jump D; B: bodies, none running on into D;
//   D: value; getlocal t; ifstricteq (a body) ...; [jump (a body, or E)]; E:
// No jump of the bodies may land in the dispatch code: a loop whose test
// stands after its body (a continue jumps there) is no switch.
bool readChainedDispatch(const std::vector<Step>& steps, std::size_t at, DispatchSwitch& found, std::size_t& walked) {
    const Step& entry = steps[at];
    if (entry.opcode != kJump || entry.target <= entry.end || at + 1 >= steps.size()) {
        return false;
    }
    const std::int64_t bodies = steps[at + 1].offset;
    const std::size_t first = positionOf(steps, landing(steps, entry.target));
    if (first == steps.size() || first <= at + 1 || !leavesBefore(steps, first)) {
        return false;
    }
    const std::int64_t dispatch = steps[first].offset;
    DispatchSwitch result;
    std::int64_t subject = -1;
    std::size_t lastComparison = steps.size();
    for (std::size_t i = first; i < steps.size(); ++i) {
        ++walked;
        const Step& step = steps[i];
        if (step.opcode == kIfStrictEq) {
            const Step& read = steps[i - 1];
            if (!isGetLocal(read.opcode) || (subject >= 0 && read.number != subject) || step.target < bodies ||
                step.target >= dispatch) {
                return false;
            }
            subject = read.number;
            lastComparison = i;
            result.cases.push_back({step.offset, static_cast<std::uint32_t>(step.target), false});
            continue;
        }
        if (step.opcode == kJump && i == lastComparison + 1) {
            // The chain's last jump: to the default's body, or past the switch.
            if (step.target >= bodies && step.target < dispatch) {
                result.cases.push_back({0, static_cast<std::uint32_t>(step.target), true});
            } else if (landing(steps, step.target) != landing(steps, step.end)) {
                return false;
            }
            result.last = step.offset;
            result.end = step.end;
            break;
        }
        if (step.target >= 0 || step.opcode == kLookupSwitch || endsBlock(step.opcode)) {
            break;  // a case's value is read straight through: the code after the switch
        }
    }
    if (lastComparison == steps.size()) {
        return false;
    }
    if (result.last == 0) {
        // No jump ends the chain: the code after the switch follows its last comparison.
        result.last = steps[lastComparison].offset;
        result.end = steps[lastComparison].end;
    }
    for (std::size_t i = at + 1; i < first; ++i) {
        ++walked;
        const Step& step = steps[i];
        if (step.target >= dispatch && step.target < result.end) {
            return false;
        }
    }
    result.bodies = static_cast<std::uint32_t>(bodies);
    result.dispatch = static_cast<std::uint32_t>(dispatch);
    result.chained = true;
    found = std::move(result);
    return true;
}

// Keeps a switch found with its jump over the bodies at `entry`.
void keepSwitch(BodyState& state, std::uint32_t entry, DispatchSwitch found) {
    for (std::size_t place = 0; place < found.cases.size(); ++place) {
        if (found.cases[place].comparison != 0) {
            state.dispatchComparisons.emplace(found.cases[place].comparison, std::make_pair(entry, place));
            if (found.chained) {
                state.scan.notLoops.insert(found.cases[place].comparison);
            }
        }
    }
    if (found.chained && state.body.code[found.last] == kJump) {
        state.scan.notLoops.insert(found.last);
    }
    state.dispatchSwitches.emplace(entry, std::move(found));
}

}  // namespace

void findDispatchSwitches(BodyState& state) {
    // One reading of the body, like the scan for temporaries, when a
    // lookupswitch may be in it; reading dispatch code counts as work.
    std::span<const std::uint8_t> code = state.body.code;
    if (std::find(code.begin(), code.end(), kLookupSwitch) == code.end() &&
        std::find(code.begin(), code.end(), kIfStrictEq) == code.end()) {
        return;
    }
    const std::vector<Step> steps = readSteps(state);
    // Dispatch code read for one switch may be read again for another in a
    // hostile body; the reading stops at four times the body's length.
    const std::size_t bound = 4 * steps.size();
    std::size_t walked = 0;
    for (std::size_t at = 0; at < steps.size() && walked <= bound; ++at) {
        std::uint32_t entry = steps[at].offset;
        DispatchSwitch found;
        const bool read = steps[at].opcode == kLookupSwitch ? readDispatch(state, steps, at, entry, found, walked)
                                                            : readChainedDispatch(steps, at, found, walked);
        if (read && state.dispatchSwitches.count(entry) == 0) {
            keepSwitch(state, entry, std::move(found));
        }
    }
    state.spend(walked);
}

}  // namespace tolvask
