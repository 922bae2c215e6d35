// Switch statements, walked through their dispatch code: a case label at each
// comparison, the case body chosen by the shared lookupswitch, then back to
// the next comparison. A switch on a value has no dispatch code: its one
// lookupswitch picks the case, and the cases are walked in code order.
#include <algorithm>
#include <charconv>
#include <span>

#include "abc/abc_file.h"
#include "abc/code_decoders.h"
#include "engine/decoding_table.h"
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

// The offset of the last instruction from `from` up to `to`, or -1 when the
// instructions do not end exactly at `to`. What it reads counts as work.
std::int64_t lastInstructionBefore(BodyState& state, std::uint32_t from, std::uint32_t to) {
    std::span<const std::uint8_t> code = state.body.code;
    Instruction instruction;
    std::int64_t last = -1;
    std::uint32_t offset = from;
    while (offset < to) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            return -1;
        }
        state.spend(1);
        last = offset;
        offset += instruction.length;
    }
    return offset == to ? last : -1;
}

struct ValueSwitchShape {
    std::int64_t end = -1;     // the offset after the switch; -1: no switch on a value
    bool defaultBody = false;  // the default has statements of its own
};

// A switch on a value as Haxe lays it out: the default and the cases follow
// the lookupswitch, and each jumps forward past all of them to the code after
// the switch. Either the default is that jump alone, or the first part laid
// out ends with it. Any other shape is no switch (the lookupswitch then only
// decides where decoding goes on).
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
    if (starts.front() < after || starts.back() > size) {
        return {};
    }
    const std::int64_t defaultJump = jumpTargetAt(state, skipDebugInstructions(state, defaultAt));
    if (defaultJump > defaultAt && defaultJump >= starts.back() && defaultJump <= size) {
        return {defaultJump, false};
    }
    if (starts.size() < 2) {
        return {};
    }
    const std::int64_t last = lastInstructionBefore(state, static_cast<std::uint32_t>(starts[0]),
                                                    static_cast<std::uint32_t>(starts[1]));
    const std::int64_t end = jumpTargetAt(state, last);
    if (end <= starts.back() || end > size) {
        return {};
    }
    return {end, true};
}

// Opens the switch on `subject` whose cases the lookupswitch picks; decoding
// goes on at the first case. A case that goes straight to the end prints no
// label: like a default without a body, it leaves the switch. A case that
// goes where the default does is the default.
void openValueSwitch(BodyState& state, const Instruction& instruction, const std::string& subject,
                     const ValueSwitchShape& shape) {
    const auto end = static_cast<std::uint32_t>(shape.end);
    const auto defaultAt = static_cast<std::uint32_t>(instruction.offset + instruction.offsetOperand);
    std::vector<CaseLabel> labels;
    for (std::size_t number = 0; number < instruction.caseOffsets.size(); ++number) {
        const auto offset = static_cast<std::uint32_t>(instruction.offset + instruction.caseOffsets[number]);
        if (offset < end && !(shape.defaultBody && offset == defaultAt)) {
            labels.push_back({offset, "case " + std::to_string(number) + ":"});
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
    // Every label of the case that begins here (sorted by offset).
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
    std::int64_t number = 0;
    const ExprItem* subject = state.pop();
    bool numbered = caseNumber(subject->text, number);
    if (!numbered && !subject->text.empty()) {
        const ValueSwitchShape shape = valueSwitchShape(state, instruction);
        if (shape.end >= 0) {
            openValueSwitch(state, instruction, subject->text, shape);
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
    } else if (block.kind == BlockKind::Catch && numbered && number >= -1) {
        // The end of a finally handler: the cases are the compiler's return
        // addresses (the rethrow, the returns and breaks of the try), the
        // default the code after the try.
        const ExceptionInfo* entry = exceptionOf(state, block);
        if (entry && entry->exc_type == 0) {
            closeInnermost(state);
            chosen = at + instruction.offsetOperand;
        }
    }
    follow(state, chosen);
}

}  // namespace handlers
}  // namespace tolvask
