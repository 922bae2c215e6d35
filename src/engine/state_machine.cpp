#include "engine/state_machine.h"

#include <algorithm>
#include <unordered_map>

#include "abc/abc_file.h"
#include "abc/records.h"
#include "engine/control_flow.h"
#include "engine/decoding_table.h"
#include "engine/flow_graph.h"
#include "engine/instruction.h"
#include "engine/opcodes.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// A name no variable or lookup of the body uses: `base`, else `base` with a number.
std::string freshName(BodyState& state, const std::string& base) {
    std::string name = base;
    for (int n = 2; !state.names.usable(name); ++n) {
        name = base + std::to_string(n);
    }
    state.names.taken.insert(name);
    return name;
}

class StateMachinePrinter {
public:
    StateMachinePrinter(BodyState& state, const FlowGraph& graph) : state_(state), graph_(graph) {}

    void print(const std::string& why, const std::vector<int>* depths) {
        LineList& lines = *state_.context.currentLines;
        const int indent = state_.baseIndent;
        stateName_ = freshName(state_, "_state");
        loopLabel_ = freshName(state_, "states");
        state_.emitAt(indent, "// " + why + ": printed as a state machine");
        state_.emitAt(indent, "var " + stateName_ + ":int = 0;");
        declarationsAt_ = lines.size();
        const std::size_t insertionsBefore = lines.insertions();
        state_.emitAt(indent, loopLabel_ + ": for(;;)");
        state_.emitAt(indent, "{");
        state_.emitAt(indent + 1, "switch(" + stateName_ + ")");
        state_.emitAt(indent + 1, "{");
        // Statements print one level inside the switch's case labels.
        for (int level = 0; level < 2; ++level) {
            state_.blockStack.emplace_back(BlockKind::If, static_cast<std::uint32_t>(state_.body.code.size()));
        }
        entryDepth_.assign(graph_.blocks.size(), -1);
        if (depths && depths->size() == graph_.blocks.size()) {
            entryDepth_ = *depths;
        }
        carriedScopes_.assign(graph_.blocks.size(), {});
        edgeSeen_.assign(graph_.blocks.size(), false);
        if (!graph_.blocks.empty()) {
            entryDepth_[0] = 0;
        }
        // Unreachable blocks print nothing: no edge can name their case.
        for (std::uint32_t b = 0; b < graph_.blocks.size(); ++b) {
            const FlowBlock& block = graph_.blocks[b];
            if (!block.reachable) {
                continue;
            }
            state_.emitAt(indent + 1, "case " + std::to_string(block.start) + ":");
            if (!printBlock(b)) {
                break;
            }
        }
        state_.blockStack.pop_back();
        state_.blockStack.pop_back();
        state_.emitAt(indent + 1, "}");
        state_.emitAt(indent, "}");
        // Temporaries were met as the blocks printed: declared before the loop.
        std::size_t at = declarationsAt_ + (lines.insertions() - insertionsBefore);
        declarations_.insert(declarations_.begin(), stackNames_.begin(), stackNames_.end());
        for (std::size_t i = 0; i < declarations_.size(); ++i) {
            lines.insertLine(at + i, indent, "var " + declarations_[i] + ":*;");
        }
    }

private:
    const std::string& stackName(std::size_t depth) {
        while (stackNames_.size() <= depth) {
            stackNames_.push_back(freshName(state_, "_stack" + std::to_string(stackNames_.size())));
        }
        return stackNames_[depth];
    }

    // The stack as the block finds it: a variable for each value carried in.
    void enterBlock(std::uint32_t b) {
        state_.exprStack.clear();
        state_.steppedRead = 0;
        state_.conditionPrefix.clear();
        state_.shortCircuitCopy = nullptr;
        int depth = entryDepth_[b];
        if (isHandler(b)) {
            depth = 1;
            // A handler starts with the scopes of the method alone.
            state_.context.scopeList.resize(std::min(state_.context.scopeList.size(), state_.scopeBase));
        }
        const std::vector<ExprItem*>& scopes = carriedScopes_[b];
        for (int i = 0; i < std::max(depth, 0); ++i) {
            auto slot = static_cast<std::size_t>(i);
            if (slot < scopes.size() && scopes[slot]) {
                state_.push(scopes[slot]);
                continue;
            }
            ExprItem* item = state_.make(0, stackName(slot));
            item->isVariable = true;
            state_.push(item);
        }
    }

    bool isHandler(std::uint32_t b) const {
        for (const ExceptionInfo& entry : state_.body.exception) {
            if (graph_.blockAt(entry.target) == static_cast<std::int32_t>(b)) {
                return true;
            }
        }
        return false;
    }

    // Stores what is left on the stack, but for its top `operands` values,
    // into the carrying variables, so that the block an edge goes to finds
    // it there; each value runs once, in the order it was pushed. The stack
    // then holds the variables, and an operand that is a copy of a carried
    // value (a dup) reads its variable.
    void carryStack(std::size_t operands = 0) {
        std::vector<ExprItem*>& stack = state_.exprStack;
        const std::size_t carried = stack.size() > operands ? stack.size() - operands : 0;
        std::vector<ExprItem*> originals(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(carried));
        for (std::size_t i = 0; i < carried; ++i) {
            ExprItem* item = originals[i];
            if (item->scopeKind != ExprItem::Value && item->scopeKind != ExprItem::FixedName) {
                continue;  // a scope the source never names: carried as it is
            }
            const std::string& name = stackName(i);
            auto earlier = std::find(originals.begin(), originals.begin() + static_cast<std::ptrdiff_t>(i), item);
            std::string value = earlier != originals.begin() + static_cast<std::ptrdiff_t>(i)
                                    ? stackName(static_cast<std::size_t>(earlier - originals.begin()))
                                    : item->text;
            if (value != name) {
                state_.emit(name + " = " + value + ";");
            }
            ExprItem* variable = state_.make(item->type, name);
            variable->isVariable = true;
            stack[i] = variable;
        }
        for (std::size_t i = carried; i < stack.size(); ++i) {
            auto copied = std::find(originals.begin(), originals.end(), stack[i]);
            if (copied != originals.end()) {
                stack[i] = stack[static_cast<std::size_t>(copied - originals.begin())];
            }
        }
    }

    // Records the depth the edge brings to block `to`; a block met with
    // two depths says so where the second edge leaves.
    void noteDepth(std::uint32_t to, std::size_t depth, std::uint32_t from) {
        if (isHandler(to)) {
            return;
        }
        if (entryDepth_[to] < 0) {
            entryDepth_[to] = static_cast<int>(depth);
        }
        if (!edgeSeen_[to] && entryDepth_[to] == static_cast<int>(depth)) {
            edgeSeen_[to] = true;
            std::vector<ExprItem*>& scopes = carriedScopes_[to];
            for (std::size_t i = 0; i < state_.exprStack.size() && i < depth; ++i) {
                const int kind = state_.exprStack[i]->scopeKind;
                if (kind != ExprItem::Value && kind != ExprItem::FixedName) {
                    scopes.resize(depth, nullptr);
                    scopes[i] = state_.exprStack[i];
                }
            }
        } else if (entryDepth_[to] != static_cast<int>(depth)) {
            state_.emit("// TODO: the stack holds " + std::to_string(depth) + " values at offset " +
                        std::to_string(from) + " and " + std::to_string(entryDepth_[to]) + " at offset " +
                        std::to_string(graph_.blocks[to].start) + ", where it goes");
        }
    }

public:
    const std::vector<int>& entryDepths() const { return entryDepth_; }

private:
    std::string goTo(std::uint32_t to) const {
        return stateName_ + " = " + std::to_string(graph_.blocks[to].start) + "; continue " + loopLabel_ + ";";
    }

    // Leaves block `from` for `to`: nothing when `to` is the next case and
    // `mayFall`, else a jump through the state variable.
    void leaveFor(std::uint32_t from, std::uint32_t to, bool mayFall) {
        noteDepth(to, state_.exprStack.size(), graph_.blocks[from].start);
        if (mayFall && graph_.blocks[to].start == graph_.blocks[from].end) {
            return;
        }
        state_.emit(goTo(to));
    }

    // The variable that holds what the handler of exception entry `entry`
    // caught, declared with the state.
    const std::string& caughtName(std::uint32_t entry) {
        auto found = caughtNames_.find(entry);
        if (found != caughtNames_.end()) {
            return found->second;
        }
        const ExceptionInfo& info = state_.body.exception[entry];
        const std::string base = info.var_name != 0 ? state_.context.resolvedNameText(info.var_name) : "";
        // The body may read the caught value by its name (a lookup that the
        // catch scope answers): handlers of that name share one variable.
        if (!base.empty()) {
            for (const auto& [other, name] : caughtNames_) {
                if (name == base) {
                    return caughtNames_.emplace(entry, name).first->second;
                }
            }
            if (state_.names.usable(base) || state_.names.lookedUp.contains(base)) {
                state_.names.taken.insert(base);
                declarations_.push_back(base);
                return caughtNames_.emplace(entry, base).first->second;
            }
        }
        std::string name = freshName(state_, base.empty() ? "_caught" : base);
        declarations_.push_back(name);
        return caughtNames_.emplace(entry, std::move(name)).first->second;
    }

    static bool isCatchScope(const ExprItem* item) { return item && item->scopeKind == ExprItem::CatchScope; }

    // The scope a handler makes for its caught value (newcatch) and the
    // stores and reads of its slot: the caught value is a variable of the
    // body here, as no catch block holds it. False for other instructions.
    bool readCatchScope(const Instruction& instruction) {
        std::vector<ExprItem*>& stack = state_.exprStack;
        const std::uint8_t opcode = instruction.opcode;
        if (opcode == kNewCatch) {
            if (instruction.index >= state_.body.exception.size()) {
                state_.rejected = true;
                return true;
            }
            ExprItem* scope = state_.make(0, caughtName(instruction.index));
            scope->scopeKind = ExprItem::CatchScope;
            scope->value = static_cast<int>(instruction.index);
            state_.push(scope);
            return true;
        }
        if (opcode == kSetSlot && stack.size() >= 2 && isCatchScope(stack[stack.size() - 2])) {  // setslot
            ExprItem* value = state_.pop();
            ExprItem* scope = state_.pop();
            if (value->text != scope->text) {
                state_.emit(scope->text + " = " + value->text + ";");
            }
            return true;
        }
        if (opcode == kGetSlot && !stack.empty() && isCatchScope(stack.back())) {
            ExprItem* scope = state_.pop();
            ExprItem* value = state_.make(0, scope->text);
            value->isVariable = true;
            state_.push(value);
            return true;
        }
        if (isSetLocal(opcode) && !stack.empty() && isCatchScope(stack.back())) {
            const std::uint32_t index = opcode == kSetLocal ? instruction.index : opcode - kSetLocalFirst;
            ExprItem* scope = state_.pop();
            if (index < kRegisterCount) {
                state_.registers[index] = scope;
            }
            return true;
        }
        return false;
    }

    bool runInstruction(const Instruction& instruction) {
        const OpcodeRow* row = opcodeRow(instruction.opcode);
        if (!row) {
            return false;
        }
        state_.next = instruction.offset + instruction.length;
        if (!readCatchScope(instruction)) {
            row->handler(state_, instruction);
        }
        ++state_.instructionCount;
        state_.spend(1 + instruction.caseOffsets.size());
        return !state_.rejected;
    }

    // A block inside exception ranges prints in a try whose catches hand
    // the caught value to the handlers' cases, in the table's order.
    bool printBlock(std::uint32_t b) {
        const FlowBlock& block = graph_.blocks[b];
        if (block.handlers.empty()) {
            return printBlockBody(b);
        }
        state_.emit("try");
        state_.emit("{");
        state_.blockStack.emplace_back(BlockKind::If, static_cast<std::uint32_t>(state_.body.code.size()));
        const bool read = printBlockBody(b);
        state_.blockStack.pop_back();
        state_.emit("}");
        if (thrownName_.empty()) {
            thrownName_ = freshName(state_, "_thrown");
        }
        for (const auto& [entry, handler] : block.handlers) {
            const ExceptionInfo& info = state_.body.exception[entry];
            const std::string type = info.exc_type != 0 ? state_.context.resolvedNameText(info.exc_type) : "*";
            state_.emit("catch(" + thrownName_ + ":" + type + ")");
            state_.emit("{");
            state_.emitAt(state_.statementIndent() + 1, stackName(0) + " = " + thrownName_ + ";");
            // A labelled continue may not stand in a catch; the state loop
            // is the innermost one there.
            state_.emitAt(state_.statementIndent() + 1,
                          stateName_ + " = " + std::to_string(graph_.blocks[handler].start) + "; continue;");
            state_.emit("}");
        }
        return read;
    }

    bool printBlockBody(std::uint32_t b) {
        const FlowBlock& block = graph_.blocks[b];
        enterBlock(b);
        const Instruction& last = graph_.code[block.last];
        const bool endsWithTransfer = endsBlock(last.opcode);
        const std::uint32_t through = endsWithTransfer ? block.last : block.last + 1;
        for (std::uint32_t i = block.first; i < through; ++i) {
            if (!runInstruction(graph_.code[i])) {
                state_.emit("// TODO: the instruction at offset " + std::to_string(graph_.code[i].offset) +
                            " cannot be read");
                return false;
            }
        }
        if (last.opcode == kReturnVoid) {
            state_.emitLeftovers();
            state_.emit("return;");
            return true;
        }
        if (!endsWithTransfer) {
            if (block.successors.empty()) {
                // The code ends here: the body returns, as the pass prints it.
                state_.emitLeftovers();
                state_.emit("return;");
                return true;
            }
            carryStack();
            leaveFor(b, block.successors.front(), true);
            return true;
        }
        if (last.opcode == kJump) {
            carryStack();
            if (!block.successors.empty()) {
                leaveFor(b, block.successors.front(), false);
            }
            return true;
        }
        if (last.opcode == kLookupSwitch) {
            carryStack(1);
            ExprItem* index = state_.pop();
            // The instruction takes its number as an int: a switch compares
            // strictly, so anything else is converted as the player does.
            std::string number = index->text.empty() ? "undefined" : index->text;
            if (index->type != state_.abc.intType && index->type != state_.abc.uintType) {
                number = "int(" + number + ")";
            }
            printDispatch(b, last, number);
            return true;
        }
        if (isConditionalBranch(last.opcode)) {
            const bool oneOperand = last.opcode == kIfTrue || last.opcode == kIfFalse;
            carryStack(oneOperand ? 1 : 2);
            BranchConditions conditions = branchConditions(state_, last);
            const std::int64_t target = jumpTarget(last);
            std::int32_t taken =
                target >= 0 && target <= 0xFFFFFFFFLL ? graph_.blockAt(static_cast<std::uint32_t>(target)) : -1;
            std::int32_t fall = graph_.blockAt(block.end);
            if (taken >= 0) {
                noteDepth(static_cast<std::uint32_t>(taken), state_.exprStack.size(), block.start);
                state_.emit("if(" + conditions.taken + ")");
                state_.emit("{");
                state_.emitAt(state_.statementIndent() + 1, goTo(static_cast<std::uint32_t>(taken)));
                state_.emit("}");
            }
            if (fall >= 0) {
                leaveFor(b, static_cast<std::uint32_t>(fall), true);
            } else {
                state_.emit("return;");  // the code ends after the branch
            }
            return true;
        }
        // returnvalue and throw: their handlers printed them.
        return runInstruction(last);
    }

    void printDispatch(std::uint32_t b, const Instruction& instruction, const std::string& index) {
        const FlowBlock& block = graph_.blocks[b];
        auto blockOf = [&](std::int32_t displacement) {
            std::int64_t target = std::int64_t{instruction.offset} + displacement;
            return target >= 0 && target <= 0xFFFFFFFFLL ? graph_.blockAt(static_cast<std::uint32_t>(target)) : -1;
        };
        const int indent = state_.statementIndent();
        state_.emit("switch(" + index + ")");
        state_.emit("{");
        for (std::size_t i = 0; i < instruction.caseOffsets.size(); ++i) {
            std::int32_t to = blockOf(instruction.caseOffsets[i]);
            if (to < 0) {
                continue;
            }
            noteDepth(static_cast<std::uint32_t>(to), state_.exprStack.size(), block.start);
            state_.emitAt(indent, "case " + std::to_string(i) + ":");
            state_.emitAt(indent + 1, goTo(static_cast<std::uint32_t>(to)));
        }
        std::int32_t fallback = blockOf(instruction.offsetOperand);
        if (fallback >= 0) {
            noteDepth(static_cast<std::uint32_t>(fallback), state_.exprStack.size(), block.start);
            state_.emitAt(indent, "default:");
            state_.emitAt(indent + 1, goTo(static_cast<std::uint32_t>(fallback)));
        }
        state_.emit("}");
    }

    BodyState& state_;
    const FlowGraph& graph_;
    std::string stateName_;
    std::string loopLabel_;
    std::vector<std::string> stackNames_;
    // Variables met while printing, declared with the carrying ones.
    std::vector<std::string> declarations_;
    std::unordered_map<std::uint32_t, std::string> caughtNames_;  // by exception entry
    std::string thrownName_;                                      // the variable of every catch clause
    std::vector<int> entryDepth_;
    // The scope objects an edge carries in, by block and stack slot.
    std::vector<std::vector<ExprItem*>> carriedScopes_;
    std::vector<bool> edgeSeen_;  // by block: an edge into it has been printed
    std::size_t declarationsAt_ = 0;
};

}  // namespace

bool canPrintStateMachine(const FlowGraph& graph) {
    if (!graph.faults.empty() || graph.blocks.empty()) {
        return false;
    }
    // A with scope lasts from its pushwith to its popscope whatever blocks
    // lie between: no case can hold it as a with statement. The steps of a
    // for-in loop move two registers at once: no statement says them but
    // the loop's own header.
    return std::none_of(graph.code.begin(), graph.code.end(), [](const Instruction& instruction) {
        switch (instruction.opcode) {
        case kPushWith:
        case kHasNext2:
        case 0x1E:  // nextname
        case 0x1F:  // hasnext
        case kNextValue:
            return true;
        default:
            return false;
        }
    });
}

void printStateMachine(BodyState& state, const FlowGraph& graph, const std::string& why,
                       const std::vector<int>* depths, std::vector<int>* learned) {
    state.inStateMachine = true;
    StateMachinePrinter printer(state, graph);
    printer.print(why, depths);
    if (learned) {
        *learned = printer.entryDepths();
    }
}

}  // namespace tolvask
