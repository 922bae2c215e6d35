#include "engine/value_joins.h"

#include <string_view>

#include "abc/abc_file.h"
#include "engine/decoding_table.h"
#include "engine/opcodes.h"
#include "structure/operators.h"

namespace tolvask {
namespace {

// The level an operator binds at, for the parentheses of its operands.
Binding levelOf(const char* joiner) {
    return std::string_view(joiner) == " && " ? Binding::LogicalAnd : Binding::LogicalOr;
}

// Nothing joins here after all: the left side becomes the prefix the next
// statement takes, as a && or || the scan knows nothing of does.
void abandonInnermost(BodyState& state) {
    OpenValueJoin join = std::move(state.openValueJoins.back());
    state.openValueJoins.pop_back();
    state.conditionPrefix += operandAt(join.left, levelOf(join.joiner));
    state.conditionPrefix += join.joiner;
    state.conditionPrefixDepth = join.stackDepth;
}

}  // namespace

void findValueBranches(BodyState& state) {
    std::span<const std::uint8_t> code = state.body.code;
    Instruction instruction;
    std::int64_t branch = -1;  // the forward branch just read, waiting for what follows it
    std::uint32_t target = 0;
    for (std::uint32_t offset = 0; offset < code.size(); offset += instruction.length) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            break;
        }
        if (isDebugOpcode(instruction.opcode)) {
            continue;
        }
        if (branch >= 0 && instruction.opcode == kPop) {
            state.valueBranches[static_cast<std::uint32_t>(branch)] = target;
        }
        branch = -1;
        const std::int64_t to = std::int64_t{offset} + instruction.length + instruction.offsetOperand;
        if (isConditionalBranch(instruction.opcode) && instruction.offsetOperand > 0 &&
            to <= static_cast<std::int64_t>(code.size())) {
            branch = offset;
            target = static_cast<std::uint32_t>(to);
        }
    }
}

std::int64_t valueJoinOf(const BodyState& state, std::uint32_t offset) {
    auto found = state.valueBranches.find(offset);
    return found == state.valueBranches.end() ? -1 : std::int64_t{found->second};
}

void openValueJoin(BodyState& state, std::uint32_t target, std::string left, std::uint32_t leftType, const char* joiner,
                   const ExprItem* copy) {
    OpenValueJoin join;
    join.target = target;
    join.left = std::move(left);
    join.leftType = leftType;
    join.joiner = joiner;
    join.blockDepth = state.blockStack.size();
    // The copy is on the stack now; the right side takes its place.
    join.stackDepth = state.exprStack.size();
    state.openValueJoins.push_back(std::move(join));
    state.shortCircuitCopy = copy;
}

bool finishValueJoinAt(BodyState& state, std::uint32_t offset) {
    if (state.openValueJoins.empty()) {
        return false;
    }
    const OpenValueJoin& join = state.openValueJoins.back();
    if (join.target < offset || join.blockDepth > state.blockStack.size()) {
        abandonInnermost(state);
        return true;
    }
    if (join.target != offset || join.blockDepth != state.blockStack.size()) {
        return false;
    }
    if (state.exprStack.size() + 1 == join.stackDepth) {
        // The right side left the body (or nothing): only the branch brings
        // a value here, the left side's.
        ExprItem* value = state.make(join.leftType, join.left);
        value->hasEffect = true;
        state.push(value);
        state.openValueJoins.pop_back();
        return true;
    }
    if (state.exprStack.size() != join.stackDepth) {
        abandonInnermost(state);
        return true;
    }
    ExprItem* right = state.pop();
    const Binding level = levelOf(join.joiner);
    std::string text = operandAt(join.left, level) + join.joiner + operandAt(right->text, level);
    ExprItem* value = state.make(right->type == join.leftType ? right->type : 0, std::move(text));
    // Discarded, the value is still a statement of the source: "a && a.f();".
    value->hasEffect = true;
    state.push(value);
    state.openValueJoins.pop_back();
    return true;
}

void abandonValueJoins(BodyState& state) {
    // Nothing after them takes a prefix: each left side is a statement.
    for (const OpenValueJoin& join : state.openValueJoins) {
        state.emit(join.left + ";");
    }
    state.openValueJoins.clear();
}

}  // namespace tolvask
