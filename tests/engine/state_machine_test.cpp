// Bodies the pass cannot structure print as a loop over a switch on the
// block to run next: loops with two entries, C-style state machines whose
// dispatch the pass does not read, values carried across an edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;

class engine_StateMachine : public FlowFixture {
protected:
    std::string at(const FlowCode& f, const std::string& place) { return std::to_string(f.offsetOf(place)); }
};

// Two blocks that jump to each other, each entered from the top: no loop
// statement has two entries.
TEST_F(engine_StateMachine, ALoopWithTwoEntriesPrintsEveryBlockAsACase) {
    FlowCode f;
    f.put(Code().getlocal1()).iftrue("B");
    f.at("A").put(Code().label()).put(traceByte(1)).put(Code().getlocal2()).iffalse("E");
    f.at("B").put(Code().label()).put(traceByte(2)).put(Code().getlocal3()).iftrue("A");
    f.at("E").put(Code().returnvoid());
    const Lines expected = {
        "// a loop with two entries at offset " + at(f, "A") + ": printed as a state machine",
        "var _state:int = 0;",
        "states: for(;;)",
        "{",
        "\tswitch(_state)",
        "\t{",
        "\tcase 0:",
        "\t\tif(param1)",
        "\t\t{",
        "\t\t\t_state = " + at(f, "B") + "; continue states;",
        "\t\t}",
        "\tcase " + at(f, "A") + ":",
        "\t\ttrace(1);",
        "\t\tif(!param2)",
        "\t\t{",
        "\t\t\t_state = " + at(f, "E") + "; continue states;",
        "\t\t}",
        "\tcase " + at(f, "B") + ":",
        "\t\ttrace(2);",
        "\t\tif(param3)",
        "\t\t{",
        "\t\t\t_state = " + at(f, "A") + "; continue states;",
        "\t\t}",
        "\tcase " + at(f, "E") + ":",
        "\t\treturn;",
        "\t}",
        "}",
    };
    EXPECT_EQ(run(f), expected);
    EXPECT_EQ(run(f, RunOptions{.baseIndent = 2}), indented(expected, 2));
}

// A function made in a case is a value made there: a declaration would
// belong to the whole body, set up before any case runs.
TEST_F(engine_StateMachine, AClosureIsAValueMadeInItsCase) {
    const std::uint32_t closure = h.addMethod(Code().pushbyte(1).returnvalue());
    FlowCode f;
    f.put(Code().getlocal1()).iftrue("B");
    f.at("A").put(Code().label().newfunction(closure).setlocal(4)).put(Code().getlocal2()).iffalse("E");
    f.at("B").put(Code().label()).put(traceByte(2)).put(Code().getlocal3()).iftrue("A");
    f.at("E").put(Code().returnvoid());
    Lines lines = run(f);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("printed as a state machine"), std::string::npos) << listing(lines);
    auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has(":Function = function()")) << listing(lines);
    EXPECT_FALSE(has("\tfunction _func_")) << listing(lines);
}

// C compiled to ActionScript: work() picks the block to run by a member,
// its cases fall into each other, and the default throws.
TEST_F(engine_StateMachine, ACFunctionKeepsEveryCase) {
    std::uint32_t state = h.name("state");
    FlowCode w;
    w.at("top").put(Code().label().findpropstrict(state).getproperty(state)).lookupswitch("D", {"A", "B"});
    w.at("A").put(Code().label()).put(traceByte(1)).put(Code().getlocal1()).iftrue("C");
    w.at("B").put(Code().label()).put(traceByte(2));
    w.at("C").put(Code().label()).put(traceByte(3)).put(Code().returnvoid());
    w.at("D").put(Code().label().pushstring(h.string("Invalid state in f")).throw_());
    Lines lines = run(w);
    EXPECT_TRUE(printsStateMachineWith(
        lines, {"switch(int(state))", "trace(1);", "trace(2);", "trace(3);", "throw \"Invalid state in f\";"}))
        << listing(lines);
    // Case A runs on into B and C, as the code falls through.
    auto line = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    EXPECT_LT(line("\tcase " + at(w, "A") + ":"), line("\tcase " + at(w, "B") + ":"));
    EXPECT_EQ(line("\tcase " + at(w, "B") + ":") + 2, line("\tcase " + at(w, "C") + ":"));
}

// A value left on the stack across an edge (a ?: the pass cannot read) is
// carried in a variable declared with the state, and stored once.
TEST_F(engine_StateMachine, AValueAcrossAnEdgeIsCarriedInAVariable) {
    FlowCode f;
    // A loop of two entries first, so that the body is a state machine.
    f.put(Code().getlocal1()).iftrue("L2");
    f.at("L1").put(Code().label().getlocal2()).iffalse("X");
    f.at("L2").put(Code().label().getlocal3()).iftrue("L1");
    f.at("X").put(Code().getlocal1()).iftrue("B");
    f.at("A").put(Code().findpropstrict(trace).getlocal2().increment()).jump("J");
    f.at("B").put(Code().findpropstrict(trace).getlex(h.name("level")));
    f.at("J").put(Code().callpropvoid(trace, 1).returnvoid());
    Lines lines = run(f);
    // The scope trace is found on needs no variable: only the argument does,
    // a name read alone too (read where the edge leaves, not where it goes).
    ASSERT_TRUE(printsStateMachineWith(lines, {"var _stack1:*;", "trace(_stack1);"})) << listing(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\t\t_stack1 = param2 + 1;"), 1) << listing(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\t\t_stack1 = level;"), 1) << listing(lines);
}

// A block inside a try range prints in a try whose catch hands the caught
// value to the handler's case; the handler's catch scope is a variable.
TEST_F(engine_StateMachine, ExceptionRangesAreKeptInEachCase) {
    std::uint32_t error = h.name("Error");
    FlowCode f;
    f.put(Code().getlocal1()).iftrue("L2");
    f.at("L1").put(Code().label().getlocal2()).iffalse("T0");
    f.at("L2").put(Code().label().getlocal3()).iftrue("L1");
    f.at("T0").put(traceByte(1)).at("T1").jump("E");
    f.at("H").put(Code().getlocal0().pushscope().newcatch(0).dup().setlocal(5).dup().pushscope().swap().setslot(1));
    f.put(Code().findpropstrict(trace).getscopeobject(1).getslot(1).callpropvoid(trace, 1).popscope().kill(5));
    f.at("E").put(Code().returnvoid());
    MethodShape shape = threeParameters;
    shape.exceptions = {ExceptionSpec{f.offsetOf("T0"), f.offsetOf("T1"), f.offsetOf("H"), error, h.name("e")}};
    Lines lines = run(f, shape);
    // A labelled continue may not stand in a catch: the state loop is the innermost.
    const std::string handler = "_state = " + at(f, "H") + "; continue;";
    const Lines tryAndCatch = {
        "\tcase " + at(f, "T0") + ":",
        "\t\ttry",
        "\t\t{",
        "\t\t\ttrace(1);",
        "\t\t}",
        "\t\tcatch(_thrown:Error)",
        "\t\t{",
        "\t\t\t_stack0 = _thrown;",
        "\t\t\t" + handler,
        "\t\t}",
        "\tcase " + at(f, "T1") + ":",
        "\t\t_state = " + at(f, "E") + "; continue states;",
        "\tcase " + at(f, "H") + ":",
        "\t\te = _stack0;",
        "\t\ttrace(e);",
    };
    auto from = std::search(lines.begin(), lines.end(), tryAndCatch.begin(), tryAndCatch.end());
    EXPECT_NE(from, lines.end()) << listing(lines);
    EXPECT_TRUE(printsStateMachineWith(lines, {"var _stack0:*;", "var e:*;"})) << listing(lines);
}

// A structured body prints as the pass prints it: no state machine.
TEST_F(engine_StateMachine, StructuredCodeIsLeftToThePass) {
    FlowCode f;
    f.put(Code().getlocal1()).iffalse("E").put(traceByte(1)).at("E").put(traceByte(2)).put(Code().returnvoid());
    EXPECT_EQ(run(f), (Lines{"if(param1)", "{", "\ttrace(1);", "}", "trace(2);"}));
}

}  // namespace
}  // namespace tolvask
