// The class printer: the package block, the declaration and the order of its members.
#include "emitter/class_printer.h"

#include <gtest/gtest.h>

#include "class_fixture.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// Bits of an instance's flags, which combine: a sealed interface is 0x01 | 0x04 = 0x05.
constexpr std::uint8_t kSealed = 0x01;
constexpr std::uint8_t kFinal = 0x02;
constexpr std::uint8_t kInterface = 0x04;

// The expected order is static fields, instance fields, static methods, the constructor, then
// instance methods, with an empty line after the fields and between methods. Static members come
// from the ClassSpec and the others from the InstanceSpec, so the printer has to interleave two
// trait lists.
TEST(emitter_class_printer, PrintsPackageImportsDeclarationFieldsAndMethodsInOrder) {
    AbcWriter abc;
    std::uint32_t intType = abc.qualifiedName("", "int");
    std::uint32_t voidType = abc.qualifiedName("", "void");
    std::uint32_t name = abc.qualifiedName("com.example", "Main");
    // Kind 0x05 is a private namespace, so count prints as private while the members named through
    // qualifiedName print as public.
    std::uint32_t privateNs = abc.addNamespace(0x05, "com.example:Main");

    InstanceSpec instance;
    instance.name = name;
    // The base and the interface lie in two packages, which gives the two wildcard imports; int,
    // void and the class's own package add none.
    instance.superName = abc.qualifiedName("flash.display", "Sprite");
    instance.flags = kSealed;
    instance.interfaces = {abc.qualifiedName("flash.events", "IEventDispatcher")};
    // The 2 on the last trait makes size a getter; run leaves that argument out and prints as a
    // plain method.
    instance.traits = {
        slotTrait(abc.addQName(privateNs, "count"), 1, intType),
        methodTrait(abc.qualifiedName("", "run"), addEmptyMethod(abc, methodOf({intType}, voidType))),
        methodTrait(abc.qualifiedName("", "size"), addEmptyMethod(abc, methodOf({}, intType)), 2),
    };
    ClassSpec cls;
    // A default value is a pool index with a kind: addInt(10) stores 10 in the int pool and 0x03
    // names that pool, so the line ends in " = 10".
    TraitSpec limit = slotTrait(abc.qualifiedName("", "LIMIT"), 1, intType, abc.addInt(10), 0x03);
    // Kind 6 is a const trait; left as the slot that slotTrait makes, LIMIT would print as var.
    limit.kind = 6;
    cls.traits = {limit, methodTrait(abc.qualifiedName("", "create"), addEmptyMethod(abc, methodOf({}, name)))};
    // Neither spec sets an initializer, so the fixture supplies both. The instance one prints as
    // the empty constructor, and the empty static one leaves no text.
    addClassWithScript(abc, instance, cls);

    EXPECT_EQ(printFirstClass(abc), (Lines{
                                        "package com.example",
                                        "{",
                                        "\timport flash.display.*;",
                                        "\timport flash.events.*;",
                                        "",
                                        "\tpublic class Main extends Sprite implements IEventDispatcher",
                                        "\t{",
                                        "\t\tpublic static const LIMIT:int = 10;",
                                        "\t\tprivate var count:int;",
                                        "",
                                        "\t\tpublic static function create() : Main",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\tpublic function Main()",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\tpublic function run(param1:int) : void",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\tpublic function get size() : int",
                                        "\t\t{",
                                        "\t\t}",
                                        "\t}",
                                        "}",
                                    }));
}

// As ASC 2.0 writes a class: the metadata bit on every method, static methods
// final, a namespace declared in the class and a member in it, and a static
// initializer that sets one variable and then stores to a name it does not declare.
TEST(emitter_class_printer, DeclarationsAsTheBytecodeSaysThem) {
    constexpr std::uint8_t kGetLocal0 = 0xD0, kPushScope = 0x30, kFindProperty = 0x5E, kPushByte = 0x24,
                           kInitProperty = 0x68, kSetProperty = 0x61, kReturnVoid = 0x47;
    AbcWriter abc;
    std::uint32_t intType = abc.qualifiedName("", "int");
    std::uint32_t name = abc.qualifiedName("", "C");
    std::uint32_t privateNs = abc.addNamespace(0x05, "C");
    std::uint32_t debugging = abc.addNamespace(0x08, "urn:C/debugging");
    std::uint32_t count = abc.qualifiedName("", "count");
    std::uint32_t other = abc.qualifiedName("", "other");

    addEmptyMethod(abc);  // the fixture reads a static initializer of index 0 as none
    // The filler above took index 0, so this is method 1 and addClassWithScript keeps its body
    // instead of replacing it.
    std::uint32_t cinit = abc.addMethod({});
    // ABC writes these indexes as variable-length integers, and one below 128 is a single byte.
    // The cast therefore holds only while the name pool of this test stays that small.
    auto byte = [](std::uint32_t index) { return static_cast<std::uint8_t>(index); };
    // Each store looks up its target, pushes a byte and writes it. The 3 moves into count's
    // declaration as its initializer, while the 4 has no declared field to go to and stays a
    // statement after the fields.
    abc.addBody(bodyFor(cinit, {kGetLocal0, kPushScope,                                  //
                                kFindProperty, byte(count), kPushByte, 3, kInitProperty, byte(count),  //
                                kFindProperty, byte(other), kPushByte, 4, kSetProperty, byte(other),  //
                                kReturnVoid}));
    ClassSpec cls;
    cls.cinit = cinit;
    // The low four bits of a method trait's last argument are its kind and the high bits its
    // attributes: 0x11 is method 1 plus final 0x10. The printed make() shows static but no final.
    cls.traits = {
        slotTrait(count, 1, intType),
        [&] {
            // The value is a namespace index with kind 0x08, so the member prints as a namespace
            // declaration with its URI, without static or const although it is a const trait of
            // the class.
            TraitSpec ns = slotTrait(abc.addQName(privateNs, "debugging"), 2, abc.qualifiedName("", "Namespace"),
                                     debugging, 0x08);
            ns.kind = 6;
            return ns;
        }(),
        methodTrait(abc.qualifiedName("", "make"), addEmptyMethod(abc), 0x11),
    };
    InstanceSpec instance = instanceOf(name);
    instance.superName = abc.qualifiedName("", "Base");
    // 0x61 is method 1 plus override 0x20 plus metadata 0x40. Override shows in the printed line;
    // the metadata bit goes with the list filled in next, and neither prints.
    TraitSpec toString = methodTrait(abc.qualifiedName("", "toString"), addEmptyMethod(abc), 0x61);
    toString.metadata = {abc.addMetadata(abc.addString("Inline"), {})};
    // ASC puts the members of a namespace declared without a URI in a
    // package-internal namespace of the URI it makes up.
    std::uint32_t debuggingAsAsc = abc.addNamespace(0x17, "urn:C/debugging");
    // info and dump lie in namespaces of different kinds, 0x08 and 0x17, that share one URI. Both
    // must print the declared word debugging, so dump does not turn into internal. As an instance
    // method info keeps the final of its 0x11, unlike the static make.
    instance.traits = {toString, methodTrait(abc.addQName(debugging, "info"), addEmptyMethod(abc), 0x11),
                       methodTrait(abc.addQName(debuggingAsAsc, "dump"), addEmptyMethod(abc))};
    addClassWithScript(abc, instance, cls);

    EXPECT_EQ(printFirstClass(abc), (Lines{
                                        "package ",
                                        "{",
                                        "\tpublic class C extends Base",
                                        "\t{",
                                        "\t\tpublic static var count:int = 3;",
                                        "\t\tprivate namespace debugging = \"urn:C/debugging\";",
                                        "\t\tother = 4;",
                                        "",
                                        "\t\tpublic static function make()",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\tpublic function C()",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\toverride public function toString()",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\tfinal debugging function info()",
                                        "\t\t{",
                                        "\t\t}",
                                        "",
                                        "\t\tdebugging function dump()",
                                        "\t\t{",
                                        "\t\t}",
                                        "\t}",
                                        "}",
                                    }));
}

// No base is set, so the header has no extends, and the constructor is the empty initializer the
// fixture adds.
TEST(emitter_class_printer, ClassOfTheTopLevelPackageWithOnlyAConstructor) {
    AbcWriter abc;
    addClassWithScript(abc, instanceOf(abc.qualifiedName("", "Solo")));
    // "package " keeps its blank; nothing stands between the class's brace and the constructor.
    EXPECT_EQ(printFirstClass(abc), (Lines{
                                        "package ",
                                        "{",
                                        "\tpublic class Solo",
                                        "\t{",
                                        "\t\tpublic function Solo()",
                                        "\t\t{",
                                        "\t\t}",
                                        "\t}",
                                        "}",
                                    }));
}

TEST(emitter_class_printer, InterfaceDeclaresItsMethodsWithoutBodiesOrConstructor) {
    AbcWriter abc;
    std::uint32_t intType = abc.qualifiedName("", "int");
    // Compilers put an interface's members in a namespace of the interface's own.
    std::uint32_t own = abc.addNamespace(0x08, "shapes:IShape");
    // The getter and the setter share this one name; the kinds 2 and 3 in their traits tell them
    // apart.
    std::uint32_t size = abc.addQName(own, "size");
    InstanceSpec instance;
    instance.name = abc.qualifiedName("shapes", "IShape");
    instance.flags = kSealed | kInterface;
    // An interface's own interfaces print after extends, not implements. They are in the same
    // package as IShape, so no import block appears.
    instance.interfaces = {abc.qualifiedName("shapes", "IOne"), abc.qualifiedName("shapes", "ITwo")};
    // Each method is given a body here, so the semicolons in the expected text come from the
    // printer treating IShape as an interface, not from a lack of code. The 0x08 namespace of the
    // members does not print either.
    instance.traits = {
        methodTrait(abc.addQName(own, "area"), addEmptyMethod(abc, methodOf({}, abc.qualifiedName("", "Number")))),
        methodTrait(size, addEmptyMethod(abc, methodOf({}, intType)), 2),
        methodTrait(size, addEmptyMethod(abc, methodOf({intType}, abc.qualifiedName("", "void"))), 3),
    };
    // The fixture adds an instance initializer to the interface too, so the printer has to leave
    // the constructor out.
    addClassWithScript(abc, instance);
    EXPECT_EQ(printFirstClass(abc), (Lines{
                                        "package shapes",
                                        "{",
                                        "\tpublic interface IShape extends IOne, ITwo",
                                        "\t{",
                                        "\t\tfunction area() : Number;",
                                        "",
                                        "\t\tfunction get size() : int;",
                                        "",
                                        "\t\tfunction set size(param1:int) : void;",
                                        "\t}",
                                        "}",
                                    }));
}

// One row is one class named A; header is its declaration line without the leading TAB.
struct HeaderCase {
    const char* what;
    std::uint8_t flags;
    std::uint8_t namespaceKind;
    const char* superName;  // null: none
    std::vector<std::string> interfaces;
    const char* header;
};

// The flag rows cover the four mixes of sealed and final: 0x00 prints dynamic, 0x02 prints final,
// and 0x01 and 0x03 print neither word. The access word follows the kind of the name's namespace;
// kind 0x17 gives public for a class, whereas a field in that kind prints as internal.
TEST(emitter_class_printer, HeaderTakesPrefixAccessWordKeywordBaseAndInterfaces) {
    const HeaderCase cases[] = {
        {"sealed", kSealed, 0x16, nullptr, {}, "public class A"},
        {"sealed and final: no final", kSealed | kFinal, 0x16, nullptr, {}, "public class A"},
        {"unsealed", 0, 0x16, nullptr, {}, "dynamic public class A"},
        {"unsealed and final: no dynamic", kFinal, 0x16, nullptr, {}, "final public class A"},
        {"private namespace", kSealed, 0x05, nullptr, {}, "internal class A"},
        {"package-internal namespace", kSealed, 0x17, nullptr, {}, "public class A"},
        {"protected namespace", kSealed, 0x18, nullptr, {}, "protected class A"},
        {"derived from Object", kSealed, 0x16, "Object", {}, "public class A extends Object"},
        {"base and interfaces",
         kSealed,
         0x16,
         "Base",
         {"IOne", "ITwo"},
         "public class A extends Base implements IOne, ITwo"},
        {"interface extending two",
         kSealed | kInterface,
         0x16,
         nullptr,
         {"IOne", "ITwo"},
         "public interface A extends IOne, ITwo"},
        {"unsealed interface", kInterface, 0x16, nullptr, {}, "dynamic public interface A"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new writer for each row keeps the row's class the first one, which is the one
        // printFirstClass prints.
        AbcWriter abc;
        InstanceSpec instance;
        instance.name = abc.addQName(abc.addNamespace(c.namespaceKind, ""), "A");
        instance.flags = c.flags;
        // Index 0 means no base, so the header gets no extends; a base named Object is still
        // written out.
        instance.superName = c.superName ? abc.qualifiedName("", c.superName) : 0;
        for (const std::string& name : c.interfaces) {
            instance.interfaces.push_back(abc.qualifiedName("", name));
        }
        addClassWithScript(abc, instance);
        Lines lines = printFirstClass(abc);
        // Keeps the indexing below in range. A failed ASSERT returns from the test, so the
        // remaining rows are then not run.
        ASSERT_GE(lines.size(), 4u);
        // The names are all in the top-level package, so no imports come between the package's
        // brace and the header, which stays at index 2.
        EXPECT_EQ(lines[2], std::string("\t") + c.header);
        EXPECT_EQ(lines[3], "\t{");
    }
}

TEST(emitter_class_printer, PrintsAClassOnceAndReusesItsLines) {
    AbcWriter abc;
    std::uint32_t name = abc.qualifiedName("app", "Main");
    ClassSpec cls;
    cls.traits = {methodTrait(abc.qualifiedName("", "create"), addEmptyMethod(abc))};
    InstanceSpec instance = instanceOf(name);
    instance.traits = {methodTrait(abc.qualifiedName("", "run"), addEmptyMethod(abc))};
    addClassWithScript(abc, instance, cls);
    // One document is kept for both calls, because printFirstClass makes a new printer each time
    // and could not show reuse.
    PrintedDocument document(abc);
    std::vector<std::string> printedMethods;
    // Records the name of each method the printer reports, in order; the vector is captured by
    // reference and has to outlive the printing.
    document.context().methodProgress = [&](const std::string& method) { printedMethods.push_back(method); };

    const LineList& first = document.printer().printClass(document.classTrait());
    // The static initializer, the static method, the constructor, the instance method.
    EXPECT_EQ(printedMethods, (std::vector<std::string>{"Main", "create", "Main", "run"}));
    // The texts are copied before the second call. Both references name the same list, so
    // comparing the lists themselves afterwards could not reveal a change.
    Lines firstTexts = lineTexts(first);

    // Starts the record afresh, so a name in it after the second call means a method was printed
    // twice.
    printedMethods.clear();
    const LineList& second = document.printer().printClass(document.classTrait());
    // Equal addresses show that the stored list itself is returned, not a new list with equal
    // text.
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(lineTexts(second), firstTexts);
    EXPECT_TRUE(printedMethods.empty()) << "a method was printed again";
    // The context still has to point at this class after a call that printed nothing new.
    EXPECT_EQ(document.context().currentLines, &first);
    EXPECT_EQ(document.context().currentClassName, "Main");
}

// Both cases must yield an empty list rather than a failure: a class whose name index is 0, and a
// script trait that refers to a class the file does not have.
TEST(emitter_class_printer, ClassWithoutNameOrOutsideTheClassListPrintsNothing) {
    AbcWriter abc;
    std::uint32_t iinit = addEmptyMethod(abc);
    std::uint32_t cinit = addEmptyMethod(abc);
    InstanceSpec noName = instanceOf(0);
    noName.iinit = iinit;
    // Added directly, because addClassWithScript would give the script's trait the instance's own
    // name, 0 here. This also keeps iinit, whose index is 0, from being replaced.
    std::uint32_t nameless = abc.addClass(noName, classOf(cinit));
    // The file has one class, so index 7 lies outside its class list. The traits are numbered in
    // this order, which makes Nameless 0 and Missing 1 in the loop below.
    abc.addScript(addEmptyMethod(abc), {classTrait(abc.qualifiedName("", "Nameless"), nameless),
                                        classTrait(abc.qualifiedName("", "Missing"), 7)});
    PrintedDocument document(abc);
    for (std::size_t index : {0u, 1u}) {
        SCOPED_TRACE(index);
        const LineList& lines = document.printer().printClass(document.classTrait(index));
        EXPECT_TRUE(lines.empty());
        // The context has to follow the returned list even when it is empty, so later lines cannot
        // land in the list of another class.
        EXPECT_EQ(document.context().currentLines, &lines);
    }
}

}  // namespace
}  // namespace tolvask
