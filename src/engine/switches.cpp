// Switch statements, walked through their dispatch code: a case label at each
// comparison, the case body chosen by the shared lookupswitch, then back to
// the next comparison.
#include <charconv>

#include "abc/abc_file.h"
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

}  // namespace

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
    bool numbered = caseNumber(state.pop()->text, number);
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
