// Switch statements, walked through their dispatch code: a case label at each
// comparison, the case body chosen by the shared lookupswitch, then back to
// the next comparison.
#include <algorithm>
#include <charconv>
#include <span>

#include "abc/abc_file.h"
#include "abc/code_decoders.h"
#include "engine/control_flow.h"
#include "engine/handlers.h"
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

constexpr std::uint8_t kJump = 0x10;

// Where a switch on a value ends: its default is a jump forward past every
// case, to the code after the switch, as Haxe lays out a switch without a
// default body. -1 for any other shape (the lookupswitch then only decides
// where decoding goes on).
std::int64_t valueSwitchEnd(BodyState& state, const Instruction& instruction) {
    const std::int64_t at = instruction.offset;
    const std::int64_t after = at + instruction.length;
    const std::int64_t jumpAt = skipDebugInstructions(state, at + instruction.offsetOperand);
    if (jumpAt < after || state.codeByte(jumpAt) != kJump) {
        return -1;
    }
    std::span<const std::uint8_t> code = state.body.code;
    std::int32_t displacement = 0;
    const auto jumpOffset = static_cast<std::size_t>(jumpAt);
    if (decodeS24(code.data() + jumpOffset + 1, code.data() + code.size(), displacement) == 0) {
        return -1;
    }
    const std::int64_t end = jumpAt + 4 + displacement;
    if (end > static_cast<std::int64_t>(code.size())) {
        return -1;
    }
    for (std::int32_t caseOffset : instruction.caseOffsets) {
        if (at + caseOffset < after || at + caseOffset > end) {
            return -1;
        }
    }
    return end > jumpAt ? end : -1;
}

// Opens the switch on `subject` whose cases the lookupswitch picks; decoding
// goes on at the first case. A case that goes straight to the end prints no
// label: like the missing default, it leaves the switch.
void openValueSwitch(BodyState& state, const Instruction& instruction, const std::string& subject, std::uint32_t end) {
    std::vector<CaseLabel> labels;
    for (std::size_t number = 0; number < instruction.caseOffsets.size(); ++number) {
        const auto offset = static_cast<std::uint32_t>(instruction.offset + instruction.caseOffsets[number]);
        if (offset < end) {
            labels.push_back({offset, "case " + std::to_string(number) + ":"});
        }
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

}  // namespace

bool nextCaseOfValueSwitch(BodyState& state, ControlBlock& block) {
    if (!block.switchState || !block.switchState->onValue) {
        return false;
    }
    SwitchState& cases = *block.switchState;
    auto ahead = cases.labelsAhead.begin();
    if (ahead == cases.labelsAhead.end()) {
        return false;
    }
    // Decoding may have jumped past a case; its labels print with the next one.
    while (ahead != cases.labelsAhead.end() && ahead->offset <= block.end) {
        state.emitAt(state.headerIndent(), ahead->text);
        ++ahead;
    }
    cases.labelsAhead.erase(cases.labelsAhead.begin(), ahead);
    block.end = cases.labelsAhead.empty() ? cases.end : cases.labelsAhead.front().offset;
    return true;
}

const ControlBlock* valueSwitchEndingAt(BodyState& state, std::int64_t target) {
    const ControlBlock* block = innermostBlockOfKind(state, BlockKind::Switch);
    if (block && block->switchState && block->switchState->onValue && block->switchState->end == target) {
        return block;
    }
    return nullptr;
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
    std::int64_t number = 0;
    const ExprItem* subject = state.pop();
    bool numbered = caseNumber(subject->text, number);
    if (!numbered && !subject->text.empty()) {
        const std::int64_t end = valueSwitchEnd(state, instruction);
        if (end >= 0) {
            openValueSwitch(state, instruction, subject->text, static_cast<std::uint32_t>(end));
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

    if (block.kind == BlockKind::Switch) {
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
    } else if (block.kind == BlockKind::Catch && caseCount == 0 && numbered && number == -1) {
        const ExceptionInfo* entry = exceptionOf(state, block);
        if (entry && entry->exc_type == 0) {
            closeInnermost(state);  // the end of a finally handler
        }
    }
    follow(state, chosen);
}

}  // namespace handlers
}  // namespace tolvask
