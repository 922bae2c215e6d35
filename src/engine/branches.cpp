// Conditional branches: if statements, the tests of while and do-while loops,
// switch cases, the halves of && and ||, and junk conditions.
#include "abc/abc_file.h"
#include "engine/control_flow.h"
#include "engine/handlers.h"
#include "engine/opcodes.h"
#include "engine/value_joins.h"
#include "structure/operators.h"
#include "structure/print_context.h"
#include "structure/text_bound.h"

namespace tolvask::handlers {
namespace {

// Each two-operand branch tests one comparison, and is taken when it holds
// or when it does not.
struct BranchTest {
    std::uint8_t opcode;
    std::uint8_t comparison;  // equals, strictequals, lessthan, ...
    bool takenWhenTrue;
};

constexpr BranchTest kBranchTests[] = {
    {0x0C, 0xAD, false},  // ifnlt
    {0x0D, 0xAE, false},  // ifnle
    {0x0E, 0xAF, false},  // ifngt
    {0x0F, 0xB0, false},  // ifnge
    {0x13, 0xAB, true},   // ifeq
    {0x14, 0xAB, false},  // ifne
    {0x15, 0xAD, true},   // iflt
    {0x16, 0xAE, true},   // ifle
    {0x17, 0xAF, true},   // ifgt
    {0x18, 0xB0, true},   // ifge
    {0x19, 0xAC, true},   // ifstricteq
    {0x1A, 0xAC, false},  // ifstrictne
};

const BranchTest* branchTestOf(std::uint8_t opcode) {
    for (const BranchTest& row : kBranchTests) {
        if (row.opcode == opcode) {
            return &row;
        }
    }
    return nullptr;
}

// The conditions under which a two-operand branch falls through and is taken.
void comparisonTexts(const BodyState& state, const BranchTest& test, const ExprItem& left, const ExprItem& right,
                     std::string& fallThrough, std::string& taken) {
    std::string holds = comparisonText(test.comparison, left, right);
    std::string fails = negatedComparison(state, test.comparison, left, right);
    taken = test.takenWhenTrue ? holds : fails;
    fallThrough = test.takenWhenTrue ? std::move(fails) : std::move(holds);
}

// "!" dropped from a negated single operand, else added, with parentheses
// around a text of several parts.
std::string negation(const ExprItem& operand) {
    if (const std::string* exact = operand.exactNegation()) {
        return *exact;
    }
    const std::string& text = operand.text;
    if (!text.empty() && text[0] == '!' && isSingleOperand(text.substr(1))) {
        return text.substr(1);
    }
    return formatOne("!%s", operand);
}

// A variable declared with a constant keeps the constant's item, but the
// loop around it may store something else before the test reads it.
bool isBooleanConstant(const BodyState& state, const ExprItem& item) {
    return item.isConstant && !item.isVariable && item.type != 0 && item.type == state.abc.booleanType;
}

void appendPrefix(BodyState& state, const std::string& operand, const char* joiner) {
    state.conditionPrefix += operand;
    state.conditionPrefix += joiner;
    boundText(state.conditionPrefix);
}

std::string takePrefix(BodyState& state) {
    std::string prefix = std::move(state.conditionPrefix);
    state.conditionPrefix.clear();
    return prefix;
}

// The closing brace of a do-while loop and its test.
void closeDoWhile(BodyState& state, const std::string& condition) {
    int indent = state.headerIndent();
    state.emitAt(indent, "}");
    std::string line = fillTemplate("while(%s);", {condition});
    boundText(line);
    state.emitAt(indent, std::move(line));
    state.blockStack.pop_back();
}

// Whether "while(true)" and its brace are the last lines: the dispatch code
// of a switch that began with a jump, not a loop with a body.
bool whileTrueIsLast(const BodyState& state) {
    const OutputLine* header = nullptr;
    return state.context.currentLines->lineBeforeLastIs(LineKind::WhileHeader, &header) &&
           header->text == "while(true)" && state.context.currentLines->lines().back().text == "{";
}

// && and || values, each compiler's way. The branch leaves its target a
// copy that the pop after it drops on the other path: the operand itself
// (asc.jar, Flex: "a; dup; iffalse L; pop; b; L:") or a Boolean constant
// pushed before the left side (Haxe: "pushfalse; x < y; ifnlt L; pop; b; L:").
// The value taken to the target says which: false for &&, true for ||; the
// left side is the condition under which the right side is not needed
// (fall through for &&, taken for ||).
enum class LeftCopy { Duplicate, FalseBelow, TrueBelow };

struct ValueBranchShape {
    LeftCopy copy;
    std::uint8_t opcode;  // 0: any conditional branch
    const char* joiner;
    bool leftIsTaken;
};

constexpr ValueBranchShape kValueBranchShapes[] = {
    {LeftCopy::Duplicate, kIfFalse, " && ", false},
    {LeftCopy::Duplicate, kIfTrue, " || ", true},
    {LeftCopy::FalseBelow, 0, " && ", false},
    {LeftCopy::TrueBelow, 0, " || ", true},
};

bool copyMatches(const BodyState& state, LeftCopy copy) {
    if (copy == LeftCopy::Duplicate) {
        return state.previousOpcode == kDup;
    }
    const ExprItem& below = *state.exprStack.back();
    return isBooleanConstant(state, below) && !below.isJunk && below.value == (copy == LeftCopy::TrueBelow ? 1 : 0);
}

// The shape of a branch the scan found to leave a value at its target, or
// null when no compiler writes it so.
const ValueBranchShape* valueBranchShape(const BodyState& state, const Instruction& instruction) {
    if (state.exprStack.empty() || valueJoinOf(state, instruction.offset) < 0) {
        return nullptr;
    }
    for (const ValueBranchShape& row : kValueBranchShapes) {
        if ((row.opcode == 0 || row.opcode == instruction.opcode) && copyMatches(state, row.copy)) {
            return &row;
        }
    }
    return nullptr;
}

// A branch of a condition made of several (engine/condition_chains.cpp): a
// part before the last is kept, and decoding goes on with the next part;
// at the last, the texts become those of the whole condition. True when the
// branch is done with.
bool conditionPart(BodyState& state, const Instruction& instruction, std::string& fallThrough, std::string& taken) {
    auto found = state.chainBranches.find(instruction.offset);
    if (found == state.chainBranches.end()) {
        return false;
    }
    const ChainBranch& link = found->second;
    if (link.copied) {
        state.pop();  // the operand whose copy the branch took
    }
    if (instruction.offset == link.first) {
        state.conditionParts.clear();
    }
    state.conditionParts.push_back({fallThrough, taken, link.target, link.resumeAt, 0, 0});
    if (link.parts == 0) {
        follow(state, link.resumeAt);
        return true;
    }
    std::vector<ConditionPart> parts = std::move(state.conditionParts);
    state.conditionParts.clear();
    if (parts.size() == link.parts && joinConditionParts(parts)) {
        fallThrough = std::move(parts.front().goesOn);
        taken = std::move(parts.front().jumps);
        return false;
    }
    // Decoding came to the last branch without reading every part before
    // it: what it read is printed, the branch stands for itself.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        state.emit("// TODO: a part of this condition read apart: " + parts[i].goesOn);
    }
    return false;
}

void openIf(BodyState& state, std::string condition, std::int64_t target) {
    boundText(condition);
    ControlBlock block(BlockKind::If, static_cast<std::uint32_t>(target < 0 ? 0 : target));
    std::string header = fillTemplate("if(%s)", {condition});
    block.condition = std::move(condition);
    openBlock(state, std::move(block), std::move(header));
}

}  // namespace

void conditionalBranch(BodyState& state, const Instruction& instruction) {
    const std::uint8_t opcode = instruction.opcode;
    const std::int64_t target = branchTarget(instruction);
    const std::int32_t displacement = instruction.offsetOperand;
    const bool oneOperand = opcode == kIfTrue || opcode == kIfFalse;

    ExprItem* right = state.pop();
    ExprItem* left = oneOperand ? right : state.pop();
    auto link = state.chainBranches.find(instruction.offset);
    if (oneOperand && link != state.chainBranches.end() && !state.conditionPrefix.empty() &&
        state.conditionPrefixDepth == state.exprStack.size() + (link->second.copied ? 0 : 1)) {
        // A && or || inside the value this part tests: its left side waits
        // in the prefix, and the part is the whole of it.
        right = state.make(state.abc.booleanType, takePrefix(state) + right->text);
        left = right;
    }
    std::string fallThrough;
    std::string taken;
    if (opcode == kIfTrue) {
        taken = right->text;
        fallThrough = negation(*right);
    } else if (opcode == kIfFalse) {
        fallThrough = right->text;
        taken = negation(*right);
    } else if (const BranchTest* test = branchTestOf(opcode)) {
        comparisonTexts(state, *test, *left, *right, fallThrough, taken);
    }
    if (!right->isJunk && !left->isJunk && conditionPart(state, instruction, fallThrough, taken)) {
        return;
    }

    // Junk left by an obfuscator, and tests of a constant: resolved, not printed.
    bool alwaysTaken = (opcode == kIfTrue && isBooleanConstant(state, *right) && right->value != 0) ||
                       (opcode == kIfFalse && isBooleanConstant(state, *right) && right->value == 0) ||
                       (opcode == 0x14 && left->isJunk && right->isJunk);
    ControlBlock& innermost = state.innermost();
    if (alwaysTaken && !right->isJunk && displacement < 0 && innermost.kind == BlockKind::While &&
        !innermost.started) {
        // A loop whose test is a constant true.
        openEndlessLoop(state, instruction, target);
        return;
    }
    if (right->isJunk || alwaysTaken) {
        state.keepPreviousOpcode = true;
        if (alwaysTaken) {
            // What the branch always jumps over never runs.
            state.accountFor(state.next, target);
            follow(state, target);
        }
        return;
    }

    if (readDispatchComparison(state, instruction, *left, *right)) {
        return;
    }
    ControlBlock& block = innermost;
    // The test of a for-each loop.
    if (block.iteration) {
        block.iteration.reset();
        return;
    }
    if (const ValueBranchShape* shape = valueBranchShape(state, instruction)) {
        const bool boolean = !oneOperand || shape->copy != LeftCopy::Duplicate;
        std::string leftText = shape->leftIsTaken ? taken : fallThrough;
        openValueJoin(state, static_cast<std::uint32_t>(valueJoinOf(state, instruction.offset)), std::move(leftText),
                      boolean ? state.abc.booleanType : right->type, shape->joiner, state.exprStack.back());
        return;
    }

    if (block.kind == BlockKind::While) {
        if (displacement < 0 && !block.started) {
            // The loop's bottom test: the header, then back to the loop body.
            block.started = true;
            block.resumeAt = instruction.offset + instruction.length;
            int indent = state.headerIndent();
            std::string condition = conditionWithEffects(state, block, takePrefix(state) + taken);
            // A for loop's header gets its update when the loop closes.
            std::string header = fillTemplate(block.update != 0 ? "for(;%s;)" : "while(%s)", {condition});
            boundText(header);
            block.condition = std::move(condition);
            block.headerLine = nextLine(state);
            state.emitAt(indent, std::move(header));
            state.emitAt(indent, "{");
            block.braced = true;
            follow(state, target);
            return;
        }
        if (opcode == kIfStrictNe && (!block.started || (block.whileTrueEmitted && whileTrueIsLast(state)))) {
            openSwitch(state, &right->text);
            state.emitAt(state.headerIndent(), "case " + left->text + ":");
            return;
        }
    }

    // A comparison in the dispatch code, which follows the case bodies; one
    // inside a case body is an if.
    if (block.kind == BlockKind::Switch && opcode == kIfStrictNe && instruction.offset >= block.end) {
        state.emitAt(state.headerIndent(), "case " + left->text + ":");
        if (block.switchState) {
            block.switchState->inCase = false;
        }
        return;
    }

    if (oneOperand) {
        if (state.previousOpcode == kDup) {
            // One half of a && or || condition; the other half joins it later.
            appendPrefix(state, right->text, opcode == kIfTrue ? " || " : " && ");
            state.shortCircuitCopy = right;
            state.conditionPrefixDepth = state.exprStack.size();
            return;
        }
        if (closesDoWhile(state, instruction.offset)) {
            closeDoWhile(state, takePrefix(state) + taken);
            return;
        }
        if (state.conditionPrefix.empty() && breakOnCondition(state, taken, target)) {
            return;
        }
        openIf(state, takePrefix(state) + fallThrough, target);
        return;
    }

    if (closesDoWhile(state, instruction.offset)) {
        closeDoWhile(state, takePrefix(state) + taken);
        return;
    }
    // A branch to the next instruction is an if whose block the source left
    // empty: its test still reads what it reads.
    if (displacement > 0 && state.conditionPrefix.empty() && breakOnCondition(state, taken, target)) {
        return;
    }
    if (displacement >= 0) {
        openIf(state, takePrefix(state) + fallThrough, target);
    } else {
        // A branch back that closes no loop of the pass's (to a loop's head,
        // past its test): no statement says it.
        state.unstructured = instruction.offset;
    }
}

}  // namespace tolvask::handlers

namespace tolvask {

BranchConditions branchConditions(BodyState& state, const Instruction& instruction) {
    using namespace handlers;
    ExprItem* right = state.pop();
    if (instruction.opcode == kIfTrue) {
        return {negation(*right), right->text};
    }
    if (instruction.opcode == kIfFalse) {
        return {right->text, negation(*right)};
    }
    ExprItem* left = state.pop();
    BranchConditions conditions;
    if (const BranchTest* test = branchTestOf(instruction.opcode)) {
        comparisonTexts(state, *test, *left, *right, conditions.fallThrough, conditions.taken);
    }
    return conditions;
}

std::string fallThroughCondition(BodyState& state, const Instruction& instruction) {
    return branchConditions(state, instruction).fallThrough;
}

}  // namespace tolvask
