// Register naming at the start of a body, and getlocal, setlocal, kill,
// inclocal and declocal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/handlers.h"
#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// Pins down how the engine names registers and prints reads, stores and steps of them. Tests
// assemble bytecode with Code, run it through the shared harness h, usually with a MethodShape
// that sets parameters and flags, and compare the printed lines exactly. Strings and names are
// entered in h first, because both the bytecode and the shapes refer to them by index. Names are
// settled at the start of a body; after that, what a register already holds decides whether a
// store prints a declaration, an assignment or nothing. One test drives the store handler directly
// on a BodyBench, to look at state that a full run doesn't show.
class engine_Registers : public ::testing::Test {
protected:
    EngineHarness h;
    // Initialised from h, so it must stay declared after it: members are constructed in
    // declaration order.
    std::uint32_t trace = h.name("trace");

    // trace(the registers 1 to count)
    Code traceRegisters(std::uint32_t count) {
        Code code;
        // Pushes the object the call is made on. It has to lie beneath the arguments, so it comes
        // before the reads.
        code.findpropstrict(trace);
        for (std::uint32_t r = 1; r <= count; ++r) {
            code.getlocal(r);
        }
        // The argument count must equal the number of registers pushed above, or the call would
        // take the wrong stack entries.
        return code.callpropvoid(trace, count);
    }

    // Takes the shape by value and replaces its whole trait list with one slot trait, so it can
    // wrap the result of withParameters.
    MethodShape withActivationSlot(MethodShape shape, std::string_view slot) {
        shape.traits = {slotTrait(h.name(slot), 1)};
        return shape;
    }

    // The number of types fixes the number of parameters, and type index 0 stands for the untyped
    // `*`. Names are string indexes matched to the types by position.
    static MethodShape withParameters(std::vector<std::uint32_t> types, std::vector<std::uint32_t> names = {},
                                      std::uint8_t flags = 0) {
        MethodShape shape;
        shape.method.paramTypes = std::move(types);
        shape.method.paramNames = std::move(names);
        // The flag is set only when names are given. With an empty list the method claims no
        // stored names, which is how the tests reach the positional names param1, param2.
        shape.method.flags = flags | (shape.method.paramNames.empty() ? 0 : MethodFlag::HasParamNames);
        return shape;
    }
};

TEST_F(engine_Registers, RegisterZeroIsThisOrInAStaticMethodTheClassName) {
    Code code;
    code.getlocal0().returnvalue();
    EXPECT_EQ(h.run(code), (Lines{"return this;"}));
    // The same bytecode is run again, so the static option alone accounts for the change from
    // `this` to the class name.
    EXPECT_EQ(h.run(code, {}, RunOptions{.isStatic = true}), (Lines{"return Main;"}));
}

TEST_F(engine_Registers, ParametersAreNamedByTheirStoredNamesOrTheirPositions) {
    std::uint32_t count = h.string("count");
    std::uint32_t label = h.string("label");
    std::uint32_t digitFirst = h.string("2nd");
    std::uint32_t keyword = h.string("class");
    std::uint32_t blankAfter = h.string("size ");
    // Builds the replacement name from the string's index in at least four uppercase hex digits,
    // so index 18 ends in 0012. It is computed because the index depends on what h has stored
    // before.
    auto obfuscated = [](std::uint32_t index) {
        char text[32];
        std::snprintf(text, sizeof text, "obfuscatedName%04X", index);
        return std::string(text);
    };
    struct Row {
        const char* what;
        MethodShape shape;
        std::string expected;
    };
    // Two fallbacks differ here. An index of 0 or one past the strings gives the position, as in
    // param1, while a string that exists but is no identifier, or is a keyword such as `class`,
    // gives a name made from its index. A trailing blank is merely dropped.
    const Row rows[] = {
        {"no names", withParameters({h.intType, h.stringType}), "trace(param1, param2);"},
        {"stored names", withParameters({h.intType, h.stringType}, {count, label}), "trace(count, label);"},
        {"a name of index 0", withParameters({0, 0}, {0, label}), "trace(param1, label);"},
        {"a name outside the strings", withParameters({0, 0}, {count, 100000}), "trace(count, param2);"},
        {"a name that is no identifier", withParameters({0, 0}, {digitFirst, count}),
         "trace(" + obfuscated(digitFirst) + ", count);"},
        {"a keyword", withParameters({0, 0}, {keyword, count}), "trace(" + obfuscated(keyword) + ", count);"},
        {"a trailing blank", withParameters({0, 0}, {blankAfter, count}), "trace(size, count);"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(h.run(traceRegisters(2), row.shape), (Lines{row.expected}));
    }
}

// A stored name that would not compile, or would turn a global the body
// uses into the parameter, gives way to the parameter's position.
TEST_F(engine_Registers, StoredNamesThatCannotNameTheParameterGiveWay) {
    std::uint32_t count = h.string("count");
    struct Row {
        const char* what;
        MethodShape shape;
        std::string expected;
    };
    // Unlike `class` in the test above, `void` falls back to the position. In the second row the
    // body itself calls trace, so a parameter of that name would turn the call into a call of the
    // parameter. Of two equal names the earlier parameter keeps it and the later becomes param2.
    const Row rows[] = {
        {"void", withParameters({0, 0}, {h.string("void"), count}), "trace(param1, count);"},
        {"a global the body calls", withParameters({0, 0}, {h.string("trace"), count}), "trace(param1, count);"},
        {"the name of an earlier parameter", withParameters({0, 0}, {count, count}), "trace(count, param2);"},
        {"a word that only means something in its place", withParameters({0, 0}, {h.string("to"), count}),
         "trace(to, count);"},
        {"arguments", withParameters({0, 0}, {h.string("arguments"), count}), "trace(param1, count);"},
        // `var size = size;` copies the parameter into its slot.
        {"an activation slot's", withActivationSlot(withParameters({0, 0}, {h.string("size"), count}), "size"),
         "trace(size, count);"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(h.run(traceRegisters(2), row.shape), (Lines{row.expected}));
    }
}

// Debug builds name registers with `debug 1, name, register - 1, line`.
TEST_F(engine_Registers, DebugInformationNamesParametersAndLocals) {
    // The register operand counts from 0, so named(1, "total", 1) names register 2. The 7 is a
    // line number and appears in no expected output.
    auto named = [&](std::uint8_t kind, std::string_view name, std::uint8_t reg) {
        return Code().debug(kind, h.string(name), reg, 7);
    };
    // trace(param1); var local2 = 5; return local2;
    Code body = Code().findpropstrict(trace).getlocal1().callpropvoid(trace, 1).pushbyte(5).setlocal2().getlocal2().returnvalue();
    struct Row {
        const char* what;
        Code debug;
        MethodShape shape;
        Lines expected;
    };
    // The order of preference for a parameter is a usable stored name, then a usable debug name,
    // then the position. A local has only the debug name before it falls back to _loc_2. Only
    // entries of kind 1 name anything. When a parameter and a local claim the same name, the
    // parameter keeps it.
    const Row rows[] = {
        {"none", Code(), withParameters({0}), {"trace(param1);", "var _loc_2:int = 5;", "return _loc_2;"}},
        {"both", named(1, "count", 0).append(named(1, "total", 1)), withParameters({0}),
         {"trace(count);", "var total:int = 5;", "return total;"}},
        {"a stored parameter name comes first", named(1, "count", 0), withParameters({0}, {h.string("size")}),
         {"trace(size);", "var _loc_2:int = 5;", "return _loc_2;"}},
        {"an unusable stored name gives way to the debug name", named(1, "count", 0),
         withParameters({0}, {h.string("void")}), {"trace(count);", "var _loc_2:int = 5;", "return _loc_2;"}},
        {"another kind of debug entry", named(2, "count", 0).append(named(0, "total", 1)), withParameters({0}),
         {"trace(param1);", "var _loc_2:int = 5;", "return _loc_2;"}},
        {"a keyword", named(1, "class", 1), withParameters({0}),
         {"trace(param1);", "var _loc_2:int = 5;", "return _loc_2;"}},
        {"no identifier", named(1, "a-b", 1), withParameters({0}),
         {"trace(param1);", "var _loc_2:int = 5;", "return _loc_2;"}},
        {"a global the body calls", named(1, "trace", 1), withParameters({0}),
         {"trace(param1);", "var _loc_2:int = 5;", "return _loc_2;"}},
        {"an activation slot's", named(1, "total", 1), withActivationSlot(withParameters({0}), "total"),
         {"trace(param1);", "var _loc_2:int = 5;", "return _loc_2;"}},
        {"the name of a parameter", named(1, "total", 1), withParameters({0}, {h.string("total")}),
         {"trace(total);", "var _loc_2:int = 5;", "return _loc_2;"}},
        {"one name for two registers", named(1, "total", 0).append(named(1, "total", 1)), withParameters({0}),
         {"trace(total);", "var _loc_2:int = 5;", "return _loc_2;"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The row is const and append is called on the code, so a copy is extended. The debug
        // entries go in front of the body, ahead of the first use of either register.
        Code code = row.debug;
        EXPECT_EQ(h.run(code.append(body), row.shape), row.expected);
    }
}

TEST_F(engine_Registers, TheRestParameterTakesItsDebugName) {
    // With one declared parameter, register 2 is the extra one, so the second entry uses operand
    // 1.
    Code code = Code().debug(1, h.string("first"), 0, 1).debug(1, h.string("others"), 1, 1);
    code.append(traceRegisters(2));
    EXPECT_EQ(h.run(code, withParameters({0}, {}, MethodFlag::NeedRest)), (Lines{"trace(first, others);"}));
    // `arguments` is fixed by the language, so here the debug name "others" is ignored.
    EXPECT_EQ(h.run(code, withParameters({0}, {}, MethodFlag::NeedArguments)), (Lines{"trace(first, arguments);"}));
}

TEST_F(engine_Registers, ARegisterUsedAgainTakesTheNameGivenBeforeItsNextDeclaration) {
    Code code;
    // The kill matters: without it the second store would find the register in use and print as an
    // assignment to `first` instead of a new declaration.
    code.debug(1, h.string("first"), 0, 3).pushbyte(1).setlocal1().kill(1);
    code.debug(1, h.string("second"), 0, 4).pushbyte(2).setlocal1().getlocal1().returnvalue();
    EXPECT_EQ(h.run(code), (Lines{"var first:int = 1;", "var second:int = 2;", "return second;"}));
}

TEST_F(engine_Registers, TheRegisterAfterTheParametersHoldsRestOrArguments) {
    struct Row {
        std::uint8_t flags;
        const char* expected;
    };
    // Two parameters fill registers 1 and 2, so register 3 is the one in question. With neither
    // flag it is an ordinary empty local, and with both flags `arguments` wins over the rest
    // array.
    const Row rows[] = {
        {0, "trace(param1, param2, _loc_3);"},
        {MethodFlag::NeedRest, "trace(param1, param2, restArguments);"},
        {MethodFlag::NeedArguments, "trace(param1, param2, arguments);"},
        {MethodFlag::NeedRest | MethodFlag::NeedArguments, "trace(param1, param2, arguments);"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.flags));
        EXPECT_EQ(h.run(traceRegisters(3), withParameters({0, 0}, {}, row.flags)), (Lines{row.expected}));
    }
}

TEST_F(engine_Registers, ParametersBeyondTheRegisterTableAreLeftOut) {
    // With 300 parameters the arguments object would come at register 301. The body reads
    // registers 258 and 259, which must both still print as parameters by position.
    MethodShape shape = withParameters(std::vector<std::uint32_t>(300, 0), {}, MethodFlag::NeedArguments);
    Code code;
    code.findpropstrict(trace).getlocal(258).getlocal(259).callpropvoid(trace, 2);
    EXPECT_EQ(h.run(code, shape), (Lines{"trace(param258, param259);"}));
}

TEST_F(engine_Registers, AParameterHasItsDeclaredType) {
    Code code;
    // Copying the parameter into a fresh local makes its type visible, since the type is printed
    // in the local's declaration.
    code.getlocal1().setlocal2();
    EXPECT_EQ(h.run(code, withParameters({h.stringType})), (Lines{"var _loc_2:String = param1;"}));
    EXPECT_EQ(h.run(code, withParameters({0})), (Lines{"var _loc_2:* = param1;"}));
}

TEST_F(engine_Registers, TheFirstStoreDeclaresLaterStoresAssign) {
    Code code;
    code.pushbyte(5).setlocal1().pushbyte(6).setlocal1();
    EXPECT_EQ(h.run(code), (Lines{"var _loc_1:int = 5;", "_loc_1 = 6;"}));
}

TEST_F(engine_Registers, AStoreIntoAParameterAssigns) {
    Code code;
    // A parameter already holds a value when the body starts, so even the first store to it prints
    // without `var`.
    code.pushbyte(5).setlocal1();
    EXPECT_EQ(h.run(code, withParameters({h.intType}, {h.string("count")})), (Lines{"count = 5;"}));
}

TEST_F(engine_Registers, ShortAndLongFormsNameTheSameRegisters) {
    struct Row {
        const char* what;
        Code code;
        Lines expected;
    };
    // The short forms carry the register in the opcode and the long form in an operand of seven
    // bits per byte. Register 200 is over 127 and so is written as the two bytes C8 01, which a
    // one-byte read would get wrong.
    const Row rows[] = {
        {"setlocal_1, getlocal 1", Code().pushbyte(5).setlocal1().getlocal(1).returnvalue(),
         {"var _loc_1:int = 5;", "return _loc_1;"}},
        {"setlocal_2, getlocal 2", Code().pushbyte(5).setlocal2().getlocal(2).returnvalue(),
         {"var _loc_2:int = 5;", "return _loc_2;"}},
        {"setlocal 3, getlocal_3", Code().pushbyte(5).setlocal(3).getlocal3().returnvalue(),
         {"var _loc_3:int = 5;", "return _loc_3;"}},
        {"setlocal_3, getlocal 3", Code().pushbyte(5).setlocal3().getlocal(3).returnvalue(),
         {"var _loc_3:int = 5;", "return _loc_3;"}},
        {"setlocal 4", Code().pushbyte(5).setlocal(4).getlocal(4).returnvalue(),
         {"var _loc_4:int = 5;", "return _loc_4;"}},
        {"setlocal 200 takes two bytes", Code().pushbyte(5).setlocal(200).getlocal(200).returnvalue(),
         {"var _loc_200:int = 5;", "return _loc_200;"}},
        {"setlocal_0 assigns to this", Code().pushnull().setlocal0().getlocal(0).returnvalue(),
         {"this = null;", "return this;"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(h.run(row.code), row.expected);
    }
}

TEST_F(engine_Registers, TheDeclaredTypeIsTheValuesType) {
    std::uint32_t point = h.qname("flash.geom", "Point");
    struct Row {
        const char* what;
        // Must leave exactly one value on the stack, for the setlocal1 appended in the loop.
        Code value;
        const char* expected;
    };
    // coerce_a drops the int type that pushbyte gave. A sum is typed only as far as its operands
    // are known: `+` may add or join strings, so 1 + Point stays `*`.
    const Row rows[] = {
        {"untyped", Code().pushbyte(1).coerce_a(), "var _loc_1:* = 1;"},
        {"a class of a package: no Point itself", Code().getlex(point), "var _loc_1:* = Point;"},
        {"a sum with a name read alone", Code().pushbyte(1).getlex(point).add(), "var _loc_1:* = 1 + Point;"},
        {"a string", Code().pushstring(h.string("s")), "var _loc_1:String = \"s\";"},
        {"null", Code().pushnull(), "var _loc_1:Object = null;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Code code = row.value;
        EXPECT_EQ(h.run(code.setlocal1()), (Lines{row.expected}));
    }
}

TEST_F(engine_Registers, AStoreRenamesEveryCopyOfTheStoredValue) {
    Code code;
    // dup leaves two copies of 5 and the store takes one. The copy left on the stack must then
    // print as _loc_2, so that an expression is written out once and not repeated at each use.
    code.pushbyte(5).dup().setlocal2().returnvalue();
    EXPECT_EQ(h.run(code), (Lines{"var _loc_2:int = 5;", "return _loc_2;"}));
}

TEST_F(engine_Registers, ReadingAnEmptyRegisterMakesAnUntypedVariable) {
    Code read;
    read.getlocal(5).returnvalue();
    EXPECT_EQ(h.run(read), (Lines{"return _loc_5;"}));
    Code thenStore;
    // The read already counts as making the variable, even though its value is popped unused, so
    // the store after it prints no `var`.
    thenStore.getlocal(5).pop().pushbyte(1).setlocal(5);
    EXPECT_EQ(h.run(thenStore), (Lines{"_loc_5 = 1;"}));
}

TEST_F(engine_Registers, StoringThisNamesTheRegisterThisAndPrintsNothing) {
    Code code;
    // Register 1 becomes another name for `this`: no declaration is printed, and reading it back
    // gives `this`, not _loc_1.
    code.getlocal0().setlocal1().getlocal1().returnvalue();
    EXPECT_EQ(h.run(code), (Lines{"return this;"}));
}

TEST_F(engine_Registers, StoringAnActivationOrAClassObjectPrintsNothing) {
    Code activation;
    // One copy goes to the register and the other to the scope stack. Neither step, nor reading
    // the register back, may print a line.
    activation.newactivation().dup().setlocal1().pushscope().getlocal1().pop();
    EXPECT_EQ(h.run(activation), Lines{});
    Code cls;
    // newclass takes the base class from the stack, so getlex of it has to come first.
    cls.getlex(h.objectType).newclass(0).setlocal2();
    EXPECT_EQ(h.run(cls), Lines{});
}

TEST_F(engine_Registers, KillEmptiesTheRegisterSoTheNextStoreDeclaresAgain) {
    Code code;
    code.pushbyte(1).setlocal1().kill(1).pushbyte(2).setlocal1();
    EXPECT_EQ(h.run(code), (Lines{"var _loc_1:int = 1;", "var _loc_1:int = 2;"}));
    Code killThenRead;
    // The first read stays on the stack unused. The read after kill finds the register empty, so
    // it prints _loc_1: the parameter's name is not kept.
    killThenRead.getlocal1().kill(1).getlocal1().returnvalue();
    EXPECT_EQ(h.run(killThenRead, withParameters({0}, {h.string("count")})), (Lines{"return _loc_1;"}));
}

TEST_F(engine_Registers, IncrementAndDecrementOfARegister) {
    struct Row {
        const char* what;
        Code step;
        const char* expected;
    };
    const Row rows[] = {
        {"inclocal", Code().inclocal(1), "_loc_1++;"},
        {"inclocal_i", Code().inclocal_i(1), "_loc_1++;"},
        {"declocal", Code().declocal(1), "_loc_1--;"},
        {"declocal_i", Code().declocal_i(1), "_loc_1--;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Code code;
        // The store comes first because a step on an empty register prints nothing, as the next
        // test shows.
        code.pushbyte(0).setlocal1().append(row.step);
        EXPECT_EQ(h.run(code), (Lines{"var _loc_1:int = 0;", row.expected}));
    }
    Code parameter;
    parameter.inclocal(1).declocal_i(1);
    EXPECT_EQ(h.run(parameter, withParameters({h.intType}, {h.string("count")})), (Lines{"count++;", "count--;"}));
}

TEST_F(engine_Registers, IncrementOfAnEmptyRegisterPrintsNothing) {
    Code code;
    code.inclocal(7).declocal(8).inclocal_i(9).declocal_i(10);
    EXPECT_EQ(h.run(code), Lines{});
}

TEST(engine_RegisterStores, AStoreTakesTheConditionPrefixInFront) {
    // The bench exposes the pending condition prefix and the stack item, neither of which appears
    // in the printed lines of a run.
    BodyBench bench;
    BodyState& state = bench.state();
    state.conditionPrefix = "a && ";
    ExprItem* value = bench.push("b", bench.abc().booleanType);
    // 0x63 is the long setlocal, so the register comes from the operand 4. The prefix joins the
    // stored value, giving `a && b`, and must then be cleared, or the next statement would print
    // it again. The item pushed earlier is renamed to the new variable.
    bench.apply(handlers::setLocal, 0x63, 4);
    EXPECT_EQ(bench.lines(), (Lines{"var _loc_4:Boolean = a && b;"}));
    EXPECT_EQ(state.conditionPrefix, "");
    EXPECT_EQ(value->text, "_loc_4");

    state.conditionPrefix = "c || ";
    bench.push("d");
    // 0xD4 + 3 is setlocal_3: the register is read from the opcode and the operand 0 plays no
    // part. The value was pushed without a type, hence `*`.
    bench.apply(handlers::setLocal, 0xD4 + 3, 0);
    EXPECT_EQ(bench.lines(), (Lines{"var _loc_4:Boolean = a && b;", "var _loc_3:* = c || d;"}));
    EXPECT_EQ(state.conditionPrefix, "");
}

// Copying one variable into another must not rename the first: later uses
// of register 1 still mean register 1.
TEST_F(engine_Registers, CopyingAVariableLeavesItsNameAlone) {
    Code local;
    // The increment makes a wrong name visible. Register 1 ends as 1 while register 2 keeps 0, so
    // printing the last read as _loc_2 would return a different value.
    local.pushbyte(0).setlocal1().getlocal1().setlocal2().inclocal(1).getlocal1().returnvalue();
    EXPECT_EQ(h.run(local), (Lines{"var _loc_1:int = 0;", "var _loc_2:int = _loc_1;", "_loc_1++;", "return _loc_1;"}));
    Code parameter;
    parameter.getlocal1().setlocal2().getlocal1().returnvalue();
    EXPECT_EQ(h.run(parameter, withParameters({h.intType}, {h.string("count")})),
              (Lines{"var _loc_2:int = count;", "return count;"}));
}

// Only the first store of "this" into an empty register names the register
// "this"; an assignment of "this" to a variable that already has a name is a
// statement, and "this" stays "this" afterwards.
TEST_F(engine_Registers, AnAssignmentOfThisIsPrintedAndLeavesThisAlone) {
    Code code;
    // Register 1 is a parameter and so not empty, which is why this store prints. The later
    // getlocal0 must still give `this.x` and not `target.x`, since target may be assigned
    // something else.
    code.getlocal0().setlocal1().getlocal0().getproperty(h.name("x")).returnvalue();
    EXPECT_EQ(h.run(code, withParameters({0}, {h.string("target")})), (Lines{"target = this;", "return this.x;"}));
}

}  // namespace
}  // namespace tolvask
