// do-while bodies that branch, and break and continue that leave more than
// the innermost loop, in the shapes asc.jar (ASC 2.0) lays out, optimised
// and with debug lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/body_scan.h"
#include "engine_harness.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// Each test assembles code with named places, decodes it and compares the listing line by line.
// Jumps may name places that are set later, so a body can leave a loop whose end is not written
// yet. Place names are built from the tags, so tags and skip names must differ within one
// FlowCode, also between nested loops. Most tests hand check a list of cases: a description, a
// builder and the expected lines.
class engine_LoopExits : public FlowFixture {
protected:
    // asc.jar's do-while: a jump past the label into the body; the test at
    // the bottom branches back to the label. `tag` names its places: .top,
    // .body, .test and .done (after the branch back).
    void doWhile(FlowCode& f, const std::string& tag, const std::function<void(FlowCode&)>& body, const Code& test,
                 std::uint8_t branch = 0x11) {
        // The entry jump skips nothing but the label, so the body runs once before any test. That
        // is what sets this shape apart from the while below.
        f.jump(tag + ".body").at(tag + ".top").put(Code().label()).at(tag + ".body");
        body(f);
        // .test is set before the first instruction of the test, so a continue evaluates the whole
        // condition; .done directly follows the branch.
        f.at(tag + ".test").put(test).branch(branch, tag + ".top").at(tag + ".done");
    }

    // asc.jar's while: a jump to the test; the body after the label.
    void whileLoop(FlowCode& f, const std::string& tag, const std::function<void(FlowCode&)>& body, const Code& test,
                   std::uint8_t branch = 0x11) {
        // Entering at the test is what marks a while: the condition is evaluated before the body
        // runs for the first time.
        f.jump(tag + ".test").at(tag + ".top").put(Code().label());
        body(f);
        f.at(tag + ".test").put(test).branch(branch, tag + ".top").at(tag + ".done");
    }

    // if(param<reg>) jump there; as asc.jar writes "if(c) continue;" and "if(c) break;".
    std::function<void(FlowCode&)> jumpIf(std::uint32_t reg, const std::string& there, const std::string& skip) {
        // The lambda outlives this call, so it captures copies; references to the two strings
        // could dangle. When the parameter is false, iffalse steps over the jump to the skip
        // place.
        return [reg, there, skip](FlowCode& f) { f.put(Code().getlocal(reg)).iffalse(skip).jump(there).at(skip); };
    }
};

// In a do-while a jump to .test is a continue and one to .done is a break. The cases also cover
// branches that must not be taken for either, and tests whose beginning has to be found without a
// continue pointing at it.
TEST_F(engine_LoopExits, ADoWhileBodyKeepsItsBranches) {
    check({
        {"continue: a jump to the test",
         [this](FlowCode& f) {
             doWhile(
                 f, "d",
                 [this](FlowCode& b) {
                     b.put(traceByte(1));
                     // The block holds nothing but the jump to the test, so it prints as a
                     // continue and trace(2) stays outside any else.
                     jumpIf(1, "d.test", "skip")(b);
                     b.put(traceByte(2));
                 },
                 Code().getlocal2());
             f.put(traceByte(9));
         },
         {"do", "{", "\ttrace(1);", "\tif(param1)", "\t{", "\t\tcontinue;", "\t}", "\ttrace(2);", "}", "while(param2);",
          "trace(9);"}},
        {"break: a jump past the branch back",
         [this](FlowCode& f) {
             // The last argument, 0x15, is a branch that compares two values itself, so the test
             // pushes both and prints as param2 < param3.
             doWhile(
                 f, "d",
                 [this](FlowCode& b) {
                     b.put(traceByte(1));
                     jumpIf(1, "d.done", "skip")(b);
                     b.put(traceByte(2));
                 },
                 Code().getlocal2().getlocal3(), 0x15);
             f.put(traceByte(9));
         },
         {"do", "{", "\ttrace(1);", "\tif(param1)", "\t{", "\t\tbreak;", "\t}", "\ttrace(2);", "}",
          "while(param2 < param3);", "trace(9);"}},
        {"return",
         [this](FlowCode& f) {
             doWhile(
                 f, "d",
                 [this](FlowCode& b) {
                     // A return leaves no jump to the test, so nothing in the body tells where the
                     // condition begins.
                     b.put(Code().getlocal1()).iffalse("skip").put(Code().pushbyte(5).returnvalue()).at("skip");
                     b.put(traceByte(2));
                 },
                 Code().getlocal2());
             f.put(traceByte(9));
         },
         {"do", "{", "\tif(param1)", "\t{", "\t\treturn 5;", "\t}", "\ttrace(2);", "}", "while(param2);",
          "trace(9);"}},
        {"an if whose block ends the body: its end is the test",
         [this](FlowCode& f) {
             doWhile(
                 f, "d",
                 [this](FlowCode& b) { b.put(Code().getlocal1()).iffalse("d.test").put(traceByte(2)); },
                 Code().getlocal2());
         },
         {"do", "{", "\tif(param1)", "\t{", "\t\ttrace(2);", "\t}", "}", "while(param2);"}},
        {"if and else inside, no continue: the else ends before the rest of the body",
         [this](FlowCode& f) {
             doWhile(
                 f, "d",
                 [this](FlowCode& b) {
                     // The jump to join stays inside the body, so it separates the two parts of an
                     // if and else and has nothing to do with the loop.
                     b.put(Code().getlocal1()).iffalse("else").put(traceByte(1)).jump("join");
                     b.at("else").put(traceByte(2)).at("join").put(traceByte(3));
                 },
                 Code().getlocal2());
         },
         {"do", "{", "\tif(param1)", "\t{", "\t\ttrace(1);", "\t}", "\telse", "\t{", "\t\ttrace(2);", "\t}",
          "\ttrace(3);", "}", "while(param2);"}},
        {"a then-part that ends in a continue keeps its code, the rest is its else",
         [this](FlowCode& f) {
             doWhile(
                 f, "d",
                 [this](FlowCode& b) {
                     // Unlike the first case, the block has code before its jump and more code
                     // follows. The jump is then taken as the end of the then-part, and trace(2)
                     // becomes the else.
                     b.put(Code().getlocal1()).iffalse("else").put(traceByte(1)).jump("d.test");
                     b.at("else").put(traceByte(2));
                 },
                 Code().getlocal2());
         },
         {"do", "{", "\tif(param1)", "\t{", "\t\ttrace(1);", "\t}", "\telse", "\t{", "\t\ttrace(2);", "\t}", "}",
          "while(param2);"}},
        {"Flex: a return inside, the test a && of two values",
         [this](FlowCode& f) {
             f.jump("body").at("top").put(Code().label()).at("body");
             f.put(Code().getlocal1()).iffalse("skip").put(Code().getlocal1().returnvalue()).at("skip");
             // The && is a branch inside the test. If param2 is false, its copy stays as the
             // result; otherwise it is popped and param3 takes its place. Either way one value
             // reaches joined. The helper takes the test as plain Code, which cannot hold a place,
             // so this loop is written out by hand.
             f.put(traceByte(2)).put(Code().getlocal2().dup()).iffalse("joined").put(Code().pop().getlocal3());
             f.at("joined").iftrue("top").put(traceByte(9));
         },
         {"do", "{", "\tif(param1)", "\t{", "\t\treturn param1;", "\t}", "\ttrace(2);", "}",
          "while(param2 && param3);", "trace(9);"}},
        {"with debug lines, the continue lands on the test's line",
         [this](FlowCode& f) {
             doWhile(
                 f, "d",
                 [this](FlowCode& b) {
                     // The test begins with its own debugline, so the continue lands on that
                     // instruction and not on the first push of the condition.
                     b.put(Code().debugline(20)).put(traceByte(1)).put(Code().debugline(21));
                     jumpIf(1, "d.test", "skip")(b);
                     b.put(Code().debugline(22)).put(traceByte(2));
                 },
                 Code().debugline(23).getlocal2());
         },
         {"do", "{", "\ttrace(1);", "\tif(param1)", "\t{", "\t\tcontinue;", "\t}", "\ttrace(2);", "}",
          "while(param2);"}},
    });
}

// A label is printed only where a plain break or continue would mean the wrong loop. What decides
// is whether code lies between the end of the inner loop and the target of the jump.
TEST_F(engine_LoopExits, JumpsOutOfAnInnerLoopNameTheOuterLoop) {
    check({
        {"continue of a while from a do-while inside it",
         [this](FlowCode& f) {
             whileLoop(
                 f, "w",
                 [this](FlowCode& outer) {
                     doWhile(
                         outer, "d",
                         [this](FlowCode& b) {
                             jumpIf(1, "w.test", "skip")(b);
                             b.put(traceByte(1));
                         },
                         Code().getlocal2());
                     // This call keeps d.done and w.test apart. Leaving the inner loop would still
                     // run it, so only a labelled continue can skip it.
                     outer.put(traceByte(2));
                 },
                 Code().getlocal3());
         },
         {"loop1:", "while(param3)", "{", "\tdo", "\t{", "\t\tif(param1)", "\t\t{", "\t\t\tcontinue loop1;", "\t\t}",
          "\t\ttrace(1);", "\t}", "\twhile(param2);", "\ttrace(2);", "}"}},
        {"where the inner loop ends the outer body, leaving it is its break",
         [this](FlowCode& f) {
             // With nothing after the inner loop, d.done and w.test are the same offset. The jump
             // to the outer test is then an ordinary break, and no label is needed.
             whileLoop(
                 f, "w",
                 [this](FlowCode& outer) {
                     doWhile(
                         outer, "d",
                         [this](FlowCode& b) {
                             jumpIf(1, "w.test", "skip")(b);
                             b.put(traceByte(1));
                         },
                         Code().getlocal2());
                 },
                 Code().getlocal3());
         },
         {"while(param3)", "{", "\tdo", "\t{", "\t\tif(param1)", "\t\t{", "\t\t\tbreak;", "\t\t}", "\t\ttrace(1);",
          "\t}", "\twhile(param2);", "}"}},
        {"break of a while from a while inside it",
         [this](FlowCode& f) {
             whileLoop(
                 f, "a",
                 [this](FlowCode& outer) {
                     whileLoop(
                         outer, "b",
                         [this](FlowCode& b) {
                             // Jumps behind the outer loop, past trace(2), which a plain break of
                             // the inner loop would still run.
                             jumpIf(1, "a.done", "skip")(b);
                             b.put(traceByte(1));
                         },
                         Code().getlocal2());
                     outer.put(traceByte(2));
                 },
                 Code().getlocal3());
             f.put(traceByte(9));
         },
         {"loop1:", "while(param3)", "{", "\twhile(param2)", "\t{", "\t\tif(param1)", "\t\t{", "\t\t\tbreak loop1;",
          "\t\t}", "\t\ttrace(1);", "\t}", "\ttrace(2);", "}", "trace(9);"}},
        {"a jump to where the inner loop ends is its own break",
         [this](FlowCode& f) {
             whileLoop(
                 f, "a",
                 [this](FlowCode& outer) {
                     whileLoop(
                         outer, "b",
                         [this](FlowCode& b) {
                             // The target is the place behind the inner loop itself, so no label
                             // appears even though a loop surrounds it.
                             jumpIf(1, "b.done", "skip")(b);
                             b.put(traceByte(1));
                         },
                         Code().getlocal2());
                 },
                 Code().getlocal3());
         },
         {"while(param3)", "{", "\twhile(param2)", "\t{", "\t\tif(param1)", "\t\t{", "\t\t\tbreak;", "\t\t}",
          "\t\ttrace(1);", "\t}", "}"}},
        {"one label for two jumps, the second loop gets the next",
         [this](FlowCode& f) {
             whileLoop(
                 f, "a",
                 [this](FlowCode& outer) {
                     whileLoop(
                         outer, "b",
                         [this](FlowCode& b) {
                             // Both jumps leave the inner loop for the same outer one, one to its
                             // end and one to its test, so they share loop1. The number goes up
                             // only for the next loop that needs a label.
                             jumpIf(1, "a.done", "s1")(b);
                             jumpIf(2, "a.test", "s2")(b);
                         },
                         Code().getlocal2());
                     outer.put(traceByte(2));
                 },
                 Code().getlocal3());
             whileLoop(
                 f, "c",
                 [this](FlowCode& outer) {
                     forEach(outer, ForEachLoop{}, [this](FlowCode& b) { jumpIf(1, "c.done", "s3")(b); });
                 },
                 Code().getlocal3());
         },
         {"loop1:", "while(param3)", "{", "\twhile(param2)", "\t{", "\t\tif(param1)", "\t\t{", "\t\t\tbreak loop1;",
          "\t\t}", "\t\tif(param2)", "\t\t{", "\t\t\tcontinue loop1;", "\t\t}", "\t}", "\ttrace(2);", "}", "loop2:", "while(param3)",
          "{", "\tvar _loc_7:int = 0;", "\tvar _loc_6:* = param1;", "\tfor each(_loc_5 in _loc_6)", "\t{",
          "\t\tif(param1)", "\t\t{", "\t\t\tbreak loop2;", "\t\t}", "\t}", "}"}},
        {"continue of a for-each from a for-each inside it",
         [this](FlowCode& f) {
             ForEachLoop rows;
             rows.tag = "rows";
             ForEachLoop row;
             // The inner loop walks local 5, the current item of the outer one, and keeps its
             // object, index and item in 9, 10 and 8. Sharing locals 6 and 7 with the outer loop
             // would overwrite that loop's position.
             row.collection = 5;
             row.object = 9;
             row.index = 10;
             row.store = Code().setlocal(8);
             forEach(f, rows, [this, row](FlowCode& outer) {
                 forEach(outer, row, [this](FlowCode& b) { jumpIf(8, "rows.test", "skip")(b); });
                 // Separates the end of the inner loop from rows.test; without it the jump would
                 // be a plain break. The label is expected directly above the loop, after the two
                 // declarations that set it up.
                 outer.put(traceByte(1));
             });
         },
         {"var _loc_7:int = 0;", "var _loc_6:* = param1;", "loop1:", "for each(_loc_5 in _loc_6)", "{",
          "\tvar _loc_10:int = 0;", "\tvar _loc_9:* = _loc_5;", "\tfor each(_loc_8 in _loc_9)", "\t{",
          "\t\tif(_loc_8)", "\t\t{", "\t\t\tcontinue loop1;", "\t\t}", "\t}", "\ttrace(1);", "}"}},
    });
}

// A jump out of an inner loop to the update of the for loop around it is
// that loop's continue, labelled; to other code of the outer body (no
// exit), no structure says it: the body prints as a state machine.
TEST_F(engine_LoopExits, AJumpPastTheInnerLoop) {
    // Both variants share this code and differ only in the tail at the place update. The tail can
    // be captured by reference because whileLoop calls the body before it returns.
    auto build = [this](FlowCode& f, const Code& tail) {
        whileLoop(
            f, "a",
            [this, &tail](FlowCode& outer) {
                whileLoop(
                    outer, "b", [this](FlowCode& b) { jumpIf(1, "update", "skip")(b); }, Code().getlocal2());
                // The jump skips trace(1) but still runs the tail. Whether the tail can serve as
                // the update of a for loop decides if this counts as a continue.
                outer.put(traceByte(1)).at("update").put(tail);
            },
            Code().getlocal3());
    };
    FlowCode update;
    // Incrementing local 3 fits the update of a for, so it moves into the header as param3++ and
    // the jump there becomes continue loop1.
    build(update, Code().inclocal_i(3));
    EXPECT_EQ(run(update), (Lines{"loop1:", "for(;param3;param3++)", "{", "\twhile(param2)", "\t{", "\t\tif(param1)",
                                  "\t\t{", "\t\t\tcontinue loop1;", "\t\t}", "\t}", "\ttrace(1);", "}"}));

    FlowCode noExit;
    // A second trace call is an ordinary statement, so no break or continue reaches it without
    // also skipping or running something else.
    build(noExit, traceByte(2));
    Lines lines = run(noExit);
    EXPECT_TRUE(printsStateMachineWith(lines, {"trace(1);", "trace(2);"})) << listing(lines);
    // States are numbered by code offset. Exactly one line may switch to the offset of update,
    // since just one jump goes there.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\t\t_state = " + std::to_string(noExit.offsetOf("update")) +
                                                         "; continue states;"),
              1);
}

// Loops that no jump enters: Haxe writes its while with the test at the
// top and a jump back, and a do-while as a label and a test at the bottom.
TEST_F(engine_LoopExits, LoopsBeginningAtTheirLabel) {
    check({
        {"a test at the top: the loop is left by a break",
         [this](FlowCode& f) {
             // The exit test comes right after the label, so the loop prints as while(true) and
             // the branch to done as a negated if with a break. The final jump to top closes the
             // loop and prints nothing.
             f.at("top").put(Code().label().getlocal1()).iffalse("done").put(traceByte(1)).jump("top");
             f.at("done").put(traceByte(9));
         },
         {"while(true)", "{", "\tif(!param1)", "\t{", "\t\tbreak;", "\t}", "\ttrace(1);", "}", "trace(9);"}},
        {"a jump back to the head in the middle of the body is a continue",
         [this](FlowCode& f) {
             f.put(traceByte(0)).at("top").put(Code().label().getlocal1()).iffalse("done");
             // Two jumps go to top. The last one closes the loop; the one in the middle has code
             // after it and so prints as continue.
             f.put(Code().getlocal2()).iffalse("skip").jump("top").at("skip").put(traceByte(1)).jump("top");
             f.at("done").put(traceByte(9));
         },
         {"trace(0);", "while(true)", "{", "\tif(!param1)", "\t{", "\t\tbreak;", "\t}", "\tif(param2)", "\t{", "\t\tcontinue;",
          "\t}", "\ttrace(1);", "}", "trace(9);"}},
        {"a comparison at the top, an if inside",
         [this](FlowCode& f) {
             // 0x0C leaves the loop when param1 < param2 does not hold. The condition keeps the
             // form !(param1 < param2), because >= would give another answer for NaN.
             f.at("top").put(Code().label().getlocal1().getlocal2()).branch(0x0C, "done");
             f.put(Code().getlocal3()).iffalse("skip").put(traceByte(1)).at("skip").put(traceByte(2)).jump("top");
             f.at("done").put(traceByte(9));
         },
         {"while(true)", "{", "\tif(!(param1 < param2))", "\t{", "\t\tbreak;", "\t}", "\tif(param3)", "\t{",
          "\t\ttrace(1);", "\t}", "\ttrace(2);", "}", "trace(9);"}},
        {"a do-while: a label and a test at the bottom",
         [this](FlowCode& f) {
             f.at("top").put(Code().label()).put(traceByte(1)).put(Code().getlocal1()).iffalse("skip");
             // skip lies directly before the test, so the if block ends exactly where the
             // condition begins, and trace(2) must not be drawn into the test.
             f.put(traceByte(2)).at("skip").put(Code().getlocal2()).iftrue("top").put(traceByte(9));
         },
         {"do", "{", "\ttrace(1);", "\tif(param1)", "\t{", "\t\ttrace(2);", "\t}", "}", "while(param2);",
          "trace(9);"}},
    });
}

// Thousands of loops nested in each other, each with a jump to its test:
// the scan stays bounded, and the pass stops at its depth limit with its
// marker, every brace it opened closed.
TEST_F(engine_LoopExits, DeeplyNestedLoopsEndWithTheDepthMarker) {
    constexpr int kLoops = 3000;
    FlowCode f;
    // All labels come first, so top0 belongs to the outermost loop and top2999 to the innermost.
    for (int k = 0; k < kLoops; ++k) {
        f.at("top" + std::to_string(k)).put(Code().label());
    }
    f.put(traceByte(1));
    // Counts down so that the innermost loop closes first. Counting up would make the loops
    // overlap instead of nest.
    for (int k = kLoops - 1; k >= 0; --k) {
        const std::string tag = std::to_string(k);
        // Gives each loop a jump to its own test, which the scan has to assign to the right one
        // among thousands of open loops.
        f.put(Code().getlocal1()).iffalse("skip" + tag).jump("test" + tag).at("skip" + tag);
        f.at("test" + tag).put(Code().getlocal2()).iftrue("top" + tag);
    }
    Lines lines = run(f);
    // Output that stops early must still close what it opened, or the listing would not be well
    // formed.
    EXPECT_TRUE(bracesBalance(lines));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // Searches within the line, since the marker may be indented by the depth reached.
        return line.find("// TODO: decoding stopped: blocks nested too deep") != std::string::npos;
    })) << lines.size() << " lines";
}

// The scan's facts, read straight: where each loop's test begins and
// where it is left, for the shapes the rules rely on.
TEST(engine_BodyScan, FindsTheExitsOfEachLoop) {
    // Loop d lies inside w and n follows them. Nothing separates d.done from w.test, so one offset
    // is both the exit of d and the test of w, and the scan must credit each fact to the right
    // loop.
    FlowCode f;
    f.jump("w.test").at("w.top").put(Code().label());
    f.jump("d.body").at("d.top").put(Code().label()).at("d.body");
    // The push and pop have no effect; they keep skip and d.test from being the same place, so
    // that the continue really skips something.
    f.put(Code().getlocal1()).iffalse("skip").jump("d.test").at("skip").put(Code().pushnull().pop());
    f.at("d.test").put(Code().getlocal2()).iftrue("d.top").at("d.done");
    f.at("w.test").put(Code().getlocal3()).iftrue("w.top").at("w.done");
    f.at("n.top").put(Code().label()).put(Code().getlocal1()).iftrue("n.top").at("n.done");
    Code code = f.code();
    BodyScan scan;
    findLoops(code.bytes(), scan);
    struct Row {
        const char* tag;
        bool enteredAtTest;
        std::uint32_t test;  // 0: unknown
    };
    // 0 is free to mean unknown, because a test always comes after the label of its loop.
    const Row rows[] = {
        {"w", true, f.offsetOf("w.test")},
        {"d", false, f.offsetOf("d.test")},
        {"n", false, 0},  // a do-while without a continue: no jump tells where its test begins
    };
    ASSERT_EQ(scan.loops.size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        const std::string tag = row.tag;
        // A loop is looked up by the offset of its label, the target of its branch back.
        const LoopFacts* loop = scan.loopAt(f.offsetOf(tag + ".top"));
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->enteredAtTest, row.enteredAtTest);
        EXPECT_EQ(loop->test, row.test);
        EXPECT_EQ(loop->exit, f.offsetOf(tag + ".done"));
        // A branch takes four bytes, the opcode and a 24-bit offset, so it starts four before the
        // exit that follows it.
        EXPECT_EQ(loop->branch, f.offsetOf(tag + ".done") - 4);
        // The lookup by test has to return the same entry as the one by label; a loop without a
        // known test has no offset to ask for.
        if (row.test != 0) {
            EXPECT_EQ(scan.loopTestedAt(row.test), loop);
        }
    }
}

}  // namespace
}  // namespace tolvask
