// Conditions made of several branches: the chains Flex and Haxe write for
// && and ||, ASC 2.0's copied operands whose value only a branch reads, and
// the exact negation of comparisons.
#include "engine/condition_chains.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

constexpr std::uint8_t kEquals = 0xAB;
constexpr std::uint8_t kStrictEquals = 0xAC;
constexpr std::uint8_t kLessThan = 0xAD;
constexpr std::uint8_t kIfNlt = 0x0C;
constexpr std::uint8_t kIfNe = 0x14;
constexpr std::uint8_t kIfLt = 0x15;

class engine_ConditionChains : public FlowFixture {
protected:
    struct Row {
        const char* what;
        std::function<void(FlowCode&)> build;
        Lines expected;
    };

    void check(const std::vector<Row>& rows, const MethodShape& shape) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            FlowCode f;
            row.build(f);
            Lines lines = run(f, shape);
            EXPECT_EQ(lines, row.expected) << listing(lines);
            EXPECT_TRUE(bracesBalance(lines));
        }
    }
    void check(const std::vector<Row>& rows) { check(rows, threeParameters); }

    // "param".."; value; dup; [convert_b]; iffalse/iftrue L; pop": ASC 2.0's copied operand.
    static void copied(FlowCode& f, std::uint8_t branch, const std::string& landing) {
        f.put(Code().convert_b().dup().convert_b()).branch(branch, landing).put(Code().pop());
    }

    // if(condition) { trace(1); } trace(2);
    static Lines ifOn(const std::string& condition) {
        return Lines{"if(" + condition + ")", "{", "\ttrace(1);", "}", "trace(2);"};
    }
};

// Flex and Haxe: every branch of the condition lands on the then-part, the
// else-part, or the start of a later part of the condition.
TEST_F(engine_ConditionChains, BranchChainsJoinIntoOneCondition) {
    auto tail = [this](FlowCode& f) { f.put(traceByte(1)).at("else").put(traceByte(2)); };
    check({
        {"a && b",
         [&](FlowCode& f) {
             f.put(Code().getlocal1()).iffalse("else").put(Code().getlocal2()).iffalse("else");
             tail(f);
         },
         ifOn("param1 && param2")},
        {"a || b",
         [&](FlowCode& f) {
             f.put(Code().getlocal1()).iftrue("then").put(Code().getlocal2()).iffalse("else").at("then");
             tail(f);
         },
         ifOn("param1 || param2")},
        {"(a || b) && c",
         [&](FlowCode& f) {
             f.put(Code().getlocal1()).iftrue("c").put(Code().getlocal2()).iffalse("else");
             f.at("c").put(Code().getlocal3()).iffalse("else");
             tail(f);
         },
         ifOn("(param1 || param2) && param3")},
        {"a || b && c",
         [&](FlowCode& f) {
             f.put(Code().getlocal1()).iftrue("then").put(Code().getlocal2()).iffalse("else");
             f.put(Code().getlocal3()).iffalse("else").at("then");
             tail(f);
         },
         ifOn("param1 || param2 && param3")},
        {"!(a || b), every branch an iftrue",
         [&](FlowCode& f) {
             f.put(Code().getlocal1()).iftrue("else").put(Code().getlocal2()).iftrue("else");
             tail(f);
         },
         ifOn("!param1 && !param2")},
        {"comparisons: a < b && a != c, the negations exact",
         [&](FlowCode& f) {
             f.put(Code().getlocal1().getlocal2()).branch(kIfNlt, "else");
             f.put(Code().getlocal1().getlocal3()).branch(0x13, "else");
             tail(f);
         },
         ifOn("param1 < param2 && param1 != param3")},
        {"comparisons: a < b || c, the first one negated",
         [&](FlowCode& f) {
             f.put(Code().getlocal1().getlocal2()).branch(kIfLt, "then");
             f.put(Code().getlocal3()).iffalse("else").at("then");
             tail(f);
         },
         ifOn("param1 < param2 || param3")},
    });
}

// The else-part belongs to the whole condition, not to its last part: with
// the parts read as nested ifs, the else ran only when the first part held.
TEST_F(engine_ConditionChains, AnElsePartFollowsTheWholeCondition) {
    FlowCode f;
    f.put(Code().getlocal1()).iffalse("else").put(Code().getlocal2()).iffalse("else");
    f.put(traceByte(1)).jump("end").at("else").put(traceByte(2)).at("end").put(traceByte(3));
    EXPECT_EQ(run(f),
              (Lines{"if(param1 && param2)", "{", "\ttrace(1);", "}", "else", "{", "\ttrace(2);", "}", "trace(3);"}));
}

// Haxe's switch of two cases on one string: "x == A || x == B" ending in
// ifne, and the case's end a jump to the very next instruction. Read as
// nested ifs, the return after the switch was lost when x was A.
TEST_F(engine_ConditionChains, HaxeOrChainEndingInAJumpToTheNextInstruction) {
    FlowCode f;
    f.put(Code().getlocal1().pushstring(h.string("A"))).branch(0x13, "then");
    f.put(Code().getlocal1().pushstring(h.string("B"))).branch(kIfNe, "end");
    f.at("then").put(traceByte(1)).jump("end").at("end").put(Code().getlocal2().returnvalue());
    EXPECT_EQ(run(f), (Lines{"if(param1 == \"A\" || param1 == \"B\")", "{", "\ttrace(1);", "}", "return param2;"}));
}

// ASC 2.0 writes && and || as values, but a value that a branch reads at
// once is a condition: the copy of the left side goes straight on through
// the branch at the join (through a not there, too).
TEST_F(engine_ConditionChains, CopiedOperandsThatOnlyABranchReadsAreConditions) {
    auto then = [this](FlowCode& f) { f.put(traceByte(1)).at("else").put(traceByte(2)); };
    check({
        {"a && b",
         [&](FlowCode& f) {
             f.put(Code().getlocal1());
             copied(f, 0x12, "join");
             f.put(Code().getlocal2().convert_b()).at("join").iffalse("else");
             then(f);
         },
         ifOn("param1 && param2")},
        {"a || b && c, left to right as ASC 2.0 nests them",
         [&](FlowCode& f) {
             f.put(Code().getlocal1());
             copied(f, 0x11, "join");
             f.put(Code().getlocal2());
             copied(f, 0x12, "join");
             f.put(Code().getlocal3().convert_b()).at("join").iffalse("else");
             then(f);
         },
         ifOn("param1 || param2 && param3")},
        {"a && b && c, the joins one after the other",
         [&](FlowCode& f) {
             f.put(Code().getlocal1());
             copied(f, 0x12, "j1");
             f.put(Code().getlocal2().convert_b()).at("j1");
             copied(f, 0x12, "j2");
             f.put(Code().getlocal3().convert_b()).at("j2").iffalse("else");
             then(f);
         },
         ifOn("param1 && param2 && param3")},
        {"!(a && !b): the not at the join turns the copy's value",
         [&](FlowCode& f) {
             f.put(Code().getlocal1());
             copied(f, 0x12, "join");
             f.put(Code().getlocal2().not_().convert_b()).at("join").put(Code().not_()).iffalse("else");
             then(f);
         },
         ifOn("!param1 || !!param2")},
        {"Flex's a && (b || c): coerce_a at each join",
         [&](FlowCode& f) {
             f.put(Code().getlocal1().dup()).iffalse("and").put(Code().pop().getlocal2().coerce_a().dup());
             f.iftrue("or").put(Code().pop().getlocal3().coerce_a()).at("or").put(Code().coerce_a().convert_b());
             f.at("and").iffalse("else");
             then(f);
         },
         ifOn("param1 && (param2 || param3)")},
        {"Flex's a != undefined && b != \"\" (equals; not)",
         [&](FlowCode& f) {
             f.put(Code().getlocal1().pushundefined().op(kEquals).not_().dup()).iffalse("join");
             f.put(Code().pop().getlocal2().pushstring(h.string("")).op(kEquals).not_()).at("join").iffalse("else");
             then(f);
         },
         ifOn("param1 != undefined && param2 != \"\"")},
    });
}

TEST_F(engine_ConditionChains, ALoopTestMadeOfSeveralBranchesIsOneCondition) {
    auto loop = [this](const std::function<void(FlowCode&)>& test) {
        FlowCode f;
        f.jump("test").at("body").put(Code().label()).put(traceByte(1)).at("test");
        test(f);
        f.put(traceByte(9));
        return run(f);
    };
    const Lines expected{"while(param1 && param2)", "{", "\ttrace(1);", "}", "trace(9);"};
    EXPECT_EQ(loop([](FlowCode& f) {
                  f.put(Code().getlocal1());
                  copied(f, 0x12, "join");
                  f.put(Code().getlocal2().convert_b()).at("join").iftrue("body");
              }),
              expected);
    EXPECT_EQ(loop([](FlowCode& f) {
                  f.put(Code().getlocal1()).iffalse("out").put(Code().getlocal2()).iftrue("body").at("out");
              }),
              expected);
}

// Anything between two branches that is no part of a condition keeps them
// apart: a statement, or a branch from elsewhere landing between them.
TEST_F(engine_ConditionChains, BranchesWithAStatementOrALandingBetweenStayApart) {
    check({
        {"a call statement between",
         [this](FlowCode& f) {
             f.put(Code().getlocal1()).iffalse("else").put(traceByte(5)).put(Code().getlocal2()).iffalse("else");
             f.put(traceByte(1)).at("else").put(traceByte(2));
         },
         Lines{"if(param1)", "{", "\ttrace(5);", "\tif(param2)", "\t{", "\t\ttrace(1);", "\t}", "}", "trace(2);"}},
        {"the value of a join stored, then tested",
         [this](FlowCode& f) {
             f.put(Code().getlocal1().dup()).iffalse("join").put(Code().pop().getlocal2()).at("join");
             f.put(Code().setlocal(4).getlocal(4)).iffalse("else").put(traceByte(1)).at("else").put(traceByte(2));
         },
         Lines{"var _loc_4:* = param1 && param2;", "if(_loc_4)", "{", "\ttrace(1);", "}", "trace(2);"}},
    });
}

// Parts joined in code order; "||" inside "&&" gets parentheses, a part
// that does not bind tighter than && (?:, an assignment) too.
TEST_F(engine_ConditionChains, PartsJoinWithTheParenthesesTheyNeed) {
    struct Case {
        const char* what;
        std::vector<ConditionPart> parts;
        std::string goesOn;
        std::string jumps;
    };
    const Case cases[] = {
        {"a && b", {{"a", "!a", 9, 2, 0, 0}, {"b", "!b", 9, 4, 0, 0}}, "a && b", "!a || !b"},
        {"a || b", {{"!a", "a", 4, 2, 0, 0}, {"b", "!b", 9, 4, 0, 0}}, "a || b", "!a && !b"},
        {"(a || b) && c",
         {{"!a", "a", 4, 2, 0, 0}, {"b", "!b", 9, 4, 0, 0}, {"c", "!c", 9, 6, 0, 0}},
         "(a || b) && c",
         "!a && !b || !c"},
        {"a ? b : c && d",
         {{"a ? b : c", "!(a ? b : c)", 9, 2, 0, 0}, {"d", "!d", 9, 4, 0, 0}},
         "(a ? b : c) && d",
         "!(a ? b : c) || !d"},
        {"x = y || z",
         {{"!(x = y)", "x = y", 4, 2, 0, 0}, {"z == 1", "z != 1", 9, 4, 0, 0}},
         "(x = y) || z == 1",
         "!(x = y) && z != 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ConditionPart> parts = c.parts;
        ASSERT_TRUE(joinConditionParts(parts));
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].goesOn, c.goesOn);
        EXPECT_EQ(parts[0].jumps, c.jumps);
    }
    // A part landing inside another: nothing joins, nothing is lost.
    std::vector<ConditionPart> apart{{"a", "!a", 3, 2, 0, 0}, {"b", "!b", 9, 4, 0, 0}};
    EXPECT_FALSE(joinConditionParts(apart));
    EXPECT_EQ(apart.size(), 2u);
}

// !(a < b) is not a >= b: NaN makes both false. The shorter form only where
// both sides are integers; == and === have exact negations always.
TEST_F(engine_ConditionChains, NegationsStayExact) {
    MethodShape ints;
    ints.method.paramTypes = {h.intType, h.intType, 0};
    struct Case {
        const char* what;
        Code value;
        bool integers;
        const char* text;
    };
    const Case cases[] = {
        {"!(a == b)", Code().getlocal1().getlocal3().op(kEquals).not_(), false, "param1 != param3"},
        {"!(a === b)", Code().getlocal1().getlocal3().op(kStrictEquals).not_(), false, "param1 !== param3"},
        {"!(a < b), untyped", Code().getlocal1().getlocal3().op(kLessThan).not_(), false, "!(param1 < param3)"},
        {"!(a < b), int", Code().getlocal1().getlocal2().op(kLessThan).not_(), true, "param1 >= param2"},
        {"!(a < 5), int and a literal", Code().getlocal1().pushbyte(5).op(kLessThan).not_(), true, "param1 >= 5"},
        {"!(a < b), int and untyped", Code().getlocal1().getlocal3().op(kLessThan).not_(), true, "!(param1 < param3)"},
        {"!!(a == b): two nots", Code().getlocal1().getlocal3().op(kEquals).not_().not_(), false, "param1 == param3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Code body = c.value;
        body.returnvalue();
        EXPECT_EQ(h.run(body, c.integers ? ints : threeParameters), (Lines{"return " + std::string(c.text) + ";"}));
    }
    // The branches: ifne falls through on ==, iflt on !(<) unless both are integers.
    FlowCode ne;
    ne.put(Code().getlocal1().getlocal3()).branch(kIfNe, "else").put(traceByte(1)).at("else").put(traceByte(2));
    EXPECT_EQ(run(ne), ifOn("param1 == param3"));
    FlowCode lt;
    lt.put(Code().getlocal1().getlocal2()).branch(kIfLt, "else").put(traceByte(1)).at("else").put(traceByte(2));
    EXPECT_EQ(run(lt), ifOn("!(param1 < param2)"));
    EXPECT_EQ(run(lt, ints), ifOn("param1 >= param2"));
}

// A hostile chain: copies that land on each other, a landing outside the
// code. Whatever it prints, every test is printed and decoding ends.
TEST_F(engine_ConditionChains, CopiesThatGoNowhereOrInCirclesPrintAsBranches) {
    FlowCode f;
    f.at("top").put(Code().getlocal1());
    copied(f, 0x12, "top");
    f.put(Code().getlocal2());
    copied(f, 0x11, "past");
    f.put(Code().getlocal3()).iffalse("else").put(traceByte(1)).at("else").put(traceByte(2));
    f.at("past").put(Code().returnvoid());
    Lines lines = run(f);
    EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
    std::string all = listing(lines);
    EXPECT_NE(all.find("param3"), std::string::npos) << all;
    EXPECT_NE(all.find("trace(2)"), std::string::npos) << all;
}

}  // namespace
}  // namespace tolvask
