// Method headers, the separation of methods, interface declarations and nested functions.
#include "emitter/method_printer.h"

#include <gtest/gtest.h>

#include <functional>

#include "class_fixture.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// Bits of the flags byte in a method's record. This one says that default values are stored for
// the last parameters.
constexpr std::uint8_t kHasOptional = 0x08;
// The method takes further arguments as an array; the rest parameter is not among the listed
// parameter types.
constexpr std::uint8_t kNeedRest = 0x04;
// A name is stored for each parameter, with index 0 where there is none.
constexpr std::uint8_t kHasParamNames = 0x80;

struct HeaderCase {
    const char* what;
    // Adds the method trait to the instance traits and returns it.
    std::function<TraitSpec(AbcWriter&)> trait;
    // The header without indentation; the test puts the two tabs of a class member in front.
    std::string header;
};

// Gives a name in the top-level package. The cases use it for method names as well as for types,
// and such a name prints as public.
std::uint32_t type(AbcWriter& abc, const char* name) {
    return abc.qualifiedName("", name);
}

// Each case puts one method into an otherwise empty class C, prints the class and reads the method
// at its fixed place in the output.
TEST(emitter_method_printer, HeaderHasModifiersNameParametersAndReturnType) {
    const HeaderCase cases[] = {
        {"no parameters, no return type", [](AbcWriter& a) { return methodTrait(type(a, "f"), addEmptyMethod(a)); },
         "public function f()"},
        {"void return type",
         [](AbcWriter& a) { return methodTrait(type(a, "f"), addEmptyMethod(a, methodOf({}, type(a, "void")))); },
         "public function f() : void"},
        {"last two of three parameters optional",
         [](AbcWriter& a) {
             // Defaults belong to the last parameters. With three parameters and two options,
             // param1 gets none, param2 gets 7 and param3 gets 0.5. An option pairs a pool index
             // with a kind, 0x03 for an int and 0x06 for a double.
             MethodSpec m = methodOf({type(a, "String"), type(a, "int"), type(a, "Number")}, 0, kHasOptional);
             m.options = {{a.addInt(7), 0x03}, {a.addDouble(0.5), 0x06}};
             return methodTrait(type(a, "f"), addEmptyMethod(a, m));
         },
         "public function f(param1:String, param2:int = 7, param3:Number = 0.5)"},
        {"defaults of zero",
         [](AbcWriter& a) {
             // A default of zero is still a default: it must be printed, and a double zero reads
             // "0" without a fraction.
             MethodSpec m = methodOf({type(a, "Number"), type(a, "Number")}, 0, kHasOptional);
             m.options = {{a.addDouble(0), 0x06}, {a.addDouble(0), 0x06}};
             return methodTrait(type(a, "f"), addEmptyMethod(a, m));
         },
         "public function f(param1:Number = 0, param2:Number = 0)"},
        {"more defaults than parameters: none shown",
         [](AbcWriter& a) {
             // Two options for one parameter cannot be matched up from the end, so the printer
             // drops both and does not pick one.
             MethodSpec m = methodOf({type(a, "int")}, 0, kHasOptional);
             m.options = {{a.addInt(1), 0x03}, {a.addInt(2), 0x03}};
             return methodTrait(type(a, "f"), addEmptyMethod(a, m));
         },
         "public function f(param1:int)"},
        {"only a rest parameter",
         [](AbcWriter& a) { return methodTrait(type(a, "f"), addEmptyMethod(a, methodOf({}, 0, kNeedRest))); },
         "public function f(...restArguments)"},
        {"rest after parameters",
         [](AbcWriter& a) { return methodTrait(type(a, "f"), addEmptyMethod(a, methodOf({0}, 0, kNeedRest))); },
         "public function f(param1:*, ...restArguments)"},
        {"stored parameter names, one missing",
         [](AbcWriter& a) {
             MethodSpec m = methodOf({type(a, "int"), type(a, "int"), type(a, "int")}, 0, kHasParamNames);
             // Index 0 means that no name is stored. The second parameter then gets the generated
             // name for its position, param2, while its neighbours keep theirs.
             m.paramNames = {a.addString("width"), 0, a.addString("height")};
             return methodTrait(type(a, "f"), addEmptyMethod(a, m));
         },
         "public function f(width:int, param2:int, height:int)"},
        // The header names the parameters as the body does.
        {"a debug name",
         [](AbcWriter& a) {
             // No names are stored with this method; "width" comes only from the debug instruction
             // in its body. Register 0 there means the first parameter, not the object in local 0.
             std::uint32_t f = a.addMethod(methodOf({type(a, "int")}));
             // getlocal0, pushscope, debug 1 "width" register 0 line 1, returnvoid
             Bytes code = {0xD0, 0x30, 0xEF, 0x01, static_cast<std::uint8_t>(a.addString("width")), 0x00, 0x01, 0x47};
             a.addBody(bodyFor(f, code));
             return methodTrait(type(a, "f"), f);
         },
         "public function f(width:int)"},
        {"a stored name the body looks up",
         [](AbcWriter& a) {
             // The body reads a global called trace. A parameter printed under the same name would
             // capture that lookup in the source text, so the stored name is given up for param1.
             MethodSpec m = methodOf({type(a, "int")}, 0, kHasParamNames);
             m.paramNames = {a.addString("trace")};
             std::uint32_t f = a.addMethod(m);
             // getlocal0, pushscope, getlex trace, pop, returnvoid
             Bytes code = {0xD0, 0x30, 0x60, static_cast<std::uint8_t>(type(a, "trace")), 0x29, 0x47};
             a.addBody(bodyFor(f, code));
             return methodTrait(type(a, "f"), f);
         },
         "public function f(param1:int)"},
        {"final", [](AbcWriter& a) { return methodTrait(type(a, "f"), addEmptyMethod(a), 0x11); },
         "final public function f()"},
        {"override",
         [](AbcWriter& a) {
             // The last argument packs the trait's kind in the low four bits and its attributes in
             // the high four. 0x21 is a method (1) with override (0x20); final is 0x10, so 0x31
             // carries both.
             return methodTrait(type(a, "toString"), addEmptyMethod(a, methodOf({}, type(a, "String"))), 0x21);
         },
         "override public function toString() : String"},
        {"final and override: both", [](AbcWriter& a) { return methodTrait(type(a, "f"), addEmptyMethod(a), 0x31); },
         "final override public function f()"},
        {"override beside metadata (ASC 2.0 sets it on every method)",
         [](AbcWriter& a) {
             // 0x61 is 0x40 for metadata, 0x20 for override and 1 for a method. The metadata bit
             // must not hide the override bit beside it.
             TraitSpec t = methodTrait(type(a, "f"), addEmptyMethod(a), 0x61);
             // The 0x40 bit announces a metadata list on the trait, so the list is filled to match
             // it.
             t.metadata = {a.addMetadata(a.addString("Inline"), {})};
             return t;
         },
         "override public function f()"},
        {"final beside metadata",
         [](AbcWriter& a) {
             // 0x51 is 0x40 for metadata, 0x10 for final and 1 for a method.
             TraitSpec t = methodTrait(type(a, "f"), addEmptyMethod(a), 0x51);
             t.metadata = {a.addMetadata(a.addString("Inline"), {})};
             return t;
         },
         "final public function f()"},
        {"metadata alone: no word",
         [](AbcWriter& a) {
             // 0x41 has the metadata bit and neither final nor override, so no modifier may
             // appear. Because the header is expected at its usual line, the metadata may not take
             // a line above it either.
             TraitSpec t = methodTrait(type(a, "f"), addEmptyMethod(a), 0x41);
             t.metadata = {a.addMetadata(a.addString("Inline"), {})};
             return t;
         },
         "public function f()"},
        {"internal",
         [](AbcWriter& a) { return methodTrait(a.addQName(a.addNamespace(0x17, ""), "f"), addEmptyMethod(a)); },
         "internal function f()"},
        {"a namespace no constant of the file declares: public",
         [](AbcWriter& a) { return methodTrait(a.addQName(a.addNamespace(0x08, "urn:x"), "f"), addEmptyMethod(a)); },
         "public function f()"},
        {"private",
         [](AbcWriter& a) { return methodTrait(a.addQName(a.addNamespace(0x05, "C"), "f"), addEmptyMethod(a)); },
         "private function f()"},
        {"protected",
         [](AbcWriter& a) { return methodTrait(a.addQName(a.addNamespace(0x18, "C"), "f"), addEmptyMethod(a)); },
         "protected function f()"},
        {"getter",
         [](AbcWriter& a) { return methodTrait(type(a, "size"), addEmptyMethod(a, methodOf({}, type(a, "int"))), 2); },
         "public function get size() : int"},
        {"setter",
         [](AbcWriter& a) {
             // Kind 3 is a setter and kind 2, used in the case above, a getter. The parameter and
             // the void return type print as they do for a plain method.
             return methodTrait(type(a, "size"), addEmptyMethod(a, methodOf({type(a, "int")}, type(a, "void"))), 3);
         },
         "public function set size(param1:int) : void"},
        {"method index outside the method list", [](AbcWriter& a) { return methodTrait(type(a, "lost"), 999); },
         "public function lost()"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new writer for each case keeps the pools small, so the name indexes that some bodies
        // hold in one byte still fit.
        AbcWriter abc;
        InstanceSpec instance = instanceOf(abc.qualifiedName("", "C"));
        // The case adds its method and names to the pool here, before the class that lists the
        // trait is added.
        instance.traits = {c.trait(abc)};
        addClassWithScript(abc, instance);
        Lines lines = printFirstClass(abc);
        // package, {, header, {, constructor (3 lines), empty line, the method
        ASSERT_GE(lines.size(), 11u);
        // The eight lines listed above take indexes 0 to 7, so the method's header is at 8.
        // Anything extra printed before it would shift it and fail the case.
        EXPECT_EQ(lines[8], "\t\t" + c.header);
        EXPECT_EQ(lines[9], "\t\t{");
        // The braces stay empty for bodies that hold only a debug instruction or a value read and
        // popped, and for index 999, which has no method behind it.
        EXPECT_EQ(lines[10], "\t\t}");
    }
}

TEST(emitter_method_printer, StaticMethodsComeBeforeTheConstructorOneEmptyLineApart) {
    AbcWriter abc;
    std::uint32_t name = abc.qualifiedName("", "C");
    ClassSpec cls;
    // What makes a and b static is that they are traits of the class and not of the instance.
    // Their methods are built just like that of c.
    cls.traits = {methodTrait(type(abc, "a"), addEmptyMethod(abc)), methodTrait(type(abc, "b"), addEmptyMethod(abc))};
    InstanceSpec instance = instanceOf(name);
    instance.traits = {methodTrait(type(abc, "c"), addEmptyMethod(abc))};
    addClassWithScript(abc, instance, cls);
    // Comparing the whole file also shows where no empty line may stand: before the first member
    // and after the last. The unnamed package leaves a space after the keyword.
    EXPECT_EQ(printFirstClass(abc), (Lines{
                                        "package ",
                                        "{",
                                        "\tpublic class C",
                                        "\t{",
                                        "\t\tpublic static function a()",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\tpublic static function b()",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\tpublic function C()",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\tpublic function c()",
                                        "\t\t{",
                                        "\t\t}",
                                        "\t}",
                                        "}",
                                    }));
}

TEST(emitter_method_printer, NestedFunctionGetsItsOwnHeaderAndBracesWithoutModifiers) {
    AbcWriter abc;
    // No trait refers to this method, so printing the class does not print it. It can only appear
    // through the callback called below.
    std::uint32_t closure = addEmptyMethod(abc, methodOf({type(abc, "int")}, type(abc, "String"), kNeedRest));
    std::uint32_t name = abc.qualifiedName("", "C");
    addClassWithScript(abc, instanceOf(name));
    PrintedDocument document(abc);
    PrintContext& context = document.context();
    // The class must be printed first, because that prepares the context the nested call relies
    // on.
    document.print();  // leaves the class's lines current, as during a body
    LineList lines;
    // Redirects the output into a list of the test's own, so that only the nested functions are
    // compared. The context keeps a pointer, so the list has to outlive the calls.
    context.currentLines = &lines;
    std::vector<std::string> progress;
    context.methodProgress = [&](const std::string& method) { progress.push_back(method); };

    // As the engine asks for it inside a static method and inside an instance method.
    for (bool isStatic : {true, false}) {
        SCOPED_TRACE(isStatic);
        // Calling an empty std::function would throw, so a missing callback ends the test here.
        ASSERT_TRUE(context.printNestedFunction);
        // The first argument is the indentation, which gives the three tabs in the expected
        // header. The same text is expected for both values of isStatic: a function inside a
        // static method does not get the word static.
        context.printNestedFunction(3, name, closure, "_func_0", isStatic, false, false);
    }
    const std::string header = "\t\t\tfunction _func_0(param1:int, ...restArguments) : String";
    EXPECT_EQ(lineTexts(lines), (Lines{header, "\t\t\t{", "\t\t\t}", header, "\t\t\t{", "\t\t\t}"}));
    // Each nested function is reported once, under the name given in the call and not one from the
    // file.
    EXPECT_EQ(progress, (std::vector<std::string>{"_func_0", "_func_0"}));
}

TEST(emitter_method_printer, StaticInitializerPrintsNoHeaderAndDoesNotCount) {
    AbcWriter abc;
    std::uint32_t name = abc.qualifiedName("", "C");
    // The initializer's body is empty, so it has no statements that could be printed in place of a
    // header.
    std::uint32_t cinit = addEmptyMethod(abc);
    addClassWithScript(abc, instanceOf(name), classOf(cinit));
    PrintedDocument document(abc);
    document.print();
    PrintContext& context = document.context();
    LineList lines;
    context.currentLines = &lines;
    const ClassInfo& cls = document.abc().classes.at(0);
    // The class has no static traits, so the initializer is all there is to print. The result says
    // whether a method was printed, and it must agree with the list staying empty.
    EXPECT_FALSE(printMethods(context, 2, cls.traits, true, cls.cinit, name, false, true));
    EXPECT_TRUE(lines.empty());
    // An interface has no initializer to print, whatever the flags.
    EXPECT_FALSE(printMethods(context, 2, cls.traits, false, cls.cinit, name, true, false));
    EXPECT_TRUE(lines.empty());
    // The constructor counts.
    EXPECT_TRUE(printMethods(context, 2, cls.traits, false, document.abc().instances.at(0).iinit, name, false, false));
    // The list was still empty before the last call, so these three lines come from the
    // constructor alone. Its name is taken from the class name passed in.
    EXPECT_EQ(lineTexts(lines), (Lines{"\t\tpublic function C()", "\t\t{", "\t\t}"}));
}

}  // namespace
}  // namespace tolvask
