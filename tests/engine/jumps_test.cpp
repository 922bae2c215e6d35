// Unconditional jumps and the closing of blocks: else parts, while and
// do-while loops, break and continue, the conditional operator, and blocks
// that end at the same offset.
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

// Builds bodies out of branches and jumps between named labels and compares the structured source
// printed for them. A table row usually pairs a builder, which fills a FlowCode, with the full
// list of expected lines, and check runs them. Tests that need an exact or impossible offset write
// raw Code and hand it to the harness instead. The traced numbers mark which statements survive,
// in which order and inside which block; 9 usually stands behind the construct under test.
class engine_Jumps : public FlowFixture {
protected:
    // The compiler's registers of a loop over param1: the object in 6 and the
    // index in 7, both declared before the loop.
    const Lines loopRegisters = {"var _loc_7:int = 0;", "var _loc_6:* = param1;"};
};

// What a jump means depends on where it lands: behind an else part, on a loop's test, on a loop's
// first statement, or past the loop. The rows differ mostly in that target.
TEST_F(engine_Jumps, TypicalShapesPrintTheirStatements) {
    check({
        {"if and else",
         [this](FlowCode& f) {
             // The jump that ends the then-part is what makes this an if with an else. Without it,
             // control would run from trace(1) into trace(2).
             f.put(Code().getlocal1()).iffalse("else").put(traceByte(1)).jump("end");
             f.at("else").put(traceByte(2)).at("end").put(traceByte(3));
         },
         {"if(param1)", "{", "\ttrace(1);", "}", "else", "{", "\ttrace(2);", "}", "trace(3);"}},
        {"while with its test at the bottom",
         [this](FlowCode& f) {
             // The body lies ahead of its test in the code, so the entry jump goes over it to the
             // test, and the body runs only after the condition has held once.
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             // This branch goes back to the body when the comparison holds, so the condition
             // prints as it stands. A forward branch around an if tests the opposite.
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
         },
         {"while(param1 < param2)", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"while(true)",
         [this](FlowCode& f) {
             // The place of the test holds a plain jump back, with no condition to print, so the
             // loop becomes while(true).
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").jump("body").put(traceByte(9));
         },
         {"while(true)", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"do-while",
         [this](FlowCode& f) {
             // The entry jump skips just the label and lands on the first statement, not on the
             // condition. The body thus runs once before any test, which tells do-while from
             // while.
             f.jump("first").at("top").put(Code().label()).at("first").put(traceByte(1));
             f.put(Code().getlocal1()).iftrue("top").put(traceByte(9));
         },
         {"do", "{", "\ttrace(1);", "}", "while(param1);", "trace(9);"}},
        {"do-while ended by a comparison",
         [this](FlowCode& f) {
             f.jump("first").at("top").put(Code().label()).at("first").put(traceByte(1));
             f.put(Code().getlocal1().getlocal2()).branch(0x15, "top").put(traceByte(9));
         },
         {"do", "{", "\ttrace(1);", "}", "while(param1 < param2);", "trace(9);"}},
        {"break in a while body",
         [this](FlowCode& f) {
             // The jump leaves the loop and prints as break. The statement behind it cannot be
             // reached, yet it is still decoded and printed inside the body.
             f.jump("test").at("body").put(Code().label()).put(traceByte(1)).jump("after").put(traceByte(2));
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body");
             f.at("after").put(traceByte(9));
         },
         {"while(param1 < param2)", "{", "\ttrace(1);", "\tbreak;", "\ttrace(2);", "}", "trace(9);"}},
        {"break under an if in a while body",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label());
             // A jump at the end of a then-part could also announce an else. Its target past the
             // loop decides for break, and the if closes at once.
             f.put(Code().getlocal3()).iffalse("skip").jump("after").at("skip").put(traceByte(1));
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body");
             f.at("after").put(traceByte(9));
         },
         {"while(param1 < param2)", "{", "\tif(param3)", "\t{", "\t\tbreak;", "\t}", "\ttrace(1);", "}", "trace(9);"}},
        {"continue in a while body: a jump to the loop's test",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label());
             // The same shape as the break row, but the target is the test at the bottom, so the
             // next round begins after the condition is checked again.
             f.put(Code().getlocal3()).iffalse("skip").jump("test").at("skip").put(traceByte(1));
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
         },
         {"while(param1 < param2)", "{", "\tif(param3)", "\t{", "\t\tcontinue;", "\t}", "\ttrace(1);", "}",
          "trace(9);"}},
        {"continue in a for-each body",
         [this](FlowCode& f) {
             // The labels loop.test and loop.done used in these two rows are placed by forEach
             // itself, so the body can jump to them before they exist in the code.
             forEach(f, ForEachLoop{}, [this](FlowCode& body) {
                 body.put(Code().getlocal(5)).iffalse("skip").jump("loop.test").at("skip").put(traceLocal(5));
             });
             f.put(traceByte(9));
         },
         joined({loopRegisters,
                 {"for each(_loc_5 in _loc_6)", "{", "\tif(_loc_5)", "\t{", "\t\tcontinue;", "\t}", "\ttrace(_loc_5);",
                  "}", "trace(9);"}})},
        {"break out of a for-each body",
         [this](FlowCode& f) {
             forEach(f, ForEachLoop{}, [this](FlowCode& body) {
                 body.put(Code().getlocal(5)).iffalse("skip").jump("loop.done").at("skip").put(traceLocal(5));
             });
             f.put(traceByte(9));
         },
         joined({loopRegisters,
                 {"for each(_loc_5 in _loc_6)", "{", "\tif(_loc_5)", "\t{", "\t\tbreak;", "\t}", "\ttrace(_loc_5);",
                  "}", "trace(9);"}})},
    });
}

// Nothing is left after a loop that ends the body: its closing brace is the
// last line and no block outside it is closed twice.
TEST_F(engine_Jumps, ALoopAtTheEndOfTheBodyClosesOnce) {
    check({
        {"while",
         [this](FlowCode& f) {
             f.put(traceByte(0)).jump("test").at("body").put(Code().label()).put(traceByte(1));
             // The branch back is the last instruction. No later one follows at which the closing
             // brace could be printed.
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body");
         },
         {"trace(0);", "while(param1 < param2)", "{", "\ttrace(1);", "}"}},
        {"while(true)",
         [this](FlowCode& f) {
             f.put(traceByte(0)).jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").jump("body");
         },
         {"trace(0);", "while(true)", "{", "\ttrace(1);", "}"}},
    });
}

// Each arm leaves one value and prints no statement, so where the arms meet they fold into a
// single expression. Whatever follows takes it: a return, a store or a call.
TEST_F(engine_Jumps, AConditionalOperatorLeavesOneValueAndNoLines) {
    std::uint32_t x = h.string("x");
    check({
        {"returned",
         [](FlowCode& f) {
             f.put(Code().getlocal1()).iffalse("else").put(Code().getlocal2()).jump("end");
             f.at("else").put(Code().getlocal3()).at("end").put(Code().returnvalue());
         },
         {"return param1 ? param2 : param3;"}},
        {"typed like the value after the colon",
         [x](FlowCode& f) {
             // The arms have different types, a string and an int, and the declaration takes int
             // from the second. Register 4 is the first one behind the three parameters.
             f.put(Code().getlocal1()).iffalse("else").put(Code().pushstring(x)).jump("end");
             f.at("else").put(Code().pushbyte(2)).at("end").put(Code().setlocal(4));
         },
         {"var _loc_4:int = param1 ? \"x\" : 2;"}},
        {"after other lines, on a comparison",
         [this](FlowCode& f) {
             // The branch goes to the else arm when param1 < param2 fails, so the printed
             // condition is the comparison itself and the arm that follows is the one before the
             // colon.
             f.put(traceByte(0)).put(Code().getlocal1().getlocal2()).branch(0x0C, "else");
             f.put(Code().pushbyte(1)).jump("end").at("else").put(Code().pushbyte(2));
             f.at("end").put(Code().returnvalue());
         },
         {"trace(0);", "return param1 < param2 ? 1 : 2;"}},
        {"an argument of a call",
         [this](FlowCode& f) {
             // The object for the call is pushed before the condition and stays beneath it while
             // either arm runs. Folding the arms must leave it in place, or callpropvoid would
             // lose its receiver.
             f.put(Code().findpropstrict(trace).getlocal1()).iffalse("else").put(Code().pushbyte(1)).jump("end");
             f.at("else").put(Code().pushbyte(2)).at("end").put(Code().callpropvoid(trace, 1));
         },
         {"trace(param1 ? 1 : 2);"}},
    });
}

// A statement before each inner if keeps the ifs apart: with nothing
// between them, their branches are one condition (condition_chains_test).
TEST_F(engine_Jumps, NestedIfsEndingAtOneOffsetCloseInnermostFirst) {
    check({
        {"two ifs",
         [this](FlowCode& f) {
             // Both branches aim at the same label, so two blocks end at one offset. The inner
             // brace has to be printed first and at the deeper indent.
             f.put(Code().getlocal1()).iffalse("end").put(traceByte(0));
             f.put(Code().getlocal2()).iffalse("end").put(traceByte(1));
             f.at("end").put(traceByte(2));
         },
         {"if(param1)", "{", "\ttrace(0);", "\tif(param2)", "\t{", "\t\ttrace(1);", "\t}", "}", "trace(2);"}},
        {"three ifs, the innermost on a comparison",
         [this](FlowCode& f) {
             f.put(Code().getlocal1()).iffalse("end").put(traceByte(0));
             f.put(Code().getlocal2()).iffalse("end").put(traceByte(0));
             f.put(Code().getlocal2().getlocal3()).branch(0x0C, "end").put(traceByte(1));
             f.at("end").put(traceByte(2));
         },
         {"if(param1)", "{", "\ttrace(0);", "\tif(param2)", "\t{", "\t\ttrace(0);", "\t\tif(param2 < param3)",
          "\t\t{", "\t\t\ttrace(1);", "\t\t}", "\t}", "}", "trace(2);"}},
    });
}

// An else that holds one if, with its own else parts, prints flat as
// "else if"; an else that holds more than that keeps its braces.
TEST_F(engine_Jumps, AnElseHoldingOneIfPrintsAsElseIf) {
    check({
        {"if, else if, else",
         [this](FlowCode& f) {
             // Both then-parts jump to the same end, so the inner if with its else fills the outer
             // else completely. That is the condition for joining them into else if.
             f.put(Code().getlocal1()).iffalse("e1").put(traceByte(1)).jump("end");
             f.at("e1").put(Code().getlocal2()).iffalse("e2").put(traceByte(2)).jump("end");
             f.at("e2").put(traceByte(3)).at("end").put(traceByte(9));
         },
         {"if(param1)", "{", "\ttrace(1);", "}", "else if(param2)", "{", "\ttrace(2);", "}", "else", "{",
          "\ttrace(3);", "}", "trace(9);"}},
        {"three tests, the last without else",
         [this](FlowCode& f) {
             f.put(Code().getlocal1()).iffalse("e1").put(traceByte(1)).jump("end");
             f.at("e1").put(Code().getlocal2()).iffalse("e2").put(traceByte(2)).jump("end");
             // The last test branches straight to the end and its then-part has no jump, so no
             // final else is printed.
             f.at("e2").put(Code().getlocal3()).iffalse("end").put(traceByte(3));
             f.at("end").put(traceByte(9));
         },
         {"if(param1)", "{", "\ttrace(1);", "}", "else if(param2)", "{", "\ttrace(2);", "}", "else if(param3)", "{",
          "\ttrace(3);", "}", "trace(9);"}},
        {"an else with a statement after its if",
         [this](FlowCode& f) {
             f.put(Code().getlocal1()).iffalse("e1").put(traceByte(1)).jump("end");
             // The inner then-part has no jump to the end, so it runs on into trace(3). That
             // statement belongs to the outer else and not to an else of the inner if, which is
             // why the braces stay.
             f.at("e1").put(Code().getlocal2()).iffalse("e2").put(traceByte(2));
             f.at("e2").put(traceByte(3)).at("end").put(traceByte(9));
         },
         {"if(param1)", "{", "\ttrace(1);", "}", "else", "{", "\tif(param2)", "\t{", "\t\ttrace(2);", "\t}",
          "\ttrace(3);", "}", "trace(9);"}},
    });
}

TEST_F(engine_Jumps, BlocksEndingWhereALoopResumesCloseInTheSamePass) {
    check({
        {"an if around a while",
         [this](FlowCode& f) {
             // The if ends right behind the loop's branch back, at the offset where decoding goes
             // on after the loop. Its brace must close there too, before trace(9) is printed.
             f.put(Code().getlocal3()).iffalse("end");
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body");
             f.at("end").put(traceByte(9));
         },
         {"if(param3)", "{", "\twhile(param1 < param2)", "\t{", "\t\ttrace(1);", "\t}", "}", "trace(9);"}},
        {"a while around a while",
         [this](FlowCode& f) {
             // The outer body holds nothing but the inner loop, so the inner loop ends exactly
             // where the outer test begins. Its brace must be closed before that test is taken as
             // the outer condition.
             f.jump("outer.test").at("outer.body").put(Code().label());
             f.jump("inner.test").at("inner.body").put(Code().label()).put(traceByte(1));
             f.at("inner.test").put(Code().getlocal1().getlocal2()).branch(0x15, "inner.body");
             f.at("outer.test").put(Code().getlocal3()).iftrue("outer.body").put(traceByte(9));
         },
         {"while(param3)", "{", "\twhile(param1 < param2)", "\t{", "\t\ttrace(1);", "\t}", "}", "trace(9);"}},
    });
}

// With no if or loop open, a forward jump has no keyword to print. Decoding goes on at the target
// and the statements jumped over are left out, here trace(1).
TEST_F(engine_Jumps, AJumpWithOnlyTheBodyOpenIsFollowedSilently) {
    check({
        {"over a statement",
         [this](FlowCode& f) { f.put(traceByte(0)).jump("on").put(traceByte(1)).at("on").put(traceByte(2)); },
         {"trace(0);", "trace(2);"}},
        {"with a value on the stack",
         [this](FlowCode& f) {
             // The value pushed ahead of the jump has to be still on the stack at the target,
             // where returnvalue takes it.
             f.put(Code().getlocal1()).jump("on").put(traceByte(1)).at("on").put(Code().returnvalue());
         },
         {"return param1;"}},
        {"to the end of the body",
         [this](FlowCode& f) { f.put(traceByte(0)).jump("end").put(traceByte(1)).at("end"); },
         {"trace(0);"}},
    });
}

TEST_F(engine_Jumps, AJumpPastTheEndOfTheCodeIsNotFollowed) {
    Code code;
    // No instruction lies at the target, so the jump is passed over and decoding continues with
    // the next instruction instead of dropping the rest of the body.
    code.jump(1000).append(traceByte(1));
    EXPECT_EQ(h.run(code), (Lines{"trace(1);"}));
}

// Following a backward jump that opens nothing would only decode again what
// was printed already.
TEST_F(engine_Jumps, ABackwardJumpThatOpensNothingIsNotFollowed) {
    Code toItself;
    // A jump takes four bytes and its offset counts from the byte behind it, so -4 leads back to
    // the jump itself. Following it would never end.
    toItself.append(traceByte(1)).jump(-4).append(traceByte(2));
    EXPECT_EQ(h.run(toItself), (Lines{"trace(1);", "trace(2);"}));
}

// A jump back to a label that no jump enters closes a loop begun there:
// the loop prints, and what follows it is decoded once.
TEST_F(engine_Jumps, AJumpBackToALabelIsAnEndlessLoop) {
    Code toTheStart;
    toTheStart.label().append(traceByte(1));
    // The size is read before the jump is appended, and the four bytes of the jump are added to
    // reach the label at offset 0. With 8 bytes in front, the offset is -12. The cast comes before
    // the minus so that the negation is done on a signed number.
    toTheStart.jump(-static_cast<std::int32_t>(toTheStart.size() + 4)).append(traceByte(2));
    EXPECT_EQ(h.run(toTheStart), (Lines{"while(true)", "{", "\ttrace(1);", "}", "trace(2);"}));
}

// Shapes other compilers write, and places where the plain rules would print
// something wrong.
TEST_F(engine_Jumps, LoopShapesOfOtherCompilers) {
    check({
        {"a loop whose test is a constant true",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.put(Code().getlocal1()).iffalse("next").jump("after").at("next");
             // The test is written as a branch on a pushed constant, not as a plain jump back, and
             // must give the same while(true).
             f.at("test").put(Code().pushtrue()).iftrue("body").at("after").put(traceByte(9));
         },
         {"while(true)", "{", "\ttrace(1);", "\tif(param1)", "\t{", "\t\tbreak;", "\t}", "}", "trace(9);"}},
        {"a jump to the loop's test is a continue",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(Code().getlocal1()).iffalse("rest").jump("test");
             f.at("rest").put(traceByte(1));
             f.at("test").put(Code().getlocal2().getlocal3()).branch(0x15, "body").put(traceByte(9));
         },
         {"while(param2 < param3)", "{", "\tif(param1)", "\t{", "\t\tcontinue;", "\t}", "\ttrace(1);", "}",
          "trace(9);"}},
        {"statements of the loop's test run with it, before every round",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             // The increment is a statement inside the test. Printed before the loop it would run
             // once, and printed in the body it would miss the first check, so it joins the
             // condition through a comma.
             f.at("test").put(Code().inclocal_i(2).getlocal1().pushbyte(0)).branch(0x17, "body").put(traceByte(9));
         },
         {"while((param2++, param1 > 0))", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"a step of a variable the test reads is part of the test",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             // The old value is pushed before the register is lowered, so the comparison must see
             // the value from before the step. With param1 at 1 the test is 1 > 0 and holds, and
             // the body then sees 0.
             f.at("test").put(Code().getlocal1().declocal_i(1).pushbyte(0)).branch(0x17, "body").put(traceByte(9));
         },
         {"while(param1-- > 0)", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"a short-circuit condition of a while loop",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             // The copy stays as the result when param1 is false. When it is true, the pop removes
             // it and param2 takes its place, so one value reaches the joined branch on either
             // path.
             f.at("test").put(Code().getlocal1().dup()).iffalse("joined").put(Code().pop().getlocal2());
             f.at("joined").iftrue("body").put(traceByte(9));
         },
         {"while(param1 && param2)", "{", "\ttrace(1);", "}", "trace(9);"}},
    });
}

// The then-part ends with a jump back into itself: no else part can end
// behind the current offset, so none is opened.
TEST_F(engine_Jumps, AJumpBackIntoTheThenPartOpensNoElse) {
    FlowCode f;
    // The jump stands just before the end of the if, where a jump over an else would stand, but it
    // points backward. No label instruction marks its target, so no loop is printed either.
    f.put(Code().getlocal1()).iffalse("end").at("then").put(traceByte(1)).jump("then");
    f.at("end").put(traceByte(9));
    EXPECT_EQ(run(f), (Lines{"if(param1)", "{", "\ttrace(1);", "}", "trace(9);"}));
}

// A conditional operator whose else part printed a statement keeps the
// lines of its if and closes them.
TEST_F(engine_Jumps, AConditionalWhoseElsePartPrintsKeepsItsBraces) {
    FlowCode f;
    f.put(Code().getlocal1()).iffalse("else").put(Code().pushbyte(1)).jump("end");
    // The traced 5 makes this arm more than a value, so the if's lines cannot simply be taken away
    // when the two values are folded.
    f.at("else").put(traceByte(5)).put(Code().pushbyte(2));
    f.at("end").put(Code().returnvalue());
    Lines lines = run(f);
    // The lines between are left open. The test asks that each opened block is closed and that the
    // return still carries both values.
    EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
    EXPECT_EQ(lines.back(), "return param1 ? 1 : 2;");
}

}  // namespace
}  // namespace tolvask
