// asc.jar's finally: every exit from the try (its normal end, a return, a
// break or continue, the rethrow of the handler) pushes a return address and
// jumps to the finally's one copy of code; a lookupswitch after that code
// comes back to a landing ("label; pop; label") behind each jump. The exits
// print as the plain statements inside the try, the finally once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

class engine_FinallyExits : public FlowFixture {
protected:
    // The finally handler as asc.jar writes it: the exception kept in
    // register 6, return address `address`, a jump to the code, and the
    // rethrow at the landing "rethrow" (never decoded: the pass follows the
    // jump).
    static void finallyHandler(FlowCode& f, std::uint32_t exception, std::int8_t address) {
        f.at("handler").put(Code().getlocal0().pushscope().newcatch(exception).dup().setlocal(5).pushscope());
        f.put(Code().popscope().kill(5).coerce_a().setlocal(6).pushbyte(address)).jump("code");
        f.put(Code().label().pop()).at("rethrow").put(Code().label().getlocal(6).kill(6).throw_());
        f.put(Code().pushbyte(-1).popscope().kill(5));
    }
    // An exit through the finally: the return address, the jump, the landing.
    static void exitThrough(FlowCode& f, std::int8_t address, const std::string& landing) {
        f.put(Code().pushbyte(address)).jump("code").put(Code().label().pop()).at(landing).put(Code().label());
    }
    MethodShape finallyOver(const FlowCode& f, const char* to) {
        MethodShape shape = threeParameters;
        shape.exceptions.push_back(ExceptionSpec{f.offsetOf("from"), f.offsetOf(to), f.offsetOf("handler"), 0, 0});
        return shape;
    }
};

// try { trace(1); <exit> } finally { trace(2); } trace(9);
TEST_F(engine_FinallyExits, AReturnInTheTryPrintsInPlaceAndTheFinallyOnce) {
    struct Row {
        const char* what;
        Code beforeExit;  // what the exit stores before it jumps
        Code afterLanding;
        std::string statement;
    };
    const Row rows[] = {
        {"a value kept across the finally in a register", Code().getlocal(1).coerce_a().setlocal(7),
         Code().getlocal(7).kill(7).returnvalue(), "return param1;"},
        {"a computed value", Code().getlocal(1).getlocal(2).add().coerce_a().setlocal(7),
         Code().getlocal(7).kill(7).returnvalue(), "return param1 + param2;"},
        {"no value", Code(), Code().returnvoid(), "return;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).put(row.beforeExit);
        exitThrough(f, 0, "returned");
        f.put(row.afterLanding).put(Code().pushbyte(-1)).at("to").jump("code");
        finallyHandler(f, 0, 1);
        f.at("code").put(traceByte(2)).lookupswitch("after", {"returned", "rethrow"});
        f.at("after").put(traceByte(9));
        const Lines lines = run(f, finallyOver(f, "to"));
        EXPECT_EQ(lines, (Lines{"try", "{", "\ttrace(1);", "\t" + row.statement, "}", "finally", "{", "\ttrace(2);",
                                "}", "trace(9);"}))
            << listing(lines);
    }
}

// while(param1) { try { trace(1); if(param2) { break/continue; } } finally { trace(2); } } trace(9);
TEST_F(engine_FinallyExits, ABreakOrContinueInTheTryLeavesTheLoopAndNotTheFinally) {
    struct Row {
        const char* what;
        const char* target;
        const char* statement;
    };
    const Row rows[] = {
        {"break", "end", "break;"},
        {"continue", "test", "continue;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        f.put(Code().getlocal0().pushscope()).jump("test").at("body").put(Code().label());
        f.at("from").put(traceByte(1)).put(Code().getlocal(2)).iffalse("stay");
        exitThrough(f, 0, "left");
        f.jump(row.target);
        f.at("stay").put(Code().pushbyte(-1)).at("to").jump("code");
        finallyHandler(f, 0, 1);
        f.at("code").put(traceByte(2)).lookupswitch("after", {"left", "rethrow"});
        f.at("after").at("test").put(Code().getlocal(1)).iftrue("body");
        f.at("end").put(traceByte(9));
        const Lines lines = run(f, finallyOver(f, "to"));
        EXPECT_EQ(lines, (Lines{"while(param1)", "{", "\ttry", "\t{", "\t\ttrace(1);", "\t\tif(param2)", "\t\t{",
                                std::string("\t\t\t") + row.statement, "\t\t}", "\t}", "\tfinally", "\t{",
                                "\t\ttrace(2);", "\t}", "}", "trace(9);"}))
            << listing(lines);
    }
}

// for(var i:int = 0; i < param1; i++) { try { if(param2) continue; trace(1);
// } finally { trace(2); } trace(5); } trace(9); in a method whose locals
// are slots of an activation (asc.jar makes one for a catch): the continue
// comes back from the finally to the update, which reads and stores the
// slot. That update is the loop's, or the continue would leave the try
// open around the rest of the body.
TEST_F(engine_FinallyExits, AContinueThroughTheFinallyGoesToTheUpdateOfSlots) {
    struct Row {
        const char* what;
        Code bodyStart;  // at the loop's label
        Code updateStart;
    };
    const Row rows[] = {
        {"optimised", Code(), Code()},
        {"debug: records before the body and the update", Code().debugline(12), Code().debugline(10)},
    };
    const std::uint32_t i = h.name("i");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        f.put(Code().getlocal0().pushscope().newactivation().dup().setlocal(4).pushscope());
        f.put(Code().getscopeobject(1).pushbyte(0).convert_i().setslot(1)).jump("test");
        f.at("body").put(Code().label()).put(row.bodyStart);
        f.at("from").put(Code().getlocal(2)).iffalse("stay");
        exitThrough(f, 0, "continued");
        f.jump("update");
        f.at("stay").put(traceByte(1)).put(Code().pushbyte(-1)).at("to").jump("code");
        finallyHandler(f, 0, 1);
        f.at("code").put(traceByte(2)).lookupswitch("after", {"continued", "rethrow"});
        f.at("after").put(traceByte(5));
        f.at("update").put(row.updateStart);
        f.put(Code().getscopeobject(1).getslot(1).increment_i().convert_i().getscopeobject(1).swap().setslot(1));
        f.at("test").put(Code().getscopeobject(1).getslot(1).getlocal(1)).branch(0x15, "body");
        f.put(traceByte(9)).put(Code().returnvoid());
        MethodShape shape = finallyOver(f, "to");
        shape.traits = {slotTrait(i, 1, h.intType)};
        const Lines lines = run(f, shape);
        EXPECT_EQ(lines, (Lines{"var i:int = 0;", "for(;i < param1;i = i + 1)", "{", "\ttry", "\t{", "\t\tif(param2)",
                                "\t\t{", "\t\t\tcontinue;", "\t\t}", "\t\ttrace(1);", "\t}", "\tfinally", "\t{",
                                "\t\ttrace(2);", "\t}", "\ttrace(5);", "}", "trace(9);"}))
            << listing(lines);
    }
}

// for(var i:int = 0; i < param1; i++) { try { trace(1); } catch(e:Error) {
// trace(e); if(param2) continue; trace(i); } finally { trace(2); } trace(5); }
// The catch's scope (scope 2) holds e in its slot 1, the activation under it
// (scope 1) holds i in its own slot 1; the catch's continue leaves the catch's
// scope, then goes through the finally to the update.
TEST_F(engine_FinallyExits, AContinueInACatchGoesThroughTheFinallyToTheUpdate) {
    struct Row {
        const char* what;
        Code bodyStart;
        Code updateStart;
    };
    const Row rows[] = {
        {"optimised", Code(), Code()},
        {"debug: records before the body and the update", Code().debugline(12), Code().debugline(10)},
    };
    const std::uint32_t i = h.name("i");
    const std::uint32_t error = h.name("Error");
    const std::uint32_t e = h.name("e");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        f.put(Code().getlocal0().pushscope().newactivation().dup().setlocal(4).pushscope());
        f.put(Code().getscopeobject(1).pushbyte(0).convert_i().setslot(1)).jump("test");
        f.at("body").put(Code().label()).put(row.bodyStart);
        f.at("from").put(traceByte(1)).at("catch.to").jump("normal");
        f.at("catch").put(Code().getlocal0().pushscope().getlocal(4).pushscope().newcatch(0).dup().setlocal(2));
        f.put(Code().dup().pushscope().swap().setslot(1));
        f.put(Code().findpropstrict(trace).getscopeobject(2).getslot(1).callpropvoid(trace, 1));
        f.put(Code().getlocal(2)).iffalse("stay").put(Code().popscope().kill(2).label());
        exitThrough(f, 0, "continued");
        f.jump("update");
        f.at("stay").put(Code().findpropstrict(trace).getscopeobject(1).getslot(1).callpropvoid(trace, 1));
        f.put(Code().popscope().kill(2));
        f.at("normal").put(Code().pushbyte(-1)).at("to").jump("code");
        finallyHandler(f, 1, 1);
        f.at("code").put(traceByte(2)).lookupswitch("after", {"continued", "rethrow"});
        f.at("after").put(traceByte(5));
        f.at("update").put(row.updateStart);
        f.put(Code().getscopeobject(1).getslot(1).increment_i().convert_i().getscopeobject(1).swap().setslot(1));
        f.at("test").put(Code().getscopeobject(1).getslot(1).getlocal(1)).branch(0x15, "body");
        f.put(traceByte(9)).put(Code().returnvoid());
        MethodShape shape = threeParameters;
        shape.exceptions.push_back(
            ExceptionSpec{f.offsetOf("from"), f.offsetOf("catch.to"), f.offsetOf("catch"), error, e});
        shape.exceptions.push_back(ExceptionSpec{f.offsetOf("from"), f.offsetOf("to"), f.offsetOf("handler"), 0, 0});
        shape.traits = {slotTrait(i, 1, h.intType)};
        const Lines lines = run(f, shape);
        EXPECT_EQ(lines, (Lines{"var i:int = 0;",
                                "for(;i < param1;i = i + 1)",
                                "{",
                                "\ttry",
                                "\t{",
                                "\t\ttry",
                                "\t\t{",
                                "\t\t\ttrace(1);",
                                "\t\t}",
                                "\t\tcatch(e:Error)",
                                "\t\t{",
                                "\t\t\ttrace(e);",
                                "\t\t\tif(param2)",
                                "\t\t\t{",
                                "\t\t\t\tcontinue;",
                                "\t\t\t}",
                                "\t\t\ttrace(i);",
                                "\t\t}",
                                "\t}",
                                "\tfinally",
                                "\t{",
                                "\t\ttrace(2);",
                                "\t}",
                                "\ttrace(5);",
                                "}",
                                "trace(9);"}))
            << listing(lines);
    }
}

// asc.jar's try/finally without a catch also has a handler of its own over
// the try that only rethrows, into the finally: it is no source anyone wrote.
TEST_F(engine_FinallyExits, TheRethrowOnlyHandlerOfATryWithoutCatchPrintsNothing) {
    FlowCode f;
    f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("inner.to").jump("normal");
    f.at("inner.handler").put(Code().getlocal0().pushscope().newcatch(0).dup().setlocal(5).pushscope().throw_());
    f.put(Code().popscope().kill(5));
    f.at("normal").put(Code().pushbyte(-1)).at("to").jump("code");
    finallyHandler(f, 1, 0);
    f.at("code").put(traceByte(2)).lookupswitch("after", {"rethrow"});
    f.at("after").put(traceByte(9));
    MethodShape shape = threeParameters;
    shape.exceptions.push_back(
        ExceptionSpec{f.offsetOf("from"), f.offsetOf("inner.to"), f.offsetOf("inner.handler"), 0, 0});
    shape.exceptions.push_back(ExceptionSpec{f.offsetOf("from"), f.offsetOf("to"), f.offsetOf("handler"), 0, 0});
    const Lines lines = run(f, shape);
    EXPECT_EQ(lines, (Lines{"try", "{", "\ttrace(1);", "}", "finally", "{", "\ttrace(2);", "}", "trace(9);"}))
        << listing(lines);
}

// In a method with an activation the finally's code stores into its slots:
// the first store is the finally's own, not the caught value of a catch.
TEST_F(engine_FinallyExits, TheFinallysFirstSlotStoreIsPrinted) {
    std::uint32_t count = h.name("count");
    FlowCode f;
    f.put(Code().getlocal0().pushscope().newactivation().dup().setlocal(4).pushscope());
    f.at("from").put(traceByte(1)).put(Code().pushbyte(-1)).at("to").jump("code");
    finallyHandler(f, 0, 0);
    f.at("code").put(Code().getscopeobject(1).pushbyte(5).setslot(1)).lookupswitch("after", {"rethrow"});
    f.at("after").put(traceByte(9));
    MethodShape shape = finallyOver(f, "to");
    shape.traits = {slotTrait(count, 1, h.intType)};
    const Lines lines = run(f, shape);
    EXPECT_EQ(lines, (Lines{"try", "{", "\ttrace(1);", "}", "finally", "{", "\tvar count:int = 5;", "}", "trace(9);"}))
        << listing(lines);
}

}  // namespace
}  // namespace tolvask

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// A function declared by name belongs to the whole body and cannot see the
// variable of a catch: a closure made inside a catch is a function value
// made there; elsewhere it stays a declaration.
// ASC 2.0's finally: a register (4) picks the way on after the finally's
// code, set to 0 before the try and to an exit's number before its jump
// there; the catch-all handler keeps the exception (in 5), sets its own
// number and runs on into the code; a lookupswitch on the register goes on
// after the try (0), to an exit's landing, or to the rethrow (the default):
//   pushbyte 0; setlocal 4; from: ...; [pushbyte k; coerce_a; setlocal 4];
//   jump code; handler: getlocal0; pushscope; setlocal 5; pushbyte n;
//   setlocal 4; code: ...; getlocal 4; convert_i; lookupswitch rethrow, [...]
class engine_SelectorFinally : public FlowFixture {
protected:
    static void selectorStore(FlowCode& f, std::int8_t number) {
        f.put(Code().pushbyte(number).coerce_a().setlocal(4));
    }
    // The handler and the finally's code, trace(2), with the dispatch.
    void handlerAndCode(FlowCode& f, std::int8_t number, const std::vector<std::string>& cases) {
        f.at("handler").put(Code().getlocal0().pushscope().setlocal(5).pushbyte(number).setlocal(4));
        f.at("code").put(traceByte(2)).put(Code().getlocal(4).convert_i()).lookupswitch("rethrow", cases);
        f.at("rethrow").put(Code().getlocal(5).throw_());
    }
    MethodShape finallyOver(const FlowCode& f) {
        MethodShape shape = threeParameters;
        shape.exceptions.push_back(ExceptionSpec{f.offsetOf("from"), f.offsetOf("to"), f.offsetOf("handler"), 0, 0});
        return shape;
    }
};

TEST_F(engine_SelectorFinally, TheExitsPrintWhereTheTryLeavesAndTheFinallyOnce) {
    struct Row {
        const char* what;
        Code landing;  // what the exit's number leads to after the finally's code
        Lines exit;
    };
    const Row rows[] = {
        {"a return of a value kept in a register",
         Code().getlocal(6).returnvalue(),
         {"\t\tvar _loc_6:* = param2;", "\t\treturn _loc_6;"}},
        {"a return of nothing", Code().returnvoid(), {"\t\tvar _loc_6:* = param2;", "\t\treturn;"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        f.put(Code().getlocal0().pushscope());
        selectorStore(f, 0);
        f.at("from").put(Code().getlocal(1)).iffalse("stay").put(Code().getlocal(2).coerce_a().setlocal(6));
        selectorStore(f, 1);
        f.jump("code").at("stay").put(traceByte(1)).at("to").jump("code");
        handlerAndCode(f, 2, {"after", "exit"});
        f.at("exit").put(row.landing);
        f.at("after").put(traceByte(9));
        const Lines lines = run(f, finallyOver(f));
        Lines expected{"try", "{", "\tif(param1)", "\t{"};
        expected.insert(expected.end(), row.exit.begin(), row.exit.end());
        for (const char* line : {"\t}", "\ttrace(1);", "}", "finally", "{", "\ttrace(2);", "}", "trace(9);"}) {
            expected.push_back(line);
        }
        EXPECT_EQ(lines, expected) << listing(lines);
    }
}

// try { trace(1); } catch(e:Error) { trace(3); } finally { trace(2); } trace(9);
// The catch ends with the number 0 and a jump to the finally's code.
TEST_F(engine_SelectorFinally, ACatchBesideTheFinally) {
    const std::uint32_t error = h.name("Error");
    const std::uint32_t e = h.name("e");
    FlowCode f;
    f.put(Code().getlocal0().pushscope());
    selectorStore(f, 0);
    f.at("from").put(traceByte(1)).at("catch.to").jump("code");
    f.at("catch").put(Code().getlocal0().pushscope().newcatch(0).dup().setlocal(5).dup().pushscope().swap().setslot(1));
    f.put(traceByte(3)).put(Code().popscope());
    selectorStore(f, 0);
    f.at("to").jump("code");
    handlerAndCode(f, 1, {"after"});
    f.at("after").put(traceByte(9));
    MethodShape shape = threeParameters;
    shape.exceptions.push_back(
        ExceptionSpec{f.offsetOf("from"), f.offsetOf("catch.to"), f.offsetOf("catch"), error, e});
    shape.exceptions.push_back(ExceptionSpec{f.offsetOf("from"), f.offsetOf("to"), f.offsetOf("handler"), 0, 0});
    const Lines lines = run(f, shape);
    EXPECT_EQ(lines, (Lines{"try", "{", "\ttry", "\t{", "\t\ttrace(1);", "\t}", "\tcatch(e:Error)", "\t{",
                            "\t\ttrace(3);", "\t}", "}", "finally", "{", "\ttrace(2);", "}", "trace(9);"}))
        << listing(lines);
}

class engine_ClosuresInHandlers : public FlowFixture {
protected:
    std::uint32_t error = h.name("Error");
    std::uint32_t e = h.name("e");
    static std::string name(std::uint32_t method) { return "_func_" + std::to_string(method); }

    // try { trace(1); } <handler> { <closure made and passed to trace> } trace(9);
    Lines runWithClosureInHandler(std::uint32_t closure, std::uint32_t type, std::uint32_t variable) {
        FlowCode f;
        f.put(Code().getlocal0().pushscope()).at("from").put(traceByte(1)).at("to").jump("end");
        f.at("handler").put(Code().getlocal0().pushscope().newcatch(0).dup().setlocal(5).dup().pushscope());
        f.put(Code().swap().setslot(1).findpropstrict(trace).newfunction(closure).callpropvoid(trace, 1));
        f.put(Code().popscope().kill(5));
        f.at("end").put(traceByte(9));
        MethodShape shape = threeParameters;
        shape.exceptions.push_back(
            ExceptionSpec{f.offsetOf("from"), f.offsetOf("to"), f.offsetOf("handler"), type, variable});
        return run(f, shape);
    }
};

TEST_F(engine_ClosuresInHandlers, AClosureMadeInACatchIsAValueMadeThere) {
    const std::uint32_t closure = h.addMethod(Code().pushbyte(1).returnvalue());
    const Lines lines = runWithClosureInHandler(closure, error, e);
    EXPECT_EQ(lines, (Lines{"try", "{", "\ttrace(1);", "}", "catch(e:Error)", "{",
                            "\tvar " + name(closure) + ":Function = function()", "\t{", "\t\treturn 1;", "\t};",
                            "\ttrace(" + name(closure) + ");", "}", "trace(9);"}))
        << listing(lines);
}

TEST_F(engine_ClosuresInHandlers, AClosureMadeOutsideACatchStaysADeclaration) {
    const std::uint32_t closure = h.addMethod(Code().pushbyte(1).returnvalue());
    Code code;
    code.getlocal0().pushscope().findpropstrict(trace).newfunction(closure).callpropvoid(trace, 1);
    const Lines lines = h.run(code, threeParameters);
    EXPECT_EQ(lines, (Lines{"function " + name(closure) + "()", "{", "\treturn 1;", "}",
                            "trace(" + name(closure) + ");"}))
        << listing(lines);
}

// The closure's own activation is scope 0 of its own stack: its slot 1 is
// its variable, even while a catch that keeps its value in slot 1 is open.
TEST_F(engine_ClosuresInHandlers, AClosuresOwnSlotIsNotTheCaughtValue) {
    const std::uint32_t describe = h.name("describe");
    const std::uint32_t inner = h.addMethod(Code().pushbyte(2).returnvalue());
    FlowCode f;
    f.put(Code().newactivation().dup().setlocal(1).pushscope());
    f.at("from").put(traceByte(1)).at("to").jump("end");
    f.at("handler").put(Code().getlocal(1).pushscope().newcatch(0).dup().setlocal(2).dup().pushscope());
    f.put(Code().swap().setslot(1).getscopeobject(0).newfunction(inner).coerce_a().setslot(1));
    f.put(Code().findpropstrict(trace).getscopeobject(0).getslot(1).callpropvoid(trace, 1));
    f.put(Code().popscope().kill(2));
    f.at("end").put(Code().returnvoid());
    MethodShape shape;
    shape.exceptions.push_back(ExceptionSpec{f.offsetOf("from"), f.offsetOf("to"), f.offsetOf("handler"), error, e});
    shape.traits = {slotTrait(describe, 1)};
    const std::uint32_t closure = h.addMethod(f.code(), shape);
    Code outer;
    outer.getlocal0().pushscope().newfunction(closure).pop();
    const Lines lines = h.run(outer, threeParameters);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\t\ttrace(describe);"), lines.end()) << listing(lines);
}

// In the method itself the handler pushes its scopes again (this, the
// activation, the catch's scope): slot 1 of the catch's scope (scope 2) is
// the caught value, slot 1 of the activation (scope 1) the body's variable,
// as asc.jar reads both in "catch(e) { log.push(e.message); }". A second
// handler counts its scopes from the start again.
TEST_F(engine_ClosuresInHandlers, InTheMethodItselfTheCatchSlotReadIsTheCaughtValue) {
    const std::uint32_t mode = h.name("mode");
    FlowCode f;
    f.put(Code().getlocal0().pushscope().newactivation().dup().setlocal(4).pushscope());
    for (const std::string handler : {"first", "second"}) {
        f.at("from " + handler).put(traceByte(1)).at("to " + handler).jump("end " + handler);
        f.at(handler).put(Code().getlocal0().pushscope().getlocal(4).pushscope().newcatch(0).dup().setlocal(5));
        f.put(Code().dup().pushscope().swap().setslot(1));
        f.put(Code().findpropstrict(trace).getscopeobject(2).getslot(1).callpropvoid(trace, 1));
        f.put(Code().findpropstrict(trace).getscopeobject(1).getslot(1).callpropvoid(trace, 1));
        f.put(Code().popscope().kill(5));
        f.at("end " + handler);
    }
    f.put(Code().returnvoid());
    MethodShape shape = threeParameters;
    for (const std::string handler : {"first", "second"}) {
        shape.exceptions.push_back(
            ExceptionSpec{f.offsetOf("from " + handler), f.offsetOf("to " + handler), f.offsetOf(handler), error, e});
    }
    shape.traits = {slotTrait(mode, 1)};
    const Lines lines = run(f, shape);
    const Lines handler = {"try", "{", "\ttrace(1);", "}", "catch(e:Error)", "{", "\ttrace(e);", "\ttrace(mode);", "}"};
    EXPECT_EQ(lines, joined({handler, handler})) << listing(lines);
}

}  // namespace
}  // namespace tolvask
