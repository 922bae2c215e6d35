// Calls, construction, object and array literals, type application, returns,
// throw and closures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// Runs short bytecode bodies built with Code and compares the statements printed for them, mostly
// in tables whose rows hold a label, the code and the expected lines. A row ending in returnvalue
// shows how a value reads as an expression. One ending in setlocal3 also shows the type inferred
// for it, because the store prints a declaration. The names used in the bodies are registered in
// the harness once per fixture and passed to the instructions as indices.
class engine_Calls : public ::testing::Test {
protected:
    // Must stay the first member: fields are initialised in declaration order, and the index
    // fields below call into h from their initialisers.
    EngineHarness h;
    std::uint32_t trace = h.name("trace");
    std::uint32_t f = h.name("f");
    std::uint32_t foo = h.name("Foo");
    // A name whose text is taken from the stack at run time. It lies above the receiver and below
    // the arguments: getlocal1, getlocal2, pushbyte 1, callproperty(late, 1) reads as receiver
    // param1, name param2 and argument 1, giving param1[param2](1).
    std::uint32_t late = h.runtimeName();
    std::uint32_t hi = h.string("hi");
    // Register 0 is this, and registers 1 and 2 print as param1 and param2. Register 3 is
    // therefore the first that is no parameter, which is why a setlocal3 in the tables prints "var
    // _loc_3" with a type.
    MethodShape twoParameters = parameters(2);

    void check(const std::vector<BodyRow>& rows, const MethodShape& shape, const RunOptions& options = {}) {
        h.check(rows, shape, options);
    }
};

// call takes a function, a receiver and the arguments, so the pushnull in the first row is a
// receiver and leaves no trace in the text. The setlocal3 rows are about the declared type:
// int(param1) found through the scope chain is a conversion and gives int, while param1.int()
// merely calls a member of that name and stays untyped.
TEST_F(engine_Calls, CallsThatGiveAValue) {
    check(
        {
            {"a function value",
             Code().getlocal1().pushnull().pushbyte(1).call(1).returnvalue(),
             {"return param1(1);"}},
            {"a property of a value",
             Code().getlocal1().pushbyte(1).getlocal2().callproperty(f, 2).returnvalue(),
             {"return param1.f(1, param2);"}},
            {"a property of this", Code().getlocal0().callproperty(f, 0).returnvalue(), {"return f();"}},
            {"through findpropstrict",
             Code().findpropstrict(trace).pushstring(hi).callproperty(trace, 1).returnvalue(),
             {"return trace(\"hi\");"}},
            // getlex leaves the value of f: its own f is called.
            {"a receiver that names the member", Code().getlex(f).callproperty(f, 0).returnvalue(), {"return f.f();"}},
            {"a compound receiver",
             Code().getlocal1().getlocal2().add().callproperty(f, 0).returnvalue(),
             {"return (param1 + param2).f();"}},
            {"a runtime name",
             Code().getlocal1().getlocal2().pushbyte(1).callproperty(late, 1).returnvalue(),
             {"return param1[param2](1);"}},
            {"super", Code().getlocal0().pushbyte(1).callsuper(f, 1).returnvalue(), {"return super.f(1);"}},
            {"a conversion is typed by its type",
             Code().findpropstrict(h.intType).getlocal1().callproperty(h.intType, 1).setlocal3(),
             {"var _loc_3:int = int(param1);"}},
            {"a class's conversion too",
             Code().findpropstrict(foo).getlocal1().callproperty(foo, 1).setlocal3(),
             {"var _loc_3:Foo = Foo(param1);"}},
            {"a method's name says nothing of its value",
             Code().getlocal1().callproperty(h.intType, 0).setlocal3(),
             {"var _loc_3:* = param1.int();"}},
            {"nor a function's", Code().findpropstrict(f).callproperty(f, 0).setlocal3(), {"var _loc_3:* = f();"}},
        },
        twoParameters);
}

// Both call forms are run because they reach the output differently: callproperty leaves a value
// that returnvalue prints, while callpropvoid leaves nothing and is a statement by itself.
TEST_F(engine_Calls, InAStaticMethodTheImplicitReceiverStaysImplicit) {
    // The name may be a global (trace, int, Math): "Main.trace()" would be no call of it.
    Code value;
    value.findpropstrict(f).callproperty(f, 0).returnvalue();
    EXPECT_EQ(h.run(value, {}, RunOptions{.isStatic = true}), (Lines{"return f();"}));
    Code statement;
    statement.findpropstrict(f).pushbyte(1).callpropvoid(f, 1);
    EXPECT_EQ(h.run(statement, {}, RunOptions{.isStatic = true}), (Lines{"f(1);"}));
}

// callpropvoid, callsupervoid and constructsuper push no result, so these rows need no pop. The
// super forms still take a receiver from below their arguments, hence the leading getlocal0, but
// print it as super. The last row gets the same kind of statement from a callproperty and a pop.
TEST_F(engine_Calls, CallStatements) {
    check(
        {
            {"trace of a string", Code().findpropstrict(trace).pushstring(hi).callpropvoid(trace, 1),
             {"trace(\"hi\");"}},
            {"on this", Code().getlocal0().callpropvoid(f, 0), {"f();"}},
            {"on a value", Code().getlocal1().pushbyte(1).getlocal2().callpropvoid(f, 2), {"param1.f(1, param2);"}},
            {"on a compound value", Code().getlocal1().getlocal2().add().callpropvoid(f, 0),
             {"(param1 + param2).f();"}},
            {"with a runtime name", Code().getlocal1().getlocal2().pushbyte(1).callpropvoid(late, 1),
             {"param1[param2](1);"}},
            {"super", Code().getlocal0().getlocal1().callsupervoid(f, 1), {"super.f(param1);"}},
            {"the super constructor", Code().getlocal0().getlocal1().getlocal2().constructsuper(2),
             {"super(param1, param2);"}},
            {"the super constructor without arguments", Code().getlocal0().constructsuper(0), {"super();"}},
            {"a call value discarded", Code().getlocal1().callproperty(f, 0).pop(), {"param1.f();"}},
        },
        twoParameters);
}

// ASC 2.0 and asc.jar write no callpropvoid: every call statement is the
// call and a pop of its value, and so is a call of any other kind.
TEST_F(engine_Calls, ACallWhoseValueIsDiscardedIsAStatement) {
    std::uint32_t error = h.name("Error");
    // The pop turns a pending call value into a statement, and a coerce_a in between must not hide
    // the call. The row with two calls checks that they come out in execution order. The last row
    // is the counterpart: a call consumed by returnvalue appears once, inside the return, and not
    // also as a statement before it.
    check(
        {
            {"trace of a string", Code().findpropstrict(trace).pushstring(hi).callproperty(trace, 1).pop(),
             {"trace(\"hi\");"}},
            {"a method of this", Code().getlocal0().pushbyte(1).callproperty(f, 1).pop(), {"f(1);"}},
            {"a method of a value", Code().getlocal1().getlocal2().callproperty(f, 1).pop(), {"param1.f(param2);"}},
            {"a run-time name", Code().getlocal1().getlocal2().callproperty(late, 0).pop(), {"param1[param2]();"}},
            {"coerced before the pop", Code().getlocal1().callproperty(f, 0).coerce_a().pop(), {"param1.f();"}},
            {"super", Code().getlocal0().getlocal1().callsuper(f, 1).pop(), {"super.f(param1);"}},
            {"a function value", Code().getlocal1().pushnull().getlocal2().call(1).pop(), {"param1(param2);"}},
            {"construct", Code().getlex(foo).construct(0).pop(), {"new Foo();"}},
            {"constructprop", Code().findpropstrict(error).pushstring(hi).constructprop(error, 1).pop(),
             {"new Error(\"hi\");"}},
            {"one after another", Code().getlocal0().callproperty(f, 0).pop().getlocal1().callproperty(f, 0).pop(),
             {"f();", "param1.f();"}},
            {"a value used is no statement", Code().getlocal0().callproperty(f, 0).returnvalue(), {"return f();"}},
        },
        twoParameters);
    Code statement;
    statement.findpropstrict(f).callproperty(f, 0).pop();
    // A name found on the scope chain prints alone in a static method too: it may be a global.
    EXPECT_EQ(h.run(statement, {}, RunOptions{.isStatic = true}), (Lines{"f();"}));
}

// Optimising compilers leave a statement call's value on the stack where the
// body leaves: it still runs, before what leaves.
TEST_F(engine_Calls, AValueLeftOnTheStackWhereTheBodyLeavesIsAStatement) {
    // The body's exit has to look below the value it consumes. In the third row returnvalue takes
    // param1 from the top while f() still lies beneath it, so "f();" must be printed before
    // "return param1;". Leftovers without side effects, such as a parameter or a constant, are
    // dropped without a line. In the first row the global scope is the receiver of call and is not
    // shown.
    check(
        {
            {"before returnvoid",
             Code().getlex(trace).getglobalscope().pushstring(hi).call(1).returnvoid(),
             {"trace(\"hi\");"}},
            {"two, in order",
             Code().getlocal0().callproperty(f, 0).getlocal1().callproperty(f, 0).returnvoid(),
             {"f();", "param1.f();"}},
            {"before a return of another value",
             Code().getlocal0().callproperty(f, 0).getlocal1().returnvalue(),
             {"f();", "return param1;"}},
            {"before a throw", Code().getlocal0().callproperty(f, 0).getlocal2().throw_(), {"f();", "throw param2;"}},
            {"a value that does nothing is no statement", Code().getlocal1().pushbyte(1).returnvoid(), {}},
        },
        twoParameters);
}

// The declared type follows the constructor when it is a class name, and is * when the constructor
// is an untyped value such as param1. In the generic row applytype(1) takes int and the Vector
// below it and leaves Vector.<int>, which construct(0) then uses as its class.
TEST_F(engine_Calls, Construction) {
    check(
        {
            {"construct of a class name", Code().getlex(foo).pushbyte(1).pushbyte(2).construct(2).setlocal3(),
             {"var _loc_3:Foo = new Foo(1, 2);"}},
            {"construct discarded", Code().getlex(foo).construct(0).pop(), {"new Foo();"}},
            {"construct of a nameless constructor", Code().findproperty(foo).construct(0).setlocal3(),
             {"var _loc_3:Foo = new Foo();"}},
            {"construct of an untyped value", Code().getlocal1().construct(0).setlocal3(),
             {"var _loc_3:* = new param1();"}},
            {"constructprop", Code().findpropstrict(foo).getlocal1().getlocal2().constructprop(foo, 2).setlocal3(),
             {"var _loc_3:Foo = new Foo(param1, param2);"}},
            {"constructprop discarded", Code().findpropstrict(foo).constructprop(foo, 0).pop(), {"new Foo();"}},
            {"a generic type", Code().getlex(h.name("Vector")).getlex(h.intType).applytype(1).construct(0)
                                   .returnvalue(),
             {"return new Vector.<int>();"}},
        },
        twoParameters);
}

// A dotted class expression is put in parentheses before its argument list, while a bracketed
// late-bound one is not. A receiver of this is dropped, as for calls. The first row also shows
// that the type is still taken from the class name, Foo, although the class is reached through
// param1.
TEST_F(engine_Calls, AClassReachedThroughAnObjectKeepsItsReceiver) {
    check(
        {
            {"a class held by a parameter's property",
             Code().getlocal1().getlocal2().constructprop(foo, 1).setlocal3(),
             {"var _loc_3:Foo = new (param1.Foo)(param2);"}},
            {"a class held by a property of a property",
             Code().getlocal1().getproperty(f).constructprop(foo, 0).returnvalue(),
             {"return new (param1.f.Foo)();"}},
            {"on this: implicit", Code().getlocal0().constructprop(foo, 0).returnvalue(), {"return new Foo();"}},
            {"a late-bound name", Code().getlocal1().getlocal2().constructprop(late, 0).returnvalue(),
             {"return new param1[param2]();"}},
        },
        twoParameters);
}

// `new <int>[1, 2]`: the compilers construct a Vector of the length and store
// each element on a copy of it.
TEST_F(engine_Calls, VectorLiterals) {
    std::uint32_t vector = h.name("Vector");
    // Leaves a constructed Vector.<int> on the stack. The length is a signed byte because it is
    // passed to pushbyte, and the Code is returned by value so that the rows can chain stores onto
    // it.
    auto newVector = [&](std::int8_t length) {
        return Code().getlex(vector).getlex(h.intType).applytype(1).pushbyte(length).construct(1);
    };
    // The dup is essential: setproperty consumes the copy, the index and the value, so the vector
    // itself stays on top for the next store or for the final returnvalue. The index serves as the
    // run-time name of the property.
    auto store = [&](std::int8_t index, std::int8_t value) {
        return Code().dup().pushbyte(index).pushbyte(value).setproperty(late);
    };
    // A literal is expected when the length is constant and the stores on copies count up from
    // index 0. With length 3 and one store at 0, the remaining 3 - 1 = 2 elements are added by
    // concat(new Vector.<int>(2)), which keeps the length at 3. A first store at index 1 breaks
    // the sequence, and a length held in param1 cannot be compared with the number of stores. In
    // the last row the vector has already gone into a register, so its store is an ordinary
    // assignment.
    check(
        {
            {"two elements", newVector(2).append(store(0, 1)).append(store(1, 2)).returnvalue(),
             {"return new <int>[1, 2];"}},
            {"one element, returned", newVector(1).append(store(0, 7)).returnvalue(), {"return new <int>[7];"}},
            {"elements that are expressions",
             newVector(2)
                 .append(Code().dup().pushbyte(0).getlocal1().getlocal2().add().setproperty(late))
                 .append(Code().dup().pushbyte(1).getlocal1().getproperty(f).setproperty(late))
                 .returnvalue(),
             {"return new <int>[param1 + param2, param1.f];"}},
            {"a literal inside a literal",
             Code().getlex(vector).getlex(h.name("Object")).applytype(1).pushbyte(1).construct(1)
                 .append(Code().dup().pushbyte(0).append(newVector(1)).append(store(0, 5)).setproperty(late))
                 .returnvalue(),
             {"return new <Object>[new <int>[5]];"}},
            {"fewer stores than the length: the rest stay defaults",
             newVector(3).append(store(0, 1)).returnvalue(),
             {"return new <int>[1].concat(new Vector.<int>(2));"}},
            {"a store out of order is a store",
             newVector(2).append(store(1, 2)).returnvalue(),
             {"(new Vector.<int>(2))[1] = 2;", "return new Vector.<int>(2);"}},
            {"a length that is not a constant: no literal",
             Code().getlex(vector).getlex(h.intType).applytype(1).getlocal1().construct(1).returnvalue(),
             {"return new Vector.<int>(param1);"}},
            {"a vector stored in a local and filled there: stores",
             newVector(1).coerce_a().setlocal3().getlocal3().pushbyte(0).pushbyte(4).setproperty(late),
             {"var _loc_3:* = new Vector.<int>(1);", "_loc_3[0] = 4;"}},
        },
        twoParameters);
}

TEST_F(engine_Calls, ObjectAndArrayLiterals) {
    std::uint32_t a = h.string("a");
    std::uint32_t b = h.string("b");
    // newobject(n) takes 2n values, each name pushed before its value, and newarray(n) takes n,
    // with the deepest printed first. A name that is a string constant loses its quotes, and one
    // that is another expression is printed as it stands. In the last row applytype(2) takes int
    // and String above Map; the value shows both parameters, but the declared type is plain Map.
    check(
        {
            {"an object", Code().pushstring(a).pushbyte(1).pushstring(b).pushbyte(2).newobject(2).setlocal3(),
             {"var _loc_3:Object = {a:1, b:2};"}},
            {"an empty object", Code().newobject(0).returnvalue(), {"return {};"}},
            {"a name that is no string", Code().getlocal1().getlocal2().newobject(1).returnvalue(),
             {"return {param1:param2};"}},
            {"an array", Code().pushbyte(1).getlocal1().newarray(2).setlocal3(),
             {"var _loc_3:Array = [1, param1];"}},
            {"an empty array", Code().newarray(0).returnvalue(), {"return [];"}},
            {"elements keep their blanks bare", Code().getlocal1().getlocal2().add().newarray(1).returnvalue(),
             {"return [param1 + param2];"}},
            {"a type with two parameters", Code().getlex(h.name("Map")).getlex(h.intType).getlex(h.stringType)
                                                .applytype(2).setlocal3(),
             {"var _loc_3:Map = Map.<int, String>;"}},
        },
        twoParameters);
}

TEST_F(engine_Calls, AnObjectNameLosesItsQuotesInTheItemItself) {
    // The dup leaves two entries for one string. newobject uses the upper one as a property name,
    // the pop drops the object, and returnvalue then prints the lower entry. That it reads key
    // without quotes shows that both entries share one item, which newobject changed.
    Code code;
    code.pushstring(h.string("key")).dup().pushbyte(1).newobject(1).pop().returnvalue();
    EXPECT_EQ(h.run(code), (Lines{"return key;"}));
}

TEST_F(engine_Calls, Returns) {
    // Whether returnvoid is printed depends on its position: as the last instruction it says
    // nothing the end of the body does not, but with code after it the line must be kept or that
    // code would seem to run. In the last row the trailing returnvoid adds nothing after "return
    // param1;".
    check(
        {
            {"returnvoid at the end prints nothing", Code().getlocal0().callpropvoid(f, 0).returnvoid(), {"f();"}},
            {"returnvoid in the middle", Code().returnvoid().getlocal0().callpropvoid(f, 0),
             {"return;", "f();"}},
            {"returnvalue at the end", Code().getlocal1().returnvalue(), {"return param1;"}},
            {"returnvalue in the middle", Code().getlocal1().returnvalue().returnvoid(), {"return param1;"}},
        },
        twoParameters);
}

TEST_F(engine_Calls, Throw) {
    // A copy, so that the handlers are added for this test's table without changing the shape held
    // by the fixture.
    MethodShape shape = twoParameters;
    // Handlers only: their try ranges lie beyond the code.
    shape.exceptions = {ExceptionSpec{1000, 1001, 1002, 0, 0},
                        ExceptionSpec{1000, 1001, 1002, h.name("Error"), h.name("e")}};
    // The operand of newcatch selects the handler: 0 is the one without type and name, 1 the one
    // that prints as e:Error. Rethrowing the value of the first is how a finally block ends, so
    // the throw is left out and the block is empty. Rethrowing a named exception is a real
    // statement and stays. The pop discards the scope object that newcatch pushed.
    check(
        {
            {"a value", Code().getlocal1().throw_(), {"throw param1;"}},
            {"a new error", Code().findpropstrict(h.name("Error")).pushstring(hi).constructprop(h.name("Error"), 1)
                                .throw_(),
             {"throw new Error(\"hi\");"}},
            {"the untyped value of a finally handler", Code().newcatch(0).pop().throw_(), {"finally", "{", "}"}},
            {"a caught exception", Code().newcatch(1).pop().throw_(), {"catch(e:Error)", "{", "\tthrow e;", "}"}},
        },
        shape);
}

TEST_F(engine_Calls, MoreArgumentsThanValuesTakeWhatIsThere) {
    // Both counts exceed the stack. callpropvoid(f, 5) finds one value, takes it as the argument
    // and has no receiver left, giving f(1). newarray(7) finds 2 and 3 and gives [2, 3]. The pops
    // must stop at an empty stack, and the values found must keep their order.
    Code code;
    code.pushbyte(1).callpropvoid(f, 5).pushbyte(2).pushbyte(3).newarray(7).returnvalue();
    EXPECT_EQ(h.run(code), (Lines{"f(1);", "return [2, 3];"}));
}

// A late-bound name of a super call is shown in brackets, as getsuper and
// setsuper already show it; "super.(1)" is no ActionScript.
TEST_F(engine_Calls, SuperCallsShowALateBoundName) {
    // In the second row the argument count is 0, so param1 on top of the stack is the name and
    // this below it is the receiver. Reading the name as an argument or as the receiver would
    // shift everything under it.
    check(
        {
            {"callsuper", Code().getlocal0().getlocal1().pushbyte(1).callsuper(late, 1).returnvalue(),
             {"return super[param1](1);"}},
            {"callsupervoid", Code().getlocal0().getlocal1().callsupervoid(late, 0), {"super[param1]();"}},
        },
        twoParameters);
}

// Covers newfunction, which prints the closure's body at the point where it is met and leaves the
// closure's name as a value. The harness records the calls made to the nested function printer, so
// the tests can check both the text and the arguments passed down. Several tests depend on method
// indices being handed out in sequence, because a body that refers to itself or to a later method
// needs an index before that method is added.
class engine_Closures : public ::testing::Test {
protected:
    EngineHarness h;
    std::uint32_t trace = h.name("trace");

    // The index the next added method will have.
    std::uint32_t nextMethod() { return h.abc.addMethod({}) + 1; }
    // The name is built from the method index alone, so the declaration and later uses of the
    // value agree without a lookup.
    static std::string name(std::uint32_t method) { return "_func_" + std::to_string(method); }
};

TEST_F(engine_Closures, AClosureIsPrintedWhereItIsMadeAndPassedOnByName) {
    std::uint32_t closure = h.addMethod(Code().pushbyte(1).returnvalue());
    Code code;
    // The order matters: the function is printed by newfunction itself, after the first trace and
    // before the setlocal1 that stores it. The later getlocal1 reads the variable, so the body is
    // not printed a second time.
    code.findpropstrict(trace).callpropvoid(trace, 0)
        .newfunction(closure).setlocal1()
        .findpropstrict(trace).getlocal1().callpropvoid(trace, 1);
    EXPECT_EQ(h.run(code, {}, RunOptions{.baseIndent = 1}), (Lines{
                                                                "\ttrace();",
                                                                "\tfunction " + name(closure) + "()",
                                                                "\t{",
                                                                "\t\treturn 1;",
                                                                "\t}",
                                                                "\tvar _loc_1:Function = " + name(closure) + ";",
                                                                "\ttrace(_loc_1);",
                                                            }));
    // One recorded call shows that using the value again did not reach the printer. The indent
    // passed is that of the surrounding statements, 1 here, from which the body's own lines get
    // two tabs.
    ASSERT_EQ(h.nestedCalls().size(), 1u);
    const NestedCall& call = h.nestedCalls()[0];
    EXPECT_EQ(call.indent, 1);
    EXPECT_EQ(call.className, h.className);
    EXPECT_EQ(call.method, closure);
    EXPECT_EQ(call.name, name(closure));
    EXPECT_FALSE(call.isStatic);
    EXPECT_FALSE(call.isInitializer);
}

TEST_F(engine_Closures, AClosureIsPrintedAtTheIndentOfTheStatementsAroundIt) {
    std::uint32_t closure = h.addMethod(Code().returnvoid());
    MethodShape shape;
    shape.method.paramTypes = {0};
    Code code;
    // pushwith opens a block, so newfunction is met one level deeper than the base indent of 0,
    // and that current level must be handed to the printer. No popscope follows, so the with block
    // is closed by the end of the body. The pop of the function value prints nothing.
    code.getlocal1().pushwith().newfunction(closure).pop();
    EXPECT_EQ(h.run(code, shape), (Lines{"with(param1)", "{", "\tfunction " + name(closure) + "()", "\t{", "\t}",
                                         "}"}));
    ASSERT_EQ(h.nestedCalls().size(), 1u);
    EXPECT_EQ(h.nestedCalls()[0].indent, 1);
}

// The closure runs when it is called, not when the class is set up: its
// stores are no initial values.
TEST_F(engine_Closures, AClosureOfTheStaticInitializerKeepsItsStores) {
    std::uint32_t count = h.name("count");
    h.classTraits = {slotTrait(count, 1, h.intType)};
    std::uint32_t closure = h.addMethod(Code().findproperty(count).pushbyte(7).setproperty(count));
    Code code;
    // The static and initializer flags are passed on to the closure, as the checks below confirm,
    // so they cannot by themselves decide whether a store is an initial value. The store to count
    // must appear as a statement inside the function.
    code.newfunction(closure).pop();
    RunOptions options;
    options.isStatic = true;
    options.isInitializer = true;
    EXPECT_EQ(h.run(code, {}, options), (Lines{"function " + name(closure) + "()", "{", "\tcount = 7;", "}"}));
    ASSERT_EQ(h.nestedCalls().size(), 1u);
    EXPECT_TRUE(h.nestedCalls()[0].isStatic);
    EXPECT_TRUE(h.nestedCalls()[0].isInitializer);
    EXPECT_EQ(h.context().slotValues[h.classSlot(count)], "");
}

TEST_F(engine_Closures, AClosureOfItselfIsNotPrintedAgain) {
    // nextMethod adds an empty method and returns the index after it, so the very next method
    // added must be the one meant. Another added in between would shift the index, which the
    // assertion on the following line would catch.
    std::uint32_t self = nextMethod();
    ASSERT_EQ(h.addMethod(Code().newfunction(self).setlocal1().getlocal1().returnvalue()), self);
    EXPECT_EQ(h.decompile(self), (Lines{
                                     "// TODO: function " + name(self) + " is not printed again inside itself",
                                     "var _loc_1:Function = " + name(self) + ";",
                                     "return _loc_1;",
                                 }));
    EXPECT_TRUE(h.nestedCalls().empty());
}

TEST_F(engine_Closures, TwoClosuresThatMakeEachOtherArePrintedOnce) {
    // With first = n, the bodies are n, which makes n + 1, and n + 1, which makes n. Printing n
    // opens n + 1 and there meets n again. Comparing with the innermost function alone would miss
    // this, so the whole chain of open functions has to be checked.
    std::uint32_t first = nextMethod();
    std::uint32_t second = first + 1;
    ASSERT_EQ(h.addMethod(Code().newfunction(second).pop()), first);
    ASSERT_EQ(h.addMethod(Code().newfunction(first).pop()), second);
    EXPECT_EQ(h.decompile(first), (Lines{
                                      "function " + name(second) + "()",
                                      "{",
                                      "\t// TODO: function " + name(first) + " is not printed again inside itself",
                                      "}",
                                  }));
}

TEST_F(engine_Closures, ADeepChainOfClosuresComesToAnEnd) {
    const std::uint32_t depth = 100;
    std::uint32_t first = nextMethod();
    // Each body makes the method after it, so no index repeats and the check for a function inside
    // itself does not end the descent. The last body names first + 100, one past the last method
    // added here.
    for (std::uint32_t i = 0; i < depth; ++i) {
        h.addMethod(Code().newfunction(first + i + 1).pop());
    }
    Lines lines = h.decompile(first);
    ASSERT_FALSE(lines.empty());
    std::size_t todo = 0;
    for (const std::string& line : lines) {
        // The comparison adds 0 or 1, so this counts lines that hold a note. One is expected, at
        // the point where the descent stops.
        todo += line.find("// TODO") != std::string::npos;
    }
    EXPECT_EQ(todo, 1u);
    // A closure whose body is only the next closure takes three lines, the header and two braces.
    // A hundred levels come to about 300, so the bound of 400 leaves room for the note but not for
    // bodies printed repeatedly.
    EXPECT_LT(lines.size(), 4 * depth);
}

TEST_F(engine_Closures, AClosureSharesTheScopesAndItemsOfTheBodyAroundIt) {
    std::uint32_t x = h.name("x");
    std::uint32_t closure = h.addMethod(Code().getscopeobject(1).getproperty(x).returnvalue());
    MethodShape shape;
    shape.method.paramTypes = {0};
    Code code;
    // The two pushscope calls put this at scope 0 and param1 at scope 1. The closure reads scope 1
    // without pushing one, so its "param1.x" comes from the body around it. Afterwards the outer
    // code reads scope 1 again and returns the string pushed first, so the closure must leave both
    // the scopes and the stack as it found them.
    code.pushstring(h.string("kept"))
        .getlocal0().pushscope().getlocal1().pushscope()
        .newfunction(closure).pop()
        .getscopeobject(1).getproperty(x).setlocal2()
        .returnvalue();
    EXPECT_EQ(h.run(code, shape), (Lines{
                                      "function " + name(closure) + "()",
                                      "{",
                                      "\treturn param1.x;",
                                      "}",
                                      "var _loc_2:* = param1.x;",
                                      "return \"kept\";",
                                  }));
}

TEST_F(engine_Closures, AClosureThatStopsEarlyLeavesTheBodyAroundItGoingOn) {
    std::uint32_t closure = h.addMethod(Code().getlocal0().pushwith().op(0xF2));
    Code code;
    // Making the same closure twice shows that an early stop still cleans up. If the first run
    // left the function marked as open, the second would print the note about a function inside
    // itself. If its with block stayed open, the second copy and the final trace would be
    // indented.
    code.newfunction(closure).pop().newfunction(closure).pop().findpropstrict(trace).callpropvoid(trace, 0);
    const Lines closureLines = {
        "function " + name(closure) + "()",
        "{",
        "\twith(this)",
        "\t{",
        "\t\t// TODO: Unrecognized command 0xf2",
        "\t}",
        "}",
    };
    Lines expected = closureLines;
    expected.insert(expected.end(), closureLines.begin(), closureLines.end());
    expected.push_back("trace();");
    EXPECT_EQ(h.run(code), expected);
    EXPECT_EQ(h.nestedCalls().size(), 2u);
}

TEST_F(engine_Closures, WithoutANestedFunctionPrinterTheClosureIsOnlyAValue) {
    std::uint32_t closure = h.addMethod(Code().returnvoid());
    RunOptions options;
    // Clears the printer in the context before the body runs. newfunction then has to check for it
    // and skip the declaration, while still pushing the name and its Function type for the store.
    options.prepare = [](PrintContext& context) { context.printNestedFunction = nullptr; };
    Code code;
    code.newfunction(closure).setlocal1();
    EXPECT_EQ(h.run(code, {}, options), (Lines{"var _loc_1:Function = " + name(closure) + ";"}));
}

}  // namespace
}  // namespace tolvask
