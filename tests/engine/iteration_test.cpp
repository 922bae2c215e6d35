// Loops over the values and the names of a collection: the hasnext2 test the
// loop's entry jump goes to, and the first store of the body, which becomes
// the loop variable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_harness.h"
#include "flow_code.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

class engine_ForEach : public FlowFixture {
protected:
    // The compiler's own registers for a loop over param1, declared first.
    const Lines loopRegisters = {"var _loc_7:int = 0;", "var _loc_6:* = param1;"};
};

TEST_F(engine_ForEach, TheFirstStoreOfTheBodyIsTheLoopVariable) {
    std::uint32_t item = h.name("item");
    MethodShape withActivation = threeParameters;
    withActivation.traits = {slotTrait(item, 1, h.stringType)};
    const Code activation = Code().getlocal0().pushscope().newactivation().dup().setlocal(8).pushscope();

    struct Row {
        const char* what;
        Code before;
        ForEachLoop loop;
        Code use;  // the body after the store
        MethodShape shape;
        std::string header;
        std::string used;
    };
    ForEachLoop values;
    ForEachLoop converted;
    converted.store = Code().coerce_s().setlocal(5);
    ForEachLoop names;
    names.names = true;
    ForEachLoop intoSlot;
    intoSlot.load = Code().getscopeobject(1);
    intoSlot.store = Code().setslot(1);
    const Code readSlot = Code().findpropstrict(trace).getscopeobject(1).getslot(1).callpropvoid(trace, 1);
    // for(this.key in o), for each(list[0] in o): asc.jar stores the loop's
    // item through setproperty.
    const std::uint32_t key = h.name("key");
    ForEachLoop intoMember;
    intoMember.names = true;
    intoMember.load = Code().getlocal0();
    intoMember.store = Code().setproperty(key);
    const Code readMember = Code().findpropstrict(trace).getlocal0().getproperty(key).callpropvoid(trace, 1);
    ForEachLoop intoElement;
    intoElement.load = Code().getlocal2().pushbyte(0);
    intoElement.store = Code().setproperty(h.runtimeName());
    const Row rows[] = {
        {"values into a fresh register", Code(), values, traceLocal(5), threeParameters, "for each(_loc_5 in _loc_6)",
         "trace(_loc_5);"},
        {"values converted before the store", Code(), converted, traceLocal(5), threeParameters,
         "for each(_loc_5 in _loc_6)", "trace(_loc_5);"},
        {"names", Code(), names, traceLocal(5), threeParameters, "for(_loc_5 in _loc_6)", "trace(_loc_5);"},
        {"values into an activation slot", activation, intoSlot, readSlot, withActivation, "for each(item in _loc_6)",
         "trace(item);"},
        {"names into a property", Code(), intoMember, readMember, threeParameters, "for(this.key in _loc_6)",
         "trace(this.key);"},
        {"values into an element", Code(), intoElement, traceByte(3), threeParameters,
         "for each(param2[0] in _loc_6)", "trace(3);"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FlowCode f;
        f.put(row.before);
        forEach(f, row.loop, [&row](FlowCode& body) { body.put(row.use); });
        f.put(traceByte(9));
        const Lines expected = joined({loopRegisters, {row.header, "{", "\t" + row.used, "}", "trace(9);"}});
        EXPECT_EQ(run(f, row.shape), expected);
        EXPECT_EQ(run(f, row.shape, RunOptions{.baseIndent = 2}), indented(expected, 2));
    }
}

TEST_F(engine_ForEach, ALoopInsideALoop) {
    ForEachLoop inner;
    inner.collection = 5;
    inner.object = 10;
    inner.index = 11;
    inner.store = Code().setlocal(9);
    inner.tag = "inner";
    FlowCode f;
    forEach(f, ForEachLoop{}, [&](FlowCode& body) {
        forEach(body, inner, [this](FlowCode& innerBody) { innerBody.put(traceLocal(9)); });
    });
    f.put(traceByte(9));
    EXPECT_EQ(run(f), joined({loopRegisters,
                              {
                                  "for each(_loc_5 in _loc_6)",
                                  "{",
                                  "\tvar _loc_11:int = 0;",
                                  "\tvar _loc_10:* = _loc_5;",
                                  "\tfor each(_loc_9 in _loc_10)",
                                  "\t{",
                                  "\t\ttrace(_loc_9);",
                                  "\t}",
                                  "}",
                                  "trace(9);",
                              }}));
}

// A debug build puts a debugline before the loop's test; the loop is still
// found, and a jump to that line is its continue.
TEST_F(engine_ForEach, ADebugLineBeforeTheLoopTest) {
    FlowCode f;
    f.put(Code().pushbyte(0).setlocal(7).getlocal1().coerce_a().setlocal(6));
    f.jump("test").at("body").put(Code().label().getlocal(6).getlocal(7).nextname().setlocal(5));
    f.put(Code().getlocal(5)).iffalse("rest").jump("test").at("rest").put(traceLocal(5));
    f.at("test").put(Code().debugline(3).hasnext2(6, 7)).iftrue("body").put(Code().kill(6).kill(7));
    f.put(traceByte(9));
    EXPECT_EQ(run(f), joined({loopRegisters, {"for(_loc_5 in _loc_6)", "{", "\tif(_loc_5)", "\t{", "\t\tcontinue;",
                                              "\t}", "\ttrace(_loc_5);", "}", "trace(9);"}}));
}

TEST_F(engine_ForEach, AnEmptyBodyStillPrintsTheLoop) {
    FlowCode f;
    forEach(f, ForEachLoop{});
    f.put(traceByte(9));
    EXPECT_EQ(run(f), joined({loopRegisters, {"for each(_loc_5 in _loc_6)", "{", "}", "trace(9);"}}));
}

// Outside a loop the iteration instructions leave texts that parse: a
// Boolean naming hasnext2 and its registers, an Object naming the object
// and index nextname and nextvalue read.
TEST_F(engine_ForEach, IterationInstructionsOutsideALoop) {
    h.check(
        {
            {"hasnext2", Code().hasnext2(1, 2).setlocal(5), {"var _loc_5:Boolean = __hasnext2(param1, param2);"}},
            {"hasnext2 leaves its registers alone",
             Code().hasnext2(1, 2).pop().getlocal1().getlocal2().add().returnvalue(),
             {"return param1 + param2;"}},
            {"nextname names its operands", Code().getlocal1().getlocal2().nextname().setlocal(5),
             {"var _loc_5:Object = __nextname(param1, param2);"}},
            {"nextvalue names its operands", Code().getlocal1().getlocal2().nextvalue().setlocal(5),
             {"var _loc_5:Object = __nextvalue(param1, param2);"}},
            {"nextvalue takes two values",
             Code().getlocal3().getlocal1().getlocal2().nextvalue().pop().returnvalue(),
             {"return param3;"}},
        },
        threeParameters);
}

// Haxe inlines the iterator of a map: a while(true) loop entered by a jump
// to "pushtrue; iftrue", whose body copies the object and index into fresh
// registers, tests hasnext2 on the copies, leaves by a jump past the loop,
// reads nextname or nextvalue on the originals, and tests hasnext2 again at
// the end to print a separator. Nothing of it may be lost.
class engine_HaxeIteration : public FlowFixture {
protected:
    // Registers: 4 the map, 5 the index, 6 and 7 the copies the test reads,
    // 8 its result, 9 the item, 10 to 12 the second test.
    FlowCode mapLoop(bool names) {
        FlowCode f;
        // Haxe declares its temporaries first: the separator's test reads a
        // register that held the constant false, and must not be resolved.
        f.put(Code().pushfalse().setlocal(12));
        f.put(Code().getlocal1().coerce_a().setlocal(4).pushbyte(0).convert_i().setlocal(5));
        f.jump("test").at("body").put(Code().label());
        f.put(Code().getlocal(4).coerce_a().setlocal(6).getlocal(5).convert_i().setlocal(7));
        f.put(Code().hasnext2(6, 7).convert_b().setlocal(8).getlocal(7).convert_i().setlocal(5));
        f.put(Code().getlocal(8).not_()).iffalse("more").jump("done");
        f.at("more").put(Code().getlocal(4).getlocal(5)).put(names ? Code().nextname() : Code().nextvalue());
        f.put(Code().setlocal(9)).put(traceLocal(9));
        f.put(Code().getlocal(4).coerce_a().setlocal(10).getlocal(5).convert_i().setlocal(11));
        f.put(Code().hasnext2(10, 11).convert_b().setlocal(12).getlocal(12)).iffalse("test").put(traceByte(1));
        f.at("test").put(Code().pushtrue()).iftrue("body");
        f.at("done").put(traceByte(9)).put(Code().returnvoid());
        return f;
    }
};

TEST_F(engine_HaxeIteration, AnInlinedMapIteratorKeepsItsWholeBody) {
    struct Row {
        const char* what;
        bool names;
        std::string read;
    };
    const Row rows[] = {
        {"keys", true, "__nextname(_loc_4, _loc_5)"},
        {"values", false, "__nextvalue(_loc_4, _loc_5)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Lines expected = {
            "var _loc_12:Boolean = false;",
            "var _loc_4:* = param1;",
            "var _loc_5:int = 0;",
            "while(true)",
            "{",
            "\tvar _loc_6:* = _loc_4;",
            "\tvar _loc_7:int = _loc_5;",
            "\tvar _loc_8:Boolean = __hasnext2(_loc_6, _loc_7);",
            "\t_loc_5 = _loc_7;",
            "\tif(!_loc_8)",
            "\t{",
            "\t\tbreak;",
            "\t}",
            "\tvar _loc_9:Object = " + row.read + ";",
            "\ttrace(_loc_9);",
            "\tvar _loc_10:* = _loc_4;",
            "\tvar _loc_11:int = _loc_5;",
            "\t_loc_12 = __hasnext2(_loc_10, _loc_11);",
            "\tif(_loc_12)",
            "\t{",
            "\t\ttrace(1);",
            "\t}",
            "}",
            "trace(9);",
        };
        EXPECT_EQ(run(mapLoop(row.names)), expected);
    }
}

// Haxe's && and || push the value the branch leaves when taken before the
// left side, and pop it for the right side.
TEST_F(engine_HaxeIteration, ShortCircuitsOverAConstant) {
    FlowCode andValue;
    andValue.put(Code().pushfalse().getlocal1().not_()).iffalse("end").put(Code().pop().getlocal2());
    andValue.at("end").put(Code().convert_b().setlocal(5).returnvoid());
    FlowCode orValue;
    orValue.put(Code().pushtrue().getlocal1()).iftrue("end").put(Code().pop().getlocal2());
    orValue.at("end").put(Code().convert_b().setlocal(5).returnvoid());
    FlowCode andTest;
    andTest.put(Code().pushfalse().getlocal1().not_()).iffalse("end").put(Code().pop().getlocal2());
    andTest.at("end").iffalse("skip").put(traceByte(1)).at("skip").put(Code().returnvoid());
    // StringMap's test: the right side a negated comparison.
    FlowCode negatedComparison;
    negatedComparison.put(Code().pushfalse().getlocal1().not_()).iffalse("end");
    negatedComparison.put(Code().pop().getlocal2().pushnull().op(0xAB).not_().convert_b());
    negatedComparison.at("end").iffalse("skip").put(traceByte(1)).at("skip").put(Code().returnvoid());
    struct Row {
        const char* what;
        const FlowCode& code;
        Lines expected;
    };
    const Row rows[] = {
        {"&& into a register", andValue, {"var _loc_5:Boolean = !param1 && param2;"}},
        {"|| into a register", orValue, {"var _loc_5:Boolean = param1 || param2;"}},
        {"&& as an if's test", andTest, {"if(!param1 && param2)", "{", "\ttrace(1);", "}"}},
        {"a negated comparison on the right", negatedComparison,
         {"if(!param1 && param2 != null)", "{", "\ttrace(1);", "}"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(run(row.code), row.expected);
    }
}

}  // namespace
}  // namespace tolvask
