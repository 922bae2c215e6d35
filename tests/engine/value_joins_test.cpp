// && , || and ?: used as values: where the two paths of the stack meet, one
// expression stands for both, in every position a value takes and in the
// shapes asc.jar (optimised and --debug), Flex and Haxe write.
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

class engine_ValueJoins : public FlowFixture {
protected:
    struct Row {
        const char* what;
        // The callbacks capture by reference the locals of the test that lists them, so a row must
        // not outlive that test. Passing the table straight to check keeps this true.
        std::function<void(FlowCode&)> body;
        Lines expected;
    };

    // Builds a new FlowCode for each row, so label names such as "L" can be used again from row to
    // row. The comparison covers the whole output: an extra, missing or reordered line fails the
    // row, and the rows after it still run.
    void check(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            FlowCode f;
            row.body(f);
            EXPECT_EQ(run(f), row.expected);
        }
    }

    // "left; dup; branch L; pop; right; L:" as asc.jar and Flex write a && or ||.
    static void shortCircuit(FlowCode& f, const Code& left, std::uint8_t opcode, const Code& right,
                             const std::string& place) {
        // The branch consumes the duplicate, so both paths reach the label with one value: the
        // left one if the branch is taken, the right one after the pop if not. The chain starts on
        // a copy of left because callers reuse the same operand in several rows.
        f.put(Code(left).dup()).branch(opcode, place).put(Code().pop().append(right)).at(place);
    }
    // The opcode picks the operator. Jumping on true keeps a true left side, which is ||; jumping
    // on false keeps a false left side, which is &&.
    static constexpr std::uint8_t kIfTrue = 0x11;
    static constexpr std::uint8_t kIfFalse = 0x12;
};

// Today's split into "if(a){ }" and the right side alone loses the left side:
// each position a value takes keeps the whole expression.
TEST_F(engine_ValueJoins, AShortCircuitValueIsOneExpressionWhereverItIsUsed) {
    const std::uint32_t x = h.name("x");
    const Code p1 = Code().getlocal1();
    const Code p2 = Code().getlocal2();
    check({
        {"a call argument",
         [&](FlowCode& f) {
             // The object of the call is pushed before the left operand, so it lies under the
             // value while the paths split and must still be there after the join.
             f.put(Code().findpropstrict(trace));
             shortCircuit(f, p1, kIfTrue, p2, "L");
             f.put(Code().callpropvoid(trace, 1));
         },
         {"trace(param1 || param2);"}},
        {"a return value",
         [&](FlowCode& f) {
             shortCircuit(f, p1, kIfFalse, p2, "L");
             f.put(Code().returnvalue());
         },
         {"return param1 && param2;"}},
        {"an operand of +",
         [&](FlowCode& f) {
             shortCircuit(f, p1, kIfTrue, p2, "L");
             // Addition binds tighter than ||, so the joined value needs brackets once it becomes
             // an operand.
             f.put(Code().pushbyte(1).add().setlocal3());
         },
         {"param3 = (param1 || param2) + 1;"}},
        {"the operand of !, a property read on the right",
         [&](FlowCode& f) {
             shortCircuit(f, p1, kIfFalse, Code().getlocal1().getproperty(x), "L");
             f.put(Code().not_().setlocal3());
         },
         {"param3 = !(param1 && param1.x);"}},
        {"an array literal element",
         [&](FlowCode& f) {
             // The 1 is already on the stack when the branch comes. The join may replace only the
             // top entry, or newarray(2) would take the wrong elements.
             f.put(Code().pushbyte(1));
             shortCircuit(f, p1, kIfTrue, p2, "L");
             f.put(Code().newarray(2).setlocal3());
         },
         {"param3 = [1, param1 || param2];"}},
        {"the condition of an if",
         [&](FlowCode& f) {
             shortCircuit(f, p1, kIfTrue, p2, "L");
             // This second branch consumes the joined value and skips the trace when it is false,
             // so the condition prints without a negation.
             f.iffalse("after").put(traceByte(1)).at("after").put(traceByte(2));
         },
         {"if(param1 || param2)", "{", "\ttrace(1);", "}", "trace(2);"}},
    });
}

// Nested values keep the grouping the code has: an || on the left of && is
// grouped, a && on either side of || needs nothing.
TEST_F(engine_ValueJoins, NestedShortCircuitsKeepTheirGrouping) {
    const Code p1 = Code().getlocal1();
    const Code p2 = Code().getlocal2();
    const Code p3 = Code().getlocal3();
    check({
        {"(a || b) && c",
         [&](FlowCode& f) {
             shortCircuit(f, p1, kIfTrue, p2, "L1");
             // The left operand here is the value joined at L1, already on the stack, so the
             // second short circuit starts with dup instead of pushing an operand.
             f.put(Code().dup()).iffalse("L2").put(Code().pop().getlocal3()).at("L2").put(Code().returnvalue());
         },
         {"return (param1 || param2) && param3;"}},
        {"a && (b || c), both joining at the same place",
         [&](FlowCode& f) {
             // Three paths meet at L: a false param1, a true param2, or param3. The two branches
             // test opposite ways, so the inner || must be built before the outer && takes it as
             // its right side.
             f.put(Code().getlocal1().dup()).iffalse("L").put(Code().pop());
             f.put(Code().getlocal2().dup()).iftrue("L").put(Code().pop().getlocal3());
             f.at("L").put(Code().returnvalue());
         },
         {"return param1 && (param2 || param3);"}},
        {"a || b && c, the inner join first",
         [&](FlowCode& f) {
             f.put(Code().getlocal1().dup()).iftrue("L1").put(Code().pop());
             shortCircuit(f, p2, kIfFalse, p3, "L2");
             // No instruction separates L2 from L1, so both joins fall on one position. param2 &&
             // param3 has to be complete before it becomes the right side of the ||.
             f.at("L1").put(Code().returnvalue());
         },
         {"return param1 || param2 && param3;"}},
        {"a || b || c, chained",
         [&](FlowCode& f) {
             shortCircuit(f, p1, kIfTrue, p2, "L1");
             f.put(Code().dup()).iftrue("L2").put(Code().pop().getlocal3()).at("L2").put(Code().returnvalue());
         },
         {"return param1 || param2 || param3;"}},
    });
}

// asc.jar --debug and Flex put coercions and debug lines around the operands;
// Haxe pushes the Boolean the branch leaves before a comparison.
TEST_F(engine_ValueJoins, EachCompilersShapeJoinsIntoOneValue) {
    check({
        {"asc.jar: coerce_a on both sides, convert_b after the dup",
         [&](FlowCode& f) {
             // convert_b changes only the copy that the branch consumes. The value left for the
             // join is the coerced param1, so no Boolean conversion shows in the result.
             f.put(Code().getlocal1().coerce_a().dup().convert_b()).iftrue("L");
             f.put(Code().pop().debugline(7).getlocal2().coerce_a()).at("L").put(Code().coerce_a().setlocal3());
         },
         {"param3 = param1 || param2;"}},
        {"asc.jar: a number constant on the left, made Boolean for the branch",
         [&](FlowCode& f) {
             // The constant must print as 1, not as true, because the converted copy is used up by
             // the branch.
             f.put(Code().pushbyte(1).coerce_a().dup().convert_b()).iffalse("L");
             f.put(Code().pop().getlocal2().coerce_a()).at("L").put(Code().returnvalue());
         },
         {"return 1 && param2;"}},
        {"asc.jar: zero on the left",
         [&](FlowCode& f) {
             // A zero never takes iftrue, yet the expression is expected whole and not reduced to
             // param2.
             f.put(Code().pushbyte(0).coerce_a().dup().convert_b()).iftrue("L");
             f.put(Code().pop().getlocal2().coerce_a()).at("L").put(Code().returnvalue());
         },
         {"return 0 || param2;"}},
        {"Haxe: pushfalse; a < b; ifnlt L; pop; c",
         [&](FlowCode& f) {
             // The comparison branch pops both compared values and leaves the pushed false below
             // them. If param1 < param2 fails, that false is the result; otherwise it is popped
             // and param3 takes its place, which is what && means.
             f.put(Code().pushfalse().getlocal1().getlocal2()).branch(0x0C, "L").put(Code().pop().getlocal3());
             f.at("L").put(Code().returnvalue());
         },
         {"return param1 < param2 && param3;"}},
        {"Haxe: pushtrue; a < b; iflt L; pop; c",
         [&](FlowCode& f) {
             f.put(Code().pushtrue().getlocal1().getlocal2()).branch(0x15, "L").put(Code().pop().getlocal3());
             f.at("L").put(Code().returnvalue());
         },
         {"return param1 < param2 || param3;"}},
        {"Haxe: pushfalse; a; iftrue L; pop; b: the left side negated",
         [&](FlowCode& f) {
             // The jump is taken when param1 is true and leaves false, so the result can reach
             // param2 only when param1 is false. Hence the negated left side.
             f.put(Code().pushfalse().getlocal1()).iftrue("L").put(Code().pop().getlocal2()).at("L");
             f.put(Code().returnvalue());
         },
         {"return !param1 && param2;"}},
        {"Haxe: the value as the condition of an if",
         [&](FlowCode& f) {
             f.put(Code().pushfalse().getlocal1().getlocal2()).branch(0x0C, "L").put(Code().pop().getlocal3());
             // convert_b stands before the label, so only the path that pushed param3 runs it. The
             // other path brings the pushed false.
             f.put(Code().convert_b()).at("L").iffalse("after").put(traceByte(1)).at("after").put(traceByte(2));
         },
         {"if(param1 < param2 && param3)", "{", "\ttrace(1);", "}", "trace(2);"}},
    });
}

// ?: and && / || inside one another, and ?: as the condition of ?:.
TEST_F(engine_ValueJoins, ConditionalsAndShortCircuitsNest) {
    check({
        {"a ? (b || c) : 0",
         [&](FlowCode& f) {
             f.put(Code().getlocal1()).iffalse("else");
             shortCircuit(f, Code().getlocal2(), kIfTrue, Code().getlocal3(), "L");
             // The inner join at L comes before the jump, so the finished || is a single value by
             // the time it becomes the first arm of the conditional.
             f.jump("end").at("else").put(Code().pushbyte(0)).at("end").put(Code().returnvalue());
         },
         {"return param1 ? param2 || param3 : 0;"}},
        {"a || (b ? 1 : 2), joining where the ?: ends",
         [&](FlowCode& f) {
             // The branch of the || and both arms of the ?: arrive at the same label. The
             // conditional has to be made first and then bracketed as the right operand.
             f.put(Code().getlocal1().dup()).iftrue("end").put(Code().pop().getlocal2()).iffalse("else");
             f.put(Code().pushbyte(1)).jump("end").at("else").put(Code().pushbyte(2));
             f.at("end").put(Code().returnvalue());
         },
         {"return param1 || (param2 ? 1 : 2);"}},
        {"(a ? b : c) ? 1 : 2",
         [&](FlowCode& f) {
             // B is both the end of the first conditional and the place where its value is tested.
             // The value must be joined before the iffalse there reads it.
             f.put(Code().getlocal1()).iffalse("A").put(Code().getlocal2()).jump("B").at("A");
             f.put(Code().getlocal3()).at("B").iffalse("C").put(Code().pushbyte(1)).jump("D").at("C");
             f.put(Code().pushbyte(2)).at("D").put(Code().returnvalue());
         },
         {"return (param1 ? param2 : param3) ? 1 : 2;"}},
        {"a && --i <= 7: the step stays in its part",
         [&](FlowCode& f) {
             // The decrement runs only when param1 is true. Printed as a statement of its own
             // before the return it would run every time, so it must appear inside the right
             // operand.
             f.put(Code().getlocal1().dup())
                 .iffalse("L")
                 .put(Code().pop().declocal_i(3).getlocal3().pushbyte(7).op(0xAE));
             f.at("L").put(Code().returnvalue());
         },
         {"return param1 && --param3 <= 7;"}},
        {"f(a ? b : b), both sides one variable",
         [&](FlowCode& f) {
             f.put(Code().findpropstrict(trace).getlocal1()).iffalse("A").put(Code().getlocal2()).jump("B").at("A");
             // Equal arms must not be folded into a plain param2, since the test of param1 would
             // then vanish from the output.
             f.put(Code().getlocal2()).at("B").put(Code().callproperty(trace, 1).returnvalue());
         },
         {"return trace(param1 ? param2 : param2);"}},
    });
}

// A branch the pass cannot join still prints all of the value it
// has, and a stack that does not add up at the join ends nothing early.
TEST_F(engine_ValueJoins, AJoinThePassCannotMakeKeepsItsLeftSide) {
    // Hides the fixture's Row inside this test: these cases name fragments that must survive, not
    // the full output.
    struct Row {
        const char* what;
        std::function<void(FlowCode&)> body;
        std::vector<const char*> kept;
    };
    const Row rows[] = {
        {"the right side leaves the body: the join is never decoded, and the state machine carries the value",
         [&](FlowCode& f) {
             // The right side returns, so only the taken branch reaches L, carrying param1. The
             // expected text passes it through _stack0 to the assignment.
             f.put(Code().getlocal1().dup()).iffalse("L").put(Code().pop().getlocal2().returnvalue());
             f.at("L").put(Code().setlocal3().returnvoid());
         },
         {"return param2;", "_stack0 = param1;", "param3 = _stack0;"}},
        {"the right side pushes nothing: the stack at the join is short",
         [&](FlowCode& f) {
             // The taken branch arrives with one value and the other path with none, because pop
             // removed the only one. The assignment is expected to use the left side, and the
             // trace after it must still appear.
             f.put(Code().getlocal1().dup()).iftrue("L").put(Code().pop()).at("L");
             f.put(Code().setlocal3()).put(traceByte(4));
         },
         {"param3 = param1;", "trace(4);"}},
        {"the right side pushes two values",
         [&](FlowCode& f) {
             // Here the depths are one and two, while add needs two operands. Only the names of
             // the first two parameters and the later trace are required, not a particular
             // expression.
             f.put(Code().getlocal1().dup()).iftrue("L").put(Code().pop().getlocal2().getlocal3()).at("L");
             f.put(Code().add().setlocal3()).put(traceByte(5));
         },
         {"param1", "param2", "trace(5);"}},
        {"the join lies past the end of the code",
         [&](FlowCode& f) {
             f.put(Code().getlocal1().dup()).iffalse("end").put(Code().pop().getlocal2().setlocal3()).at("end");
         },
         {"param1;", "param3 = param2;"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        row.body(f);
        std::string all;
        // Joining the lines with a newline means a fragment must lie within one printed line. The
        // order of the fragments is not checked.
        for (const std::string& line : run(f)) {
            all += line + "\n";
        }
        for (const char* text : row.kept) {
            EXPECT_NE(all.find(text), std::string::npos) << text << " in\n" << all;
        }
    }
}

// A loop whose test is a && or || value: the join is made before the test
// decides the loop.
TEST_F(engine_ValueJoins, ALoopTestedByAShortCircuitValue) {
    FlowCode f;
    // The loop is entered by a jump to its test at the bottom, so the body stands earlier in the
    // code and is reached again by the backward branch.
    f.jump("test").at("body").put(Code().label()).put(traceByte(1)).at("test");
    shortCircuit(f, Code().getlocal1(), kIfTrue, Code().getlocal2(), "L");
    // This branch consumes the value joined at L. True goes back to the body and false falls
    // through to trace(9), so the while condition prints as it stands.
    f.iftrue("body").put(traceByte(9));
    EXPECT_EQ(run(f), (Lines{"while(param1 || param2)", "{", "\ttrace(1);", "}", "trace(9);"}));
}

}  // namespace
}  // namespace tolvask
