// Literal pushes, stack operations, conversions, unary operators, "in" and
// the junk recogniser.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/handlers.h"
#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// The tests build an instruction sequence with Code and let h.run decode it into printed lines,
// which most compare whole. Names, strings and numbers are pool indices, so they must come from
// the same h that runs the code. googletest makes a new fixture for each test, so no pool entry
// carries over to the next one. Tests of a single handler use BodyBench, which puts operands on
// the stack without any bytecode.
class engine_Literals : public ::testing::Test {
protected:
    EngineHarness h;
    // Must stay below h: members are initialised in declaration order, and this one calls into h.
    std::uint32_t trace = h.name("trace");
};

// Storing the pushed value in a fresh local prints a declaration, so one line shows both the type
// and the text the push gave its item.
TEST_F(engine_Literals, EachPushHasItsTextAndType) {
    std::uint32_t big = h.abc.addInt(-123456789);
    std::uint32_t half = h.abc.addDouble(0.5);
    std::uint32_t word = h.string("word");
    struct Row {
        const char* what;
        Code push;
        const char* declaration;
    };
    // Integer operands are read as signed: 0xFFFFFFFF prints as -1, not 4294967295. Null is typed
    // Object, while undefined has a type of its own.
    const Row rows[] = {
        {"pushnull", Code().pushnull(), "var _loc_1:Object = null;"},
        {"pushundefined", Code().pushundefined(), "var _loc_1:undefined = undefined;"},
        {"pushbyte", Code().pushbyte(100), "var _loc_1:int = 100;"},
        {"pushbyte is signed", Code().pushbyte(-128), "var _loc_1:int = -128;"},
        {"pushshort", Code().pushshort(30000), "var _loc_1:int = 30000;"},
        {"pushshort of all 32 bits", Code().pushshort(0xFFFFFFFF), "var _loc_1:int = -1;"},
        {"pushtrue", Code().pushtrue(), "var _loc_1:Boolean = true;"},
        {"pushfalse", Code().pushfalse(), "var _loc_1:Boolean = false;"},
        {"pushnan", Code().pushnan(), "var _loc_1:Number = NaN;"},
        {"pushstring", Code().pushstring(word), "var _loc_1:String = \"word\";"},
        {"pushint", Code().pushint(big), "var _loc_1:int = -123456789;"},
        {"pushdouble", Code().pushdouble(half), "var _loc_1:Number = 0.5;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows are const and setlocal1 appends to the Code it is called on, so the row is
        // copied first.
        Code code = row.push;
        EXPECT_EQ(h.run(code.setlocal1()), (Lines{row.declaration}));
    }
}

TEST_F(engine_Literals, DoublesPrintAsActionScriptPrintsANumber) {
    struct Row {
        double value;
        const char* text;
    };
    // The text is the shortest that reads back as the same double, hence all 17 digits for 0.1 +
    // 0.2 but no ".0" after 1. An exponent carries its plus sign and no padding zero: 1e+21 and
    // 1e-7, where printf would write 1e-07.
    const Row rows[] = {
        {1, "1"},
        {0.5, "0.5"},
        {0.001, "0.001"},
        {1e21, "1e+21"},
        {1e-7, "1e-7"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Code code;
        code.pushdouble(h.abc.addDouble(row.value)).returnvalue();
        EXPECT_EQ(h.run(code), (Lines{std::string("return ") + row.text + ";"}));
    }
}

TEST_F(engine_Literals, StringsAreQuotedAndEscaped) {
    struct Row {
        std::string stored;
        std::string literal;
    };
    // The row with a NUL gives its length, 9, because a plain C string would end at "nul". Control
    // characters without a short escape become \x and two digits, while the two UTF-8 bytes of the
    // accented letter pass through unchanged.
    const Row rows[] = {
        {"line\nand \"quote\"", "\"line\\nand \\\"quote\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"\b\t\f\r", "\"\\b\\t\\f\\r\""},
        {std::string("nul\0bell\x07", 9), "\"nul\\x00bell\\x07\""},
        {"", "\"\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.literal);
        Code code;
        code.pushstring(h.string(row.stored)).returnvalue();
        EXPECT_EQ(h.run(code), (Lines{"return " + row.literal + ";"}));
    }
}

// A popped expression becomes a statement only if evaluating it may do something. A property read
// counts, since a getter may run; constants, plain variables and the sum vanish without a line.
TEST_F(engine_Literals, PopPrintsOnlyValuesWithAnEffect) {
    std::uint32_t f = h.name("f");
    std::uint32_t foo = h.name("Foo");
    MethodShape shape;
    // One parameter makes local 1 print as param1, the name the expected lines use.
    shape.method.paramTypes = {0};
    struct Row {
        const char* what;
        Code value;
        Lines expected;
    };
    const Row rows[] = {
        {"a property read", Code().getlocal1().getproperty(f), {"param1.f;"}},
        {"a call through a value", Code().getlocal1().pushnull().call(0), {"param1();"}},
        {"a construction", Code().getlex(foo).construct(0), {"new Foo();"}},
        {"a construction by name", Code().findpropstrict(foo).constructprop(foo, 0), {"new Foo();"}},
        {"a delete", Code().getlocal1().deleteproperty(f), {"delete param1.f;"}},
        {"a call by name", Code().getlocal1().callproperty(f, 0), {"param1.f();"}},
        {"a constant", Code().pushbyte(1), {}},
        {"a variable", Code().getlocal1(), {}},
        {"a sum", Code().getlocal1().pushbyte(1).add(), {}},
        {"nothing at all", Code(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Code code = row.value;
        EXPECT_EQ(h.run(code.pop(), shape), row.expected);
    }
}

TEST_F(engine_Literals, SwapExchangesTheTopTwo) {
    MethodShape shape;
    shape.method.paramTypes = {0, 0};
    Code code;
    // The stack goes from param1, param2 to param2, param1, and subtract takes the top as its
    // right side. Subtraction shows the order; a sum could hide a missing swap behind
    // equal-looking operands.
    code.getlocal1().getlocal2().swap().subtract().returnvalue();
    EXPECT_EQ(h.run(code, shape), (Lines{"return param2 - param1;"}));
}

// Both entries are one ExprItem, compared by pointer, so a change made through the top is seen in
// the entry below. The in-place conversions tested further down depend on this.
TEST_F(engine_Literals, DupPushesTheSameItem) {
    BodyBench bench;
    ExprItem* item = bench.push("x");
    bench.apply(handlers::dup, 0x2A);
    ASSERT_EQ(bench.state().exprStack.size(), 2u);
    EXPECT_EQ(bench.state().exprStack[0], item);
    EXPECT_EQ(bench.state().exprStack[1], item);
}

TEST_F(engine_Literals, ConversionsRetypeTheValue) {
    std::uint32_t x = h.name("x");
    std::uint32_t foo = h.qname("flash.display", "Foo");
    struct Row {
        const char* what;
        Code conversion;
        const char* type;
    };
    const Row rows[] = {
        {"convert_s", Code().convert_s(), "String"}, {"esc_xelem", Code().esc_xelem(), "String"},
        {"esc_xattr", Code().esc_xattr(), "String"}, {"convert_i", Code().convert_i(), "int"},
        {"convert_u", Code().convert_u(), "uint"},   {"convert_d", Code().convert_d(), "Number"},
        {"convert_b", Code().convert_b(), "Boolean"}, {"coerce", Code().coerce(foo), "Foo"},
        {"coerce_a", Code().coerce_a(), "*"},        {"coerce_s", Code().coerce_s(), "String"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Code code;
        // The conversion goes between the read and the store. The text stays x and only the
        // declared type changes; a coerce to a qualified name shows its last part, Foo, without
        // the package.
        code.getlex(x).append(row.conversion).setlocal1();
        EXPECT_EQ(h.run(code), (Lines{std::string("var _loc_1:") + row.type + " = x;"}));
    }
}

TEST_F(engine_Literals, ConversionsChangeTheItemItselfButConvertDMakesACopy) {
    std::uint32_t x = h.name("x");
    Code inPlace;
    // After dup both entries are the same item. convert_i retypes the top one, pop drops it, and
    // the store then takes the lower entry, which has become an int as well.
    inPlace.getlex(x).dup().convert_i().pop().setlocal1();
    EXPECT_EQ(h.run(inPlace), (Lines{"var _loc_1:int = x;"}));
    Code copy;
    // convert_d leaves a new item on top, so popping it also throws the Number type away and the
    // lower entry is still untyped.
    copy.getlex(x).dup().convert_d().pop().setlocal1();
    EXPECT_EQ(h.run(copy), (Lines{"var _loc_1:* = x;"}));
}

// The type is an operand on top of the stack, with the value beneath it. Its name also becomes the
// type of the result, and a compound value is put in parentheses before "as".
TEST_F(engine_Literals, AsTypeLateIsAnAsExpressionOfTheGivenType) {
    std::uint32_t foo = h.name("Foo");
    MethodShape shape;
    shape.method.paramTypes = {0, 0};
    Code code;
    code.getlocal1().getlex(foo).astypelate().setlocal3();
    EXPECT_EQ(h.run(code, shape), (Lines{"var _loc_3:Foo = param1 as Foo;"}));
    Code compound;
    compound.getlocal1().getlocal2().add().getlex(foo).astypelate().returnvalue();
    EXPECT_EQ(h.run(compound, shape), (Lines{"return (param1 + param2) as Foo;"}));
}

// The opcode is kept apart from the handler because two opcodes can share one: 0x91 and 0xC0 both
// go to increment, 0x93 and 0xC1 to decrement.
struct UnaryRow {
    const char* what;
    Handler handler;
    std::uint8_t opcode;
    const char* operand;
    const char* result;
};

// Operands arrive as finished text, so parentheses depend on how that text looks. A blank outside
// quotes calls for them, even in f(a, b), unless the whole text is already a group as in (a < b).
// A leading minus needs them too, since --x would read as a decrement. Double !! and ~~ stay,
// because they convert to Boolean and truncate to an integer; dropping the pair would change the
// value.
TEST(engine_UnaryOperators, TextsAndParentheses) {
    const UnaryRow rows[] = {
        {"negate", handlers::negate, 0x90, "x", "-x"},
        {"negate of a negation: no step", handlers::negate, 0x90, "-x", "-(-x)"},
        {"negate of a negated group", handlers::negate, 0x90, "-(a + b)", "-(-(a + b))"},
        {"negate keeps a sign of the first operand only", handlers::negate, 0x90, "-a - b", "-(-a - b)"},
        {"negate of a sum", handlers::negate, 0x90, "a + b", "-(a + b)"},
        {"not", handlers::logicalNot, 0x96, "a", "!a"},
        {"not of a not is a Boolean", handlers::logicalNot, 0x96, "!a", "!!a"},
        {"not of a not of the first operand", handlers::logicalNot, 0x96, "!a && b", "!(!a && b)"},
        {"not of a comparison", handlers::logicalNot, 0x96, "a < b", "!(a < b)"},
        {"not of a group", handlers::logicalNot, 0x96, "(a < b)", "!(a < b)"},
        {"not of a call", handlers::logicalNot, 0x96, "f(a, b)", "!(f(a, b))"},
        {"not of a string with a blank", handlers::logicalNot, 0x96, "\"a b\"", "!\"a b\""},
        {"bitnot", handlers::bitNot, 0x97, "x", "~x"},
        {"bitnot of a bitnot truncates", handlers::bitNot, 0x97, "~x", "~~x"},
        {"bitnot of an or", handlers::bitNot, 0x97, "a | b", "~(a | b)"},
        {"bitnot of a bitnot of the first operand", handlers::bitNot, 0x97, "~a | b", "~(~a | b)"},
        {"increment", handlers::increment, 0x91, "x", "x + 1"},
        {"increment of a sum", handlers::increment, 0x91, "a - b", "(a - b) + 1"},
        {"increment_i", handlers::increment, 0xC0, "x", "x + 1"},
        {"decrement", handlers::decrement, 0x93, "x", "x - 1"},
        {"decrement_i of a product", handlers::decrement, 0xC1, "a * b", "(a * b) - 1"},
        {"typeof", handlers::typeOf, 0x95, "x", "typeof(x)"},
        {"typeof of a sum", handlers::typeOf, 0x95, "a + b", "typeof((a + b))"},
    };
    for (const UnaryRow& row : rows) {
        SCOPED_TRACE(row.what);
        BodyBench bench;
        bench.push(row.operand);
        bench.apply(row.handler, row.opcode);
        EXPECT_EQ(bench.stackTexts(), (Lines{row.result}));
    }
}

TEST(engine_UnaryOperators, ResultTypes) {
    BodyBench bench;
    AbcFile& abc = bench.abc();
    struct Row {
        Handler handler;
        std::uint8_t opcode;
        std::uint32_t expected;
    };
    const Row rows[] = {
        {handlers::negate, 0x90, abc.numberType},     {handlers::increment, 0x91, abc.numberType},
        {handlers::decrement, 0x93, abc.numberType},  {handlers::typeOf, 0x95, abc.stringType},
        {handlers::logicalNot, 0x96, abc.booleanType}, {handlers::bitNot, 0x97, abc.intType},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.opcode));
        // With a Number operand, a String, Boolean or int result can only come from the handler.
        bench.push("x", abc.numberType);
        bench.apply(row.handler, row.opcode);
        EXPECT_EQ(bench.top().type, row.expected);
        EXPECT_FALSE(bench.top().isConstant);
        // The rows share one bench because the expected type indices belong to its AbcFile, so the
        // stack is emptied by hand.
        bench.state().exprStack.clear();
    }
}

// The name lies below the object on the stack. The second half feeds the handler texts directly: a
// + b gets parentheses, but the blank inside the quoted "k y" does not count.
TEST_F(engine_Literals, InIsABooleanOfTheNameInTheObject) {
    MethodShape shape;
    shape.method.paramTypes = {0, 0};
    Code code;
    code.getlocal1().getlocal2().in_().setlocal3();
    EXPECT_EQ(h.run(code, shape), (Lines{"var _loc_3:Boolean = param1 in param2;"}));
    BodyBench bench;
    bench.push("a + b");
    bench.push("\"k y\"");
    bench.apply(handlers::in, 0xB4);
    EXPECT_EQ(bench.stackTexts(), (Lines{"(a + b) in \"k y\""}));
}

TEST_F(engine_Literals, NopLabelAndCheckfilterDoNothing) {
    Code code;
    // The 1 has to survive all three instructions on the stack, and none of them may print a line.
    code.pushbyte(1).nop().label().checkfilter().returnvalue();
    EXPECT_EQ(h.run(code), (Lines{"return 1;"}));
}

// Each row takes more values than the stack holds. What it prints is left open; the closing
// trace() call only proves that decoding went on to the end, even after a throw and a return.
TEST_F(engine_Literals, AnEmptyStackNeverBreaksAnInstruction) {
    struct Row {
        const char* what;
        Code code;
    };
    const Row rows[] = {
        {"pop", Code().pop().pop()},
        {"swap", Code().swap()},
        {"dup", Code().dup()},
        {"conversions", Code().convert_i().convert_d().coerce_a().astypelate()},
        {"unary", Code().negate().not_().bitnot().typeof_().increment().decrement()},
        {"binary", Code().add().subtract().multiply().divide().in_()},
        {"stores", Code().setlocal1().setproperty(h.name("x")).setslot(1)},
        {"calls", Code().callproperty(h.name("f"), 3).callpropvoid(h.name("f"), 3).call(2).construct(2)},
        {"literals", Code().newobject(3).newarray(3).applytype(3)},
        {"returns", Code().throw_().returnvalue()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Code code = row.code;
        Lines lines = h.run(code.findpropstrict(trace).callpropvoid(trace, 0));
        // Stops the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "trace();");
    }
}

class engine_Junk : public ::testing::Test {
protected:
    EngineHarness h;
};

// A store prints nothing if enough early junk has been counted, the store itself comes early and
// the value is a Boolean literal. The local still receives the value, so a later read returns
// true.
TEST_F(engine_Junk, BooleanStoresAtTheStartOfAJunkBodyPrintNothing) {
    struct Row {
        const char* what;
        Code code;
        Lines expected;
    };
    // Positions count from 0. In the 37 row, pushtrue at 0 and pushbyte 37 at 1 bring the count to
    // 2, so the store at 4 is silent although pushfalse at 3 came too late to count. Two leading
    // nops move both literals to 2 and 3, where neither counts. Four nops after the literals move
    // the store to 6, which is too late.
    const Row rows[] = {
        {"two literals stored", Code().pushfalse().pushtrue().setlocal1().setlocal2(), {}},
        {"the stored literal keeps its text", Code().pushfalse().pushtrue().setlocal1().setlocal2().getlocal1().returnvalue(),
         {"return true;"}},
        {"literals swapped", Code().pushtrue().pushfalse().swap().setlocal1().setlocal2(), {}},
        {"a literal and pushbyte 37", Code().pushtrue().pushbyte(37).pop().pushfalse().setlocal1(), {}},
        {"one literal is not enough", Code().pushtrue().setlocal1(), {"var _loc_1:Boolean = true;"}},
        {"literals pushed too late",
         Code().nop().nop().pushtrue().pushfalse().setlocal1().setlocal2(),
         {"var _loc_1:Boolean = false;", "var _loc_2:Boolean = true;"}},
        {"a store too late", Code().pushfalse().pushtrue().nop().nop().nop().nop().setlocal1(),
         {"var _loc_1:Boolean = true;"}},
        {"a stored value that is no literal",
         Code().pushfalse().pushtrue().getlocal(5).convert_b().setlocal1(),
         {"var _loc_1:Boolean = _loc_5;"}},
        {"a stored literal that is no Boolean", Code().pushfalse().pushtrue().pushbyte(1).setlocal1(),
         {"var _loc_1:int = 1;"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(h.run(row.code), row.expected);
    }
}

TEST(engine_JunkRecogniser, PushbyteThirtySevenThenThirtyFour) {
    struct Row {
        const char* what;
        std::uint32_t countAt37, countAt34;
        bool junk37, junk34;
    };
    // 37 is junk only at position 1, and 34 only at position 2 after a 37 that was itself marked.
    // Marking leaves the texts alone, and only the 37 adds to junkCount.
    const Row rows[] = {
        {"second and third instruction", 1, 2, true, true},
        {"37 first", 0, 1, false, false},
        {"37 third", 2, 3, false, false},
        {"34 too late", 1, 3, true, false},
        {"34 in place without 37 before it", 0, 2, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BodyBench bench;
        BodyState& state = bench.state();
        Instruction push37;
        push37.opcode = 0x24;
        push37.byte = 37;
        Instruction push34 = push37;
        push34.byte = 34;
        state.instructionCount = row.countAt37;
        handlers::pushByte(state, push37);
        // Taken before the second push, after which top() is the other item.
        ExprItem* first = &bench.top();
        state.instructionCount = row.countAt34;
        handlers::pushByte(state, push34);
        EXPECT_EQ(first->text, "37");
        EXPECT_EQ(bench.top().text, "34");
        EXPECT_EQ(first->isJunk, row.junk37);
        EXPECT_EQ(bench.top().isJunk, row.junk34);
        EXPECT_EQ(state.junkCount, row.junk37 ? 1u : 0u);
    }
}

// Literals count at positions 0 and 1 but no longer at 2, whereas a swap of two literals still
// counts at 2 and stops at 3.
TEST(engine_JunkRecogniser, BooleanLiteralsAndSwapsCountEarlyOnly) {
    BodyBench bench;
    BodyState& state = bench.state();
    bench.apply(handlers::pushTrue, 0x26);
    state.instructionCount = 1;
    bench.apply(handlers::pushFalse, 0x27);
    EXPECT_EQ(state.junkCount, 2u);
    state.instructionCount = 2;
    bench.apply(handlers::pushTrue, 0x26);
    EXPECT_EQ(state.junkCount, 2u);
    bench.apply(handlers::swap, 0x2B);
    EXPECT_EQ(state.junkCount, 3u);
    state.instructionCount = 3;
    bench.apply(handlers::swap, 0x2B);
    EXPECT_EQ(state.junkCount, 3u);
    // The late swap still does its work. The stack went from true, false, true to true, true,
    // false and back, so the top is true again.
    EXPECT_EQ(bench.top().value, 1);

    // A swap of values that are not both Boolean literals does not count.
    state.instructionCount = 0;
    // With the position back at 0, being late cannot be the reason. A Boolean type is not enough
    // either: x is no literal.
    bench.push("x", bench.abc().booleanType);
    bench.apply(handlers::swap, 0x2B);
    EXPECT_EQ(state.junkCount, 3u);
}

TEST(engine_JunkRecogniser, AJunkStoreMarksTheValueAndAReadOfItKeepsThePreviousOpcode) {
    BodyBench bench;
    BodyState& state = bench.state();
    // Both values are set by hand to put the store just inside the limits: two junk instructions
    // already seen, and position 5.
    state.junkCount = 2;
    state.instructionCount = 5;
    ExprItem* value = bench.push("true", bench.abc().booleanType);
    value->isConstant = true;
    bench.apply(handlers::setLocal, 0x63, 4);
    EXPECT_TRUE(value->isJunk);
    EXPECT_EQ(state.junkCount, 3u);
    EXPECT_EQ(value->text, "true");
    EXPECT_TRUE(bench.lines().empty());

    // Reading local 4 returns the very item that was stored, junk mark included, and raises
    // keepPreviousOpcode.
    bench.apply(handlers::getLocal, 0x62, 4);
    EXPECT_EQ(&bench.top(), value);
    EXPECT_TRUE(state.keepPreviousOpcode);
}

}  // namespace
}  // namespace tolvask
