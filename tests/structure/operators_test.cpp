// Operator texts: when an operand gets parentheses, the templates, the
// arithmetic and comparison handlers, argument lists and run-time names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abc/constant_pool.h"
#include "engine_harness.h"
#include "structure/operators.h"

namespace tolvask {
namespace {

using namespace testing;
using Texts = std::vector<std::string>;

// An operand of &&, || or ?: gets parentheses only for an operator outside
// its groups and strings that binds looser than the one it stands beside.
TEST(structure_OperandAt, OnlyALooserOperatorOutsideGroupsGetsParentheses) {
    // Each row checks two functions: loosest is what loosestBinding must report for the whole
    // text, and besideAnd is what operandAt must hand back beside &&. The loosest operator decides
    // wherever it stands, so "a && b || c" and "a || b && c" both report LogicalOr.
    struct Row {
        const char* text;
        Binding loosest;
        const char* besideAnd;  // an operand of &&
    };
    // The comparison rows keep the = inside ==, !==, <= and >= from being read as an assignment,
    // while <<= and >>>= must still count as one. Operators inside parentheses, braces or quotes
    // are passed over. A quote that never closes reports Loosest, so such a text gets parentheses.
    const Row rows[] = {
        {"a", Binding::Tight, "a"},
        {"a + b < c", Binding::Tight, "a + b < c"},
        {"a == b", Binding::Tight, "a == b"},
        {"a !== b", Binding::Tight, "a !== b"},
        {"a <= b", Binding::Tight, "a <= b"},
        {"a >= b", Binding::Tight, "a >= b"},
        {"a && b", Binding::LogicalAnd, "a && b"},
        {"a || b", Binding::LogicalOr, "(a || b)"},
        {"a && b || c", Binding::LogicalOr, "(a && b || c)"},
        {"a || b && c", Binding::LogicalOr, "(a || b && c)"},
        {"f(a || b)", Binding::Tight, "f(a || b)"},
        {"(a || b)[0]", Binding::Tight, "(a || b)[0]"},
        {"\"a || b\" + c", Binding::Tight, "\"a || b\" + c"},
        {"{k:a || b}", Binding::Tight, "{k:a || b}"},
        {"c ? a : b", Binding::Loosest, "(c ? a : b)"},
        {"a = b", Binding::Loosest, "(a = b)"},
        {"a += b", Binding::Loosest, "(a += b)"},
        {"a <<= b", Binding::Loosest, "(a <<= b)"},
        {"a >>>= b", Binding::Loosest, "(a >>>= b)"},
        {"\"never closed", Binding::Loosest, "(\"never closed)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(loosestBinding(row.text), row.loosest);
        // An operator equal to its neighbour needs nothing: "a && b" stays bare beside &&, while
        // "a || b" binds looser and is wrapped.
        EXPECT_EQ(operandAt(row.text, Binding::LogicalAnd), row.besideAnd);
        // Beside ||, only ?:, an assignment or a comma needs them.
        EXPECT_EQ(operandAt(row.text, Binding::LogicalOr) != row.text, row.loosest == Binding::Loosest);
    }
}

// wrapOperand is stricter than operandAt: it wraps a text that is not one unit, however tightly
// its operator binds. "a + b < c" stays bare beside &&, but here even "a + b" gets a pair.
TEST(structure_WrapOperand, OnlyASingleOperandStaysBare) {
    struct Row {
        const char* text;
        const char* wrapped;
    };
    // An outer pair counts only when the first parenthesis closes at the last character: "(a) +
    // (b)" starts and ends with one and is still wrapped. Parentheses in a string are not counted,
    // so "(\"a)\" + b)" stays bare. An escaped quote does not end a string, but a quote after an
    // escaped backslash does, which leaves the + b of that row outside. Unbalanced texts are
    // wrapped.
    const Row rows[] = {
        {"x", "x"},
        {"", ""},
        {"-1", "-1"},
        {"a.b(c)[d]", "a.b(c)[d]"},
        {"a + b", "(a + b)"},
        {"(a + b)", "(a + b)"},
        {"((a + b))", "((a + b))"},
        {"(a + b) * c", "((a + b) * c)"},
        {"(a) + (b)", "((a) + (b))"},
        {"(a + b))", "((a + b)))"},
        {"(a + b", "((a + b)"},
        {"f(a, b)", "(f(a, b))"},
        {"\"a b\"", "\"a b\""},
        {"\"a\" + b", "(\"a\" + b)"},
        {"\"say \\\"hi there\\\"\"", "\"say \\\"hi there\\\"\""},
        {"\"back\\\\\" + b", "(\"back\\\\\" + b)"},
        {"\"never closed", "(\"never closed)"},
        {"(\"a)\" + b)", "(\"a)\" + b)"},
        {"(\"(\" + b)", "(\"(\" + b)"},
        {"(f(\"x)\") + 1)", "(f(\"x)\") + 1)"},
        // An E4X filter chain binds as a name does; an operator before or
        // after it, or a filter only inside brackets, does not make one.
        {"x.item.(@id == \"1\")", "x.item.(@id == \"1\")"},
        {"x.a.(b.(c == 1).length() > 0).d[e + 1]", "x.a.(b.(c == 1).length() > 0).d[e + 1]"},
        {"f(a, b).(c == \")\")", "f(a, b).(c == \")\")"},
        {"x.(a == 1) + y", "(x.(a == 1) + y)"},
        {"!x.(a == 1)", "(!x.(a == 1))"},
        {"typeof(x.(a == 1))", "(typeof(x.(a == 1)))"},
        {"g(x.(a == 1), b)", "(g(x.(a == 1), b))"},
        {"x.(a == 1", "(x.(a == 1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(wrapOperand(row.text), row.wrapped);
        // isSingleOperand must be true exactly when wrapOperand adds nothing. The std::string is
        // needed because comparing the two char pointers would compare addresses, not texts.
        EXPECT_EQ(isSingleOperand(row.text), std::string(row.text) == row.wrapped);
    }
}

// A template and an argument list of different lengths still give a text: a missing argument
// becomes empty and a surplus one is dropped.
TEST(structure_Templates, FillTemplateSubstitutesInOrder) {
    // %% gives one % and uses up no argument, so "b" still reaches the second %s.
    EXPECT_EQ(fillTemplate("%s %% %s", {"a", "b"}), "a % b");
    EXPECT_EQ(fillTemplate("%s", {"50%s"}), "50%s");  // arguments are not scanned again
    // A % followed by neither s nor another %, even as the last character, is copied as it stands.
    EXPECT_EQ(fillTemplate("%d and %", {}), "%d and %");
    EXPECT_EQ(fillTemplate("%s + %s", {"a"}), "a + ");
    EXPECT_EQ(fillTemplate("%s", {"a", "b"}), "a");
    EXPECT_EQ(fillTemplate("", {"a"}), "");
}

// Wrapping looks at the operand alone and ignores parentheses the template already has, hence the
// double pair in "typeof((a + b))". formatTwoTexts takes plain strings instead of items but wraps
// by the same rule.
TEST(structure_Templates, FormatWrapsEachOperandOnItsOwn) {
    ExprItem sum;
    sum.text = "a + b";
    ExprItem name;
    name.text = "c";
    EXPECT_EQ(formatOne("%s++;", sum), "(a + b)++;");
    EXPECT_EQ(formatOne("typeof(%s)", sum), "typeof((a + b))");
    EXPECT_EQ(formatTwo("%s in %s", name, sum), "c in (a + b)");
    EXPECT_EQ(formatTwoTexts("for each(%s in %s)", "v", "a + b"), "for each(v in (a + b))");
}

// Handlers read their operands from the expression stack and leave their result there, so the
// tests push texts, run a handler with an opcode and look at the top. Each test gets a new fixture
// and with it its own bench.
class structure_Operators : public ::testing::Test {
protected:
    BodyBench bench;

    // The left operand is pushed first, so the right one is on top when the handler runs; the
    // other order would turn "c - (a + b)" around. A type of 0 is the any type. The next call
    // clears the stack, so read the returned item before applying again.
    ExprItem& apply(Handler handler, std::uint8_t opcode, const std::string& left, const std::string& right,
                    std::uint32_t leftType = 0, std::uint32_t rightType = 0) {
        bench.state().exprStack.clear();
        bench.push(left, leftType);
        bench.push(right, rightType);
        bench.apply(handler, opcode);
        // Two operands in, one result out. This is an EXPECT because the ASSERT macros of the test
        // library cannot be used in a function that returns a value.
        EXPECT_EQ(bench.state().exprStack.size(), 1u);
        return bench.top();
    }
};

TEST_F(structure_Operators, TextsOfEveryOperator) {
    struct Row {
        std::uint8_t opcode;
        const char* left;
        const char* right;
        const char* result;
    };
    // Operands are wrapped without weighing precedence: the left side of "((a + b) * c) / d" gets
    // a pair it could do without. On the right the pair matters, as x / (a + b) * c would divide
    // first. An operand already in one pair, like "(a + b)", gets no second.
    const Row arithmetic[] = {
        {0xA0, "x", "y", "x + y"},
        {0xA2, "a + b", "c", "(a + b) * c"},
        {0xA1, "c", "a + b", "c - (a + b)"},
        {0xA3, "(a + b) * c", "d", "((a + b) * c) / d"},
        {0xA3, "x", "(a + b) * c", "x / ((a + b) * c)"},
        {0xA2, "(a + b)", "c", "(a + b) * c"},
        {0xA1, "x", "-1", "x - -1"},
        {0xA4, "a", "b", "a % b"},
        {0xA5, "a", "b", "a << b"},
        {0xA6, "a", "b", "a >> b"},
        {0xA7, "a", "b", "a >>> b"},
        {0xA8, "a", "b", "a & b"},
        {0xA9, "a", "b", "a | b"},
        {0xAA, "a", "b", "a ^ b"},
        {0xA0, "\"a b\"", "x", "\"a b\" + x"},
        {0xA0, "f(a, b)", "x", "(f(a, b)) + x"},
    };
    for (const Row& row : arithmetic) {
        SCOPED_TRACE(row.result);
        EXPECT_EQ(apply(applyArithmeticOperator, row.opcode, row.left, row.right).text, row.result);
    }
    // Comparisons wrap by the same rule, so "a + 1" gets a pair although + binds tighter than <.
    const Row comparison[] = {
        {0xAB, "a", "b", "a == b"},
        {0xAC, "a", "b", "a === b"},
        {0xAD, "a", "b", "a < b"},
        {0xAE, "a", "b", "a <= b"},
        {0xAF, "a", "b", "a > b"},
        {0xB0, "a", "b", "a >= b"},
        {0xB1, "v", "T", "v instanceof T"},
        {0xB3, "v", "T", "v is T"},
        {0xAD, "a + 1", "b * 2", "(a + 1) < (b * 2)"},
    };
    for (const Row& row : comparison) {
        SCOPED_TRACE(row.result);
        EXPECT_EQ(apply(applyComparisonOperator, row.opcode, row.left, row.right).text, row.result);
    }
}

// The right side's type carries over when it is a number's; add joins strings.
TEST_F(structure_Operators, ArithmeticTakesTheRightTypeAndAddJoinsStrings) {
    AbcFile& abc = bench.abc();
    struct Row {
        const char* what;
        std::uint8_t opcode;
        std::uint32_t left, right, result;
    };
    // For add, a String on either side makes the result a String. Otherwise the right type is
    // taken if it is a number's: String - int gives int. If it is not, the result is 0 and the
    // left type is no fallback, as int * String and uint | * show.
    const Row rows[] = {
        {"int + int", 0xA0, abc.intType, abc.intType, abc.intType},
        {"int + Number", 0xA0, abc.intType, abc.numberType, abc.numberType},
        {"String + int", 0xA0, abc.stringType, abc.intType, abc.stringType},
        {"int + String", 0xA0, abc.intType, abc.stringType, abc.stringType},
        {"* + String", 0xA0, 0, abc.stringType, abc.stringType},
        {"String + *", 0xA0, abc.stringType, 0, abc.stringType},
        {"* + *", 0xA0, 0, 0, 0},
        {"String - int", 0xA1, abc.stringType, abc.intType, abc.intType},
        {"int * String: a product is no string", 0xA2, abc.intType, abc.stringType, 0},
        {"uint | *", 0xA9, abc.uintType, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExprItem& result = apply(applyArithmeticOperator, row.opcode, "a", "b", row.left, row.right);
        EXPECT_EQ(result.type, row.result);
    }
}

// One opcode for each handler is enough here: 0xA0 goes to the arithmetic one, 0xAB to the
// comparison one.
TEST_F(structure_Operators, ResultsAreNeverConstantsJunkOrEffects) {
    for (std::uint8_t opcode : {std::uint8_t{0xA0}, std::uint8_t{0xAB}}) {
        SCOPED_TRACE(static_cast<int>(opcode));
        bench.state().exprStack.clear();
        ExprItem* left = bench.push("1", bench.abc().intType);
        ExprItem* right = bench.push("2", bench.abc().intType);
        // Both operands carry all three flags, so a flag copied from either side would show in the
        // result.
        left->isConstant = right->isConstant = true;
        left->isJunk = right->isJunk = true;
        left->hasEffect = right->hasEffect = true;
        bench.apply(opcode == 0xA0 ? applyArithmeticOperator : applyComparisonOperator, opcode);
        EXPECT_FALSE(bench.top().isConstant);
        EXPECT_FALSE(bench.top().isJunk);
        EXPECT_FALSE(bench.top().hasEffect);
        // The result must be a third item. Writing it into an operand would change that operand
        // for whoever still holds a pointer to it.
        EXPECT_NE(&bench.top(), left);
        EXPECT_NE(&bench.top(), right);
    }
}

// The prefix is the pending first part of a condition. A comparison puts it in front of its own
// text and empties it, so that it is used once and not repeated by the next comparison.
TEST_F(structure_Operators, AComparisonTakesTheConditionPrefixAnArithmeticOperatorLeavesIt) {
    BodyState& state = bench.state();
    state.conditionPrefix = "a || ";
    ExprItem& comparison = apply(applyComparisonOperator, 0xAD, "b", "c");
    EXPECT_EQ(comparison.text, "a || b < c");
    EXPECT_EQ(comparison.type, bench.abc().booleanType);
    EXPECT_EQ(state.conditionPrefix, "");

    // An arithmetic result may still become an operand of a later comparison. Were the prefix
    // taken here, "a && b + c" would end up as one side of that comparison.
    state.conditionPrefix = "a && ";
    EXPECT_EQ(apply(applyArithmeticOperator, 0xA0, "b", "c").text, "b + c");
    EXPECT_EQ(state.conditionPrefix, "a && ");

    // The addition above left "a && " in place; without this clear the next text would be "a && b
    // >= c".
    state.conditionPrefix.clear();
    ExprItem& plain = apply(applyComparisonOperator, 0xB0, "b", "c");
    EXPECT_EQ(plain.text, "b >= c");
    EXPECT_EQ(plain.type, bench.abc().booleanType);
}

// The top item is the right operand, so with one item on the stack it is the left side that is
// missing: " * x". An empty operand stays bare, so no "()" appears.
TEST_F(structure_Operators, TooFewOperandsGiveEmptyOnes) {
    bench.state().exprStack.clear();
    bench.push("x");
    bench.apply(applyArithmeticOperator, 0xA2);
    EXPECT_EQ(bench.stackTexts(), (Texts{" * x"}));
    bench.state().exprStack.clear();
    bench.apply(applyComparisonOperator, 0xAB);
    EXPECT_EQ(bench.stackTexts(), (Texts{" == "}));
}

// Items are joined in the order they were pushed, and the flag adds the enclosing parentheses.
// Arguments are not wrapped, since the comma already separates them: "a + b" stays as it is.
TEST_F(structure_Operators, ArgumentListsJoinTheTopItemsDeepestFirst) {
    BodyState& state = bench.state();
    // argumentList removes what it joins, so the stack is refilled between cases. "s" lies below
    // the three arguments and must survive a count of 3.
    auto fill = [&] {
        state.exprStack.clear();
        for (const char* text : {"s", "p", "a + b", "r"}) {
            bench.push(text);
        }
    };
    fill();
    EXPECT_EQ(argumentList(state, 3, true), "(p, a + b, r)");
    EXPECT_EQ(bench.stackTexts(), (Texts{"s"}));
    fill();
    EXPECT_EQ(argumentList(state, 3, false), "p, a + b, r");
    EXPECT_EQ(bench.stackTexts(), (Texts{"s"}));
    fill();
    // A count of 0 pops nothing: after both calls the four items are still there for the case
    // below.
    EXPECT_EQ(argumentList(state, 0, true), "()");
    EXPECT_EQ(argumentList(state, 0, false), "");
    EXPECT_EQ(state.exprStack.size(), 4u);
    // A count larger than the stack takes what there is: 9 are asked for, 4 are joined, and the
    // next call finds an empty stack and gives "()".
    EXPECT_EQ(argumentList(state, 9, true), "(s, p, a + b, r)");
    EXPECT_TRUE(state.exprStack.empty());
    EXPECT_EQ(argumentList(state, 2, true), "()");
}

TEST_F(structure_Operators, OnlyLateBoundNamesPopARuntimeName) {
    BodyState& state = bench.state();
    struct Row {
        std::uint8_t kind;
        bool pops;
    };
    // Kind 0, which resolveName gives for index 0 and for an index outside the table, pops nothing
    // either.
    const Row rows[] = {
        {MultinameKind::QName, false},   {MultinameKind::QNameA, false},     {MultinameKind::RTQName, false},
        {MultinameKind::RTQNameL, false}, {MultinameKind::Multiname, false}, {MultinameKind::MultinameA, false},
        {MultinameKind::TypeName, false}, {0, false},
        {MultinameKind::MultinameL, true}, {MultinameKind::MultinameLA, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        state.exprStack.clear();
        bench.push("object");
        ExprItem* name = bench.push("name");
        ExprItem* popped = popRuntimeName(state, row.kind);
        if (row.pops) {
            // Equal pointers show that the pushed item itself comes back, not a new one with the
            // same text.
            EXPECT_EQ(popped, name);
            EXPECT_EQ(bench.stackTexts(), (Texts{"object"}));
        } else {
            EXPECT_EQ(popped, nullptr);
            EXPECT_EQ(bench.stackTexts(), (Texts{"object", "name"}));
        }
    }
    // On an empty stack a late-bound kind gives an empty item, not null. Null therefore keeps one
    // meaning for callers: this kind takes no name from the stack.
    state.exprStack.clear();
    ExprItem* fromNothing = popRuntimeName(state, MultinameKind::MultinameL);
    ASSERT_NE(fromNothing, nullptr);
    EXPECT_EQ(fromNothing->text, "");
}

}  // namespace
}  // namespace tolvask
