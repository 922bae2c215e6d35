// Try blocks from the exception table, catch and finally handlers, and the
// stores a compiler puts at the start of a handler, which are not printed.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

class engine_Exceptions : public FlowFixture {
protected:
    std::uint32_t error = h.name("Error");
    std::uint32_t e = h.name("e");

    // The start of a handler as the compiler writes it: the scope again,
    // then the exception kept in a catch scope whose slot 1 holds it, the
    // scope itself kept in register `reg`.
    static Code handlerStart(std::uint32_t exception, std::uint32_t reg) {
        return Code().getlocal0().pushscope().newcatch(exception).dup().setlocal(reg).dup().pushscope().swap().setslot(
            1);
    }
    static Code handlerEnd(std::uint32_t reg) { return Code().popscope().kill(reg); }
    // trace(the caught exception);
    Code traceCaught() { return Code().findpropstrict(trace).getscopeobject(1).getslot(1).callpropvoid(trace, 1); }

    MethodShape withEntries(const FlowCode& f, const std::vector<std::array<const char*, 3>>& ranges,
                            const std::vector<std::array<std::uint32_t, 2>>& typesAndNames) {
        MethodShape shape = threeParameters;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            shape.exceptions.push_back(ExceptionSpec{f.offsetOf(ranges[i][0]), f.offsetOf(ranges[i][1]),
                                                     f.offsetOf(ranges[i][2]), typesAndNames[i][0],
                                                     typesAndNames[i][1]});
        }
        return shape;
    }

    // try { trace(1); } catch (...) { trace(the exception); } trace(9);
    FlowCode tryCatch() {
        FlowCode f;
        f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("to").jump("end");
        f.at("handler").put(handlerStart(0, 5)).put(traceCaught()).put(handlerEnd(5));
        f.at("end").put(traceByte(9));
        return f;
    }
};

TEST_F(engine_Exceptions, ACatchHandlerPrintsItsVariableAndTypeAndHidesTheCompilersStores) {
    struct Row {
        const char* what;
        std::uint32_t type;
        std::string header;
    };
    const Row rows[] = {
        {"typed", error, "catch(e:Error)"},
        {"untyped", 0, "catch(e:*)"},
        {"a type in a package", h.qname("flash.errors", "IOError"), "catch(e:IOError)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f = tryCatch();
        MethodShape shape = withEntries(f, {{"from", "to", "handler"}}, {{row.type, e}});
        const Lines expected = {"try", "{", "\ttrace(1);", "}", row.header, "{", "\ttrace(e);", "}", "trace(9);"};
        EXPECT_EQ(run(f, shape), expected);
        EXPECT_EQ(run(f, shape, RunOptions{.baseIndent = 2}), indented(expected, 2));
    }
}

// ASC 2.0 keeps locals in registers and reads the caught value by its name:
// the first store of a catch may be a statement of its own.
TEST_F(engine_Exceptions, AFirstStoreOfAnotherValueInACatchIsAStatement) {
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("to").jump("end");
    f.at("handler").put(handlerStart(0, 5)).put(Code().pushbyte(5).setlocal3()).put(traceByte(2)).put(handlerEnd(5));
    f.at("end").put(traceByte(9));
    EXPECT_EQ(run(f, withEntries(f, {{"from", "to", "handler"}}, {{error, e}})),
              (Lines{"try", "{", "\ttrace(1);", "}", "catch(e:Error)", "{", "\tparam3 = 5;", "\ttrace(2);", "}",
                     "trace(9);"}));
}

// The register a handler kept its catch scope in (no kill after it), stored
// again after the try, holds a new variable (a for-in's object, say), not
// the scope.
TEST_F(engine_Exceptions, ARegisterOfACatchScopeUsedAgainIsANewVariable) {
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("to").jump("end");
    f.at("handler").put(handlerStart(0, 5)).put(traceCaught()).put(Code().popscope());
    f.at("end").put(Code().getlocal1().coerce_a().setlocal(5)).put(traceLocal(5));
    const Lines lines = run(f, withEntries(f, {{"from", "to", "handler"}}, {{error, e}}));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "var _loc_5:* = param1;") << listing(lines);
    EXPECT_EQ(lines.back(), "trace(_loc_5);") << listing(lines);
}

TEST_F(engine_Exceptions, AFinallyHandlerHidesItsStoresAndItsRethrow) {
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("to").jump("end");
    f.at("handler").put(handlerStart(0, 5)).put(traceByte(2));
    // The exception kept in a register of its own and thrown again.
    f.put(Code().getscopeobject(1).getslot(1).setlocal(6).getlocal(6).throw_());
    f.at("end").put(traceByte(9));
    MethodShape shape = withEntries(f, {{"from", "to", "handler"}}, {{0, 0}});
    EXPECT_EQ(run(f, shape), (Lines{"try", "{", "\ttrace(1);", "}", "finally", "{", "\ttrace(2);", "}", "trace(9);"}));
}

// A finally handler ends with a lookupswitch on -1, the compiler's "no
// return address": it closes the handler, and -1 naming no case, decoding
// goes on at the default displacement.
TEST_F(engine_Exceptions, AFinallyHandlerClosesAtItsReturnSwitch) {
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("to").jump("far");
    f.at("handler").put(handlerStart(0, 5)).put(handlerEnd(5)).put(traceByte(2));
    f.put(Code().pushbyte(-1)).lookupswitch("next", {"far"});
    f.at("next").put(traceByte(9)).at("far");
    MethodShape shape = withEntries(f, {{"from", "to", "handler"}}, {{0, 0}});
    EXPECT_EQ(run(f, shape), (Lines{"try", "{", "\ttrace(1);", "}", "finally", "{", "\ttrace(2);", "}", "trace(9);"}));
}

// asc.jar keeps a finally's code once, after its handler: the try range ends
// with "no return address" (-1) and a jump there, the handler jumps there
// with 0 (the rethrow), and a lookupswitch over the return addresses ends
// it. The code prints inside the finally, not after the try.
TEST_F(engine_Exceptions, AscFinallyCodeAfterItsHandlerPrintsInsideIt) {
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).put(Code().pushbyte(-1)).at("to").jump("code");
    f.at("handler").put(Code().getlocal0().pushscope().newcatch(0).dup().setlocal(5).pushscope().popscope().kill(5));
    f.put(Code().coerce_a().setlocal(6).pushbyte(0)).jump("code");
    f.put(Code().label().pop()).at("rethrow").put(Code().label().getlocal(6).kill(6).throw_());
    f.put(Code().pushbyte(-1).popscope().kill(5));
    f.at("code").put(traceByte(2)).lookupswitch("after", {"rethrow"});
    f.at("after").put(traceByte(9));
    MethodShape shape = withEntries(f, {{"from", "to", "handler"}}, {{0, 0}});
    EXPECT_EQ(run(f, shape), (Lines{"try", "{", "\ttrace(1);", "}", "finally", "{", "\ttrace(2);", "}", "trace(9);"}));
}

TEST_F(engine_Exceptions, TwoHandlersOfOneRangeOpenOneTry) {
    std::uint32_t argumentError = h.name("ArgumentError");
    std::uint32_t e2 = h.name("e2");
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("to").jump("end");
    f.at("first").put(handlerStart(0, 5)).put(traceCaught()).put(handlerEnd(5)).jump("end");
    f.at("second").put(handlerStart(1, 5)).put(traceCaught()).put(handlerEnd(5));
    f.at("end").put(Code().returnvoid());
    MethodShape shape =
        withEntries(f, {{"from", "to", "first"}, {"from", "to", "second"}}, {{error, e}, {argumentError, e2}});
    EXPECT_EQ(run(f, shape), (Lines{"try", "{", "\ttrace(1);", "}", "catch(e:Error)", "{", "\ttrace(e);", "}",
                                    "catch(e2:ArgumentError)", "{", "\ttrace(e2);", "}"}));
}

// Every handler of one range ends where the jump over them goes: code after
// the handlers stands outside all of them.
TEST_F(engine_Exceptions, EveryHandlerOfARangeClosesWhereTheJumpOverThemGoes) {
    std::uint32_t argumentError = h.name("ArgumentError");
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("to").jump("end");
    f.at("first").put(handlerStart(0, 5)).put(traceByte(2)).put(handlerEnd(5)).jump("end");
    f.at("second").put(handlerStart(1, 5)).put(traceByte(3)).put(handlerEnd(5)).jump("end");
    f.at("third").put(handlerStart(2, 5)).put(traceByte(4)).put(handlerEnd(5));
    f.at("end").put(traceByte(9));
    MethodShape shape = withEntries(f, {{"from", "to", "first"}, {"from", "to", "second"}, {"from", "to", "third"}},
                                    {{error, e}, {argumentError, e}, {0, e}});
    EXPECT_EQ(run(f, shape),
              (Lines{"try", "{", "\ttrace(1);", "}", "catch(e:Error)", "{", "\ttrace(2);", "}",
                     "catch(e:ArgumentError)", "{", "\ttrace(3);", "}", "catch(e:*)", "{", "\ttrace(4);", "}",
                     "trace(9);"}));
}

// Some compilers write no newcatch: the exception arrives on the stack and
// the handler keeps it in a local. The catch names it "e" (or the entry's
// name) and the store into the local is printed.
TEST_F(engine_Exceptions, AHandlerWithoutNewcatchNamesTheExceptionItReceives) {
    struct Row {
        const char* what;
        std::uint32_t type;
        std::uint32_t name;
        Code keep;  // what the handler does with the exception first
        Lines catchLines;
    };
    const Row rows[] = {
        {"typed", error, 0, Code().coerce(error).setlocal(4),
         {"catch(e:Error)", "{", "\t_loc_4 = e;", "\ttrace(_loc_4);"}},
        {"of any type", 0, 0, Code().coerce_a().setlocal(4), {"catch(e:*)", "{", "\t_loc_4 = e;", "\ttrace(_loc_4);"}},
        {"named by the entry", error, h.name("problem"), Code().setlocal(4),
         {"catch(problem:Error)", "{", "\t_loc_4 = problem;", "\ttrace(_loc_4);"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        f.put(Code().getlocal0().pushscope().pushnull().coerce_a().setlocal(4));
        f.at("from").put(traceByte(1)).put(Code().pushbyte(1).returnvalue()).at("to").jump("end");
        f.at("handler").put(Code().getlocal0().pushscope()).put(row.keep).put(traceLocal(4));
        f.put(Code().pushbyte(0).returnvalue());
        f.at("end").put(Code().returnvoid());
        MethodShape shape = withEntries(f, {{"from", "to", "handler"}}, {{row.type, row.name}});
        EXPECT_EQ(run(f, shape), joined({{"var _loc_4:* = null;", "try", "{", "\ttrace(1);", "\treturn 1;", "}"},
                                         row.catchLines, {"\treturn 0;", "}"}}));
    }
}

// A range that ends with a return has no jump over its handlers: the try
// closes where the range ends.
TEST_F(engine_Exceptions, ATryRangeWithoutAJumpClosesWhereTheRangeEnds) {
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).put(Code().returnvoid());
    f.at("to").at("handler").put(handlerStart(0, 5)).put(traceCaught()).put(handlerEnd(5)).put(Code().returnvoid());
    MethodShape shape = withEntries(f, {{"from", "to", "handler"}}, {{error, e}});
    EXPECT_EQ(run(f, shape),
              (Lines{"try", "{", "\ttrace(1);", "\treturn;", "}", "catch(e:Error)", "{", "\ttrace(e);", "}"}));
}

// A debug build puts a debugline between the end of the range and the jump
// over the handlers.
TEST_F(engine_Exceptions, ADebugLineBeforeTheJumpOverTheHandlersStillEndsTheTry) {
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("to").put(Code().debugline(7)).jump("end");
    f.at("handler").put(handlerStart(0, 5)).put(traceCaught()).put(handlerEnd(5));
    f.at("end").put(traceByte(9));
    MethodShape shape = withEntries(f, {{"from", "to", "handler"}}, {{error, e}});
    EXPECT_EQ(run(f, shape), (Lines{"try", "{", "\ttrace(1);", "}", "catch(e:Error)", "{", "\ttrace(e);", "}",
                                    "trace(9);"}));
}

TEST_F(engine_Exceptions, NewcatchLeavesTheExceptionUnderItsScope) {
    MethodShape shape = threeParameters;
    // A handler whose try range lies beyond the code.
    shape.exceptions = {ExceptionSpec{1000, 1001, 1002, error, h.name("problem")}};
    Code code;
    code.newcatch(0).pop().returnvalue();
    EXPECT_EQ(h.run(code, shape), (Lines{"catch(problem:Error)", "{", "\treturn problem;", "}"}));
}

// Two ranges that start together and end apart are a try inside a try: the
// inner range ends with the jump over its handler, the outer one after the
// code that follows that handler. Each handler closes inside its own try.
TEST_F(engine_Exceptions, RangesStartingTogetherAreNestedTrys) {
    struct Row {
        const char* what;
        Code innerHandler;  // the inner handler's start
        Code outerHandler;
        Lines innerCatch;
        Lines outerCatch;
    };
    const Row rows[] = {
        {"asc.jar: newcatch in both handlers", handlerStart(0, 5), handlerStart(1, 5),
         {"	catch(e:Error)", "	{", "		trace(2);", "	}"}, {"catch(e:*)", "{", "	trace(4);", "}"}},
        {"Haxe: the exception arrives on the stack",
         Code().getlocal0().pushscope().coerce(error).setlocal(4),
         Code().getlocal0().pushscope().coerce_a().setlocal(4),
         {"	catch(e:Error)", "	{", "		_loc_4 = e;", "		trace(2);", "	}"},
         {"catch(e:*)", "{", "	_loc_4 = e;", "	trace(4);", "}"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        f.put(Code().getlocal0().pushscope().pushnull().coerce_a().setlocal(4));
        f.at("from").put(traceByte(1)).at("innerTo").jump("afterInner");
        f.at("inner").put(row.innerHandler).put(traceByte(2));
        f.at("afterInner").put(traceByte(3)).at("outerTo").jump("end");
        f.at("outer").put(row.outerHandler).put(traceByte(4));
        f.at("end").put(traceByte(9));
        // The table lists the inner range first, as compilers do.
        MethodShape shape = withEntries(f, {{"from", "innerTo", "inner"}, {"from", "outerTo", "outer"}},
                                        {{error, e}, {0, e}});
        EXPECT_EQ(run(f, shape), joined({{"var _loc_4:* = null;", "try", "{", "	try", "	{", "		trace(1);", "	}"}, row.innerCatch,
                                 {"	trace(3);", "}"}, row.outerCatch, {"trace(9);"}}));
    }
}

// Damaged tables and handlers: whatever is printed, every brace opened is
// closed.
TEST_F(engine_Exceptions, DamagedHandlersStillCloseTheirBlocks) {
    struct Row {
        const char* what;
        Code code;
        std::vector<ExceptionSpec> entries;
    };
    const Row rows[] = {
        {"newcatch of an entry the table does not have",
         Code().newcatch(7).pop().pop().append(traceByte(1)),
         {ExceptionSpec{1000, 1001, 1002, error, e}}},
        {"newcatch with no table at all", Code().newcatch(0).pop().returnvalue(), {}},
        {"a try range that is never left by a jump",
         Code().append(traceByte(1)).append(traceByte(2)),
         {ExceptionSpec{0, 5, 10, error, e}}},
        {"a range ending at an offset inside an instruction",
         Code().append(traceByte(1)).jump(0).append(traceByte(2)),
         {ExceptionSpec{0, 1, 2, error, e}}},
        {"a handler with no end",
         Code().append(traceByte(1)).jump(0).newcatch(0).append(traceByte(2)),
         {ExceptionSpec{0, 5, 9, error, e}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MethodShape shape = threeParameters;
        shape.exceptions = row.entries;
        Lines lines = h.run(row.code, shape);
        EXPECT_TRUE(bracesBalance(lines)) << listing(lines);
    }
}

}  // namespace
}  // namespace tolvask
