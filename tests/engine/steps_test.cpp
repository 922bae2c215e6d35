// Increments and decrements used as values, in the shapes each compiler
// writes: the old or the new value read where the source read it.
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

// Each row pairs a body's bytecode with the lines it must print. Register 0 prints as this and
// registers 1 and 2 as param1 and param2; higher registers are locals and print as _loc_N when
// they show at all.
class engine_Steps : public ::testing::Test {
protected:
    EngineHarness h;
    std::uint32_t trace = h.name("trace");
    std::uint32_t count = h.name("count");
    // A property name with no text of its own: the index comes from the stack, above the receiver.
    // Pushing param2, then param1, and reading this name prints param2[param1].
    std::uint32_t element = h.runtimeName();

    // The receiver must lie below the argument when callpropvoid takes one argument, so
    // findpropstrict goes first. `push` must leave exactly one value; that value is what the
    // printed trace call shows.
    Code traced(const Code& push) {
        Code code;
        code.findpropstrict(trace).append(push).callpropvoid(trace, 1);
        return code;
    }
    // ASC's step of a property: the receiver and the stepped value kept in
    // registers 5 and 6, stored, then killed. `step` runs on the value read.
    static Code propertyStep(std::uint32_t name, const Code& receiver, const Code& step) {
        // `step` must leave two values: the stepped one on top, which goes to register 6 and into
        // the property, and below it the value of the whole expression. With a count of 4, "dup;
        // increment" leaves 4 under 5, so 5 is stored and 4 remains, which is count++. "increment;
        // dup" leaves 5 twice, which is ++count. Neither register may show in the printed lines.
        return Code()
            .append(receiver)
            .dup()
            .setlocal(5)
            .getproperty(name)
            .append(step)
            .setlocal(6)
            .getlocal(5)
            .getlocal(6)
            .setproperty(name)
            .kill(6)
            .kill(5);
    }
};

// What decides between prefix and postfix is whether the value left on the stack was taken before
// or after the step. If param1 is 7, getlocal1 before inclocal leaves 7 and prints param1++, while
// inclocal_i before getlocal1 leaves 8 and prints ++param1.
TEST_F(engine_Steps, AStepUsedAsAValueIsReadWhereTheSourceReadIt) {
    std::uint32_t hits = h.name("hits");
    // Conversions around the step print nothing, but the one before a store into register 3 gives
    // the variable its type: convert_i makes it int, coerce_a or no conversion makes it *. In the
    // last row the second getlocal1 reads the register already stepped, so from 7 the call gets 7
    // and 8, and both arguments print as param1++.
    std::vector<BodyRow> rows = {
        {"ASC: a[i++], dup then increment_i",
         traced(Code().getlocal2().getlocal1().dup().increment_i().convert_i().setlocal1().getproperty(element)),
         {"trace(param2[param1++]);"}},
        {"ASC: x = ++y, increment_i then dup",
         Code().getlocal1().increment_i().dup().convert_i().setlocal1().convert_i().setlocal(3),
         {"var _loc_3:int = ++param1;"}},
        {"ASC: z = y--", Code().getlocal1().dup().decrement_i().convert_i().setlocal1().convert_i().setlocal(3),
         {"var _loc_3:int = param1--;"}},
        {"ASC, untyped: dup; convert_d; increment",
         Code().getlocal1().convert_d().dup().increment().coerce_a().setlocal1().coerce_a().setlocal(3),
         {"var _loc_3:* = param1++;"}},
        {"ASC, uint: --m as a test value",
         traced(Code().getlocal1().decrement().dup().convert_u().setlocal1()), {"trace(--param1);"}},
        {"getlocal; declocal_i: the old value", traced(Code().getlocal1().declocal_i(1)), {"trace(param1--);"}},
        {"getlocal; inclocal: the old value", traced(Code().getlocal1().inclocal(1)), {"trace(param1++);"}},
        {"inclocal_i then a read in an expression", traced(Code().getlocal2().inclocal_i(1).getlocal1().add()),
         {"trace(param2 + ++param1);"}},
        {"a step whose value is dropped", Code().getlocal1().dup().increment_i().setlocal1().pop(), {"param1++;"}},
        {"o.count++", Code().append(propertyStep(count, Code().getlocal2(), Code().convert_d().dup().increment()))
                          .convert_i()
                          .setlocal(3),
         {"var _loc_3:int = param2.count++;"}},
        {"++o.count", Code().append(propertyStep(count, Code().getlocal2(), Code().increment().dup())).setlocal(3),
         {"var _loc_3:* = ++param2.count;"}},
        {"this.hits-- with decrement_i",
         traced(propertyStep(hits, Code().getlocal0(), Code().dup().decrement_i())), {"trace(this.hits--);"}},
        {"a static by its name: findproperty",
         traced(propertyStep(hits, Code().findproperty(hits), Code().dup().increment().convert_u())),
         {"trace(hits++);"}},
        {"a static through its class: getlex",
         traced(propertyStep(hits, Code().getlex(h.className), Code().dup().increment())), {"trace(Main.hits++);"}},
        {"a[1]-- as a statement, the index kept in a register",
         Code()
             .getlocal2()
             .dup()
             .pushbyte(1)
             .setlocal(5)
             .getlocal(5)
             .getproperty(element)
             .decrement()
             .setlocal(6)
             .getlocal(5)
             .getlocal(6)
             .setproperty(element)
             .kill(6)
             .kill(5)
             .pop(),
         {"var _loc_5:int = 1;", "param2[_loc_5]--;"}},
        {"two steps in one call",
         Code()
             .findpropstrict(trace)
             .getlocal1()
             .dup()
             .increment_i()
             .setlocal1()
             .getlocal1()
             .dup()
             .increment_i()
             .setlocal1()
             .callpropvoid(trace, 2),
         {"trace(param1++, param1++);"}},
    };
    // With two parameters, register 3 is the first local, which is why a store into it prints as a
    // var declaration.
    h.check(rows, parameters(2));
}

// No value of the step is left for an expression here, so old and new cannot be told apart and the
// step prints in its postfix form.
TEST_F(engine_Steps, StepsAsStatementsStayStatements) {
    // The add row must keep its plus: on an untyped value holding "1", add gives "11", while
    // increment converts to a number and gives 2. An inclocal_i standing before a whole statement
    // stays a line of its own, even though that statement reads the register next.
    std::vector<BodyRow> rows = {
        {"inclocal_i alone", Code().inclocal_i(1), {"param1++;"}},
        {"declocal alone", Code().declocal(1), {"param1--;"}},
        {"increment_i and a store", Code().getlocal1().increment_i().convert_i().setlocal1(), {"param1++;"}},
        {"an untyped increment counts, never joins a string",
         Code().getlocal1().increment().coerce_a().setlocal1(), {"param1++;"}},
        {"a decrement of a uint", Code().getlocal1().decrement().convert_u().setlocal1(), {"param1--;"}},
        {"a sum is no step", Code().getlocal1().pushbyte(1).add().setlocal1(), {"param1 = param1 + 1;"}},
        {"inclocal then a statement that reads it", Code().inclocal_i(1).append(traced(Code().getlocal1())),
         {"param1++;", "trace(param1);"}},
        {"o.count += n", Code().getlocal2().getlocal2().getproperty(count).getlocal1().add().setproperty(count),
         {"param2.count = param2.count + param1;"}},
        {"a copy of a variable kept, not stepped",
         Code().getlocal1().dup().setlocal(3).pop().append(traced(Code().getlocal(3))),
         {"var _loc_3:* = param1;", "trace(_loc_3);"}},
    };
    h.check(rows, parameters(2));
}

// Loops need branches to named places, so these bodies are built with FlowCode instead of one
// straight run of Code.
class engine_StepsInLoops : public FlowFixture {};

// A step printed ahead of the loop would run once instead of once per test. With param1 at 2,
// "param1-- > 0" passes for 2 and 1, fails for 0 and leaves -1.
TEST_F(engine_StepsInLoops, AStepInALoopTestStaysInTheTest) {
    struct Shape {
        const char* what;
        std::function<void(FlowCode&)> build;
        Lines expected;
    };
    // The test stands after the body and is entered by a jump, so the body may run zero times and
    // the loop prints as while. The branch goes back to the body when its comparison holds, so
    // that comparison prints without being negated.
    const Shape shapes[] = {
        {"ASC: while(n-- > 0)",
         [&](FlowCode& f) {
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().getlocal1().dup().decrement_i().convert_i().setlocal1().pushbyte(0));
             f.branch(0x17, "body").put(traceByte(9));
         },
         {"while(param1-- > 0)", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"getlocal; declocal_i in the test",
         [&](FlowCode& f) {
             // getlocal1 has already pushed the old value when declocal_i changes the register, so
             // the comparison with 0 sees the value before the step.
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().getlocal1().declocal_i(1).pushbyte(0)).branch(0x17, "body").put(traceByte(9));
         },
         {"while(param1-- > 0)", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"inclocal_i before the read of the test",
         [&](FlowCode& f) {
             // The stack is empty before inclocal_i, as it is for a step that is a statement, but
             // a while test has no room for a statement, so the step must join the read after it.
             f.jump("test").at("body").put(Code().label()).put(traceByte(1));
             f.at("test").put(Code().inclocal_i(1).getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
         },
         {"while(++param1 < param2)", "{", "\ttrace(1);", "}", "trace(9);"}},
        {"a for loop's step ends the body and stays there",
         [&](FlowCode& f) {
             // The step lies before the place "test", so the entering jump skips it and the first
             // test reads param1 unstepped. It therefore belongs to the end of the body.
             f.jump("test").at("body").put(Code().label()).put(traceByte(1)).put(Code().inclocal_i(1));
             f.at("test").put(Code().getlocal1().getlocal2()).branch(0x15, "body").put(traceByte(9));
         },
         {"while(param1 < param2)", "{", "\ttrace(1);", "\tparam1++;", "}", "trace(9);"}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        FlowCode f;
        shape.build(f);
        EXPECT_EQ(run(f), shape.expected);
    }
}

// A variable a closure shares lives in a slot of the activation (scope 1):
// "if(fuel-- <= 0)" keeps the old value for its test, as for a register.
TEST_F(engine_StepsInLoops, AStepOfAnActivationSlotInATestTestsTheOldValue) {
    std::uint32_t fuel = h.name("fuel");
    // The first pushscope puts this at scope 0 and the second puts the activation at scope 1, the
    // number getscopeobject uses below. The dup is needed because setlocal and pushscope each take
    // one copy.
    const Code prologue = Code().getlocal0().pushscope().newactivation().dup().setlocal(4).pushscope();
    const Code declare = Code().getscopeobject(1).pushbyte(3).setslot(1);
    // The swap puts the activation under the new value, the order setslot takes them in. From a
    // slot holding 3 the stack goes 3; 3, 2; 3, 2, activation; 3, activation, 2; then setslot
    // stores 2 and leaves 3 for the test.
    const Code postDecrement =
        Code().getscopeobject(1).getslot(1).dup().decrement_i().convert_i().getscopeobject(1).swap().setslot(1);
    FlowCode f;
    // The branch skips to "else" when the comparison fails, so the if prints the condition under
    // which the code runs on: the old value 3 is not <= 0, and trace(1) would be skipped.
    f.put(prologue).put(declare).put(postDecrement).put(Code().pushbyte(0)).branch(0x0D, "else");
    f.put(traceByte(1)).at("else").put(traceByte(2)).put(Code().returnvoid());
    MethodShape shape = threeParameters;
    // The trait ties slot 1 to the name fuel and the type int, which the bytecode gives only by
    // number; the first store into the slot then prints as the declaration.
    shape.traits = {slotTrait(fuel, 1, h.intType)};
    const Lines lines = run(f, shape);
    EXPECT_EQ(lines, (Lines{"var fuel:int = 3;", "if(fuel-- <= 0)", "{", "\ttrace(1);", "}", "trace(2);"}))
        << listing(lines);
}

}  // namespace
}  // namespace tolvask
