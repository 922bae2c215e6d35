// The unconditional jump: ends of try ranges and handlers, switch cases,
// break and continue, loop entries, else parts and conditional operators.
#include "abc/abc_file.h"
#include "abc/code_decoders.h"
#include "engine/control_flow.h"
#include "engine/handlers.h"
#include "structure/output_lines.h"
#include "structure/print_context.h"

namespace tolvask::handlers {
namespace {

constexpr int kLabel = 0x09;
constexpr int kKill = 0x08;
constexpr int kHasNext2 = 0x32;

bool isBranch(std::uint8_t opcode) { return opcode >= 0x0C && opcode <= 0x1A; }

bool leavesTheBody(std::uint8_t opcode) { return opcode == 0x03 || opcode == 0x47 || opcode == 0x48; }


// The item of the register a hasnext2 at `offset` iterates over; an empty
// item when the operand cannot be read or names no register.
ExprItem* iteratedCollection(BodyState& state, std::int64_t offset) {
    std::span<const std::uint8_t> code = state.body.code;
    std::uint32_t index = 0;
    const std::uint8_t* at = code.data() + offset + 1;
    if (decodeU30(at, code.data() + code.size(), index) == 0 || index >= kRegisterCount || !state.registers[index]) {
        return state.make(0, "");
    }
    return state.registers[index];
}

// A jump out of a switch case: a break when it goes to the end of the switch,
// a continue when it goes past that end to the test of a loop around the
// switch (the loop's end is where its next round is decided).
const char* leavingStatement(BodyState& state, const SwitchState& cases, std::int64_t target) {
    if (target == cases.end) {
        return "break;";
    }
    for (const BlockKind kind : {BlockKind::While, BlockKind::ForEach}) {
        const ControlBlock* loop = innermostBlockOfKind(state, kind);
        if (loop && loop->end != 0 && loop->end == target) {
            return "continue;";
        }
    }
    return "break;";
}

// Handles a jump inside a switch; false hands it on to the loop rules.
bool switchJump(BodyState& state, const Instruction& instruction, std::int64_t target) {
    SwitchState& cases = *state.innermost().switchState;
    if (!cases.inCase) {
        // From a case comparison to the shared lookupswitch.
        cases.inCase = true;
        cases.resumeAt = instruction.offset + instruction.length - 1;
        follow(state, target);
        return true;
    }
    if (target >= cases.end) {
        state.emit(leavingStatement(state, cases, target));
        leaveSwitchCase(state);
        return true;
    }
    return false;
}

// A jump from inside an if (or another block that is no loop) in a case
// body to the end of the switch: the case breaks there, and decoding goes on
// after the jump, in the rest of the case. A loop between the jump and the
// switch owns the jump instead.
bool breakOutOfEnclosingSwitch(BodyState& state, std::int64_t target) {
    auto& blocks = state.blockStack;
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        switch (block->kind) {
        case BlockKind::While:
        case BlockKind::DoWhile:
        case BlockKind::ForEach:
        case BlockKind::Filter:
        case BlockKind::Conditional:
            return false;
        case BlockKind::Switch: {
            if (block == blocks.rbegin() || !block->switchState) {
                return false;
            }
            const SwitchState& cases = *block->switchState;
            if (cases.onValue || !cases.inCase || cases.end == 0 || target < cases.end) {
                return false;
            }
            state.emit(leavingStatement(state, cases, target));
            return true;
        }
        default:
            break;
        }
    }
    return false;
}

}  // namespace

void jump(BodyState& state, const Instruction& instruction) {
    const std::int64_t target = branchTarget(instruction);
    const std::int64_t after = std::int64_t{instruction.offset} + instruction.length;
    ControlBlock& block = state.innermost();
    const bool rootOnly = state.blockStack.size() == 1;
    const ControlBlock* forEach = innermostBlockOfKind(state, BlockKind::ForEach);
    const ControlBlock* loop = innermostBlockOfKind(state, BlockKind::While);

    if (block.kind == BlockKind::Try) {
        const ExceptionInfo* range = exceptionOf(state, block);
        // Debug instructions may stand between the range's end and the jump.
        if (range && skipDebugInstructions(state, range->to) == instruction.offset) {
            // asc.jar's finally: the range ends with "no return address"
            // (-1) and a jump to the finally's code, which its handler jumps
            // to as well; decoding goes on at the handler, and the finally's
            // code is printed inside it.
            const bool toFinallyCode =
                isFinallyEntry(*range) && !state.exprStack.empty() && state.exprStack.back()->text == "-1";
            if (toFinallyCode) {
                state.pop();
            } else {
                // Where this jump goes, every handler of the range ends.
                state.setHandlerEnd(*range, target < 0 ? 0 : static_cast<std::uint32_t>(target));
            }
            closeInnermost(state);
            return;
        }
    }
    if (block.kind == BlockKind::Catch) {
        if (const ExceptionInfo* entry = exceptionOf(state, block)) {
            std::uint32_t handlerEnd = state.handlerEnd(*entry);
            if (handlerEnd == target) {
                closeInnermost(state);
                return;
            }
            if (handlerEnd == 0 && isFinallyEntry(*entry) && !block.implicitCatch) {
                // Inside a finally handler: on to its code, which ends at
                // the switch over the return addresses.
                if (target > instruction.offset) {
                    follow(state, target);
                }
                return;
            }
        }
    }
    if (valueSwitchEndingAt(state, target)) {
        // After a return or throw the jump is never taken: it prints nothing.
        if (!leavesTheBody(state.previousOpcode)) {
            state.emit("break;");
        }
        return;
    }
    if (breakOutOfEnclosingSwitch(state, target)) {
        return;
    }
    if (block.kind == BlockKind::Switch && block.switchState && !block.switchState->onValue &&
        switchJump(state, instruction, target)) {
        return;
    }
    if (loop && target >= loop->end) {
        // The loop's test is where the next round begins.
        state.emit(target == loop->end ? "continue;" : "break;");
        return;
    }
    if (block.kind == BlockKind::While && !block.started) {
        openEndlessLoop(state, instruction, target);
        return;
    }
    if (forEach && forEach->end == target) {
        state.emit("continue;");
        return;
    }
    if (block.kind == BlockKind::If && !rootOnly && !state.exprStack.empty() && !isBranch(state.previousOpcode) &&
        state.context.currentLines->lineBeforeLastIs(LineKind::IfHeader)) {
        // The then-part only left a value: the first half of "c ? a : b".
        block.kind = BlockKind::Conditional;
        block.end = target < 0 ? 0 : static_cast<std::uint32_t>(target);
        block.conditional = std::make_unique<ConditionalState>();
        block.conditional->whenTrue = state.pop();
        return;
    }
    // Debug instructions may stand before the loop's test and after it.
    const std::int64_t targetInstruction = skipDebugInstructions(state, target);
    if (state.codeByte(targetInstruction) == kHasNext2) {
        block.iteration = std::make_unique<IterationState>();
        block.iteration->loopTest = static_cast<std::uint32_t>(target);
        block.iteration->collection = iteratedCollection(state, targetInstruction);
        return;
    }
    if (forEach && state.codeByte(targetInstruction) == kKill && target > forEach->end) {
        state.emit("break;");
        return;
    }
    if (state.codeByte(after) == kLabel && target > instruction.offset) {
        if (target == after + 1) {
            ControlBlock doWhile(BlockKind::DoWhile, 0);
            openBlock(state, std::move(doWhile), "do");
        } else {
            state.blockStack.emplace_back(BlockKind::While, static_cast<std::uint32_t>(target));
        }
        follow(state, target);
        return;
    }
    if (block.kind == BlockKind::If && !block.condition.empty() && target >= block.end) {
        // Haxe ends a then-part with a jump to the next instruction: the
        // else-part it skips is empty, and printing one says nothing.
        if (target != block.end || after != target) {
            block.elseEnd = static_cast<std::uint32_t>(target);
        }
        return;
    }
    if (target > instruction.offset) {
        follow(state, target);
    }
    // A backward jump that opens nothing would decode again what was printed.
}

}  // namespace tolvask::handlers
