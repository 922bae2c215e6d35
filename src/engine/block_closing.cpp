// Opening blocks, closing them where they end, and where jumps go.
#include "abc/abc_file.h"
#include "engine/control_flow.h"
#include "engine/e4x_filters.h"
#include "engine/opcodes.h"
#include "engine/value_joins.h"
#include "structure/operators.h"
#include "structure/output_lines.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// A conditional operator's value is complete: its if lines vanish and one
// item "c ? a : b" stays on the stack.
void finishConditional(BodyState& state) {
    ControlBlock& block = state.innermost();
    ExprItem* whenFalse = state.pop();
    const ExprItem* whenTrue = block.conditional ? block.conditional->whenTrue : nullptr;
    // A condition that is itself "c ? a : b" or an assignment keeps its parentheses.
    std::string text = operandAt(block.condition, Binding::LogicalOr) + " ? " +
                       (whenTrue ? whenTrue->text : std::string()) + " : " + whenFalse->text;
    state.push(state.make(whenFalse->type, std::move(text)));
    LineList& lines = *state.context.currentLines;
    // The else part printed nothing: the header and brace of the if are the
    // last two lines. Otherwise they stay, closed like any block.
    if (block.braced && lines.lineBeforeLastIs(LineKind::IfHeader) && lines.lines().back().text == "{") {
        state.blockStack.pop_back();
        lines.removeLastLine();
        lines.removeLastLine();
        return;
    }
    closeInnermost(state);
}

// A try range whose end is not a jump over its handlers (the range ends
// with a return, say) closes where the range ends or its handler starts.
bool tryRangeEnded(BodyState& state, const ControlBlock& block, std::uint32_t offset) {
    const ExceptionInfo* range = exceptionOf(state, block);
    if (!range) {
        return false;
    }
    return offset == range->target ||
           (offset == range->to && state.codeByte(skipDebugInstructions(state, offset)) != kJump);
}

}  // namespace

std::int64_t branchTarget(const Instruction& instruction) {
    return std::int64_t{instruction.offset} + instruction.length + instruction.offsetOperand;
}

void follow(BodyState& state, std::int64_t target) {
    if (target >= 0 && target <= static_cast<std::int64_t>(state.body.code.size())) {
        state.next = static_cast<std::uint32_t>(target);
    }
}

ControlBlock* innermostBlockOfKind(BodyState& state, BlockKind kind) {
    for (auto block = state.blockStack.rbegin(); block != state.blockStack.rend(); ++block) {
        if (block->kind == kind) {
            return &*block;
        }
    }
    return nullptr;
}

void openEndlessLoop(BodyState& state, const Instruction& instruction, std::int64_t target) {
    ControlBlock& block = state.innermost();
    block.started = true;
    block.whileTrueEmitted = true;
    block.braced = true;
    block.resumeAt = instruction.offset + instruction.length;
    block.headerLine = nextLine(state);
    state.emitAt(state.headerIndent(), fillTemplate("while(%s)", {conditionWithEffects(state, block, "true")}));
    state.emitAt(state.headerIndent(), "{");
    follow(state, target);
}

std::size_t nextLine(const BodyState& state) { return state.context.currentLines->size(); }

void openBlock(BodyState& state, ControlBlock block, std::string header) {
    block.headerLine = nextLine(state);
    state.emit(std::move(header));
    state.emit("{");
    state.blockStack.push_back(std::move(block));
}

void closeInnermost(BodyState& state) {
    ControlBlock& block = state.innermost();
    if (block.kind == BlockKind::While && !block.started) {
        // A test that never got its loop: what it did is still printed.
        flushTestEffects(state, block, state.headerIndent());
    }
    bool braced = block.braced;
    std::size_t elseLine = block.kind == BlockKind::If ? block.elseLine : ControlBlock::kNoElse;
    LineList& lines = *state.context.currentLines;
    if (elseLine != ControlBlock::kNoElse) {
        elseLine += lines.insertions() - block.elseInsertions;
    }
    state.blockStack.pop_back();
    if (braced && !state.blockStack.empty()) {
        // An else holding one if is an else-if: printed flat, as it was written.
        if (elseLine != ControlBlock::kNoElse && lines.joinElseIf(elseLine)) {
            return;
        }
        state.emit("}");
    }
}

void closeAllBlocks(BodyState& state) {
    while (!state.blockStack.empty()) {
        closeInnermost(state);
    }
}

const ExceptionInfo* exceptionOf(const BodyState& state, const ControlBlock& block) {
    if (block.handlerIndex < 0 || static_cast<std::size_t>(block.handlerIndex) >= state.body.exception.size()) {
        return nullptr;
    }
    return &state.body.exception[static_cast<std::size_t>(block.handlerIndex)];
}

bool isFinallyEntry(const ExceptionInfo& entry) { return entry.exc_type == 0 && entry.var_name == 0; }

std::uint32_t closeEndedBlocks(BodyState& state, std::uint32_t offset) {
    // The root block stays: it ends only with the body. A && or || value
    // opened inside a block joins before the block closes.
    while (true) {
        if (finishValueJoinAt(state, offset)) {
            continue;
        }
        if (state.blockStack.size() <= 1) {
            return offset;
        }
        ControlBlock& block = state.innermost();
        const ExceptionInfo* entry = exceptionOf(state, block);
        if (block.kind == BlockKind::Catch && entry && state.handlerEnd(*entry) == offset) {
            closeInnermost(state);
            continue;
        }
        if (block.kind == BlockKind::Try && tryRangeEnded(state, block, offset)) {
            closeInnermost(state);
            continue;
        }
        if (block.end != offset || block.end == 0) {
            enterLoopUpdate(state, offset);
            return offset;
        }
        switch (block.kind) {
        case BlockKind::While:
            if (!block.started) {
                return offset;  // decoding is in the loop's test; the header comes from there
            }
            offset = block.resumeAt;
            finishLoopHeader(state, block);
            closeInnermost(state);
            break;
        case BlockKind::Conditional:
            finishConditional(state);
            break;
        case BlockKind::Switch:
            if (!nextCaseOfValueSwitch(state, block)) {
                // Bodies laid out before their dispatch code end where it
                // begins; decoding goes on after the switch.
                const SwitchState* cases = block.switchState.get();
                if (cases && cases->bodiesEnd == offset) {
                    offset = cases->end;
                }
                closeInnermost(state);
            }
            break;
        case BlockKind::Filter:
            offset = finishFilter(state, offset);
            break;
        default:
            if (block.elseEnd != 0) {
                block.end = block.elseEnd;
                block.elseEnd = 0;
                int indent = state.headerIndent();
                state.emitAt(indent, "}");
                block.elseLine = state.context.currentLines->size();
                block.elseInsertions = state.context.currentLines->insertions();
                state.emitAt(indent, "else");
                state.emitAt(indent, "{");
            } else {
                closeInnermost(state);
            }
            break;
        }
    }
}

}  // namespace tolvask
