// Switch statements, walked through their dispatch code: a case label at each
// comparison, the case body chosen by the shared lookupswitch, then back to
// the next comparison. A switch on a value has no dispatch code: its one
// lookupswitch picks the case, and the cases are walked in code order.
#include <algorithm>
#include <charconv>
#include <limits>
#include <span>

#include "abc/abc_file.h"
#include "abc/code_decoders.h"
#include "engine/control_flow.h"
#include "engine/decoding_table.h"
#include "engine/handlers.h"
#include "engine/opcodes.h"
#include "structure/output_lines.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// The case number a dispatch pushed; false when the text is no decimal integer.
bool caseNumber(const std::string& text, std::int64_t& number) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last && first != last;
}

SwitchState& switchStateOf(ControlBlock& block) {
    if (!block.switchState) {
        block.switchState = std::make_unique<SwitchState>();
    }
    return *block.switchState;
}

// The target of the jump at `offset`, or -1 when no jump is there.
std::int64_t jumpTargetAt(const BodyState& state, std::int64_t offset) {
    std::span<const std::uint8_t> code = state.body.code;
    if (offset < 0 || state.codeByte(offset) != kJump) {
        return -1;
    }
    std::int32_t displacement = 0;
    const auto at = static_cast<std::size_t>(offset);
    if (decodeS24(code.data() + at + 1, code.data() + code.size(), displacement) == 0) {
        return -1;
    }
    return offset + 4 + displacement;
}

struct ValueSwitchShape {
    std::int64_t end = -1;     // the offset after the switch; -1: no switch on a value
    bool defaultBody = false;  // the default has statements of its own
};

// Whether the code at `offset` does nothing but leave for `end`: labels and
// debug instructions, then a jump there (or `end` itself). A default like
// that is the one a compiler adds to a switch that has none, and prints no
// label.
bool onlyLeavesFor(BodyState& state, std::int64_t offset, std::uint32_t end) {
    for (;;) {
        offset = skipDebugInstructions(state, offset);
        if (offset < 0 || state.codeByte(offset) != kLabel) {
            break;
        }
        ++offset;
    }
    return offset == end || jumpTargetAt(state, offset) == end;
}

// A switch on a value: the cases and the default follow the lookupswitch in
// the source's order (Haxe's switch on an enum index, the table of a switch
// on integers), and a break jumps past all of them to the code after the
// switch: the nearest place a jump from the cases goes past the last target,
// or, when none does, the last target itself (then only the default, or a
// case no break ends, reaches it). No jump inside the cases may cross the
// start of a case, and a case that goes to the end when the default has a
// body of its own would run it once printed. Any other shape is no switch
// (the lookupswitch then only decides where decoding goes on).
ValueSwitchShape valueSwitchShape(BodyState& state, const Instruction& instruction) {
    const std::int64_t at = instruction.offset;
    const std::int64_t after = at + instruction.length;
    const std::int64_t size = static_cast<std::int64_t>(state.body.code.size());
    const std::int64_t defaultAt = at + instruction.offsetOperand;
    std::vector<std::int64_t> starts{defaultAt};
    for (std::int32_t caseOffset : instruction.caseOffsets) {
        starts.push_back(at + caseOffset);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const std::int64_t first = starts.front();
    const std::int64_t last = starts.back();
    if (first != skipDebugInstructions(state, after) || last > size) {
        return {};
    }
    struct Branch {
        std::int64_t from;
        std::int64_t to;
    };
    std::vector<Branch> branches;
    std::span<const std::uint8_t> code = state.body.code;
    std::int64_t end = -1;
    Instruction step;
    for (std::int64_t offset = first; offset < last; offset += step.length) {
        const OpcodeRow* row = opcodeRow(code[static_cast<std::size_t>(offset)]);
        if (!row || !decodeInstruction(code.data(), code.size(), static_cast<std::uint32_t>(offset), *row, step)) {
            return {};
        }
        state.spend(1);
        if (step.opcode == kLookupSwitch) {
            return {};
        }
        if (isJumpOrBranch(step.opcode)) {
            const std::int64_t target = branchTarget(step);
            branches.push_back({offset, target});
            if (step.opcode == kJump && target > last && target <= size && (end < 0 || target < end)) {
                end = target;
            }
        }
    }
    if (end < 0) {
        end = last;
    }
    // Some case leaves the switch, or the default is the code after it: a
    // lookupswitch whose targets only run on into each other or leave the
    // body (a finally's return addresses) is no switch of the source.
    if (defaultAt != end &&
        std::none_of(branches.begin(), branches.end(), [&](const Branch& branch) { return branch.to == end; })) {
        return {};
    }
    for (const Branch& branch : branches) {
        if (branch.to >= end) {
            continue;  // a break, or a way out of a loop around the switch
        }
        const std::int64_t low = std::min(branch.from, branch.to);
        const std::int64_t high = std::max(branch.from, branch.to);
        auto crossed = std::upper_bound(starts.begin(), starts.end(), low);
        if (crossed != starts.end() && *crossed < high) {
            return {};
        }
    }
    const bool defaultBody = defaultAt != end && !onlyLeavesFor(state, defaultAt, static_cast<std::uint32_t>(end));
    for (std::int32_t caseOffset : instruction.caseOffsets) {
        if (defaultBody && at + caseOffset == end) {
            return {};
        }
    }
    return {end, defaultBody};
}

// The subject of a switch on integers whose table starts at its lowest case
// (`subject - lowest`, an int subtraction, indexes the table), and that case;
// any other text as it is, its table starting at 0.
std::string tableSubject(const BodyState& state, const std::string& text, std::int64_t& lowest) {
    const std::size_t minus = text.rfind(" - ");
    std::int64_t number = 0;
    if (state.previousOpcode != kSubtractInt || minus == std::string::npos || minus == 0 ||
        !caseNumber(text.substr(minus + 3), number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return text;
    }
    lowest = number;
    return text.substr(0, minus);
}

// Opens the switch on `subject` whose cases the lookupswitch picks; decoding
// goes on at the first case. A case that goes straight to the end prints no
// label: like a default without a body, it leaves the switch. A case that
// goes where the default does is the default.
void openValueSwitch(BodyState& state, const Instruction& instruction, const std::string& subject, std::int64_t lowest,
                     const ValueSwitchShape& shape) {
    const auto end = static_cast<std::uint32_t>(shape.end);
    const auto defaultAt = static_cast<std::uint32_t>(instruction.offset + instruction.offsetOperand);
    std::vector<CaseLabel> labels;
    for (std::size_t number = 0; number < instruction.caseOffsets.size(); ++number) {
        const auto offset = static_cast<std::uint32_t>(instruction.offset + instruction.caseOffsets[number]);
        if (offset < end && !(shape.defaultBody && offset == defaultAt)) {
            labels.push_back({offset, "case " + std::to_string(lowest + static_cast<std::int64_t>(number)) + ":"});
        }
    }
    if (shape.defaultBody) {
        labels.push_back({defaultAt, "default:"});
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const CaseLabel& a, const CaseLabel& b) { return a.offset < b.offset; });
    ControlBlock block(BlockKind::Switch, 0);
    block.end = labels.empty() ? end : labels.front().offset;
    SwitchState& cases = switchStateOf(block);
    cases.onValue = true;
    cases.end = end;
    cases.labelsAhead = std::move(labels);
    state.blockStack.push_back(std::move(block));
    const int indent = state.headerIndent();
    state.emitAt(indent, "switch(" + subject + ")");
    state.emitAt(indent, "{");
    follow(state, state.innermost().end);
}

// The switch block whose dispatch code is being read, when it is the
// innermost block.
ControlBlock* switchReadingDispatch(BodyState& state) {
    ControlBlock& block = state.innermost();
    if (block.kind == BlockKind::Switch && block.switchState && block.switchState->readingDispatchOf >= 0) {
        return &block;
    }
    return nullptr;
}

// The dispatch code is read, the number for the lookupswitch on the stack:
// the switch prints its header, and its bodies are walked in code order as
// those of a switch on a value, each label printed where its body begins.
void finishDispatch(BodyState& state, ControlBlock& block) {
    SwitchState& cases = *block.switchState;
    auto found = state.dispatchSwitches.find(static_cast<std::uint32_t>(cases.readingDispatchOf));
    const DispatchSwitch& layout = found->second;
    if (!layout.chained) {
        state.pop();  // the case number
    }
    std::vector<CaseLabel> labels;
    for (std::size_t place = 0; place < layout.cases.size(); ++place) {
        const DispatchCase& entry = layout.cases[place];
        if (entry.isDefault) {
            if (!onlyLeavesFor(state, entry.body, layout.end)) {
                labels.push_back({entry.body, "default:"});
            }
        } else if (!cases.caseTexts[place].empty()) {
            labels.push_back({entry.body, std::move(cases.caseTexts[place])});
        }
    }
    // Labels of one body keep the order of the comparisons: the source's.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const CaseLabel& a, const CaseLabel& b) { return a.offset < b.offset; });
    const ExprItem* subject = state.pendingSwitchSubject;
    cases.readingDispatchOf = -1;
    cases.caseTexts.clear();
    cases.onValue = true;
    cases.end = layout.end;
    cases.bodiesEnd = layout.dispatch;
    block.end = labels.empty() ? layout.dispatch : labels.front().offset;
    block.braced = true;
    cases.labelsAhead = std::move(labels);
    const int indent = state.headerIndent();
    state.emitAt(indent, "switch(" + (subject && !subject->text.empty() ? subject->text : std::string("undefined")) +
                             ")");
    state.emitAt(indent, "{");
    follow(state, block.end);
}

}  // namespace

bool openDispatchSwitch(BodyState& state, const Instruction& instruction) {
    auto found = state.dispatchSwitches.find(instruction.offset);
    if (found == state.dispatchSwitches.end()) {
        return false;
    }
    // Nothing prints until the lookupswitch: the subject and the case values
    // are read first, in the dispatch code.
    ControlBlock block(BlockKind::Switch, 0);
    block.braced = false;
    SwitchState& cases = switchStateOf(block);
    cases.readingDispatchOf = instruction.offset;
    cases.caseTexts.resize(found->second.cases.size());
    state.blockStack.push_back(std::move(block));
    follow(state, found->second.dispatch);
    return true;
}

bool readDispatchComparison(BodyState& state, const Instruction& instruction, const ExprItem& value,
                            ExprItem& subject) {
    ControlBlock* block = switchReadingDispatch(state);
    auto found = state.dispatchComparisons.find(instruction.offset);
    if (!block || found == state.dispatchComparisons.end() ||
        found->second.first != block->switchState->readingDispatchOf) {
        return false;
    }
    std::vector<std::string>& texts = block->switchState->caseTexts;
    if (found->second.second < texts.size()) {
        texts[found->second.second] = "case " + value.text + ":";
    }
    auto layout = state.dispatchSwitches.find(found->second.first);
    if (layout != state.dispatchSwitches.end() && layout->second.chained) {
        // The next comparison follows this one; each reads the subject.
        state.pendingSwitchSubject = &subject;
        if (layout->second.last == instruction.offset) {
            finishDispatch(state, *block);
        }
        return true;
    }
    // On to the next comparison: the number and the jump after this one are
    // read from the layout.
    follow(state, branchTarget(instruction));
    return true;
}

bool closesDispatchChain(BodyState& state, const Instruction& instruction) {
    ControlBlock* block = switchReadingDispatch(state);
    if (!block) {
        return false;
    }
    auto found = state.dispatchSwitches.find(static_cast<std::uint32_t>(block->switchState->readingDispatchOf));
    if (found == state.dispatchSwitches.end() || !found->second.chained || found->second.last != instruction.offset) {
        return false;
    }
    finishDispatch(state, *block);
    return true;
}

bool nextCaseOfValueSwitch(BodyState& state, ControlBlock& block) {
    if (!block.switchState || !block.switchState->onValue) {
        return false;
    }
    SwitchState& cases = *block.switchState;
    auto ahead = cases.labelsAhead.begin();
    if (ahead == cases.labelsAhead.end()) {
        return false;
    }
    // Every label of the case that begins here (sorted by offset).
    while (ahead != cases.labelsAhead.end() && ahead->offset <= block.end) {
        state.emitAt(state.headerIndent(), ahead->text);
        ++ahead;
    }
    cases.labelsAhead.erase(cases.labelsAhead.begin(), ahead);
    const std::uint32_t last = cases.bodiesEnd != 0 ? cases.bodiesEnd : cases.end;
    block.end = cases.labelsAhead.empty() ? last : cases.labelsAhead.front().offset;
    return true;
}

const ControlBlock* valueSwitchEndingAt(BodyState& state, std::int64_t target) {
    const ControlBlock* block = innermostBlockOfKind(state, BlockKind::Switch);
    if (block && block->switchState && block->switchState->onValue && block->switchState->end == target) {
        return block;
    }
    return nullptr;
}

bool leavesDispatchSwitch(BodyState& state, std::int64_t target) {
    const ControlBlock* block = innermostBlockOfKind(state, BlockKind::Switch);
    return block && block->switchState && block->switchState->bodiesEnd != 0 && target > block->switchState->end;
}

void openSwitch(BodyState& state, const std::string* subject) {
    ControlBlock& block = state.innermost();
    LineList& lines = *state.context.currentLines;
    const OutputLine* header = nullptr;
    if (block.whileTrueEmitted && lines.lineBeforeLastIs(LineKind::WhileHeader, &header) &&
        header->text == "while(true)") {
        lines.removeLastLine();
        lines.removeLastLine();
    }
    // The dispatch runs once: what its code did before the switch stays there.
    flushTestEffects(state, block, state.headerIndent());
    block.kind = BlockKind::Switch;
    int indent = state.headerIndent();
    if (subject) {
        state.emitAt(indent, "switch(" + *subject + ")");
    }
    state.emitAt(indent, "{");
    block.braced = true;
    switchStateOf(block).inCase = false;
}

void leaveSwitchCase(BodyState& state) {
    ControlBlock& block = state.innermost();
    SwitchState& cases = switchStateOf(block);
    if (cases.onValue) {
        return;  // the next case follows in the code
    }
    if (!cases.defaultSeen) {
        state.next = cases.resumeAt + 1;
        return;
    }
    state.next = cases.end;
    closeInnermost(state);
}

namespace handlers {

void lookupSwitch(BodyState& state, const Instruction& instruction) {
    if (ControlBlock* block = switchReadingDispatch(state)) {
        finishDispatch(state, *block);
        return;
    }
    std::int64_t number = 0;
    const ExprItem* subject = state.pop();
    bool numbered = caseNumber(subject->text, number);
    if (!numbered && !subject->text.empty()) {
        const ValueSwitchShape shape = valueSwitchShape(state, instruction);
        if (shape.end >= 0) {
            std::int64_t lowest = 0;
            std::string text = tableSubject(state, subject->text, lowest);
            // The instruction takes its number as an int, and a switch
            // compares strictly: anything else is converted as the player does.
            if (text == subject->text && subject->type != state.abc.intType && subject->type != state.abc.uintType) {
                text = "int(" + text + ")";
            }
            openValueSwitch(state, instruction, text, lowest, shape);
            return;
        }
    }
    const std::int64_t caseCount = static_cast<std::int64_t>(instruction.caseOffsets.size()) - 1;
    const std::int64_t at = instruction.offset;
    // A number that names no case goes to the default.
    std::int64_t chosen = at + instruction.offsetOperand;
    if (numbered && number >= 0 && number <= caseCount) {
        chosen = at + instruction.caseOffsets[static_cast<std::size_t>(number)];
    }
    const std::uint32_t end = instruction.offset + instruction.length;
    ControlBlock& block = state.innermost();
    const bool rootOnly = state.blockStack.size() == 1;

    // A lookupswitch in a case of a switch whose labels are known is a switch
    // of its own, not the dispatch of the one around it.
    const bool labelled = block.kind == BlockKind::Switch && block.switchState && block.switchState->onValue;
    if (block.kind == BlockKind::Switch && !labelled) {
        SwitchState& cases = switchStateOf(block);
        cases.end = end;
        if (!(numbered && number >= 0 && number < caseCount)) {
            cases.defaultSeen = true;
            state.emitAt(state.headerIndent(), "default:");
        }
    } else if (block.kind == BlockKind::While && !rootOnly && caseCount == 0 && numbered && number == 0) {
        // A switch with nothing but a default.
        ExprItem* subject = state.pendingSwitchSubject;
        openSwitch(state, subject ? &subject->text : nullptr);
        SwitchState& cases = switchStateOf(block);
        cases.end = end;
        cases.defaultSeen = true;
        cases.inCase = true;
        state.emitAt(state.headerIndent(), "default:");
    } else if (auto after = state.scan.finallyContinuations.find(instruction.offset);
               block.kind == BlockKind::Catch && after != state.scan.finallyContinuations.end()) {
        // The end of ASC 2.0's finally: the case of 0 goes on after the try;
        // the rethrow and the exits were printed where the try left.
        closeInnermost(state);
        chosen = after->second;
        accountForLanding(state, static_cast<std::uint32_t>(at + instruction.offsetOperand));
        for (std::int32_t caseOffset : instruction.caseOffsets) {
            if (at + caseOffset != chosen) {
                accountForLanding(state, static_cast<std::uint32_t>(at + caseOffset));
            }
        }
    } else if (block.kind == BlockKind::Catch && numbered && number >= -1) {
        // The end of a finally handler: the cases are the compiler's return
        // addresses (the rethrow, the returns and breaks of the try), the
        // default the code after the try.
        const ExceptionInfo* entry = exceptionOf(state, block);
        if (entry && entry->exc_type == 0) {
            closeInnermost(state);
            chosen = at + instruction.offsetOperand;
        }
    } else if (!numbered) {
        // No switch of the source: any case may run, and one way on says
        // none of them.
        state.unstructured = instruction.offset;
    }
    follow(state, chosen);
}

}  // namespace handlers
}  // namespace tolvask
