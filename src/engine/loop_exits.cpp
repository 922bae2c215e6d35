// Where a loop goes on and where it is left: continue and break, labelled
// when they leave more than the innermost loop or switch.
#include <string>

#include "engine/control_flow.h"
#include "structure/print_context.h"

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
    // Until its header is printed the pass is in the loop's test.
    return block.started ? LoopExits{block.end, block.resumeAt} : LoopExits{};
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
    }
    ++loop.headerLine;
    return loop.label;
}

}  // namespace

bool leaveLoop(BodyState& state, std::int64_t target) {
    if (target <= 0 || !state.exprStack.empty()) {
        // A jump that carries a value is part of an expression.
        return false;
    }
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
            state.emit(plain ? std::string(statement) + ";" : std::string(statement) + " " + labelOf(state, *block) + ";");
            return true;
        }
        innermostLoop = false;
        innermostBreakable = false;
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
    if (const LoopFacts* loop = state.scan.loopAt(head)) {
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
