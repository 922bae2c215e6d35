// Where a loop goes on and where it is left: continue and break, labelled
// when they leave more than the innermost loop or switch.
#include <string>

#include "engine/control_flow.h"
#include "engine/handlers.h"
#include "structure/print_context.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

struct LoopExits {
    std::uint32_t continueAt = 0;  // 0: unknown
    std::uint32_t breakAt = 0;
};

// One row per kind of loop: where its exits are kept.
struct LoopKindRow {
    BlockKind kind;
    LoopExits (*exits)(const BodyState& state, const ControlBlock& block);
};

LoopExits whileExits(const BodyState&, const ControlBlock& block) {
    if (block.backBranch != 0) {
        return {block.continueAt, block.breakAt};  // opened at its label
    }
    // Until its header is printed the pass is in the loop's test. A for
    // loop goes on at its update, a while loop at its test.
    if (!block.started) {
        return {};
    }
    return {block.update != 0 ? block.update : block.end, block.resumeAt};
}

LoopExits doWhileExits(const BodyState&, const ControlBlock& block) { return {block.continueAt, block.breakAt}; }

LoopExits forEachExits(const BodyState& state, const ControlBlock& block) {
    const LoopFacts* loop = state.scan.loopTestedAt(block.end);
    return {block.end, loop ? loop->exit : 0};
}

constexpr LoopKindRow kLoopKinds[] = {
    {BlockKind::While, whileExits},
    {BlockKind::DoWhile, doWhileExits},
    {BlockKind::ForEach, forEachExits},
};

const LoopKindRow* loopKindRow(BlockKind kind) {
    for (const LoopKindRow& row : kLoopKinds) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// The loop's label, printed on a line of its own before its header the
// first time a jump needs it.
const std::string& labelOf(BodyState& state, ControlBlock& loop) {
    if (!loop.label.empty()) {
        return loop.label;
    }
    loop.label = "loop" + std::to_string(++state.labelCount);
    LineList& lines = *state.context.currentLines;
    const std::size_t at = loop.headerLine;
    const int indent = at < lines.size() ? lines.lines()[at].indent : state.headerIndent();
    lines.insertLine(at, indent, loop.label + ":");
    state.spend(1);
    // Deeper blocks printed their headers after this one.
    for (ControlBlock& block : state.blockStack) {
        if (&block != &loop && block.headerLine >= at) {
            ++block.headerLine;
        }
        // A for loop's update lines, once begun, move down with the rest.
        if (block.inUpdate && block.updateLinesFrom >= at) {
            ++block.updateLinesFrom;
        }
    }
    ++loop.headerLine;
    return loop.label;
}

}  // namespace

// The exit of an open loop `target` is, innermost first: the statement that
// takes it ("break;", "continue loop1;"), or empty.
std::string exitStatement(BodyState& state, std::int64_t target) {
    bool innermostLoop = true;
    bool innermostBreakable = true;
    for (auto block = state.blockStack.rbegin(); block != state.blockStack.rend(); ++block) {
        if (block->kind == BlockKind::Switch) {
            innermostBreakable = false;
            continue;
        }
        const LoopKindRow* row = loopKindRow(block->kind);
        if (!row) {
            continue;
        }
        const LoopExits exits = row->exits(state, *block);
        const char* statement = nullptr;
        bool plain = false;
        if (exits.continueAt != 0 && target == exits.continueAt) {
            statement = "continue";
            plain = innermostLoop;
        } else if (exits.breakAt != 0 && target == exits.breakAt) {
            statement = "break";
            plain = innermostBreakable;
        }
        if (statement) {
            return plain ? std::string(statement) + ";" : std::string(statement) + " " + labelOf(state, *block) + ";";
        }
        innermostLoop = false;
        innermostBreakable = false;
    }
    return {};
}

namespace {

// Pops the blocks above `loop` (still open inside it) and `loop` itself.
void closeThrough(BodyState& state, std::vector<ControlBlock>::reverse_iterator loop) {
    const std::size_t depth = static_cast<std::size_t>(state.blockStack.rend() - loop) - 1;
    while (state.blockStack.size() > depth) {
        closeInnermost(state);
    }
}

}  // namespace

bool leaveLoop(BodyState& state, std::int64_t target) {
    if (target <= 0 || !state.exprStack.empty()) {
        // A jump that carries a value is part of an expression.
        return false;
    }
    std::string statement = exitStatement(state, target);
    if (statement.empty()) {
        return false;
    }
    state.emit(std::move(statement));
    return true;
}

bool breakOnCondition(BodyState& state, const std::string& taken, std::int64_t target) {
    if (target <= 0 || !state.exprStack.empty()) {
        return false;
    }
    // Only breaks: a branch to where a loop goes on is the end of an if
    // whose block ends the loop's body.
    bool isBreak = false;
    for (auto block = state.blockStack.rbegin(); block != state.blockStack.rend() && !isBreak; ++block) {
        if (const LoopKindRow* row = loopKindRow(block->kind)) {
            isBreak = row->exits(state, *block).breakAt == target;
        }
    }
    // A branch past the end of a switch on a value, with no loop inside the
    // switch around it, leaves the switch.
    bool leavesSwitch = false;
    if (const ControlBlock* cases = valueSwitchEndingAt(state, target); cases && !isBreak) {
        leavesSwitch = true;
        for (auto block = state.blockStack.rbegin(); block != state.blockStack.rend() && &*block != cases; ++block) {
            leavesSwitch = leavesSwitch && !loopKindRow(block->kind);
        }
    }
    // Past the code after a switch whose bodies come before its dispatch:
    // an exit of a loop around it (the next round of a do-while).
    const bool leavesDispatch = !isBreak && !leavesSwitch && leavesDispatchSwitch(state, target);
    if (!isBreak && !leavesSwitch && !leavesDispatch) {
        return false;
    }
    std::string statement = leavesSwitch ? std::string("break;") : exitStatement(state, target);
    if (statement.empty() && leavesDispatch && beginsDoWhileTest(state, target)) {
        statement = "continue;";
    }
    if (statement.empty()) {
        return false;
    }
    std::string header = "if(" + taken + ")";
    boundText(header);
    state.emit(std::move(header));
    state.emit("{");
    state.emitAt(state.statementIndent() + 1, std::move(statement));
    state.emit("}");
    return true;
}

bool closesLoopAtJump(BodyState& state, std::uint32_t offset) {
    for (auto block = state.blockStack.rbegin(); block != state.blockStack.rend(); ++block) {
        if (block->kind == BlockKind::While && block->backBranch == offset) {
            closeThrough(state, block);
            return true;
        }
    }
    return false;
}

bool elseUpToDoWhileTest(BodyState& state, const Instruction& instruction, std::int64_t target) {
    ControlBlock& block = state.innermost();
    const std::int64_t after = std::int64_t{instruction.offset} + instruction.length;
    if (block.kind != BlockKind::If || block.condition.empty() || block.elseEnd != 0 || after != block.end ||
        state.context.currentLines->lines().back().text == "{") {
        return false;
    }
    for (auto outer = state.blockStack.rbegin(); outer != state.blockStack.rend(); ++outer) {
        if (loopKindRow(outer->kind) || outer->kind == BlockKind::Switch) {
            if (outer->kind != BlockKind::DoWhile || outer->continueAt == 0 || outer->continueAt != target) {
                return false;
            }
            block.elseEnd = static_cast<std::uint32_t>(target);
            return true;
        }
    }
    return false;
}

void openDoWhile(BodyState& state, std::uint32_t head) {
    ControlBlock doWhile(BlockKind::DoWhile, 0);
    doWhile.loopStart = head;
    // asc.jar's loop with an empty body branches back past its label.
    const LoopFacts* loop = state.scan.loopAt(head);
    if (!loop) {
        loop = state.scan.loopAt(head + 1);
    }
    if (loop) {
        doWhile.backBranch = loop->branch;
        doWhile.continueAt = loop->test;
        doWhile.breakAt = loop->exit;
    }
    openBlock(state, std::move(doWhile), "do");
}

bool closesDoWhile(BodyState& state, std::uint32_t offset) {
    auto& blocks = state.blockStack;
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        if (block->kind != BlockKind::DoWhile) {
            continue;
        }
        if (block->backBranch == 0) {
            // No branch back was found for it: the nearest test closes it.
            return block == blocks.rbegin();
        }
        if (block->backBranch != offset) {
            return false;
        }
        // Blocks still open inside the loop end with its body.
        const std::size_t depth = static_cast<std::size_t>(blocks.rend() - block);
        while (blocks.size() > depth) {
            closeInnermost(state);
        }
        return true;
    }
    return false;
}

}  // namespace tolvask

namespace tolvask::handlers {

// A loop that no jump enters at its test begins at its label: a do-while
// tested at its bottom, or (closed by a jump back) a loop that tests at its
// top, if at all, and is left by its breaks.
void label(BodyState& state, const Instruction& instruction) {
    const LoopFacts* loop = state.scan.loopAt(instruction.offset);
    if (!loop || loop->enteredAtTest || !state.exprStack.empty()) {
        return;
    }
    for (const ControlBlock& block : state.blockStack) {
        if (block.backBranch == loop->branch) {
            return;  // open already
        }
    }
    if (!loop->closedByJump) {
        openDoWhile(state, instruction.offset);
        return;
    }
    ControlBlock endless(BlockKind::While, 0);
    endless.started = true;
    endless.braced = true;
    endless.backBranch = loop->branch;
    endless.continueAt = loop->head;
    endless.breakAt = loop->exit;
    endless.resumeAt = loop->exit;
    openBlock(state, std::move(endless), "while(true)");
}

}  // namespace tolvask::handlers
