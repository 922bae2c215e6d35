// Operator expressions: when an operand gets parentheses, and the handlers of
// the arithmetic, bitwise and comparison instructions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/instruction.h"

namespace tolvask {

// An operand stays bare when it has no blank, or is one parenthesised group
// from its first character to its last, or one string literal likewise;
// otherwise it is put in parentheses.
std::string wrapOperand(const std::string& text);
// The object of a member access: wrapped like an operand; an object literal,
// a number literal and a prefix operator's expression always in parentheses.
std::string receiverText(const std::string& text);
// True when wrapOperand leaves the text bare.
bool isSingleOperand(const std::string& text);

// The loosest operator of a text outside its parentheses, brackets, braces
// and string literals, of the ones looser than every other: an operand of
// &&, || or ?: needs parentheses only when it holds one of these.
enum class Binding { Tight, LogicalAnd, LogicalOr, Loosest /* ?:, assignment, comma */ };
Binding loosestBinding(const std::string& text);
// The text as an operand of an operator that binds as `level` does: in
// parentheses when something in it binds looser.
std::string operandAt(const std::string& text, Binding level);

// Fills "%s" in order with the arguments; "%%" is one percent sign.
std::string fillTemplate(std::string_view pattern, std::initializer_list<std::string_view> arguments);
std::string formatOne(std::string_view pattern, const ExprItem& item);
std::string formatTwo(std::string_view pattern, const ExprItem& left, const ExprItem& right);
std::string formatTwoTexts(std::string_view pattern, const std::string& left, const std::string& right);

// Joins the texts of the `count` topmost items (deepest first) with ", " and
// pops them; in parentheses when `parenthesised`.
std::string argumentList(BodyState& state, std::uint32_t count, bool parenthesised);
// Pops the run-time name of a MultinameL or MultinameLA; null for other kinds.
ExprItem* popRuntimeName(BodyState& state, std::uint8_t multinameKind);

// A comparison (equals .. greaterequals) over two items, and its negation:
// "a != b" for "a == b", "a >= b" for "a < b" only when both sides are
// integers, "!(a < b)" otherwise (NaN makes "a < b" and "a >= b" both false).
std::string comparisonText(std::uint8_t opcode, const ExprItem& left, const ExprItem& right);
std::string negatedComparison(const BodyState& state, std::uint8_t opcode, const ExprItem& left, const ExprItem& right);

void applyArithmeticOperator(BodyState& state, const Instruction& instruction);
void applyComparisonOperator(BodyState& state, const Instruction& instruction);

}  // namespace tolvask
