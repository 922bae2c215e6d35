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
    const Row rows[] = {
        {"values into a fresh register", Code(), values, traceLocal(5), threeParameters, "for each(_loc_5 in _loc_6)",
         "trace(_loc_5);"},
        {"values converted before the store", Code(), converted, traceLocal(5), threeParameters,
         "for each(_loc_5 in _loc_6)", "trace(_loc_5);"},
        {"names", Code(), names, traceLocal(5), threeParameters, "for(_loc_5 in _loc_6)", "trace(_loc_5);"},
        {"values into an activation slot", activation, intoSlot, readSlot, withActivation, "for each(item in _loc_6)",
         "trace(item);"},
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
// Boolean naming hasnext2 and its registers, an Object for nextname and
// nextvalue.
TEST_F(engine_ForEach, IterationInstructionsOutsideALoop) {
    h.check(
        {
            {"hasnext2", Code().hasnext2(1, 2).setlocal(5), {"var _loc_5:Boolean = __hasnext2(param1, param2);"}},
            {"hasnext2 leaves its registers alone",
             Code().hasnext2(1, 2).pop().getlocal1().getlocal2().add().returnvalue(),
             {"return param1 + param2;"}},
            {"nextname", Code().getlocal1().getlocal2().nextname().setlocal(5), {"var _loc_5:Object = __nextname;"}},
            {"nextvalue", Code().getlocal1().getlocal2().nextvalue().setlocal(5), {"var _loc_5:Object = __nextvalue;"}},
            {"nextvalue takes two values",
             Code().getlocal3().getlocal1().getlocal2().nextvalue().pop().returnvalue(),
             {"return param3;"}},
        },
        threeParameters);
}

}  // namespace
}  // namespace tolvask
