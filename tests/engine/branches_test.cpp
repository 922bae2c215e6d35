// Conditional branches: the if a forward branch opens, the loop test a
// backward one closes, negated conditions, branches on constant and junk
// values, and the && and || conditions built from dup and a branch.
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

class engine_Branches : public FlowFixture {
protected:
    // The two conditions of every two-operand branch over param1 and param2:
    // the one under which the next instruction runs, and the one under which
    // the branch is taken.
    struct Comparison {
        std::uint8_t opcode;
        const char* mnemonic;
        const char* fallThrough;
        const char* taken;
    };
    static constexpr Comparison kComparisons[] = {
        // Untyped operands may be NaN, which fails "<" and ">=" alike: the
        // negation of an order comparison keeps its "!".
        {0x0C, "ifnlt", "param1 < param2", "!(param1 < param2)"},
        {0x0D, "ifnle", "param1 <= param2", "!(param1 <= param2)"},
        {0x0E, "ifngt", "param1 > param2", "!(param1 > param2)"},
        {0x0F, "ifnge", "param1 >= param2", "!(param1 >= param2)"},
        {0x13, "ifeq", "param1 != param2", "param1 == param2"},
        {0x14, "ifne", "param1 == param2", "param1 != param2"},
        {0x15, "iflt", "!(param1 < param2)", "param1 < param2"},
        {0x16, "ifle", "!(param1 <= param2)", "param1 <= param2"},
        {0x17, "ifgt", "!(param1 > param2)", "param1 > param2"},
        {0x18, "ifge", "!(param1 >= param2)", "param1 >= param2"},
        {0x19, "ifstricteq", "param1 !== param2", "param1 === param2"},
        {0x1A, "ifstrictne", "param1 === param2", "param1 !== param2"},
    };

    // condition; branch over trace(1); trace(2)
    Lines ifOver(const Code& condition, std::uint8_t opcode) {
        FlowCode f;
        f.put(condition).branch(opcode, "after").put(traceByte(1)).at("after").put(traceByte(2));
        return run(f);
    }
    // A while loop whose bottom test is `condition` and the branch.
    Lines loopTestedBy(const std::function<void(FlowCode&)>& condition, std::uint8_t opcode) {
        FlowCode f;
        f.jump("test").at("body").put(Code().label()).put(traceByte(1)).at("test");
        condition(f);
        f.branch(opcode, "body").put(traceByte(9));
        return run(f);
    }
};

TEST_F(engine_Branches, AForwardComparisonOpensAnIfOnTheConditionItFallsThroughOn) {
    for (const Comparison& row : kComparisons) {
        SCOPED_TRACE(row.mnemonic);
        EXPECT_EQ(ifOver(Code().getlocal1().getlocal2(), row.opcode),
                  (Lines{"if(" + std::string(row.fallThrough) + ")", "{", "\ttrace(1);", "}", "trace(2);"}));
    }
}

TEST_F(engine_Branches, ABackwardComparisonThatTestsAWhileLoopPrintsTheConditionItJumpsOn) {
    for (const Comparison& row : kComparisons) {
        SCOPED_TRACE(row.mnemonic);
        Lines lines = loopTestedBy([](FlowCode& f) { f.put(Code().getlocal1().getlocal2()); }, row.opcode);
        EXPECT_EQ(lines, (Lines{"while(" + std::string(row.taken) + ")", "{", "\ttrace(1);", "}", "trace(9);"}));
    }
}

TEST_F(engine_Branches, IftrueAndIffalseNegateTheirOperandWhereTheyMust) {
    // How each operand text reads as a condition, and as its negation.
    struct Operand {
        const char* what;
        std::function<void(FlowCode&)> push;
        std::string text;
        std::string negated;
    };
    const Operand operands[] = {
        {"a name", [](FlowCode& f) { f.put(Code().getlocal1()); }, "param1", "!param1"},
        {"a negated name loses its !", [](FlowCode& f) { f.put(Code().getlocal1().not_()); }, "!param1", "param1"},
        {"a comparison is parenthesised", [](FlowCode& f) { f.put(Code().getlocal1().getlocal2().op(0xAD)); },
         "param1 < param2", "!(param1 < param2)"},
        {"a ! that covers only the first operand stays",
         [](FlowCode& f) {
             f.put(Code().getlocal1().not_().dup()).iffalse("rhs").put(Code().pop().getlocal2().getlocal3().op(0xAD));
             f.at("rhs");
         },
         // Read by the branch at once, the value is a condition of two parts:
         // its negation is the parts' negations joined.
         "!param1 && param2 < param3", "param1 || !(param2 < param3)"},
    };
    for (const Operand& operand : operands) {
        SCOPED_TRACE(operand.what);
        FlowCode ifTrue;
        operand.push(ifTrue);
        ifTrue.iftrue("after").put(traceByte(1)).at("after").put(traceByte(2));
        EXPECT_EQ(run(ifTrue), (Lines{"if(" + operand.negated + ")", "{", "\ttrace(1);", "}", "trace(2);"}));
        FlowCode ifFalse;
        operand.push(ifFalse);
        ifFalse.iffalse("after").put(traceByte(1)).at("after").put(traceByte(2));
        EXPECT_EQ(run(ifFalse), (Lines{"if(" + operand.text + ")", "{", "\ttrace(1);", "}", "trace(2);"}));

        EXPECT_EQ(loopTestedBy(operand.push, 0x11),
                  (Lines{"while(" + operand.text + ")", "{", "\ttrace(1);", "}", "trace(9);"}));
        EXPECT_EQ(loopTestedBy(operand.push, 0x12),
                  (Lines{"while(" + operand.negated + ")", "{", "\ttrace(1);", "}", "trace(9);"}));
    }
}

TEST_F(engine_Branches, OperandsWithBlanksAreParenthesisedAndTheStackBelowStays) {
    EXPECT_EQ(ifOver(Code().getlocal1().getlocal2().add().getlocal3(), 0x0C),
              (Lines{"if((param1 + param2) < param3)", "{", "\ttrace(1);", "}", "trace(2);"}));
    FlowCode f;
    f.put(Code().pushbyte(7).getlocal1().getlocal2()).branch(0x0C, "after").put(traceByte(1));
    f.at("after").put(Code().returnvalue());
    EXPECT_EQ(run(f), (Lines{"if(param1 < param2)", "{", "\ttrace(1);", "}", "return 7;"}));
}

// A branch back that closes no loop the pass knows (no label at its target)
// still goes back: the body keeps it in a state machine.
TEST_F(engine_Branches, ABackwardComparisonOutsideALoopTestIsKept) {
    FlowCode backward;
    backward.at("top").put(traceByte(1)).put(Code().getlocal1().getlocal2()).branch(0x15, "top");
    backward.put(traceByte(2));
    const Lines lines = run(backward);
    EXPECT_TRUE(printsStateMachineWith(
        lines, {"trace(1);", "if(param1 < param2)", "_state = 0; continue states;", "trace(2);"}))
        << listing(lines);
}

// `if(a.b != undefined) { }`: the compilers keep an if whose block is empty as
// a branch to the next instruction. Its test reads what it reads (a getter
// may run), so it prints as the empty if it was.
TEST_F(engine_Branches, ABranchToTheNextInstructionIsAnEmptyIf) {
    for (const Comparison& row : kComparisons) {
        SCOPED_TRACE(row.mnemonic);
        FlowCode inPlace;
        inPlace.put(Code().getlocal1().getlocal2()).branch(row.opcode, "next").at("next").put(traceByte(1));
        EXPECT_EQ(run(inPlace), (Lines{"if(" + std::string(row.fallThrough) + ")", "{", "}", "trace(1);"}));
    }
    FlowCode oneOperand;
    oneOperand.put(Code().getlocal1()).branch(0x12, "next").at("next").put(traceByte(1));
    EXPECT_EQ(run(oneOperand), (Lines{"if(param1)", "{", "}", "trace(1);"}));
}

// Obfuscators put branches on values known in advance; such a branch is
// resolved: followed when it is always taken, passed over when its value
// is junk, and in both cases nothing is printed for it.
TEST_F(engine_Branches, BranchesOnConstantsAndJunkAreResolvedSilently) {
    // Two junk Booleans kept in registers 4 (true) and 5 (false).
    const Code junkStores = Code().pushfalse().pushtrue().setlocal(4).setlocal(5);
    struct Row {
        const char* what;
        Code condition;
        std::uint8_t opcode;
        Lines expected;
    };
    const Row rows[] = {
        {"iftrue on true is always taken", Code().append(traceByte(0)).pushtrue(), 0x11, {"trace(0);", "trace(2);"}},
        {"iffalse on false is always taken", Code().append(traceByte(0)).pushfalse(), 0x12, {"trace(0);", "trace(2);"}},
        {"ifne on two junk bytes is always taken", Code().nop().pushbyte(37).pushbyte(34), 0x14, {"trace(2);"}},
        {"iftrue on a junk false goes on after it",
         Code().append(junkStores).getlocal(5),
         0x11,
         {"trace(1);", "trace(2);"}},
        {"iffalse on a junk true goes on after it",
         Code().append(junkStores).getlocal(4),
         0x12,
         {"trace(1);", "trace(2);"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ifOver(row.condition, row.opcode), row.expected);
    }
}

// The compiler writes a && b as: a; dup; iffalse L; pop; b; L: and a || b
// with iftrue. The branch that uses the whole value prints it in one piece.
TEST_F(engine_Branches, ShortCircuitConditionsArePrintedWhole) {
    struct Row {
        const char* what;
        std::function<void(FlowCode&)> condition;
        Lines expected;
    };
    auto ifOn = [](const std::string& condition) {
        return Lines{"if(" + condition + ")", "{", "\ttrace(1);", "}", "trace(2);"};
    };
    const Row rows[] = {
        {"&&", [](FlowCode& f) { f.put(Code().getlocal1().dup()).iffalse("L").put(Code().pop().getlocal2()).at("L"); },
         ifOn("param1 && param2")},
        {"||", [](FlowCode& f) { f.put(Code().getlocal1().dup()).iftrue("L").put(Code().pop().getlocal2()).at("L"); },
         ifOn("param1 || param2")},
        {"a comparison on the right",
         [](FlowCode& f) {
             f.put(Code().getlocal1().dup()).iffalse("L").put(Code().pop().getlocal2().getlocal3().op(0xAD)).at("L");
         },
         ifOn("param1 && param2 < param3")},
        {"ASC 2.0: convert_b between dup and the branch",
         [](FlowCode& f) {
             f.put(Code().getlocal1().convert_b().dup().convert_b()).iffalse("L");
             f.put(Code().pop().getlocal2().convert_b()).at("L");
         },
         ifOn("param1 && param2")},
        {"a debug line between dup and the branch",
         [](FlowCode& f) {
             f.put(Code().getlocal1().dup().debugline(3)).iffalse("L").put(Code().pop().getlocal2()).at("L");
         },
         ifOn("param1 && param2")},
        {"&& then ||, left to right",
         [](FlowCode& f) {
             f.put(Code().getlocal1().dup()).iffalse("L1").put(Code().pop().getlocal2()).at("L1");
             f.put(Code().dup()).iftrue("L2").put(Code().pop().getlocal3()).at("L2");
         },
         ifOn("param1 && param2 || param3")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        row.condition(f);
        f.iffalse("after").put(traceByte(1)).at("after").put(traceByte(2));
        EXPECT_EQ(run(f), row.expected);
    }
}

// A call on the left of && or || runs first and decides whether the right
// side runs: the pop of its copy prints nothing, and a && or || whose value
// is discarded is one statement, so the call on the right stays guarded.
TEST_F(engine_Branches, ACallOnEitherSideOfAShortCircuitStaysInIt) {
    std::uint32_t f = h.name("f");
    std::uint32_t g = h.name("g");
    const Code callF = Code().getlocal1().callproperty(f, 0);
    const Code callG = Code().getlocal2().callproperty(g, 0);
    struct Row {
        const char* what;
        std::function<void(FlowCode&)> body;
        Lines expected;
    };
    auto ifOn = [](const std::string& condition) {
        return Lines{"if(" + condition + ")", "{", "\ttrace(1);", "}", "trace(2);"};
    };
    auto inIf = [&](FlowCode& f) { f.iffalse("after").put(traceByte(1)).at("after").put(traceByte(2)); };
    const Row rows[] = {
        {"&& in a condition",
         [&](FlowCode& c) {
             c.put(Code(callF).dup()).iffalse("L").put(Code().pop().append(callG)).at("L");
             inIf(c);
         },
         ifOn("param1.f() && param2.g()")},
        {"|| in a condition, ASC 2.0 (convert_b after the dup)",
         [&](FlowCode& c) {
             c.put(Code(callF).convert_b().dup().convert_b()).iftrue("L").put(Code().pop().append(callG).convert_b());
             c.at("L");
             inIf(c);
         },
         ifOn("param1.f() || param2.g()")},
        {"&& as a statement",
         [&](FlowCode& c) {
             c.put(Code().getlocal1().dup()).iffalse("L").put(Code().pop().getlocal1().callproperty(f, 0)).at("L");
             c.put(Code().pop()).put(traceByte(2));
         },
         {"param1 && param1.f();", "trace(2);"}},
        {"|| as a statement, a call on both sides",
         [&](FlowCode& c) {
             c.put(Code(callF).dup()).iftrue("L").put(Code().pop().append(callG)).at("L").put(Code().pop());
             c.put(traceByte(2));
         },
         {"param1.f() || param2.g();", "trace(2);"}},
        {"&& as a value",
         [&](FlowCode& c) {
             c.put(Code(callF).dup()).iffalse("L").put(Code().pop().append(callG)).at("L").put(Code().setlocal(3));
         },
         {"param3 = param1.f() && param2.g();"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode c;
        row.body(c);
        EXPECT_EQ(run(c), row.expected);
    }
}

// trace(1 + (param1 || param2)): the || is deeper in the value than the call,
// and never a guard in front of it.
TEST_F(engine_Branches, AShortCircuitInsideACallStatementIsNoGuardOfTheCall) {
    FlowCode c;
    c.put(Code().findpropstrict(trace).pushbyte(1).getlocal1().dup()).iftrue("L");
    c.put(Code().pop().getlocal2()).at("L").put(Code().add().callproperty(trace, 1).pop());
    Lines lines = run(c);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("trace(", 0), 0u) << lines[0];
}

TEST_F(engine_Branches, AShortCircuitConditionEndsADoWhileLoop) {
    FlowCode f;
    f.jump("first").at("top").put(Code().label()).at("first").put(traceByte(1));
    f.put(Code().getlocal1().dup()).iffalse("L").put(Code().pop().getlocal2()).at("L").iftrue("top");
    f.put(traceByte(9));
    EXPECT_EQ(run(f), (Lines{"do", "{", "\ttrace(1);", "}", "while(param1 && param2);", "trace(9);"}));
}

}  // namespace
}  // namespace tolvask
