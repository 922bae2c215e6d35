// Switch statements, walked through their dispatch block: case labels at the
// comparisons, bodies at the cases the lookupswitch picks, break and return
// at the end of a case; switches on a value, whose one lookupswitch picks the
// case; and lookupswitch instructions outside a switch.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

class engine_Switch : public FlowFixture {
protected:
    // switch(param1) { case 1: trace(0); case 2: trace(1); default: trace(2); }
    // as the compiler lays it out:
    //   jump D; C0: label, trace(0), jump E; C1: label, trace(1), jump E;
    //   CD: label, trace(2), jump E;
    //   D: pushbyte 1, getlocal t, ifstrictne N1, pushshort 0, jump S;
    //   N1: pushbyte 2, getlocal t, ifstrictne N2, pushshort 1, jump S;
    //   N2: pushshort 2, jump S; S: lookupswitch CD, [C0, C1, CD]; E: trace(9)
    struct Dispatch {
        // How the first case ends; a break by default.
        std::function<void(FlowCode&)> endOfFirstCase = [](FlowCode& f) { f.jump("E"); };
        // The number the dispatch block pushes for the default.
        Code defaultNumber = Code().pushshort(2);
    };
    FlowCode switchOnParam1(const Dispatch& dispatch) {
        FlowCode f;
        f.jump("D");
        f.at("C0").put(Code().label()).put(traceByte(0));
        dispatch.endOfFirstCase(f);
        f.at("C1").put(Code().label()).put(traceByte(1)).jump("E");
        f.at("CD").put(Code().label()).put(traceByte(2)).jump("E");
        f.at("D").put(Code().pushbyte(1).getlocal1()).branch(0x1A, "N1").put(Code().pushshort(0)).jump("S");
        f.at("N1").put(Code().pushbyte(2).getlocal1()).branch(0x1A, "N2").put(Code().pushshort(1)).jump("S");
        f.at("N2").put(dispatch.defaultNumber).jump("S");
        f.at("S").lookupswitch("CD", {"C0", "C1", "CD"});
        f.at("E").put(traceByte(9));
        return f;
    }

    const Lines printed = {
        "switch(param1)", "{",        "case 1:",     "\ttrace(0);", "\tbreak;", "case 2:",   "\ttrace(1);",
        "\tbreak;",       "default:", "\ttrace(2);", "\tbreak;",    "}",        "trace(9);",
    };
};

TEST_F(engine_Switch, TheDispatchBlockIsWalkedCaseByCase) {
    FlowCode f = switchOnParam1({});
    EXPECT_EQ(run(f), printed);
    EXPECT_EQ(run(f, RunOptions{.baseIndent = 2}), indented(printed, 2));
}

TEST_F(engine_Switch, ACaseThatReturnsPrintsNoBreakAndTheNextCaseFollows) {
    Dispatch dispatch;
    dispatch.endOfFirstCase = [](FlowCode& f) { f.put(Code().getlocal2().returnvalue()); };
    EXPECT_EQ(run(switchOnParam1(dispatch)), (Lines{
                                                 "switch(param1)",
                                                 "{",
                                                 "case 1:",
                                                 "\ttrace(0);",
                                                 "\treturn param2;",
                                                 "case 2:",
                                                 "\ttrace(1);",
                                                 "\tbreak;",
                                                 "default:",
                                                 "\ttrace(2);",
                                                 "\tbreak;",
                                                 "}",
                                                 "trace(9);",
                                             }));
}

// A break inside an if (or deeper) of a case is a jump from the middle of the
// case to the end of the switch, as the Flex compiler and asc.jar write it:
// it prints as break and the rest of the case follows. A loop inside the case
// owns the jumps to its own end.
TEST_F(engine_Switch, ABreakFromInsideACaseBodyKeepsTheRestOfTheCase) {
    struct Row {
        const char* what;
        std::function<void(FlowCode&)> endOfFirstCase;
        Lines firstCase;
    };
    const Row rows[] = {
        {"in an if",
         [this](FlowCode& f) { f.put(Code().getlocal2()).iffalse("K").put(traceByte(3)).jump("E").at("K"); },
         {"	if(param2)", "	{", "		trace(3);", "		break;", "	}"}},
        {"in an if in an if",
         [this](FlowCode& f) {
             // trace(5) keeps the ifs apart: with nothing between, they are one if on "param2 && param3".
             f.put(Code().getlocal2()).iffalse("K").put(traceByte(5)).put(Code().getlocal3()).iffalse("K");
             f.put(traceByte(3)).jump("E").at("K");
         },
         {"	if(param2)", "	{", "		trace(5);", "		if(param3)", "		{", "			trace(3);", "			break;", "		}",
          "	}"}},
        {"in an if on two conditions",
         [this](FlowCode& f) {
             f.put(Code().getlocal2()).iffalse("K").put(Code().getlocal3()).iffalse("K");
             f.put(traceByte(3)).jump("E").at("K");
         },
         {"	if(param2 && param3)", "	{", "		trace(3);", "		break;", "	}"}},
        {"before more of the case",
         [this](FlowCode& f) {
             f.put(Code().getlocal2()).iffalse("K").put(traceByte(3)).jump("E");
             f.at("K").put(traceByte(4));
         },
         {"	if(param2)", "	{", "		trace(3);", "		break;", "	}", "	trace(4);"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Dispatch dispatch;
        dispatch.endOfFirstCase = [this, &row](FlowCode& f) {
            row.endOfFirstCase(f);
            f.put(traceByte(7)).jump("E");
        };
        Lines expected = {"switch(param1)", "{", "case 1:", "	trace(0);"};
        expected.insert(expected.end(), row.firstCase.begin(), row.firstCase.end());
        const Lines rest = {"	trace(7);", "	break;",    "case 2:", "	trace(1);", "	break;", "default:",
                            "	trace(2);", "	break;",    "}",       "trace(9);"};
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(run(switchOnParam1(dispatch)), expected);
    }
}

// In a loop, a case that jumps past the end of the switch to the loop's test
// goes on with the next round: a continue, not a break.
TEST_F(engine_Switch, AJumpToTheTestOfALoopAroundTheSwitchIsAContinue) {
    FlowCode f;
    f.jump("T");
    f.at("B").put(Code().label()).jump("D");
    f.at("C0").put(Code().label()).put(traceByte(0)).jump("T");
    f.at("C1").put(Code().label()).put(Code().getlocal3()).iffalse("K").put(traceByte(1)).jump("T");
    f.at("K").jump("E");
    f.at("D").put(Code().pushbyte(1).getlocal1()).branch(0x1A, "N1").put(Code().pushshort(0)).jump("S");
    f.at("N1").put(Code().pushshort(1)).jump("S");
    f.at("S").lookupswitch("C1", {"C0", "C1"});
    f.at("E").put(traceByte(9));
    f.at("T").put(Code().getlocal2()).iftrue("B");
    EXPECT_EQ(run(f), (Lines{"while(param2)", "{", "\tswitch(param1)", "\t{", "\tcase 1:", "\t\ttrace(0);",
                             "\t\tcontinue;", "\tdefault:", "\t\tif(param3)", "\t\t{", "\t\t\ttrace(1);",
                             "\t\t\tcontinue;", "\t\t}", "\t\tbreak;", "\t}", "\ttrace(9);", "}"}));
}

// A default number that names no case displacement, or is no number at all,
// goes to the lookupswitch's default displacement: the same default body.
TEST_F(engine_Switch, ADefaultNumberOutsideTheTableGoesToTheDefaultDisplacement) {
    struct Row {
        const char* what;
        Code number;
    };
    const Row rows[] = {
        {"one past the last case", Code().pushshort(3)},
        {"far past it", Code().pushshort(70000)},
        {"negative", Code().pushbyte(-1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Dispatch dispatch;
        dispatch.defaultNumber = row.number;
        EXPECT_EQ(run(switchOnParam1(dispatch)), printed);
    }
}

// The dispatch block here starts with a jump back to the comparisons, which
// first reads as an infinite loop; the switch takes its place.
TEST_F(engine_Switch, ADispatchFirstTakenForWhileTrueLosesThatHeader) {
    FlowCode f;
    f.jump("D");
    f.at("C0").put(Code().label()).put(traceByte(0)).jump("E");
    f.at("C1").put(Code().label()).put(traceByte(1)).jump("E");
    f.at("X").put(Code().pushbyte(1).getlocal1()).branch(0x1A, "N1").put(Code().pushshort(0)).jump("S");
    f.at("N1").put(Code().pushshort(1)).jump("S");
    f.at("D").jump("X");
    f.at("S").lookupswitch("C1", {"C0", "C1"});
    f.at("E").put(traceByte(9));
    EXPECT_EQ(run(f), (Lines{"switch(param1)", "{", "case 1:", "\ttrace(0);", "\tbreak;", "default:", "\ttrace(1);",
                             "\tbreak;", "}", "trace(9);"}));
}

// Only a loop whose "while(true)" header is the last thing printed can turn
// out to be a dispatch block; once its body has printed statements, an
// ifstrictne in it is the if of a === comparison.
TEST_F(engine_Switch, AStrictEqualityInsideAnEndlessLoopBodyIsAnIf) {
    FlowCode f;
    f.jump("test").at("body").put(Code().label()).put(traceByte(1));
    f.put(Code().getlocal1().getlocal2()).branch(0x1A, "skip").put(traceByte(2)).at("skip");
    f.at("test").jump("body").put(traceByte(9));
    EXPECT_EQ(run(f), (Lines{"while(true)", "{", "\ttrace(1);", "\tif(param1 === param2)", "\t{", "\t\ttrace(2);",
                             "\t}", "}", "trace(9);"}));
}

// Case labels come from the comparisons of the dispatch code, which follows
// the case bodies; a strict comparison inside a body is an if.
TEST_F(engine_Switch, AStrictComparisonInsideACaseBodyIsAnIf) {
    FlowCode f;
    f.jump("D");
    f.at("C0").put(Code().label().getlocal2().getlocal3()).branch(0x1A, "skip").put(traceByte(5)).at("skip");
    f.jump("E");
    f.at("CD").put(Code().label()).put(traceByte(0)).jump("E");
    f.at("D").put(Code().pushbyte(1).getlocal1()).branch(0x1A, "N1").put(Code().pushshort(0)).jump("S");
    f.at("N1").put(Code().pushshort(1)).jump("S");
    f.at("S").lookupswitch("CD", {"C0", "CD"});
    f.at("E").put(traceByte(9));
    EXPECT_EQ(run(f), (Lines{"switch(param1)", "{", "case 1:", "\tif(param2 === param3)", "\t{", "\t\ttrace(5);", "\t}",
                             "\tbreak;", "default:", "\ttrace(0);", "\tbreak;", "}", "trace(9);"}));
}

// switch(x) { default: ... } has no comparison: the lookupswitch has no case
// but the default, and the subject is the register the dispatch kills.
TEST_F(engine_Switch, ASwitchWithOnlyADefault) {
    auto defaultOnly = [this](const Code& beforeTheNumber) {
        FlowCode f;
        f.jump("D");
        f.at("CD").put(Code().label()).put(traceByte(0)).jump("E");
        f.at("D").put(beforeTheNumber).put(Code().pushbyte(0)).lookupswitch("CD", {"CD"});
        f.at("E").put(traceByte(9));
        return f;
    };
    // The store into the register belongs to the dispatch block and prints nothing.
    EXPECT_EQ(run(defaultOnly(Code().getlocal1().setlocal(5).kill(5))),
              (Lines{"switch(param1)", "{", "default:", "\ttrace(0);", "\tbreak;", "}", "trace(9);"}));
    // With no subject there is no switch to print: a bare "default:" and its
    // break would not compile, and the body prints as a state machine.
    const Lines noSubject = run(defaultOnly(Code()));
    EXPECT_TRUE(printsStateMachineWith(noSubject, {"trace(0);", "trace(9);"})) << listing(noSubject);
}

// Outside a switch a lookupswitch on a constant number only decides where
// decoding goes on: at the case the number names, or at the default when it
// names none. On any other value it is a switch on that value taken as an
// int: the cases follow it in order, the default is the code after them;
// with nothing on the stack the body prints as a state machine.
TEST_F(engine_Switch, ALookupswitchOutsideASwitchGoesToTheChosenCase) {
    auto switchOn = [](const std::string& value) {
        return Lines{
            "switch(int(" + value + "))", "{", "case 0:", "\ttrace(0);", "case 1:", "\ttrace(1);", "}", "trace(2);"};
    };
    struct Row {
        const char* what;
        Code number;
        Lines expected;  // empty: a state machine
    };
    const Row rows[] = {
        {"case 0", Code().pushbyte(0), {"trace(0);", "trace(1);", "trace(2);"}},
        {"case 1", Code().pushbyte(1), {"trace(1);", "trace(2);"}},
        {"one past the last case", Code().pushbyte(2), {"trace(2);"}},
        {"far past it", Code().pushshort(70000), {"trace(2);"}},
        {"negative", Code().pushbyte(-1), {"trace(2);"}},
        {"not a number", Code().getlocal1(), switchOn("param1")},
        {"a string", Code().pushstring(h.string("1")), switchOn("\"1\"")},
        {"a fraction", Code().pushdouble(h.abc.addDouble(1.5)), switchOn("1.5")},
        {"nothing on the stack", Code(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        f.put(row.number).lookupswitch("D", {"A", "B"});
        f.at("A").put(traceByte(0)).at("B").put(traceByte(1)).at("D").put(traceByte(2));
        if (row.expected.empty()) {
            EXPECT_TRUE(printsStateMachineWith(run(f), {"trace(0);", "trace(1);", "trace(2);"}));
            continue;
        }
        EXPECT_EQ(run(f), row.expected);
        // Inside an if it is the same.
        FlowCode inIf;
        inIf.put(Code().getlocal3()).iffalse("end").put(row.number).lookupswitch("D", {"A", "B"});
        inIf.at("A").put(traceByte(0)).at("B").put(traceByte(1)).at("D").put(traceByte(2));
        inIf.at("end").put(traceByte(9));
        EXPECT_EQ(run(inIf), joined({{"if(param3)", "{"}, indented(row.expected, 1), {"}", "trace(9);"}}));
    }
}

// Haxe compiles a switch on an enum to one lookupswitch on the value's index,
// with no dispatch code: its default is a jump past every case to the code
// after the switch, the cases follow it in order and each jumps there:
//   getlocal1; getproperty index; lookupswitch D, [cases...];
//   D: jump E; A: ...; jump E; B: ...; jump E; E: trace(9)
class engine_ValueSwitch : public FlowFixture {
protected:
    std::uint32_t index = h.name("index");

    struct Row {
        const char* what;
        std::function<void(FlowCode&)> build;  // from the lookupswitch to the place E
        Lines expected;                        // the lines from "switch(int(param1.index))" on
    };

    FlowCode switchOn(const std::function<void(FlowCode&)>& build) {
        FlowCode f;
        f.put(Code().getlocal1().getproperty(index));
        build(f);
        f.at("E").put(traceByte(9));
        return f;
    }

    void check(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            Lines lines = run(switchOn(row.build));
            EXPECT_EQ(lines, row.expected) << listing(lines);
            EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
        }
    }
};

TEST_F(engine_ValueSwitch, EachCaseGetsItsLabelAndEachJumpToTheEndIsABreak) {
    check({
        {"a branch to the end is a break too",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "B"}).at("D").jump("E");
             f.at("A").put(Code().getlocal2()).iftrue("E").put(traceByte(0)).jump("E");
             f.at("B").put(traceByte(1)).jump("E");
         },
         {"switch(int(param1.index))", "{", "case 0:", "\tif(param2)", "\t{", "\t\tbreak;", "\t}", "\ttrace(0);",
          "\tbreak;", "case 1:", "\ttrace(1);", "\tbreak;", "}", "trace(9);"}},
        {"two cases",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "B"}).at("D").jump("E");
             f.at("A").put(traceByte(0)).jump("E");
             f.at("B").put(traceByte(1)).jump("E");
         },
         {"switch(int(param1.index))", "{", "case 0:", "	trace(0);", "	break;", "case 1:", "	trace(1);",
          "	break;", "}", "trace(9);"}},
        {"a case that returns needs no break",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "B"}).at("D").jump("E");
             f.at("A").put(Code().getlocal2().returnvalue()).jump("E");
             f.at("B").put(traceByte(1)).jump("E");
         },
         {"switch(int(param1.index))", "{", "case 0:", "	return param2;", "case 1:", "	trace(1);", "	break;",
          "}", "trace(9);"}},
        {"two cases of one body",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "A", "B"}).at("D").jump("E");
             f.at("A").put(traceByte(0)).jump("E");
             f.at("B").put(traceByte(1)).jump("E");
         },
         {"switch(int(param1.index))", "{", "case 0:", "case 1:", "	trace(0);", "	break;",
          "case 2:", "	trace(1);", "	break;", "}", "trace(9);"}},
        {"a case that goes straight to the end leaves like the default",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "E"}).at("D").jump("E");
             f.at("A").put(traceByte(0)).jump("E");
         },
         {"switch(int(param1.index))", "{", "case 0:", "	trace(0);", "	break;", "}", "trace(9);"}},
        {"cases laid out in another order print in code order",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"B", "A"}).at("D").jump("E");
             f.at("A").put(traceByte(1)).jump("E");
             f.at("B").put(traceByte(0)).jump("E");
         },
         {"switch(int(param1.index))", "{", "case 1:", "	trace(1);", "	break;", "case 0:", "	trace(0);",
          "	break;", "}", "trace(9);"}},
        {"the last case falls through to the end",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "B"}).at("D").jump("E");
             f.at("A").put(traceByte(0)).jump("E");
             f.at("B").put(traceByte(1));
         },
         {"switch(int(param1.index))", "{", "case 0:", "	trace(0);", "	break;", "case 1:", "	trace(1);", "}",
          "trace(9);"}},
        {"a jump to the end inside an if of a case",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "B"}).at("D").jump("E");
             f.at("A").put(Code().getlocal2()).iffalse("A2").put(traceByte(0)).jump("E");
             f.at("A2").put(traceByte(5)).jump("E");
             f.at("B").put(traceByte(1)).jump("E");
         },
         {"switch(int(param1.index))", "{", "case 0:", "	if(param2)", "	{", "		trace(0);",
          "		break;", "	}", "	trace(5);", "	break;", "case 1:", "	trace(1);", "	break;", "}",
          "trace(9);"}},
    });
}

// A default with statements of its own ends with the jump to the end; cases
// that go where it goes print no label of their own.
TEST_F(engine_ValueSwitch, ADefaultWithABody) {
    check({
        {"the default first",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "D", "B"}).at("D").put(traceByte(2)).jump("E");
             f.at("A").put(traceByte(0)).jump("E");
             f.at("B").put(traceByte(1)).jump("E");
         },
         {"switch(int(param1.index))", "{", "default:", "\ttrace(2);", "\tbreak;", "case 0:", "\ttrace(0);", "\tbreak;",
          "case 2:", "\ttrace(1);", "\tbreak;", "}", "trace(9);"}},
        {"every part returns, as in a function that is one switch",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "B"}).at("D").put(Code().pushstring(h.string("?")).returnvalue()).jump("E");
             f.at("A").put(Code().pushstring(h.string("sun")).returnvalue()).jump("E");
             f.at("B").put(Code().pushstring(h.string("mon")).returnvalue());
         },
         {"switch(int(param1.index))", "{", "default:", "\treturn \"?\";", "case 0:", "\treturn \"sun\";",
          "case 1:", "\treturn \"mon\";", "}", "trace(9);"}},
        {"the default last",
         [this](FlowCode& f) {
             f.lookupswitch("D", {"A", "B"}).at("A").put(traceByte(0)).jump("E");
             f.at("B").put(traceByte(1)).jump("E");
             f.at("D").put(traceByte(2));
         },
         {"switch(int(param1.index))", "{", "case 0:", "\ttrace(0);", "\tbreak;", "case 1:", "\ttrace(1);", "\tbreak;",
          "default:", "\ttrace(2);", "}", "trace(9);"}},
    });
}

// The shape the fault was found in: the switch is the else part of an if
// whose then part jumps to where the switch ends. Its cases printed after an
// else, then a second "else" closed them.
TEST_F(engine_ValueSwitch, InTheElsePartOfAnIfEndingWhereTheSwitchEnds) {
    FlowCode f;
    f.put(Code().getlocal1()).iftrue("ELSE").put(traceByte(7)).jump("E");
    f.at("ELSE").put(Code().getlocal1().getproperty(index)).lookupswitch("D", {"A", "B"}).at("D").jump("E");
    f.at("A").put(Code().pushtrue().returnvalue()).jump("E");
    f.at("B").put(Code().pushfalse().returnvalue()).jump("E");
    f.at("E").put(traceByte(9));
    Lines lines = run(f);
    EXPECT_EQ(lines, (Lines{"if(!param1)", "{", "	trace(7);", "}", "else", "{", "	switch(int(param1.index))",
                            "	{", "	case 0:", "		return true;",
                            "	case 1:", "		return false;", "	}", "}", "trace(9);"}))
        << listing(lines);
}

// Other shapes are no switch the pass reads: every case the number may
// pick keeps its code, in a state machine.
TEST_F(engine_ValueSwitch, OtherShapesPrintAsAStateMachine) {
    FlowCode firstPart;
    firstPart.put(Code().getlocal1().getproperty(index)).lookupswitch("D", {"A"}).at("D").put(traceByte(2));
    firstPart.at("A").put(traceByte(0)).jump("E");
    firstPart.at("E").put(traceByte(9));
    Lines lines = run(firstPart);
    EXPECT_TRUE(printsStateMachineWith(lines, {"trace(2);", "trace(0);", "trace(9);"})) << listing(lines);

    FlowCode toACase;
    toACase.put(Code().getlocal1().getproperty(index)).lookupswitch("D", {"A", "B"}).at("D").put(traceByte(2)).jump("B");
    toACase.at("A").put(traceByte(0)).jump("E");
    toACase.at("B").put(traceByte(1)).jump("E");
    toACase.at("E").put(traceByte(9));
    EXPECT_TRUE(printsStateMachineWith(run(toACase), {"trace(2);", "trace(0);", "trace(1);", "trace(9);"}));

    FlowCode pastTheEnd;
    pastTheEnd.put(Code().getlocal1().getproperty(index)).lookupswitch("D", {"A", "F"}).at("D").jump("E");
    pastTheEnd.at("A").put(traceByte(0)).jump("E");
    pastTheEnd.at("E").put(traceByte(9)).at("F").put(traceByte(3));
    // The lookupswitch comes after getlocal_1 and getproperty: offset 3.
    const std::string why = "// no structure says where the instruction at offset 3 goes: printed as a state machine";
    auto go = [&](const std::string& place) {
        return "_state = " + std::to_string(pastTheEnd.offsetOf(place)) + "; continue states;";
    };
    auto label = [&](const std::string& place) { return "\tcase " + std::to_string(pastTheEnd.offsetOf(place)) + ":"; };
    EXPECT_EQ(run(pastTheEnd), (Lines{why,
                                      "var _state:int = 0;",
                                      "states: for(;;)",
                                      "{",
                                      "\tswitch(_state)",
                                      "\t{",
                                      "\tcase 0:",
                                      "\t\tswitch(int(param1.index))",
                                      "\t\t{",
                                      "\t\tcase 0:",
                                      "\t\t\t" + go("A"),
                                      "\t\tcase 1:",
                                      "\t\t\t" + go("F"),
                                      "\t\tdefault:",
                                      "\t\t\t" + go("D"),
                                      "\t\t}",
                                      label("D"),
                                      "\t\t" + go("E"),
                                      label("A"),
                                      "\t\ttrace(0);",
                                      "\t\t" + go("E"),
                                      label("E"),
                                      "\t\ttrace(9);",
                                      label("F"),
                                      "\t\ttrace(3);",
                                      "\t\treturn;",
                                      "\t}",
                                      "}"}));
}

// ASC 2.0 switches on integers with one lookupswitch on the subject less its
// lowest case; the cases follow in the source's order, a break jumps past
// them all, and numbers that name no case go where the default does:
//   getlocal1; convert_i; pushint 1; subtract_i; lookupswitch D, [A, D, D, B]
TEST_F(engine_ValueSwitch, AnIntegerTableStartingAtItsLowestCase) {
    const std::uint32_t one = h.abc.addInt(1);
    auto table = [&](const std::function<void(FlowCode&)>& build) {
        FlowCode f;
        f.put(Code().getlocal1().convert_i().pushint(one).op(0xC6));
        build(f);
        f.at("E").put(traceByte(9));
        return f;
    };
    FlowCode withDefault = table([this](FlowCode& f) {
        f.lookupswitch("D", {"A", "D", "D", "B"});
        f.at("A").put(traceByte(0)).jump("E");
        f.at("D").put(traceByte(2));
        f.at("B").put(traceByte(1)).jump("E");
    });
    EXPECT_EQ(run(withDefault), (Lines{"switch(param1)", "{", "case 1:", "\ttrace(0);", "\tbreak;", "default:",
                                       "\ttrace(2);", "case 4:", "\ttrace(1);", "\tbreak;", "}", "trace(9);"}));
    // No default: the numbers that name no case go to the end, as the last
    // case does when no break ends it.
    FlowCode noDefault = table([this](FlowCode& f) {
        f.lookupswitch("E", {"A", "E", "B"});
        f.at("A").put(traceByte(0)).jump("E");
        f.at("B").put(traceByte(1));
    });
    EXPECT_EQ(run(noDefault), (Lines{"switch(param1)", "{", "case 1:", "\ttrace(0);", "\tbreak;",
                                     "case 3:", "\ttrace(1);", "}", "trace(9);"}));
}

// A default with a body of its own cannot stand beside a case that goes to
// the end: printed, that case would run the default. Nor may a jump inside
// the cases cross the start of one.
TEST_F(engine_ValueSwitch, ShapesNoLabelsCanSayAreNoSwitch) {
    FlowCode caseAtTheEnd = switchOn([this](FlowCode& f) {
        f.lookupswitch("D", {"A", "E"}).at("D").put(traceByte(2));
        f.at("A").put(traceByte(0)).jump("X");
        f.at("X").jump("E");
    });
    Lines lines = run(caseAtTheEnd);
    EXPECT_TRUE(printsStateMachineWith(lines, {"trace(2);", "trace(0);", "trace(9);"})) << listing(lines);

    FlowCode crossing = switchOn([this](FlowCode& f) {
        f.lookupswitch("D", {"A", "B"}).at("D").jump("E");
        f.at("A").put(Code().getlocal2()).iftrue("C").put(traceByte(0));
        f.at("B").put(traceByte(1));
        f.at("C").put(traceByte(3)).jump("E");
    });
    lines = run(crossing);
    EXPECT_TRUE(printsStateMachineWith(lines, {"trace(0);", "trace(1);", "trace(3);", "trace(9);"})) << listing(lines);
}

// ASC 2.0 lays a switch on other values out with its dispatch code after the
// case bodies: each comparison branches back to its body, and a jump ends the
// chain, to the default's body or past the switch (or the chain just ends):
//   getlocal1; setlocal2; jump D; A: label; ...; B: label; ...;
//   D: pushstring "a"; getlocal2; ifstricteq A; pushstring "b"; getlocal2;
//      ifstricteq B; [jump C]; E:
class engine_ChainedSwitch : public FlowFixture {
protected:
    std::uint32_t a = h.string("a");
    std::uint32_t b = h.string("b");

    FlowCode chained(const std::function<void(FlowCode&)>& bodies, const std::function<void(FlowCode&)>& end) {
        FlowCode f;
        f.put(Code().getlocal1().setlocal2()).jump("D");
        bodies(f);
        f.at("D").put(Code().pushstring(a).getlocal2()).branch(0x19, "A");
        f.put(Code().debugline(7).pushstring(b).getlocal2()).branch(0x19, "B");
        end(f);
        f.at("E").put(traceByte(9));
        return f;
    }
};

TEST_F(engine_ChainedSwitch, TheChainGivesTheLabelsAndTheBodiesFollowInOrder) {
    struct Row {
        const char* what;
        std::function<void(FlowCode&)> bodies;
        std::function<void(FlowCode&)> end;
        Lines expected;  // from the switch on
    };
    auto breaks = [this](FlowCode& f) {
        f.at("A").put(Code().label()).put(traceByte(0)).jump("E");
        f.at("B").put(Code().label()).put(traceByte(1));
        f.at("C").put(Code().label()).put(traceByte(2)).jump("E");
    };
    const Row rows[] = {
        {"a default in the middle, a case falling into it",
         breaks,
         [](FlowCode& f) { f.jump("C"); },
         {"switch(param2)", "{", "case \"a\":", "\ttrace(0);", "\tbreak;", "case \"b\":", "\ttrace(1);",
          "default:", "\ttrace(2);", "\tbreak;", "}", "trace(9);"}},
        {"no default: the chain's jump goes past the switch",
         breaks,
         [](FlowCode& f) { f.jump("E"); },
         {"switch(param2)", "{", "case \"a\":", "\ttrace(0);", "\tbreak;", "case \"b\":", "\ttrace(1);", "\ttrace(2);",
          "\tbreak;", "}", "trace(9);"}},
        {"no jump ends the chain: every case returns",
         [this](FlowCode& f) {
             f.at("A").put(Code().label()).put(traceByte(0)).put(Code().getlocal3().returnvalue());
             f.at("B").put(Code().label()).put(Code().getlocal1().returnvalue());
         },
         [](FlowCode&) {},
         {"switch(param2)", "{", "case \"a\":", "\ttrace(0);", "\treturn param3;", "case \"b\":", "\treturn param1;",
          "}", "trace(9);"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Lines lines = run(chained(row.bodies, row.end));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "param2 = param1;");
        lines.erase(lines.begin());
        EXPECT_EQ(lines, row.expected) << listing(lines);
    }
}

// A switch on integers inside a case is a switch of its own, not the
// dispatch of the one around it.
TEST_F(engine_ChainedSwitch, ASwitchInsideACase) {
    const std::uint32_t two = h.abc.addInt(2);
    FlowCode f = chained(
        [&](FlowCode& c) {
            c.at("A").put(Code().label().getlocal3().convert_i().pushint(two).op(0xC6)).lookupswitch("A.end", {"A.c"});
            c.at("A.c").put(traceByte(5)).at("A.end").jump("E");
            c.at("B").put(Code().label()).put(traceByte(1)).jump("E");
        },
        [](FlowCode& c) { c.jump("E"); });
    Lines lines = run(f);
    ASSERT_FALSE(lines.empty());
    lines.erase(lines.begin());
    EXPECT_EQ(lines,
              (Lines{"switch(param2)", "{", "case \"a\":", "\tswitch(param3)", "\t{", "\tcase 2:", "\t\ttrace(5);",
                     "\t}", "\tbreak;", "case \"b\":", "\ttrace(1);", "\tbreak;", "}", "trace(9);"}))
        << listing(lines);
    // One no rule reads (a jump inside it crosses a case) is no label of the
    // switch around it: the body keeps every way in a state machine.
    FlowCode crossing = chained(
        [&](FlowCode& c) {
            c.at("A").put(Code().label().getlocal3().convert_i().pushint(two).op(0xC6)).lookupswitch("A.d", {"A.c"});
            c.at("A.c").put(Code().getlocal1()).iftrue("A.x").put(traceByte(5));
            c.at("A.d").put(traceByte(6)).at("A.x").put(traceByte(7)).jump("E");
            c.at("B").put(Code().label()).put(traceByte(1)).jump("E");
        },
        [](FlowCode& c) { c.jump("E"); });
    lines = run(crossing);
    EXPECT_TRUE(printsStateMachineWith(lines, {"trace(5);", "trace(6);", "trace(7);", "trace(1);", "trace(9);"}))
        << listing(lines);
}

// A loop whose test stands after its body looks the same, but its body runs
// on into the test, or a continue jumps there: a loop, never a switch.
TEST_F(engine_ChainedSwitch, ALoopTestedAfterItsBodyIsNoSwitch) {
    FlowCode f;
    f.jump("D").at("A").put(Code().label()).put(traceByte(0));
    f.at("D").put(Code().pushstring(a).getlocal1()).branch(0x19, "A");
    f.put(traceByte(9));
    EXPECT_EQ(run(f), (Lines{"while(\"a\" === param1)", "{", "\ttrace(0);", "}", "trace(9);"}));
}

}  // namespace
}  // namespace tolvask

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// asc.jar (ASC 2.0) lays a switch out as its source reads: a jump over the
// case bodies, each body after a label in the source's order, then the
// dispatch code, one comparison per label in the source's order (the default
// a "pushfalse; iffalse" that never matches), each pushing its number for
// the lookupswitch:
//   jump D; A: label ...; B: label ...;
//   D: getlocal1; setlocal 5; [pushbyte v; getlocal 5; ifstrictne N0 |
//   pushfalse; iffalse N0]; pushshort 0; jump K; N0: ...; pushshort d;
//   K: kill 5; lookupswitch; E: trace(9)
// With --debug it puts debug lines before the subject and the comparisons.
class engine_AscSwitch : public FlowFixture {
protected:
    struct Body {
        std::string place;  // none: code no label leads to
        std::function<void(FlowCode&)> code;
    };
    struct Comparison {
        std::optional<Code> value;  // none: the default
        std::string body;
    };
    struct Row {
        const char* what;
        std::vector<Body> bodies;                // in code order
        std::vector<Comparison> comparisons;     // in the dispatch code's order
        Lines expected;                          // from "switch(param1)" on
    };

    // Lays the switch out in `f`; its own places are named after `tag`, and
    // the bodies name the place their breaks go to.
    void putSwitch(FlowCode& f, const Row& row, bool debugLines, const std::string& tag = "",
                   std::uint32_t subject = 1) {
        f.jump(tag + "D");
        for (const Body& body : row.bodies) {
            if (!body.place.empty()) {
                f.at(body.place).put(Code().label());
            }
            if (debugLines) {
                f.put(Code().debugline(20));
            }
            body.code(f);
        }
        f.at(tag + "D");
        if (debugLines) {
            f.put(Code().debugline(10));
        }
        f.put(Code().getlocal(subject).setlocal(5));
        std::vector<std::string> table;
        std::uint32_t defaultNumber = 0;
        for (std::size_t i = 0; i < row.comparisons.size(); ++i) {
            const Comparison& comparison = row.comparisons[i];
            const std::string next = tag + "N" + std::to_string(i);
            if (debugLines) {
                f.put(Code().debugline(11));
            }
            if (comparison.value) {
                f.put(*comparison.value).put(Code().getlocal(5)).branch(0x1A, next);
            } else {
                f.put(Code().pushfalse()).iffalse(next);
                defaultNumber = static_cast<std::uint32_t>(i);
            }
            f.put(Code().pushshort(static_cast<std::uint32_t>(i))).jump(tag + "K").at(next);
            table.push_back(comparison.body);
        }
        f.put(Code().pushshort(defaultNumber));
        f.at(tag + "K").put(Code().kill(5)).lookupswitch(table[defaultNumber], table);
    }

    FlowCode layOut(const Row& row, bool debugLines) {
        FlowCode f;
        putSwitch(f, row, debugLines);
        f.at("E").put(traceByte(9));
        return f;
    }

    void check(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            for (bool debugLines : {false, true}) {
                SCOPED_TRACE(std::string(row.what) + (debugLines ? ", with debug lines" : ""));
                Lines lines = run(layOut(row, debugLines));
                EXPECT_EQ(lines, row.expected) << listing(lines);
                EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
            }
        }
    }

    std::function<void(FlowCode&)> traceThenBreak(std::int8_t value) {
        return [this, value](FlowCode& f) { f.put(traceByte(value)).jump("E"); };
    }
    std::function<void(FlowCode&)> traceOnly(std::int8_t value) {
        return [this, value](FlowCode& f) { f.put(traceByte(value)); };
    }
    std::function<void(FlowCode&)> returns(std::int8_t value) {
        return [value](FlowCode& f) { f.put(Code().pushbyte(value).returnvalue()); };
    }
    // The jump asc.jar puts after the last body, and the default it adds to
    // a switch without one.
    std::function<void(FlowCode&)> leave() {
        return [](FlowCode& f) { f.jump("E"); };
    }
    Code number(std::int8_t value) { return Code().pushbyte(value); }
};

TEST_F(engine_AscSwitch, TheDefaultPrintsWhereItStandsAndNoCaseIsLost) {
    check({
        {"the default first",
         {{"A", traceThenBreak(0)}, {"B", traceThenBreak(1)}, {"C", traceThenBreak(2)}, {"", leave()}},
         {{std::nullopt, "A"}, {number(1), "B"}, {number(2), "C"}},
         {"switch(param1)", "{", "default:", "\ttrace(0);", "\tbreak;", "case 1:", "\ttrace(1);", "\tbreak;",
          "case 2:", "\ttrace(2);", "\tbreak;", "}", "trace(9);"}},
        {"the default in the middle, falling into the next case",
         {{"A", traceThenBreak(0)}, {"B", traceOnly(1)}, {"C", traceThenBreak(3)}, {"F", traceThenBreak(4)}},
         {{number(0), "A"}, {std::nullopt, "B"}, {number(3), "C"}, {number(4), "F"}},
         {"switch(param1)", "{", "case 0:", "\ttrace(0);", "\tbreak;", "default:", "\ttrace(1);", "case 3:",
          "\ttrace(3);", "\tbreak;", "case 4:", "\ttrace(4);", "\tbreak;", "}", "trace(9);"}},
        {"two cases of one body, every part returning",
         {{"A", returns(1)}, {"B", returns(2)}, {"C", returns(3)}, {"", leave()}},
         {{number(2), "A"}, {number(3), "A"}, {number(-1), "B"}, {std::nullopt, "C"}},
         {"switch(param1)", "{", "case 2:", "case 3:", "\treturn 1;", "case -1:", "\treturn 2;", "default:",
          "\treturn 3;", "}", "trace(9);"}},
        {"a case falling into the default and on into the last case",
         {{"A", traceOnly(4)}, {"B", traceOnly(0)}, {"C", traceThenBreak(1)}},
         {{number(4), "A"}, {std::nullopt, "B"}, {number(1), "C"}},
         {"switch(param1)", "{", "case 4:", "\ttrace(4);", "default:", "\ttrace(0);", "case 1:", "\ttrace(1);",
          "\tbreak;", "}", "trace(9);"}},
        {"no default: the one asc.jar adds prints no label",
         {{"A", traceThenBreak(1)}, {"B", traceOnly(2)}, {"X", leave()}},
         {{number(1), "A"}, {number(2), "B"}, {std::nullopt, "X"}},
         {"switch(param1)", "{", "case 1:", "\ttrace(1);", "\tbreak;", "case 2:", "\ttrace(2);", "\tbreak;", "}",
          "trace(9);"}},
        {"a case that only breaks keeps its label",
         {{"A", traceThenBreak(1)}, {"B", leave()}, {"C", traceThenBreak(3)}},
         {{number(1), "A"}, {number(2), "B"}, {std::nullopt, "C"}},
         {"switch(param1)", "{", "case 1:", "\ttrace(1);", "\tbreak;", "case 2:", "\tbreak;", "default:",
          "\ttrace(3);", "\tbreak;", "}", "trace(9);"}},
    });
}

TEST_F(engine_AscSwitch, CaseValuesAreWhateverTheComparisonsRead) {
    const std::uint32_t a = h.string("a");
    const std::uint32_t b = h.string("b");
    check({
        {"strings, two of one body",
         {{"A", returns(1)}, {"B", returns(2)}, {"X", leave()}},
         {{Code().pushstring(a), "A"}, {Code().pushstring(b), "A"}, {Code().getlocal2(), "B"}, {std::nullopt, "X"}},
         {"switch(param1)", "{", "case \"a\":", "case \"b\":", "\treturn 1;", "case param2:", "\treturn 2;", "}",
          "trace(9);"}},
    });
}

// Where a case's jump goes past the end of the switch: to the test of a loop
// around it (a continue), or, from a switch inside a case, to the end of the
// outer switch (its break, after the inner one ends).
TEST_F(engine_AscSwitch, AJumpPastTheEndOfTheSwitch) {
    const Row inLoop = {"a case that goes on with the next round",
                        {{"A", [](FlowCode& f) { f.jump("T"); }}, {"B", traceThenBreak(1)}},
                        {{number(0), "A"}, {std::nullopt, "B"}},
                        {}};
    const Lines switchInLoop = {"\tswitch(param1)", "\t{", "\tcase 0:", "\t\tcontinue;", "\tdefault:",
                                "\t\ttrace(1);", "\t\tbreak;", "\t}", "\ttrace(9);"};
    for (bool debugLines : {false, true}) {
        SCOPED_TRACE(debugLines ? "with debug lines" : "optimised");
        FlowCode doWhile;
        doWhile.jump("body").at("top").put(Code().label()).at("body");
        putSwitch(doWhile, inLoop, debugLines);
        doWhile.at("E").put(traceByte(9));
        doWhile.at("T").put(Code().getlocal2()).iftrue("top");
        Lines lines = run(doWhile);
        EXPECT_EQ(lines, joined({{"do", "{"}, switchInLoop, {"}", "while(param2);"}})) << listing(lines);

        FlowCode whileLoop;
        whileLoop.jump("T").at("top").put(Code().label());
        putSwitch(whileLoop, inLoop, debugLines);
        whileLoop.at("E").put(traceByte(9));
        whileLoop.at("T").put(Code().getlocal2()).iftrue("top");
        lines = run(whileLoop);
        EXPECT_EQ(lines, joined({{"while(param2)", "{"}, switchInLoop, {"}"}})) << listing(lines);

        const Row nested = {"the outer case breaks after the inner switch",
                            {{"A",
                              [&](FlowCode& f) {
                                  const Row inner = {"inner",
                                                     {{"IA", [this](FlowCode& g) { g.put(traceByte(5)); }},
                                                      {"IX", [](FlowCode& g) { g.jump("IE"); }}},
                                                     {{number(5), "IA"}, {std::nullopt, "IX"}},
                                                     {}};
                                  putSwitch(f, inner, debugLines, "inner.", 2);
                                  f.at("IE").jump("E");
                              }},
                             {"B", traceThenBreak(2)}},
                            {{number(1), "A"}, {std::nullopt, "B"}},
                            {}};
        lines = run(layOut(nested, debugLines));
        EXPECT_EQ(lines, (Lines{"switch(param1)", "{", "case 1:", "\tswitch(param2)", "\t{", "\tcase 5:",
                                "\t\ttrace(5);", "\t\tbreak;", "\t}", "\tbreak;", "default:", "\ttrace(2);",
                                "\tbreak;", "}", "trace(9);"}))
            << listing(lines);
    }
}

}  // namespace
}  // namespace tolvask
