// Expressions as ASC 2.0 (asc.jar) writes them, printed so that recompiling
// them gives the same values: the types of locals that only their stores
// show, unary plus, receivers that bind looser than a member access, calls
// through the AS3 namespace, assignments used as values, nested Vector
// literals and negative zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "abc/abc_file.h"
#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// Checks how single expressions are printed: each test builds a short instruction sequence with
// `Code`, has the harness `h` run it under a `MethodShape` and compares the lines that come back.
// Most tests hand `h.check` a table whose rows hold a label, the code and the exact expected
// lines, and the others call `h.run` themselves. The names and constants that the code refers to
// are added to `h` beforehand, so `h` has to stay the first member: the initialisers below it call
// it, and members are initialised in declaration order. Googletest builds a new fixture for every
// test, so constants added in one test are not there in the next.
class engine_ExpressionFidelity : public ::testing::Test {
protected:
    EngineHarness h;
    std::uint32_t trace = h.name("trace");
    std::uint32_t foo = h.name("Foo");
    // A property name that is completed from the stack: the index is pushed before the access, so
    // 7, then 0, then `getproperty(late)` prints `(7)[0]`.
    std::uint32_t late = h.runtimeName();
    std::uint32_t ab = h.string("ab");
    // Register 0 is `this` and parameters follow it. Without parameters register 1 is therefore
    // the first local, `_loc_1`; with two, registers 1 and 2 print as `param1` and `param2` and
    // the first local is `_loc_3`.
    MethodShape noParameters = parameters(0);
    MethodShape twoParameters = parameters(2);
    // A file of ASC 2.0 whose locals carry no types names no built-in type:
    // nothing but the coercions before the stores tells them.
    RunOptions withoutTypeNames{.prepare = [](PrintContext& context) {
        // The file is changed in place through the context, so `currentAbc` must already be set
        // when `prepare` is called.
        AbcFile& abc = *context.currentAbc;
        abc.intType = abc.uintType = abc.numberType = abc.stringType = abc.booleanType = 0;
    }};
};

// A local gets a type only when its coerced stores agree, and a step counts as a store. In the
// first row both stores end in `convert_i`, so the declaration says `int` and neither conversion
// is printed. An `int` store followed by a `String` store, or by `inclocal`, which steps in
// Number, leaves `*`.
TEST_F(engine_ExpressionFidelity, LocalsTakeTheTypeTheirStoresAreCoercedTo) {
    h.check(
        {
            {"convert_i: int, and \"/\" on it truncates again when recompiled",
             Code().pushbyte(100).convert_i().setlocal1().getlocal1().pushbyte(4).divide().convert_i().setlocal1(),
             {"var _loc_1:int = 100;", "_loc_1 = _loc_1 / 4;"}},
            {"coerce_i: int", Code().pushstring(ab).op(0x83).setlocal1(), {"var _loc_1:int = \"ab\";"}},
            {"convert_u: uint", Code().pushbyte(10).convert_u().setlocal1(), {"var _loc_1:uint = 10;"}},
            {"convert_d: Number", Code().pushbyte(7).convert_d().setlocal1(), {"var _loc_1:Number = 7;"}},
            {"coerce_s: String", Code().pushstring(ab).coerce_s().setlocal1(), {"var _loc_1:String = \"ab\";"}},
            {"convert_b: Boolean", Code().pushtrue().convert_b().setlocal1(), {"var _loc_1:Boolean = true;"}},
            {"coerce T: T", Code().pushnull().coerce(foo).setlocal1(), {"var _loc_1:Foo = null;"}},
            {"a store whose value stays in use (dup) still shows its coercion",
             Code().pushbyte(1).convert_i().dup().setlocal1().returnvalue(),
             {"var _loc_1:int = 1;", "return _loc_1;"}},
            {"a step in int agrees with int",
             Code().pushbyte(1).convert_i().setlocal1().inclocal_i(1),
             {"var _loc_1:int = 1;", "_loc_1++;"}},
            {"stores that disagree stay untyped",
             Code().pushbyte(1).convert_i().setlocal1().pushstring(ab).coerce_s().setlocal1(),
             {"var _loc_1:* = 1;", "_loc_1 = \"ab\";"}},
            {"a step in Number disagrees with int",
             Code().pushbyte(1).convert_i().setlocal1().inclocal(1),
             {"var _loc_1:* = 1;", "_loc_1++;"}},
            {"int and uint disagree",
             Code().pushbyte(1).convert_i().setlocal1().pushbyte(2).convert_u().setlocal1(),
             {"var _loc_1:* = 1;", "_loc_1 = 2;"}},
        },
        noParameters, withoutTypeNames);
}

// A store without a coercion does not vote against one that has it: 1 stored through `convert_u`
// and then a bare 2 stay `uint`, whereas the same two values coerced to `int` and to `uint` give
// `*` in the test above. The value decides only when no store is coerced, as with the lone 100.
TEST_F(engine_ExpressionFidelity, AStoreWithoutCoercionLeavesTheTypeToTheValue) {
    // Compilers that coerce only where the types differ store a literal as it is.
    h.check(
        {
            {"a literal alone", Code().pushbyte(100).setlocal1(), {"var _loc_1:int = 100;"}},
            {"a coerced store and a plain one",
             Code().pushbyte(1).convert_u().setlocal1().pushbyte(2).setlocal1(),
             {"var _loc_1:uint = 1;", "_loc_1 = 2;"}},
        },
        noParameters);
}

// `convert_d` prints as `+` unless its destination converts anyway or its operand is already a
// number literal. Dropping it elsewhere changes results: with "1" and "2" as parameters the sum is
// "12" and its `typeof` is "string", but with the plus it is 12 and "number". The literal string
// row stores a second value through `coerce_a` so that the local becomes `*`; a Number local would
// do the conversion itself and the plus would go.
TEST_F(engine_ExpressionFidelity, UnaryPlusStaysWhereItConverts) {
    std::uint32_t n = h.name("n");
    h.check(
        {
            {"on a value",
             Code().findpropstrict(trace).getlocal1().convert_d().callproperty(trace, 1).pop(),
             {"trace(+param1);"}},
            {"returned untyped", Code().getlocal1().convert_d().returnvalue(), {"return +param1;"}},
            {"on a literal string",
             Code().pushstring(ab).convert_d().setlocal3().getlocal3().pushbyte(1).coerce_a().setlocal3(),
             {"var _loc_3:* = +\"ab\";", "_loc_3 = 1;"}},
            {"on true",
             Code().findpropstrict(trace).pushtrue().convert_d().callproperty(trace, 1).pop(),
             {"trace(+true);"}},
            {"on a negation: no step", Code().getlocal1().negate().convert_d().returnvalue(), {"return +(-param1);"}},
            {"as an operand",
             Code().getlocal2().getlocal1().getlocal2().add().convert_d().multiply().returnvalue(),
             {"return param2 * +(param1 + param2);"}},
            {"on a sum",
             Code().getlocal1().getlocal2().add().convert_d().typeof_().returnvalue(),
             {"return typeof(+(param1 + param2));"}},
            {"on a number literal it adds nothing", Code().pushbyte(5).convert_d().returnvalue(), {"return 5;"}},
            {"before a store into a Number local, the store converts",
             Code().getlocal1().convert_d().setlocal3(),
             {"var _loc_3:Number = param1;"}},
            {"before a property store",
             Code().getlocal0().getlocal1().convert_d().setproperty(n),
             {"this.n = param1;"}},
        },
        twoParameters);
}

TEST_F(engine_ExpressionFidelity, UnaryPlusBeforeTheReturnOfANumberIsTheCompilers) {
    MethodShape returnsNumber = parameters(1);
    // The return type is what separates this from the "returned untyped" row: a method declared to
    // return Number converts its result on return, so a printed plus would only repeat that.
    returnsNumber.method.returnType = h.numberType;
    EXPECT_EQ(h.run(Code().getlocal1().convert_d().returnvalue(), returnsNumber), (Lines{"return param1;"}));
}

// The pairs do not cancel out, because each one converts: `!!5` is true and `~~3.7` is 3. Two
// minus signs need the parentheses, since `--param1` would be read as a decrement.
TEST_F(engine_ExpressionFidelity, RepeatedUnaryOperatorsStay) {
    h.check(
        {
            {"!!", Code().getlocal1().not_().not_().returnvalue(), {"return !!param1;"}},
            {"~~ truncates", Code().getlocal1().bitnot().bitnot().returnvalue(), {"return ~~param1;"}},
            {"- - is no step", Code().getlocal1().negate().negate().returnvalue(), {"return -(-param1);"}},
        },
        twoParameters);
}

// Without parentheses the dot after `255` would be read as a decimal point, and in
// `-255.toString(2)` or `-param1.length` the member access would bind before the minus. `NaN` is
// an identifier rather than a numeric literal, so it can take the dot directly.
TEST_F(engine_ExpressionFidelity, AReceiverThatBindsLooserThanTheMemberIsParenthesised) {
    std::uint32_t toStringName = h.name("toString");
    std::uint32_t length = h.name("length");
    // 1e21 is the smallest power of ten that ECMAScript's number-to-string conversion writes with
    // an exponent; 1e20 would come out as plain digits and miss this case.
    std::uint32_t big = h.abc.addDouble(1e21);
    std::uint32_t negativeZero = h.abc.addDouble(-0.0);
    h.check(
        {
            {"an int literal",
             Code().pushshort(255).pushbyte(16).callproperty(toStringName, 1).returnvalue(),
             {"return (255).toString(16);"}},
            {"a negative literal",
             Code().pushshort(static_cast<std::uint32_t>(-255)).pushbyte(2).callproperty(toStringName, 1).returnvalue(),
             {"return (-255).toString(2);"}},
            {"a double in exponent form",
             Code().pushdouble(big).callproperty(toStringName, 0).returnvalue(),
             {"return (1e+21).toString();"}},
            {"negative zero",
             Code().pushdouble(negativeZero).callproperty(toStringName, 0).returnvalue(),
             {"return (-0).toString();"}},
            {"a negated value",
             Code().getlocal1().negate().getproperty(length).returnvalue(),
             {"return (-param1).length;"}},
            {"a number read by index",
             Code().pushbyte(7).pushbyte(0).getproperty(late).returnvalue(),
             {"return (7)[0];"}},
            {"a postfix step",
             Code().getlocal1().dup().increment().setlocal1().callproperty(toStringName, 0).returnvalue(),
             {"return (param1++).toString();"}},
            {"NaN needs none",
             Code().pushnan().callproperty(toStringName, 0).returnvalue(),
             {"return NaN.toString();"}},
            {"a name needs none",
             Code().getlocal1().callproperty(toStringName, 0).returnvalue(),
             {"return param1.toString();"}},
        },
        twoParameters);
}

// Both the receiver and the namespace of the name matter: the qualifier is printed for an AS3 name
// on a class, but not for a public name on a class or an AS3 name on a variable. The `list` row
// reads its receiver with the same `findpropstrict` and `getproperty` pair as the second `String`
// row, so the instructions alone cannot tell a class from a member.
TEST_F(engine_ExpressionFidelity, CallsThroughTheAs3NamespaceOnAClassKeepTheQualifier) {
    std::uint32_t as3 = h.abc.addNamespace(0x08, "http://adobe.com/AS3/2006/builtin");
    std::uint32_t fromCharCode = h.abc.addQName(as3, "fromCharCode");
    std::uint32_t charCodeAt = h.abc.addQName(as3, "charCodeAt");
    // The index that names the type also serves as the name under which the class itself is looked
    // up as a value.
    std::uint32_t stringClass = h.stringType;
    h.check(
        {
            {"a static through getlex",
             Code().getlex(stringClass).getlocal1().callproperty(fromCharCode, 1).returnvalue(),
             {"return String.AS3::fromCharCode(param1);"}},
            {"a static through findpropstrict, as ASC 2.0 writes it",
             Code()
                 .findpropstrict(stringClass)
                 .getproperty(stringClass)
                 .getlocal1()
                 .callproperty(fromCharCode, 1)
                 .returnvalue(),
             {"return String.AS3::fromCharCode(param1);"}},
            {"a statement",
             Code().getlex(stringClass).getlocal1().callpropvoid(fromCharCode, 1),
             {"String.AS3::fromCharCode(param1);"}},
            {"on a variable the plain name finds the same method",
             Code().getlocal1().getlocal2().callproperty(charCodeAt, 1).returnvalue(),
             {"return param1.charCodeAt(param2);"}},
            {"on a member read by its name alone, as other compilers bind typed calls",
             Code()
                 .findpropstrict(h.name("list"))
                 .getproperty(h.name("list"))
                 .getlocal1()
                 .callproperty(h.abc.addQName(as3, "push"), 1)
                 .returnvalue(),
             {"return list.push(param1);"}},
            {"a public name stays plain",
             Code().getlex(stringClass).getlocal1().callproperty(h.name("fromCharCode"), 1).returnvalue(),
             {"return String.fromCharCode(param1);"}},
        },
        twoParameters);
}

// The order of evaluation has to survive. Starting from 2 and 3, the first assignment makes
// `_loc_1` 5, the second reads that 5 and makes `_loc_2` 15, and the product is 75. If the second
// operand used the old `_loc_1`, it would be 6 and the product 30.
TEST_F(engine_ExpressionFidelity, AnAssignmentUsedAsAValueStaysInPlace) {
    // c = (a += b) * (b *= a): the new value waits in a temporary (killed
    // after) while the copy, converted, is stored into the local.
    Code code;
    code.pushbyte(2).convert_i().setlocal1().pushbyte(3).convert_i().setlocal2();
    // `dup` leaves two copies of the sum: one goes to register 4, the other is converted and
    // stored in register 1. `getlocal(4)` then puts the saved copy back as the left operand of the
    // final `multiply`.
    code.getlocal1().getlocal2().add().dup().setlocal(4).convert_i().setlocal1().getlocal(4).kill(4);
    // Register 4 is free again after its `kill`, so the second assignment reuses it. Each use has
    // to be matched with its own store, and neither may leave a `_loc_4` in the output.
    code.getlocal2().getlocal1().multiply().dup().setlocal(4).convert_i().setlocal2().getlocal(4).kill(4);
    code.multiply().convert_i().setlocal3();
    EXPECT_EQ(h.run(code, noParameters, withoutTypeNames),
              (Lines{"var _loc_1:int = 2;", "var _loc_2:int = 3;",
                     "var _loc_3:int = (_loc_1 = _loc_1 + _loc_2) * (_loc_2 = _loc_2 * _loc_1);"}));
}

// Here nothing reads register 4 between the store and its `kill`, so no expression is waiting for
// the value and the assignment cannot be folded into one.
TEST_F(engine_ExpressionFidelity, AnAssignmentWhoseTemporaryIsNotReadAtOnceStaysAStatement) {
    Code code;
    code.getlocal1().getlocal2().add().dup().setlocal(4).convert_i().setlocal1().kill(4).returnvoid();
    Lines lines = h.run(code, twoParameters);
    ASSERT_FALSE(lines.empty());
    // Only the assignment line is looked for, so the way `_loc_4` itself is declared is left open.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "param1 = _loc_4;"), lines.end())
        << ::testing::PrintToString(lines);
}

TEST_F(engine_ExpressionFidelity, VectorLiteralsNest) {
    std::uint32_t vector = h.name("Vector");
    // ASC 2.0 finds Vector on the scope; the element type may be a Vector itself.
    auto vectorOf = [&](const Code& elementType) {
        // `applytype(1)` takes one type argument and leaves the finished type on the stack, so the
        // result can be constructed or passed back in as the element type of an outer Vector.
        return Code().findpropstrict(vector).getproperty(vector).append(elementType).applytype(1);
    };
    Code intType = Code().findpropstrict(h.intType).getproperty(h.intType);
    // The length passed to the constructor equals the number of `store` calls that follow in every
    // row.
    auto newInts = [&](std::int8_t length) { return vectorOf(intType).pushbyte(length).construct(1); };
    // `setproperty` consumes the object, the index and the value, so the `dup` keeps one reference
    // to the vector for the next store or for whoever uses the literal. The stack goes from v to
    // v, v, 0, 1 and back to v.
    auto store = [&](std::int8_t index, const Code& value) {
        return Code().dup().pushbyte(index).append(value).setproperty(late);
    };
    auto byte = [](std::int8_t value) { return Code().pushbyte(value); };
    h.check(
        {
            {"a vector of vectors",
             vectorOf(vectorOf(intType))
                 .pushbyte(2)
                 .construct(1)
                 .append(store(0, newInts(2).append(store(0, byte(1))).append(store(1, byte(2)))))
                 .append(store(1, newInts(1).append(store(0, byte(3)))))
                 .returnvalue(),
             {"return new <Vector.<int>>[new <int>[1, 2], new <int>[3]];"}},
            {"vectors in an array",
             newInts(1)
                 .append(store(0, byte(4)))
                 .append(newInts(1).append(store(0, byte(5))))
                 .newarray(2)
                 .returnvalue(),
             {"return [new <int>[4], new <int>[5]];"}},
            {"a vector in an object",
             Code().pushstring(ab).append(newInts(1).append(store(0, byte(6)))).newobject(1).returnvalue(),
             {"return {ab:new <int>[6]};"}},
        },
        noParameters);
}

// The two zeros compare equal, so a test by `==` cannot tell them apart, yet dividing 1 by them
// gives -Infinity and Infinity. The sign must therefore be taken from the constant itself.
TEST_F(engine_ExpressionFidelity, NegativeZeroKeepsItsSign) {
    std::uint32_t negativeZero = h.abc.addDouble(-0.0);
    std::uint32_t zero = h.abc.addDouble(0.0);
    h.check(
        {
            {"-0", Code().pushbyte(1).pushdouble(negativeZero).divide().returnvalue(), {"return 1 / -0;"}},
            {"0", Code().pushbyte(1).pushdouble(zero).divide().returnvalue(), {"return 1 / 0;"}},
        },
        noParameters);
}

}  // namespace
}  // namespace tolvask
