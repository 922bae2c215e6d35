// The parts of a loop that stand in its header: the statements a loop's test
// runs before each round (joined to the test by commas), and the update of a
// for loop, where a continue of its body goes. The loops are laid out as
// asc.jar lays them out: "jump TEST; BODY: label; body; [UPDATE: update;]
// TEST: test; branch BODY"; the debug build puts debugline records among them.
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

class engine_LoopParts : public FlowFixture {
protected:
    std::uint32_t shift = h.name("shift");
    std::uint32_t length = h.name("length");

    // The loop "jump test; body: label; <body>; test: <test>" ending in a
    // branch back to the body, then trace(9).
    static void loop(FlowCode& f, const Code& body, const Code& test, std::uint8_t branch = 0x11) {
        f.jump("test").at("body").put(Code().label()).put(body);
        f.at("test").put(test).branch(branch, "body");
    }
};

// What the test does before it decides runs before every round: it stays in
// the test, never once before the loop.
TEST_F(engine_LoopParts, StatementsOfALoopTestRunWithTheTest) {
    check({
        {"a step before the comparison: while((i++, a < b))",
         [this](FlowCode& f) {
             loop(f, traceByte(1), Code().getlocal1().increment_i().convert_i().setlocal1().getlocal2().getlocal3(),
                  0x15);
             f.put(traceByte(9));
         },
         {"while((param1++, param2 < param3))", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"a call whose value is dropped: while((trace(2), a))",
         [this](FlowCode& f) {
             loop(f, traceByte(1), Code().append(traceByte(2)).getlocal1());
             f.put(traceByte(9));
         },
         {"while((trace(2), param1))", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"a store of another value: while((a = b, a))",
         [this](FlowCode& f) {
             loop(f, traceByte(1), Code().getlocal2().coerce_a().setlocal1().getlocal1());
             f.put(traceByte(9));
         },
         {"while((param1 = param2, param1))", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"the debug build's records among them",
         [this](FlowCode& f) {
             loop(f, Code().debugline(4).append(traceByte(1)),
                  Code().debugline(3).getlocal1().increment_i().convert_i().setlocal1().getlocal2().getlocal3(),
                  0x15);
             f.put(Code().debugline(5)).put(traceByte(9));
         },
         {"while((param1++, param2 < param3))", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"a step on the right of &&: while(a && i++ < b)",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().getlocal3().convert_b().dup().convert_b()).iffalse("join");
             f.put(Code().pop().getlocal1().dup().increment_i().convert_i().setlocal1().getlocal2().op(0xAD));
             f.put(Code().convert_b()).at("join").iftrue("body").put(traceByte(9));
         },
         {"while(param3 && param1++ < param2)", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"a stored value the test reads, without a temporary: while(a = f())",
         [this](FlowCode& f) {
             loop(f, traceByte(1), Code().getlocal2().callproperty(shift, 0).dup().setlocal1());
             f.put(traceByte(9));
         },
         {"while((param1 = param2.shift()))", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"a first store declares its variable before the loop",
         [this](FlowCode& f) {
             loop(f, traceLocal(4), Code().getlocal1().getproperty(shift).setlocal(4).getlocal(4));
             f.put(traceByte(9));
         },
         {"var _loc_4:*;", "while((_loc_4 = param1.shift, _loc_4))", "{", "\ttrace(_loc_4);", "}", "trace(9);"}},
    });
}

// asc.jar lays out "while(c) {}" with an empty body as a do-while:
// "jump TOP; label; TOP: test; branch back". A conditional operator in that
// test branches forward to its second value: the branch back is the test.
TEST_F(engine_LoopParts, AConditionalValueInADoWhileTestStaysInTheTest) {
    check({
        {"a conditional operator as the test",
         [this](FlowCode& f) {
             f.jump("top").put(Code().label()).at("top").put(Code().getlocal1()).iffalse("no");
             f.put(Code().getlocal2().convert_b()).jump("join").at("no").put(Code().pushfalse().convert_b());
             f.at("join").branch(0x11, "top").put(traceByte(9));
         },
         {"do", "{", "}", "while(param1 ? param2 : false);", "trace(9);"}},
    });
}

// "while(w = words.shift())": asc.jar keeps the value in a temporary while
// the copy, coerced to the variable's type, is stored; the test reads the
// temporary. The assignment stays in the test.
TEST_F(engine_LoopParts, AnAssignmentTestedForItsValueStaysInTheTest) {
    for (const Code& coercion : {Code().coerce_a(), Code().coerce_s(), Code().convert_i()}) {
        FlowCode f;
        f.put(Code().pushundefined().coerce_a().setlocal(4));
        loop(f, traceLocal(4),
             Code().getlocal1().callproperty(shift, 0).dup().setlocal(16).append(coercion).setlocal(4).getlocal(16)
                 .kill(16).convert_b());
        Lines lines = run(f);
        ASSERT_EQ(lines.size(), 5u) << listing(lines);
        EXPECT_EQ(lines[1], "while((_loc_4 = param1.shift()))") << listing(lines);
    }
}

// A for loop's update is where its continue goes: printed in the header, so
// that a continue in the body still runs it.
TEST_F(engine_LoopParts, AForLoopWithAContinueKeepsItsUpdateInItsHeader) {
    check({
        {"continue under an if; update i++",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label());
             f.put(Code().getlocal3()).iffalse("skip").jump("update").at("skip").put(traceByte(1));
             f.at("update").put(Code().getlocal1().increment_i().convert_i().setlocal1());
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
         },
         {"for(;param1 < param2;param1++)", "{", "\tif(param3)", "\t{", "\t\tcontinue;", "\t}", "\ttrace(1);", "}",
          "trace(9);"}},
        {"an update of two parts with debug records: i += 3, j -= 2",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(Code().debugline(4));
             f.put(Code().getlocal3()).iffalse("skip").jump("update").at("skip").put(traceByte(1));
             f.at("update").put(Code().debugline(3).getlocal1().pushbyte(3).add().convert_i().setlocal1());
             f.put(Code().getlocal2().pushbyte(2).subtract().convert_i().setlocal2());
             f.at("test").put(Code().debugline(3).getlocal1().getlocal2()).branch(0x15, "body");
             f.put(traceByte(9));
         },
         {"for(;param1 < param2;param1 = param1 + 3, param2 = param2 - 2)", "{", "\tif(param3)", "\t{",
          "\t\tcontinue;", "\t}", "\ttrace(1);", "}", "trace(9);"}},
        {"continue from a nested if",
         [this](FlowCode& f) {
             f.jump("test").at("body").put(Code().label());
             f.put(Code().getlocal3()).iffalse("outer");
             f.put(Code().getlocal2()).iffalse("inner").jump("update").at("inner").put(traceByte(1));
             f.at("outer").put(traceByte(2));
             f.at("update").put(Code().inclocal_i(1));
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
         },
         {"for(;param1 < param2;param1++)", "{", "\tif(param3)", "\t{", "\t\tif(param2)", "\t\t{", "\t\t\tcontinue;",
          "\t\t}", "\t\ttrace(1);", "\t}", "\ttrace(2);", "}", "trace(9);"}},
    });
}

// Code a jump leads to at the end of a body that is no update (a call, say)
// stays the end of a while loop's body.
TEST_F(engine_LoopParts, AnEndThatIsNoUpdateLeavesAWhileLoop) {
    FlowCode f;
    f.jump("test").at("body").put(Code().label());
    f.put(Code().getlocal3()).iffalse("skip").put(traceByte(1)).jump("tail").at("skip").put(traceByte(2));
    f.at("tail").put(traceByte(3));
    f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
    EXPECT_EQ(run(f), (Lines{"while(param1 < param2)", "{", "\tif(param3)", "\t{", "\t\ttrace(1);", "\t}", "\telse",
                             "\t{", "\t\ttrace(2);", "\t}", "\ttrace(3);", "}", "trace(9);"}));
}

// for(; i < n; i++) { switch(x) { case 1: trace(0); continue; default:
// trace(2); } trace(5); }: the case's jump past the switch's end to the
// update is a continue, the default's jump to the end a break.
TEST_F(engine_LoopParts, AContinueInASwitchGoesToTheUpdate) {
    FlowCode f;
    f.jump("test").at("body").put(Code().label());
    f.jump("D");
    f.at("C0").put(Code().label()).put(traceByte(0)).jump("update");
    f.at("CD").put(Code().label()).put(traceByte(2)).jump("E");
    f.at("D").put(Code().pushbyte(1).getlocal3()).branch(0x1A, "N1").put(Code().pushshort(0)).jump("S");
    f.at("N1").put(Code().pushshort(1)).jump("S");
    f.at("S").lookupswitch("CD", {"C0", "CD"});
    f.at("E").put(traceByte(5));
    f.at("update").put(Code().inclocal_i(1));
    f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
    Lines lines = run(f);
    EXPECT_EQ(lines, (Lines{"for(;param1 < param2;param1++)", "{", "\tswitch(param3)", "\t{", "\tcase 1:",
                            "\t\ttrace(0);", "\t\tcontinue;", "\tdefault:", "\t\ttrace(2);", "\t\tbreak;", "\t}",
                            "\ttrace(5);", "}", "trace(9);"}))
        << listing(lines);
}

}  // namespace
}  // namespace tolvask
