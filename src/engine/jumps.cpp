// The unconditional jump: ends of try ranges and handlers, switch cases,
// break and continue, loop entries, else parts and conditional operators.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "abc/abc_file.h"
#include "abc/code_decoders.h"
#include "engine/control_flow.h"
#include "engine/decoding_table.h"
#include "engine/handlers.h"
#include "engine/opcodes.h"
#include "structure/output_lines.h"
#include "structure/print_context.h"

namespace tolvask::handlers {
namespace {

// Whether the last line printed is a statement of the block at hand that
// leaves it: a jump after it is never taken, even past a label that no case
// starts at.
bool lastStatementLeaves(const BodyState& state) {
    constexpr std::string_view kLeaving[] = {"return;", "return ", "throw ", "break;", "continue;"};
    const std::vector<OutputLine>& lines = state.context.currentLines->lines();
    if (lines.empty() || lines.back().indent != state.statementIndent()) {
        return false;
    }
    return std::any_of(std::begin(kLeaving), std::end(kLeaving),
                       [&](std::string_view start) { return lines.back().text.starts_with(start); });
}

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
std::string leavingStatement(BodyState& state, const SwitchState& cases, std::int64_t target) {
    if (target == cases.end) {
        return "break;";
    }
    if (std::string exit = exitStatement(state, target); !exit.empty()) {
        return exit;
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

// A jump just before a label enters the loop there: at its test, or past
// the label into a do-while's body. (A loop the scan found closed by a jump
// begins at its label, and the jump before it is no entry.)
bool entersLoop(const BodyState& state, std::int64_t label, std::int64_t target) {
    const LoopFacts* loop = state.scan.loopAt(static_cast<std::uint32_t>(label));
    return !loop || loop->enteredAtTest || target == label + 1;
}

}  // namespace

void jump(BodyState& state, const Instruction& instruction) {
    const std::int64_t target = branchTarget(instruction);
    const std::int64_t after = std::int64_t{instruction.offset} + instruction.length;
    ControlBlock& block = state.innermost();
    const bool rootOnly = state.blockStack.size() == 1;
    if (auto exit = state.scan.finallyExits.find(instruction.offset); exit != state.scan.finallyExits.end()) {
        // The finally's code prints once, in its own block: the exit is the
        // code at the landing, and the return address goes.
        state.pop();
        follow(state, exit->second);
        return;
    }
    if (auto exit = state.scan.selectorJumps.find(instruction.offset); exit != state.scan.selectorJumps.end()) {
        // ASC 2.0 takes every way out of a try with a finally through the
        // finally's code: an exit prints as itself; the way on after the try
        // or a catch ends that block.
        if (exit->second != 0) {
            emitFinallyExit(state, exit->second);
            return;
        }
        if (block.kind == BlockKind::Try || block.kind == BlockKind::Catch) {
            closeInnermost(state);
            return;
        }
    }
    const ControlBlock* forEach = innermostBlockOfKind(state, BlockKind::ForEach);
    const ControlBlock* loop = innermostBlockOfKind(state, BlockKind::While);

    if (closesDispatchChain(state, instruction) || openDispatchSwitch(state, instruction)) {
        return;
    }
    if (closesLoopAtJump(state, instruction.offset)) {
        return;
    }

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
        // After a return, a throw, a break or a continue the jump is never
        // taken: it prints nothing. What was printed tells, not the opcode
        // decoded last: decoding may have come from the end of an inner switch.
        if (!lastStatementLeaves(state)) {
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
    if (elseUpToDoWhileTest(state, instruction, target) || leaveLoop(state, target)) {
        return;
    }
    if (loop && loop->backBranch == 0 && target >= loop->end) {
        if (loop->started && loop->resumeAt != 0 && target > loop->resumeAt) {
            // Past the loop's end but no exit of an open loop (the update of
            // a for loop around it, say): the break says least that is wrong,
            // and the marker says where the jump really goes.
            state.emit("// TODO: the jump at offset " + std::to_string(instruction.offset) + " goes to offset " +
                       std::to_string(target) + ", past the end of its loop");
        }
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
    if (leavesDispatchSwitch(state, target)) {
        // Past the code after the switch: to the test of a do-while loop
        // around it, the next round; elsewhere, such as to the increment of
        // a for loop, the switch is left there first.
        std::string statement = exitStatement(state, target);
        state.emit(!statement.empty()                 ? std::move(statement)
                   : beginsDoWhileTest(state, target) ? std::string("continue;")
                                                      : std::string("break;"));
        return;
    }
    if (block.kind == BlockKind::If && !rootOnly && !state.exprStack.empty() && !isJumpOrBranch(state.previousOpcode) &&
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
    if (state.codeByte(after) == kLabel && target > instruction.offset && entersLoop(state, after, target)) {
        if (target == after + 1) {
            openDoWhile(state, static_cast<std::uint32_t>(after));
        } else {
            state.blockStack.emplace_back(BlockKind::While, static_cast<std::uint32_t>(target));
            state.blockStack.back().update = state.scan.updateOf(static_cast<std::uint32_t>(target));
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

namespace tolvask {

// Whether `target` is where the test of the innermost do-while loop begins:
// from there the code reads a condition and branches back to the loop's
// start, with nothing that is a statement in between. A jump there from the
// loop's body, out of a switch, is a continue.
bool beginsDoWhileTest(BodyState& state, std::int64_t target) {
    const ControlBlock* loop = innermostBlockOfKind(state, BlockKind::DoWhile);
    if (!loop || target <= loop->loopStart) {
        return false;
    }
    constexpr int kMostInstructions = 64;
    std::span<const std::uint8_t> code = state.body.code;
    Instruction instruction;
    auto offset = static_cast<std::uint32_t>(target);
    for (int count = 0; count < kMostInstructions && offset < code.size(); ++count) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction) ||
            endsStatement(instruction.opcode)) {
            return false;
        }
        state.spend(1);
        if (isJumpOrBranch(instruction.opcode) && instruction.opcode != kJump) {
            const std::int64_t to = branchTarget(instruction);
            if (to == loop->loopStart || to == loop->loopStart + 1) {
                return true;
            }
            if (to <= instruction.offset) {
                return false;
            }
        }
        offset += instruction.length;
    }
    return false;
}

}  // namespace tolvask
