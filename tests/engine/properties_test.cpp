// Finding, reading, writing and deleting properties, super access, XML
// descendants, scopes, activation slots and the static initializer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/handlers.h"
#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so names, script traits and class traits
// that one test adds to the harness are not seen by the next one.
class engine_Properties : public ::testing::Test {
protected:
    // It has to stay the first member: the name indexes below are initialised by calls on it, and
    // C++ initialises members in the order of their declaration.
    EngineHarness h;
    std::uint32_t trace = h.name("trace");
    std::uint32_t x = h.name("x");
    // A name that carries no text of its own but is taken from the operand stack at run time. Code
    // using it pushes the name after the object, and for a store the value after both.
    std::uint32_t late = h.runtimeName();
    // Register 0 holds this and registers 1 and 2 the parameters, so register 3 is the first free
    // one. That is why stored results in these rows print as _loc_3.
    MethodShape twoParameters = parameters(2);

    void check(const std::vector<BodyRow>& rows, const MethodShape& shape, const RunOptions& options = {}) {
        h.check(rows, shape, options);
    }
};

// The rows differ in what stands under the name on the stack. A find leaves a scope, which prints
// as nothing, while a value prints with a dot; a compound value such as param1 + param2 needs
// parentheses, since the dot would otherwise bind to param2 alone.
TEST_F(engine_Properties, ReadingAProperty) {
    check(
        {
            {"through findpropstrict the name alone", Code().findpropstrict(x).getproperty(x).returnvalue(),
             {"return x;"}},
            {"of a value", Code().getlocal1().getproperty(x).returnvalue(), {"return param1.x;"}},
            // getlex leaves the value of x: its own x is read from it.
            {"a name read from itself", Code().getlex(x).getproperty(x).returnvalue(), {"return x.x;"}},
            {"through findproperty", Code().findproperty(x).getproperty(x).returnvalue(), {"return x;"}},
            {"of a compound value", Code().getlocal1().getlocal2().add().getproperty(x).returnvalue(),
             {"return (param1 + param2).x;"}},
            {"with a runtime name the name is ignored",
             Code().getlocal1().getlocal2().getproperty(late).returnvalue(), {"return param1[param2];"}},
            // The multiname tells an attribute, not the type of the value read from.
            {"a child of an XMLList", Code().getlocal1().coerce(h.xmlListType).getproperty(x).returnvalue(),
             {"return param1.x;"}},
            {"a child of an XML", Code().getlocal1().coerce(h.xmlType).getproperty(x).returnvalue(),
             {"return param1.x;"}},
            {"a chain", Code().getlocal1().getproperty(h.name("a")).getproperty(h.name("b")).returnvalue(),
             {"return param1.a.b;"}},
        },
        twoParameters);
}

// A variable named like the member it reads (`fixed.fixed`, `run.run()`) is a
// receiver like any other; only the scope a find leaves prints as nothing.
TEST_F(engine_Properties, AReceiverNamedLikeItsMemberIsWritten) {
    // The same text is used twice in two forms: h.name gives the index of a multiname for the
    // instructions, h.string the index of a string for the parameter names and the debug records.
    // The two indexes are not interchangeable.
    std::uint32_t fixed = h.name("fixed");
    std::uint32_t run = h.name("run");
    MethodShape named = parameters(2);
    named.method.paramNames = {h.string("fixed"), h.string("run")};
    // In the ABC format parameter names are optional and this flag announces them, so the list and
    // the flag have to be set together.
    named.method.flags |= MethodFlag::HasParamNames;
    // The debug record counts registers from the first one after this: its register operand 2
    // names register 3, the one that setlocal3 then writes. With param1 named fixed, the row
    // therefore gives var size:* = fixed, and the read that follows gives size.size.
    check(
        {
            {"a property of a parameter", Code().getlocal1().getproperty(fixed).returnvalue(),
             {"return fixed.fixed;"}},
            {"a property of a debug-named local",
             Code().debug(1, h.string("size"), 2, 1).getlocal1().setlocal3().getlocal3().getproperty(h.name("size"))
                 .returnvalue(),
             {"var size:* = fixed;", "return size.size;"}},
            {"a method called on it", Code().getlocal2().callproperty(run, 0).returnvalue(), {"return run.run();"}},
            {"a method called for its effect", Code().getlocal2().callpropvoid(run, 0).returnvoid(), {"run.run();"}},
            {"a class constructed from it", Code().getlocal2().constructprop(run, 0).returnvalue(),
             {"return new (run.run)();"}},
            {"a store into it", Code().getlocal1().pushbyte(1).setproperty(fixed).returnvoid(), {"fixed.fixed = 1;"}},
            {"found through the scopes: the name alone", Code().findpropstrict(fixed).getproperty(fixed).returnvalue(),
             {"return fixed;"}},
        },
        named);
}

// An attribute name (QNameA, MultinameA) keeps its "@" whatever the type of
// its object, and alone too, as in the test of an E4X filter.
TEST_F(engine_Properties, AnAttributeNameKeepsItsMark) {
    std::uint32_t publicNs = h.abc.addNamespace(0x16, "");
    // The attribute mark lies in the kind of the multiname, not in its text: the last row reads an
    // ordinary name with the same string mimeType and must print without the "@".
    std::uint32_t mimeType = h.abc.addQName(publicNs, h.string("mimeType"), 0x0D);
    // This kind refers to a set of namespaces instead of a single one, so the mark has to be
    // recognised for both kinds separately.
    std::uint32_t anyMimeType = h.abc.addMultiname(h.string("mimeType"), h.abc.addNsSet({publicNs}), 0x0E);
    check(
        {
            {"alone", Code().findproperty(mimeType).getproperty(mimeType).getlocal1().op(0xAB).returnvalue(),
             {"return @mimeType == param1;"}},
            {"of an untyped value", Code().getlocal1().getproperty(mimeType).returnvalue(),
             {"return param1.@mimeType;"}},
            {"a MultinameA", Code().getlocal1().getproperty(anyMimeType).returnvalue(), {"return param1.@mimeType;"}},
            {"an element name of an untyped value stays one",
             Code().getlocal1().getproperty(h.name("mimeType")).returnvalue(), {"return param1.mimeType;"}},
        },
        twoParameters);
}

// No parameters are given, so register 1 is already a free local and the store declares _loc_1.
// The variable is declared with * although the value is known by the name Timer.
TEST_F(engine_Properties, GetlexIsTheNameTypedByItself) {
    std::uint32_t timer = h.qname("flash.utils", "Timer");
    Code code;
    code.getlex(timer).setlocal1();
    EXPECT_EQ(h.run(code), (Lines{"var _loc_1:* = Timer;"}));
}

// Both values are popped and nothing is printed that matters here; what is tested is a side effect
// of resolving the names. One name goes through getlex and the other through a find with a
// construction, so both paths have to record their package.
TEST_F(engine_Properties, ResolvedNamesRecordTheirNamespaceForTheImports) {
    std::uint32_t timer = h.qname("flash.utils", "Timer");
    std::uint32_t sprite = h.qname("flash.display", "Sprite");
    Code code;
    code.getlex(timer).pop().findpropstrict(sprite).constructprop(sprite, 0).pop();
    h.run(code);
    // The import set holds string indexes. Adding the package name again has to yield the index of
    // the equal string that is already in the pool, otherwise the lookups below would miss.
    std::uint32_t utils = h.abc.addString("flash.utils");
    std::uint32_t display = h.abc.addString("flash.display");
    EXPECT_EQ(h.context().importSet.count(utils), 1u);
    EXPECT_EQ(h.context().importSet.count(display), 1u);
}

// A store takes its operands from the stack in reverse: the value first, then a runtime name if
// there is one, then the object. In the runtime row the pushes param1, param2, 1 therefore become
// param1[param2] = 1.
TEST_F(engine_Properties, WritingAProperty) {
    std::uint32_t count = h.name("count");
    check(
        {
            {"through findproperty", Code().findproperty(x).getlocal1().setproperty(x), {"x = param1;"}},
            {"through findpropstrict", Code().findpropstrict(x).pushbyte(1).setproperty(x), {"x = 1;"}},
            {"of a value", Code().getlocal1().pushbyte(1).setproperty(x), {"param1.x = 1;"}},
            {"initproperty", Code().getlocal0().pushbyte(1).initproperty(count), {"this.count = 1;"}},
            {"with a runtime name", Code().getlocal1().getlocal2().pushbyte(1).setproperty(late),
             {"param1[param2] = 1;"}},
            {"a compound value", Code().findproperty(x).getlocal1().getlocal2().multiply().setproperty(x),
             {"x = param1 * param2;"}},
        },
        twoParameters);
}

// The object under the name is this, yet it prints as super. The last row uses the name int as a
// property only to make the type visible: the result takes its type from the name, so the
// declaration reads _loc_3:int.
TEST_F(engine_Properties, SuperAccess) {
    check(
        {
            {"getsuper", Code().getlocal0().getsuper(x).returnvalue(), {"return super.x;"}},
            {"getsuper with a runtime name", Code().getlocal0().getlocal1().getsuper(late).returnvalue(),
             {"return super[param1];"}},
            {"setsuper", Code().getlocal0().getlocal1().setsuper(x), {"super.x = param1;"}},
            {"setsuper with a runtime name", Code().getlocal0().getlocal1().getlocal2().setsuper(late),
             {"super[param1] = param2;"}},
            {"getsuper is typed by the name", Code().getlocal0().getsuper(h.intType).setlocal3(),
             {"var _loc_3:int = super.int;"}},
        },
        twoParameters);
}

// The result is typed XMLList whatever the receiver is, which shows in the declaration of _loc_3.
// A name known only at run time has no form with two dots, so that row falls back on a call of the
// method descendants.
TEST_F(engine_Properties, DescendantsKeepTheirSyntax) {
    std::uint32_t item = h.name("item");
    check(
        {
            {"by name", Code().getlocal1().getdescendants(item).setlocal3(), {"var _loc_3:XMLList = param1..item;"}},
            // x..[name] is no expression.
            {"with a runtime name", Code().getlocal1().getlocal2().getdescendants(late).returnvalue(),
             {"return param1.descendants(param2);"}},
        },
        twoParameters);
}

// E4X keeps its own syntax: attributes, qualified names, descendants, the
// names read inside a filter, and the default namespace.
TEST_F(engine_Properties, XmlNamesKeepTheirForm) {
    std::uint32_t anyNamespace = h.abc.packageNamespace("");
    std::uint32_t id = h.abc.addQName(anyNamespace, h.string("id"), MultinameKind::QNameA);
    std::uint32_t anyAttribute = h.abc.addQName(anyNamespace, h.string("*"), MultinameKind::QNameA);
    std::uint32_t set = h.abc.addNsSet({anyNamespace});
    std::uint32_t multiAttribute = h.abc.addMultiname(h.string("kind"), set, MultinameKind::MultinameA);
    // A late name holds just its kind and a namespace set. The name itself comes from the stack,
    // so the row pushes param2 after the object and gets it back inside the brackets of @[param2].
    std::uint32_t lateAttribute = h.abc.addRawMultiname(ByteWriter().u8(MultinameKind::MultinameLA).u30(set).take());
    // Here the halves are swapped: the local name is fixed in the pool and the namespace comes
    // from the stack. With param1 and param2 pushed, the first is the object and the second the
    // namespace, giving param1.param2::name.
    std::uint32_t qualified = h.abc.addRawMultiname(ByteWriter().u8(MultinameKind::RTQName).u30(h.string("name")).take());
    // Nothing but the kind byte is stored, because both halves come from the stack. The namespace
    // is pushed before the name, so the row has three values for one read: object param1,
    // namespace param2 and name "n".
    std::uint32_t qualifiedLate = h.abc.addRawMultiname(ByteWriter().u8(MultinameKind::RTQNameL).take());
    std::uint32_t uri = h.string("http://example.org/ns");
    std::uint32_t kind = h.abc.addQName(anyNamespace, h.string("kind"), MultinameKind::QNameA);
    std::uint32_t fruit = h.string("fruit");
    // The two rows on the default namespace differ in where the URI comes from: the first
    // instruction carries a string index as its operand and prints a quoted literal, the second
    // takes the value from the stack and prints its expression.
    check(
        {
            {"an attribute", Code().getlocal1().getproperty(id).returnvalue(), {"return param1.@id;"}},
            {"an attribute of several namespaces", Code().getlocal1().getproperty(multiAttribute).returnvalue(),
             {"return param1.@kind;"}},
            {"every attribute", Code().getlocal1().getproperty(anyAttribute).returnvalue(), {"return param1.@*;"}},
            {"an attribute named at run time", Code().getlocal1().getlocal2().getproperty(lateAttribute).returnvalue(),
             {"return param1.@[param2];"}},
            {"a qualified name", Code().getlocal1().getlocal2().getproperty(qualified).returnvalue(),
             {"return param1.param2::name;"}},
            {"a qualified name named at run time",
             Code().getlocal1().getlocal2().pushstring(h.string("n")).getproperty(qualifiedLate).returnvalue(),
             {"return param1.param2::[\"n\"];"}},
            {"an attribute written", Code().getlocal1().pushbyte(3).setproperty(id), {"param1.@id = 3;"}},
            {"an attribute deleted", Code().getlocal1().deleteproperty(id).pop(), {"delete param1.@id;"}},
            {"descendant attributes", Code().getlocal1().getdescendants(id).returnvalue(), {"return param1..@id;"}},
            {"a filter's attribute through getlex", Code().getlex(kind).pushstring(fruit).op(0xAB).returnvalue(),
             {"return @kind == \"fruit\";"}},
            {"a filter's attribute through findpropstrict",
             Code().findpropstrict(kind).getproperty(kind).returnvalue(), {"return @kind;"}},
            {"the default namespace", Code().op(0x06).u30(uri), {"default xml namespace = \"http://example.org/ns\";"}},
            {"the default namespace at run time", Code().getlocal1().op(0x07),
             {"default xml namespace = param1;"}},
        },
        twoParameters);
}

// Deleting leaves a Boolean on the stack, so it is an expression until something consumes it. A
// pop turns it into a statement of its own, and a store into a register makes it the initial value
// of a variable typed Boolean.
TEST_F(engine_Properties, DeletingAProperty) {
    check(
        {
            {"discarded", Code().getlocal1().deleteproperty(x).pop(), {"delete param1.x;"}},
            {"with a runtime name", Code().getlocal1().getlocal2().deleteproperty(late).pop(),
             {"delete param1[param2];"}},
            {"kept", Code().getlocal1().deleteproperty(x).setlocal3(), {"var _loc_3:Boolean = delete param1.x;"}},
            {"of a compound object", Code().getlocal1().getlocal2().add().deleteproperty(x).pop(),
             {"delete (param1 + param2).x;"}},
        },
        twoParameters);
}

// Only a scope pushed by pushwith opens a block. The third row pops once more than it pushed and
// must neither fail nor print a closing brace; in the last one the body ends with the scope still
// pushed, and the block is closed all the same.
TEST_F(engine_Properties, WithBlocks) {
    check(
        {
            {"pushwith and popscope",
             Code().getlocal1().pushwith().findpropstrict(trace).callpropvoid(trace, 0).popscope().getlocal2().pop(),
             {"with(param1)", "{", "\ttrace();", "}"}},
            {"nested", Code().getlocal1().pushwith().getlocal2().pushwith().popscope().popscope(),
             {"with(param1)", "{", "\twith(param2)", "\t{", "\t}", "}"}},
            {"popscope without a with", Code().getlocal1().pushscope().popscope().popscope(), {}},
            {"a with left open", Code().getlocal1().pushwith(), {"with(param1)", "{", "}"}},
        },
        twoParameters);
}

// Scope objects are counted from the outermost, starting at 0: after pushing this and then param1,
// index 1 is param1. The global scope, and an index past the list, print as nothing, so a property
// read from them is the bare name. In the last row index 0 still gives param1 after the popscope,
// since the list of scope objects outlives the pop.
TEST_F(engine_Properties, ScopeObjects) {
    check(
        {
            {"the global scope is not the first scope pushed", Code().getlocal0().pushscope().getlocal1().pushscope()
                                                                    .getglobalscope().getproperty(x).returnvalue(),
             {"return x;"}},
            {"a scope object by index", Code().getlocal0().pushscope().getlocal1().pushwith().getscopeobject(1)
                                            .getproperty(x).returnvalue(),
             {"with(param1)", "{", "\treturn param1.x;", "}"}},
            {"no global scope", Code().getglobalscope().getproperty(x).returnvalue(), {"return x;"}},
            {"an index beyond the scopes", Code().getlocal0().pushscope().getscopeobject(1).getproperty(x)
                                               .returnvalue(),
             {"return x;"}},
            {"popscope keeps the scope list", Code().getlocal1().pushscope().popscope().getscopeobject(0)
                                                  .getproperty(x).returnvalue(),
             {"return param1.x;"}},
        },
        twoParameters);
}

// A name the code finds on the scope chain prints alone, in every kind of body:
// "this.Math", "Main.int(x)" or "this.NaN" would not name the global.
TEST_F(engine_Properties, NamesFoundOnTheScopeChainPrintAlone) {
    std::uint32_t math = h.name("Math");
    std::uint32_t max = h.name("max");
    std::uint32_t nan = h.name("NaN");
    std::uint32_t regexp = h.name("RegExp");
    std::uint32_t vector = h.qname("__AS3__.vec", "Vector");
    std::uint32_t integer = h.intType;
    // The usual pair of instructions that leaves the value of a global on the stack. The lambda's
    // return type is deduced as a plain Code, so the caller gets an object of its own and not a
    // reference into the temporary built here.
    auto found = [](std::uint32_t name) { return Code().findpropstrict(name).getproperty(name); };
    // The nested vector shows how applytype works on the stack: it holds Vector, Vector, int; the
    // first applytype joins the upper two into Vector.<int>, and the second applies the remaining
    // Vector to that result.
    std::vector<BodyRow> rows{
        {"a global object", found(math).getlocal1().getlocal2().callproperty(max, 2).returnvalue(),
         {"return Math.max(param1, param2);"}},
        {"a global value through findproperty", Code().findproperty(nan).getproperty(nan).returnvalue(),
         {"return NaN;"}},
        {"a call of a global function", Code().findpropstrict(integer).getlocal1().callproperty(integer, 1).returnvalue(),
         {"return int(param1);"}},
        {"a construction", Code().findpropstrict(regexp).getlocal1().constructprop(regexp, 1).returnvalue(),
         {"return new RegExp(param1);"}},
        {"a vector type", found(vector).append(found(integer)).applytype(1).construct(0).returnvalue(),
         {"return new Vector.<int>();"}},
        {"a vector of vectors",
         found(vector).append(found(vector)).append(found(integer)).applytype(1).applytype(1).construct(0)
             .returnvalue(),
         {"return new Vector.<Vector.<int>>();"}},
        {"a member written", Code().findproperty(x).getlocal1().setproperty(x), {"x = param1;"}},
        {"a member deleted", Code().findpropstrict(x).deleteproperty(x).returnvalue(), {"return delete x;"}},
    };
    // The same rows with the same expected text run as an instance method, a static method and a
    // nested function. A qualifier such as this or the class name that is added in just one of
    // these bodies fails in that run.
    check(rows, twoParameters);
    check(rows, twoParameters, RunOptions{.isStatic = true});
    check(rows, twoParameters, RunOptions{.nested = true});
}

// The global scope's slots are the traits of the script that defines the class.
TEST_F(engine_Properties, GlobalScopeSlotsAreNamedByTheScript) {
    std::uint32_t settings = h.qname("app", "Settings");
    std::uint32_t limit = h.name("LIMIT");
    std::uint32_t hits = h.name("hits");
    // Settings takes slot 2 and LIMIT slot 3 of the script. Neither 0 nor 9 is given to a trait,
    // which is why the rows that read those slots expect an empty expression.
    h.scriptTraits = {slotTrait(settings, 2), TraitSpec{limit, 6, 3, h.intType, 0, 0, {}}};
    check(
        {
            {"a class", Code().getglobalscope().getslot(2).getproperty(hits).returnvalue(),
             {"return Settings.hits;"}},
            {"a class in a scope object list", Code().getlocal0().pushscope().getglobalscope().getslot(2).returnvalue(),
             {"return Settings;"}},
            {"a package constant, typed by its trait", Code().getglobalscope().getslot(3).setlocal2(),
             {"var _loc_2:int = LIMIT;"}},
            {"a package variable written", Code().getglobalscope().getlocal1().setslot(3), {"LIMIT = param1;"}},
            {"an unknown slot", Code().getglobalscope().getslot(9).returnvalue(), {"return ;"}},
            {"the class itself has no slot id here", Code().getglobalscope().getslot(0).returnvalue(), {"return ;"}},
        },
        parameters(1));
    // Without the class being printed, the body still sees the script it
    // initialises (here the same method is the script's initialiser).
    EXPECT_EQ(h.run(Code().getglobalscope().getslot(2).returnvalue(), {}, RunOptions{.withClassInfo = false}),
              (Lines{"return Settings;"}));
}

// "Settings.hits++", "count++" and "Main.total += 2" keep their receiver in a
// register (dup; setlocal) to store back through; the statements keep its name.
TEST_F(engine_Properties, AFixedReceiverCopiedToARegisterKeepsItsName) {
    std::uint32_t settings = h.qname("app", "Settings");
    std::uint32_t hits = h.name("hits");
    h.scriptTraits = {slotTrait(settings, 2)};
    // Builds the code of a step on a member. One copy of the receiver goes to register 2 for the
    // store and the other is used up by the read; the raised value waits in register 3, then both
    // registers are read back for setproperty and killed. The parameter is taken by value, so
    // extending it leaves the caller's code alone.
    auto increment = [&](Code receiver) {
        return receiver.dup().setlocal2().getproperty(hits).increment_i().setlocal3().getlocal2().getlocal3()
            .setproperty(hits).kill(3).kill(2);
    };
    // With one parameter, registers 2 and 3 are free for the temporaries. The fourth row uses
    // register 2 for two receivers in turn, so the name remembered for it has to be replaced by
    // the second store; otherwise Settings.hits++ would print twice. The fifth row stores with no
    // dup before it, so no copy stays on the stack, and the register becomes a declared variable.
    check(
        {
            {"a class from the global scope", increment(Code().getglobalscope().getslot(2)), {"Settings.hits++;"}},
            {"a class by getlex", increment(Code().getlex(h.className)), {"Main.hits++;"}},
            {"a found scope", increment(Code().findpropstrict(hits)), {"hits++;"}},
            {"twice through the same register",
             increment(Code().getglobalscope().getslot(2)).append(increment(Code().getlex(h.className))),
             {"Settings.hits++;", "Main.hits++;"}},
            {"a class stored without a copy left is a variable",
             Code().getlex(h.className).coerce(h.name("Class")).setlocal2().getlocal2().returnvalue(),
             {"var _loc_2:Class = Main;", "return _loc_2;"}},
            // The compiler kills both temporaries after the store: the step is the statement.
            {"any other receiver", increment(Code().getlocal1()), {"param1.hits++;"}},
        },
        parameters(1));
}

TEST_F(engine_Properties, ActivationSlots) {
    std::uint32_t count = h.name("count");
    std::uint32_t label = h.name("label");
    MethodShape shape;
    shape.traits = {slotTrait(count, 1, h.intType), slotTrait(label, 2, h.stringType)};
    // The usual start of a body with an activation object: one copy is kept in a register, the
    // other becomes the innermost scope. As nothing was pushed before it, getscopeobject(0) in the
    // rows is the activation itself.
    auto activation = [] { return Code().newactivation().dup().setlocal1().pushscope(); };
    // A slot prints under the name of its trait, and only the first store to it prints as a
    // declaration. An id without a trait has no name to print: reading slot 9 gives an empty
    // expression, and storing to it gives no statement at all.
    check(
        {
            {"the first store declares, the next assigns",
             activation().getscopeobject(0).pushbyte(5).setslot(1).getscopeobject(0).pushbyte(6).setslot(1),
             {"var count:int = 5;", "count = 6;"}},
            {"the declared type is the value's",
             activation().getscopeobject(0).pushstring(h.string("s")).setslot(2),
             {"var label:String = \"s\";"}},
            {"reading a slot", activation().getscopeobject(0).getslot(1).returnvalue(), {"return count;"}},
            {"reading an unknown slot", activation().getscopeobject(0).getslot(9).returnvalue(), {"return ;"}},
            {"writing an unknown slot", activation().getscopeobject(0).pushbyte(1).setslot(9), {}},
            {"a slot read is typed by the trait", activation().getscopeobject(0).getslot(1).setlocal2(),
             {"var _loc_2:int = count;"}},
        },
        shape);
    // The declaration is remembered for the slot.
    h.run(activation().getscopeobject(0).pushbyte(5).setslot(2), shape);
    // The memory is keyed by the trait itself, so the test has to find the same trait object
    // again. It takes the body of the last method in the file as the one just run; adding another
    // method between the run and this line would make it search the wrong body.
    EXPECT_TRUE(h.context().declaredSlots.count(
        AbcFile::findSlotTrait(*h.abcFile().findMethodBody(h.abcFile().methods.size() - 1), 2)));
}

// ASC keeps a parameter that a closure sees in an activation slot of its own
// name, copied there before anything else runs: the copy is no declaration,
// and an unnamed parameter takes the slot's name.
TEST_F(engine_Properties, AParameterCopiedIntoItsActivationSlot) {
    std::uint32_t n = h.name("n");
    // The activation is kept in register 2 here, because register 1 holds the parameter that is
    // about to be copied.
    auto activation = [] { return Code().newactivation().dup().setlocal2().pushscope(); };
    // Makes a method with one parameter and the slot n. An empty list stands for a method without
    // parameter names, and then the flag stays clear as well, so that the method does not announce
    // names it lacks.
    auto shapeOf = [&](std::vector<std::uint32_t> parameterNames) {
        MethodShape shape = parameters(1);
        shape.traits = {slotTrait(n, 1, h.intType)};
        shape.method.paramNames = std::move(parameterNames);
        if (!shape.method.paramNames.empty()) {
            shape.method.flags |= MethodFlag::HasParamNames;
        }
        return shape;
    };
    // Copies register 1 into slot 1 and returns the slot. If the copy is recognised, parameter and
    // slot are one variable and only the return is left to print.
    Code copyThenRead = activation().getscopeobject(0).getlocal1().setslot(1).getscopeobject(0).getslot(1)
                            .returnvalue();
    // Each row carries its own shape, since the rows differ in how the parameter is named and not
    // only in their code.
    struct Row {
        const char* what;
        Code code;
        MethodShape shape;
        Lines expected;
    };
    // In the first row the debug record's register operand 0 means register 1, the first
    // parameter. The last two rows are the limits of the rule: a parameter named m cannot be the
    // slot n, so the copy prints as a declaration, and a slot already holding 5 is declared by
    // that store, so the copy is an assignment and the parameter keeps the name param1.
    const Row rows[] = {
        {"named by the debug information",
         Code().debug(1, h.string("n"), 0, 1).append(copyThenRead), shapeOf({}), {"return n;"}},
        {"named in the method", copyThenRead, shapeOf({h.string("n")}), {"return n;"}},
        {"unnamed: it takes the slot's name", copyThenRead, shapeOf({}), {"return n;"}},
        {"the parameter read afterwards",
         activation().getscopeobject(0).getlocal1().setslot(1).getlocal1().returnvalue(), shapeOf({}),
         {"return n;"}},
        {"a parameter of another name is copied", copyThenRead, shapeOf({h.string("m")}),
         {"var n:* = m;", "return n;"}},
        {"a slot stored before is assigned",
         activation().getscopeobject(0).pushbyte(5).setslot(1).getscopeobject(0).getlocal1().setslot(1)
             .getscopeobject(0).getslot(1).returnvalue(),
         shapeOf({}), {"var n:int = 5;", "n = param1;", "return n;"}},
    };
    for (const Row& row : rows) {
        // Adds the row's description to a failure message, as the comparison is one line shared by
        // all rows.
        SCOPED_TRACE(row.what);
        EXPECT_EQ(h.run(row.code, row.shape), row.expected);
    }
}

// ASC 2.0 reads and writes the variables of a script through the slots of
// its global object. In the harness the body under test is the script's
// initialiser; a closure made in it is any other body of the script.
TEST_F(engine_Properties, GlobalSlotsAreTheVariablesOfTheScript) {
    std::uint32_t total = h.name("total");
    std::uint32_t helper = h.name("helper");
    std::uint32_t other = h.name("Other");
    TraitSpec function;
    function.name = helper;
    function.kind = TraitKind::Function;
    // For a function trait this field holds the slot id, so the function is reached through slot
    // 2, between total in slot 1 and the class in slot 3.
    function.a = 2;
    h.scriptTraits = {slotTrait(total, 1, h.intType), function, classTrait(other, 0, 3)};
    MethodShape shape = twoParameters;
    // The body gets a slot 1 of its own on purpose, with the same id as the script's total. The
    // object a slot is read from has to decide: on the global scope slot 1 is total, on the
    // activation pushed in the last row it is local.
    shape.traits = {slotTrait(h.name("local"), 1, h.stringType)};
    // The script's initialiser runs with the global object as its this, so register 0 and the
    // first scope pushed from it lead to the same slots as getglobalscope. In the call row the
    // pushed null is the receiver that the call instruction expects under its arguments, and it
    // does not print.
    check(
        {
            {"read through getglobalscope", Code().getglobalscope().getslot(1).returnvalue(), {"return total;"}},
            {"written through getglobalscope", Code().getglobalscope().getlocal1().setslot(1),
             {"total = param1;"}},
            {"read through the initialiser's first scope",
             Code().getlocal0().pushscope().getscopeobject(0).getslot(1).returnvalue(), {"return total;"}},
            {"written through the initialiser's this", Code().getlocal0().pushbyte(3).setslot(1), {"total = 3;"}},
            {"typed by the trait", Code().getglobalscope().getslot(1).setlocal3(), {"var _loc_3:int = total;"}},
            {"a function of the script", Code().getglobalscope().getslot(2).pushnull().call(0).pop(),
             {"helper();"}},
            {"a class of the script", Code().getglobalscope().getslot(3).construct(0).returnvalue(),
             {"return new Other();"}},
            {"in a condition", Code().getglobalscope().getslot(1).iffalse(0).returnvoid(), {"if(total)", "{", "}"}},
            {"a slot the script lacks stays an activation slot",
             Code().newactivation().dup().setlocal3().pushscope().getscopeobject(0).getslot(1).returnvalue(),
             {"return local;"}},
        },
        shape);
    // The closure is a method with its own parameter and no traits, so total can only come from
    // the script. Its param1 is its own register 1, not that of the body that creates it.
    std::uint32_t closure = h.addMethod(Code().getglobalscope().getslot(1).getlocal1().add().returnvalue(),
                                        parameters(1));
    Code code;
    code.newfunction(closure).pop();
    // The function's printed name contains its method index, so the expected line is built from
    // the index that addMethod returned.
    EXPECT_EQ(h.run(code), (Lines{"function _func_" + std::to_string(closure) + "()", "{",
                                  "\treturn total + param1;", "}"}));
}

TEST_F(engine_Properties, StaticInitializerStoresBecomeInitialValues) {
    std::uint32_t count = h.name("count");
    std::uint32_t limit = h.name("LIMIT");
    std::uint32_t other = h.name("other");
    // The two traits give the class its declared names, in this order. The name other is left out
    // on purpose, so its store has no declaration to move into.
    h.classTraits = {slotTrait(count, 1, h.intType), TraitSpec{limit, 6, 2, h.intType, 0, 0, {}}};
    Code code;
    // The stores to count and LIMIT come in declaration order and before any statement, as moving
    // them requires. One uses initproperty and the other setproperty, and both have to be
    // accepted.
    code.getlocal0().pushscope()
        .findproperty(count).pushbyte(5).initproperty(count)
        .findproperty(limit).pushstring(h.string("max")).setproperty(limit)
        .findproperty(other).pushbyte(1).setproperty(other)
        .pushbyte(0).returnvalue();
    RunOptions options;
    // This flag and the next are needed together; the last two runs of the test switch off one
    // each and get every store back as a statement.
    options.isStatic = true;
    options.isInitializer = true;
    // A store to a name the class does not declare stays a statement.
    EXPECT_EQ(h.run(code, {}, options), (Lines{"other = 1;", "return 0;"}));
    // Checked with ASSERT because the pointer is the key of the next lookup: for a trait that is
    // not found, indexing the map with null would just add an entry and hide the real cause.
    ASSERT_NE(h.classSlot(count), nullptr);
    EXPECT_EQ(h.context().slotValues[h.classSlot(count)], "5");
    ASSERT_NE(h.classSlot(limit), nullptr);
    // The value is kept as source text ready to print, so a string includes its quotes.
    EXPECT_EQ(h.context().slotValues[h.classSlot(limit)], "\"max\"");

    // Without the class side at hand every store is a statement.
    options.withClassInfo = false;
    EXPECT_EQ(h.run(code, {}, options), (Lines{"count = 5;", "LIMIT = \"max\";", "other = 1;", "return 0;"}));
    // The 5 recorded by the run before must not show up here: a store that prints as a statement
    // must not also leave an initial value, or it would appear twice in the output.
    EXPECT_EQ(h.context().slotValues[h.classSlot(count)], "");

    // An instance constructor and a static method print their stores.
    EXPECT_EQ(h.run(code, {}, RunOptions{.isStatic = false, .isInitializer = true}),
              (Lines{"count = 5;", "LIMIT = \"max\";", "other = 1;", "return 0;"}));
    EXPECT_EQ(h.run(code, {}, RunOptions{.isStatic = true, .isInitializer = false}),
              (Lines{"count = 5;", "LIMIT = \"max\";", "other = 1;", "return 0;"}));
}

TEST(engine_PropertyStores, AStoreTakesTheConditionPrefixInFrontInTheStaticInitializerToo) {
    // Set by the lambda below while the bench is being constructed, and read again afterwards as
    // the operand of the stores, so it has to live outside the lambda.
    std::uint32_t x = 0;
    BodyBench bench([&](EngineHarness& harness) {
        x = harness.name("x");
        harness.classTraits = {slotTrait(x, 1)};
    });
    BodyState& state = bench.state();
    // The prefix is text waiting to be put before the next value. With c on the stack the store
    // must print x = b || c and then clear the prefix, or the following statement would receive it
    // too.
    state.conditionPrefix = "b || ";
    // The receiver is pushed before the value, the order in which bytecode leaves them for a
    // store.
    bench.push("");
    bench.push("c");
    bench.apply(handlers::setProperty, 0x61, x);
    EXPECT_EQ(bench.lines(), (Lines{"x = b || c;"}));
    EXPECT_EQ(state.conditionPrefix, "");

    // From here on the store meets the conditions for an initial value: a static initializer, a
    // declared name, and the first store to it. Only the pending prefix is left to keep it a
    // statement.
    state.isStatic = true;
    state.isInitializer = true;
    // It has to be set again because the first store used it up.
    state.conditionPrefix = "b || ";
    bench.push("");
    bench.push("c");
    bench.apply(handlers::setProperty, 0x68, x);
    // Not an initial value: the declaration would lose the condition.
    EXPECT_EQ(bench.lines(), (Lines{"x = b || c;", "x = b || c;"}));
    EXPECT_EQ(state.conditionPrefix, "");
    // The declaration must stay without a value, since recording c alone would drop b from the
    // expression.
    EXPECT_EQ(bench.harness.context().slotValues[bench.harness.classSlot(x)], "");
}

// The static initializer's stores that may move into the declarations: those
// before its first statement, outside every block, in declaration order, on
// the class itself. Every other store prints where it runs.
TEST_F(engine_Properties, StaticInitializerStoresThatStayStatements) {
    std::uint32_t a = h.name("a");
    std::uint32_t b = h.name("b");
    std::uint32_t other = h.name("Other");
    std::uint32_t z = h.name("z");
    // ASC 2.0 sets the metadata bit on slots as well.
    TraitSpec withMetadata = slotTrait(b, 2, h.intType);
    // In the ABC format the low four bits of this byte are the kind of the trait and the high four
    // its attributes. 0x40 thus still has kind 0, a slot; comparing the whole byte with the slot
    // kind would overlook b.
    withMetadata.kind = 0x40;
    // The bit announces a list of metadata in the trait, so the list must have an entry to go with
    // it.
    withMetadata.metadata = {h.abc.addMetadata(h.string("Meta"), {})};
    h.classTraits = {slotTrait(a, 1, h.intType), withMetadata};
    RunOptions options;
    options.isStatic = true;
    options.isInitializer = true;
    // The members a and b are the initial values expected for the two slots, as printed text; an
    // empty one means that the declaration gets no value.
    struct Row {
        const char* what;
        Code code;
        Lines lines;
        const char* a;
        const char* b;
    };
    // In the second row b has already taken its value, and a is declared before it, so moving a
    // too would swap the two stores. In the last row the branch offset 6 skips exactly the block:
    // findproperty, pushbyte and setproperty take two bytes each as long as the index of a fits in
    // one byte, and the jump lands on returnvoid.
    const Row rows[] = {
        {"both in order",
         Code().findproperty(a).pushbyte(1).initproperty(a).findproperty(b).pushbyte(2).initproperty(b).returnvoid(),
         {}, "1", "2"},
        {"out of declaration order: the second prints",
         Code().findproperty(b).pushbyte(2).initproperty(b).findproperty(a).pushbyte(1).initproperty(a).returnvoid(),
         {"a = 1;"}, "", "2"},
        {"after a statement",
         Code().findproperty(z).pushbyte(9).setproperty(z).findproperty(a).pushbyte(1).initproperty(a).returnvoid(),
         {"z = 9;", "a = 1;"}, "", ""},
        {"stored twice: the second prints",
         Code().findproperty(a).pushbyte(1).initproperty(a).findproperty(a).pushbyte(3).setproperty(a).returnvoid(),
         {"a = 3;"}, "1", ""},
        {"on another object",
         Code().getlex(other).pushbyte(1).setproperty(a).returnvoid(), {"Other.a = 1;"}, "", ""},
        {"inside a block",
         Code().pushtrue().iffalse(6).findproperty(a).pushbyte(1).setproperty(a).returnvoid(),
         {"if(true)", "{", "\ta = 1;", "}"}, "", ""},
    };
    // The printed lines and both values are compared for each row, so a store that is lost, or
    // that both prints and moves into the declaration, is caught.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(h.run(row.code, {}, options), row.lines);
        EXPECT_EQ(h.context().slotValues[h.classSlot(a)], row.a);
        EXPECT_EQ(h.context().slotValues[h.classSlot(b)], row.b);
    }
}

// A member of a compound receiver needs the receiver in parentheses, as a
// read of the same member already has.
TEST_F(engine_Properties, ACompoundReceiverIsParenthesisedInEveryMemberForm) {
    // Without the parentheses the text would still parse but mean something else: param1 +
    // param2[param2] reads from param2 alone, while the bytecode adds first and reads from the
    // sum.
    check(
        {
            {"store", Code().getlocal1().getlex(h.name("Foo")).astypelate().pushbyte(1).setproperty(x),
             {"(param1 as Foo).x = 1;"}},
            {"runtime read", Code().getlocal1().getlocal2().add().getlocal2().getproperty(late).returnvalue(),
             {"return (param1 + param2)[param2];"}},
            {"descendants", Code().getlocal1().getlocal2().add().getdescendants(x).returnvalue(),
             {"return (param1 + param2)..x;"}},
        },
        twoParameters);
}

}  // namespace
}  // namespace tolvask
