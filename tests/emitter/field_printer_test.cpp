// Field and constant lines, and the texts of constant values.
#include "emitter/field_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "class_fixture.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

using namespace testing;

// The kind selects how the index is read, so the same index means different values under different
// kinds. text includes the leading " = ", as constantText returns it.
struct ConstantCase {
    const char* what;
    std::function<std::uint32_t(AbcWriter&)> addValue;  // returns the pool index
    std::uint8_t kind;
    std::string text;
};

// Two failures are kept apart: a known kind whose index is outside its pool gives undefined, while
// a kind that is no constant gives the marked UNDEFINED text.
TEST(emitter_constant_text, WritesEachKindAsActionScriptDoes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int. True,
    // false and null need no pool, so their rows pass the kind as the index too, such as 11 with
    // 0x0B.
    const ConstantCase cases[] = {
        {"int", [](AbcWriter& a) { return a.addInt(10); }, 0x03, " = 10"},
        {"negative int", [](AbcWriter& a) { return a.addInt(-2147483647 - 1); }, 0x03, " = -2147483648"},
        {"uint", [](AbcWriter& a) { return a.addUint(4294967295u); }, 0x04, " = 4294967295"},
        {"double with a fraction", [](AbcWriter& a) { return a.addDouble(0.5); }, 0x06, " = 0.5"},
        {"whole double", [](AbcWriter& a) { return a.addDouble(0); }, 0x06, " = 0"},
        {"large double", [](AbcWriter& a) { return a.addDouble(1e21); }, 0x06, " = 1e+21"},
        {"shortest text that reads back", [](AbcWriter& a) { return a.addDouble(0.1 + 0.2); }, 0x06,
         " = 0.30000000000000004"},
        {"not a number", [&](AbcWriter& a) { return a.addDouble(nan); }, 0x06, " = NaN"},
        {"minus infinity", [&](AbcWriter& a) { return a.addDouble(-infinity); }, 0x06, " = -Infinity"},
        {"string", [](AbcWriter& a) { return a.addString("hello"); }, 0x01, " = \"hello\""},
        {"string with quote, backslash and line break", [](AbcWriter& a) { return a.addString("say \"hi\"\\\n"); },
         0x01, " = \"say \\\"hi\\\"\\\\\\n\""},
        {"empty string", [](AbcWriter& a) { return a.addString(""); }, 0x01, " = \"\""},
        {"true", [](AbcWriter&) { return 11u; }, 0x0B, " = true"},
        {"false", [](AbcWriter&) { return 10u; }, 0x0A, " = false"},
        {"null", [](AbcWriter&) { return 12u; }, 0x0C, " = null"},
        {"undefined", [](AbcWriter&) { return 5u; }, 0x00, " = undefined"},
        {"namespace kind is no constant", [](AbcWriter&) { return 1u; }, 0x08, " = <---- UNDEFINED ---->"},
        {"unknown kind", [](AbcWriter&) { return 1u; }, 0x02, " = <---- UNDEFINED ---->"},
        {"int outside its pool", [](AbcWriter&) { return 40u; }, 0x03, " = undefined"},
        {"uint outside its pool", [](AbcWriter&) { return 40u; }, 0x04, " = undefined"},
        {"double outside its pool", [](AbcWriter&) { return 40u; }, 0x06, " = undefined"},
        {"string outside its pool", [](AbcWriter&) { return 4000u; }, 0x01, " = undefined"},
    };
    for (const ConstantCase& c : cases) {
        SCOPED_TRACE(c.what);
        AbcWriter abc;
        // The value has to be added before PrintedDocument builds the file; the index then refers
        // to the pool as parsed back, so writing and reading are part of what is checked.
        std::uint32_t index = c.addValue(abc);
        addClassWithScript(abc, instanceOf(abc.qualifiedName("", "C")));
        PrintedDocument document(abc);
        EXPECT_EQ(constantText(document.abc(), c.kind, index), c.text);
    }
}

// isStatic picks the list the trait goes into, the class's or the instance's; line leaves out the
// two TABs of indent.
struct FieldCase {
    const char* what;
    std::function<TraitSpec(AbcWriter&)> trait;
    bool isStatic;
    std::string line;
};

// Works on its own copy and changes nothing but the kind, so name, type and value stay as
// slotTrait set them and the line says const instead of var.
TraitSpec constTrait(TraitSpec trait) {
    trait.kind = 6;
    return trait;
}

// Each row prints a whole class with a single field, so the line is checked in the place it has in
// real output.
TEST(emitter_field_printer, PrintsOneDeclarationPerSlotOrConst) {
    const FieldCase cases[] = {
        {"static int constant",
         [](AbcWriter& a) {
             return constTrait(
                 slotTrait(a.qualifiedName("", "LIMIT"), 1, a.qualifiedName("", "int"), a.addInt(10), 0x03));
         },
         true, "public static const LIMIT:int = 10;"},
        {"private slot of any type",
         [](AbcWriter& a) { return slotTrait(a.addQName(a.addNamespace(0x05, "p:C"), "x"), 1); }, false,
         "private var x:*;"},
        {"protected slot", [](AbcWriter& a) { return slotTrait(a.addQName(a.addNamespace(0x18, "p:C"), "y"), 1); },
         false, "protected var y:*;"},
        {"package-internal slot",
         [](AbcWriter& a) { return slotTrait(a.addQName(a.addNamespace(0x17, ""), "z"), 1); }, false,
         "internal var z:*;"},
        {"a namespace declared in the class: neither static nor const",
         [](AbcWriter& a) {
             // Value kind 0x08 outweighs both the const kind and the static list, so neither word
             // appears.
             return constTrait(slotTrait(a.addQName(a.addNamespace(0x05, "p:C"), "debugging"), 1,
                                         a.qualifiedName("", "Namespace"), a.addNamespace(0x08, "p:C/debugging"), 0x08));
         },
         true, "private namespace debugging = \"p:C/debugging\";"},
        {"a namespace held by a slot of another kind of namespace: no URI",
         [](AbcWriter& a) {
             // The type is 0, which prints as * for an ordinary slot, so it is the value's kind
             // that makes this a namespace line. 0x16 is a package namespace, and for it the URI
             // is left out.
             return slotTrait(a.qualifiedName("", "pkg"), 1, 0, a.addNamespace(0x16, "flash.display"), 0x16);
         },
         false, "public namespace pkg;"},
        {"value kind 0 prints no initializer even with an index",
         [](AbcWriter& a) { return slotTrait(a.qualifiedName("", "n"), 1, a.qualifiedName("", "Number"), 5, 0x00); },
         false, "public var n:Number;"},
        {"true",
         [](AbcWriter& a) { return slotTrait(a.qualifiedName("", "on"), 1, a.qualifiedName("", "Boolean"), 11, 0x0B); },
         false, "public var on:Boolean = true;"},
        {"string with a quote is escaped",
         [](AbcWriter& a) {
             return constTrait(
                 slotTrait(a.qualifiedName("", "S"), 1, a.qualifiedName("", "String"), a.addString("a \"b\""), 0x01));
         },
         true, "public static const S:String = \"a \\\"b\\\"\";"},
        {"double default",
         [](AbcWriter& a) {
             return slotTrait(a.qualifiedName("", "d"), 1, a.qualifiedName("", "Number"), a.addDouble(0.25), 0x06);
         },
         false, "public var d:Number = 0.25;"},
        {"generic type",
         [](AbcWriter& a) {
             // A generic type is a base name joined with its parameters. It prints without the
             // package of Vector, and no import line is added, as the field would otherwise not be
             // at index 4.
             return slotTrait(a.qualifiedName("", "v"), 1,
                              a.addTypeName(a.qualifiedName("__AS3__.vec", "Vector"), {a.qualifiedName("", "int")}));
         },
         false, "public var v:Vector.<int>;"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        AbcWriter abc;
        InstanceSpec instance = instanceOf(abc.qualifiedName("", "C"));
        ClassSpec cls;
        (c.isStatic ? cls.traits : instance.traits).push_back(c.trait(abc));
        addClassWithScript(abc, instance, cls);
        PrintedDocument document(abc);
        std::vector<std::string> lines = document.print();
        ASSERT_GE(lines.size(), 5u);
        // Indexes 0 to 3 hold the package line, its brace, the class header and its brace, so the
        // field comes next.
        EXPECT_EQ(lines[4], "\t\t" + c.line);
        EXPECT_EQ(lines[5], "") << "an empty line follows the fields";
    }
}

// printFields on its own, over the traits of a parsed class.
class emitter_field_list : public ::testing::Test {
protected:
    // Stands in for the class printer by setting the file and the output list in the context
    // before printFields runs. The test must have filled document first, as it is dereferenced
    // here; the 2 is the indent, seen as two TABs.
    void print(const TraitList& traits, bool isStatic) {
        context.currentAbc = &document->abc();
        context.currentLines = &lines;
        printed = printFields(context, 2, traits, isStatic);
    }

    // Null until a test sets it. It owns the parsed file that the context points to and, being
    // declared first, is destroyed after the context.
    std::unique_ptr<PrintedDocument> document;
    PrintContext context;
    LineList lines;
    // What printFields returned: whether it wrote a field.
    bool printed = false;
};

TEST_F(emitter_field_list, CapturedStaticValueReplacesTheDefaultAndMethodsAreSkipped) {
    AbcWriter abc;
    std::uint32_t intType = abc.qualifiedName("", "int");
    ClassSpec cls;
    cls.traits = {
        methodTrait(abc.qualifiedName("", "f"), addEmptyMethod(abc)),
        slotTrait(abc.qualifiedName("", "a"), 1, intType, abc.addInt(1), 0x03),
        slotTrait(abc.qualifiedName("", "b"), 2, intType, abc.addInt(2), 0x03),
    };
    addClassWithScript(abc, instanceOf(abc.qualifiedName("", "C")), cls);
    document = std::make_unique<PrintedDocument>(abc);
    TraitList traits = document->abc().classes.at(0).traits;
    // The method f has place 0, so a is traits[1]. The cast below is right only while that order
    // stays. The captured value is stored under the trait's address, so it must be taken from the
    // same trait objects that are printed.
    ASSERT_GE(traits.size(), 2u);
    // What the engine leaves when the static initializer assigns the slot.
    context.slotValues[&static_cast<TraitSlotInfo&>(*traits[1])] = "new Array(3)";

    // The captured text replaces a's default of 1 and is written as it stands; b has no captured
    // value and falls back to its pool value 2.
    print(traits, true);
    EXPECT_TRUE(printed);
    EXPECT_EQ(lineTexts(lines), (std::vector<std::string>{
                                    "\t\tpublic static var a:int = new Array(3);",
                                    "\t\tpublic static var b:int = 2;",
                                }));
}

// The list is not empty but holds just a method, so the false result has to come from the lack of
// slots, and no empty line may be left behind.
TEST_F(emitter_field_list, ListWithoutSlotsPrintsNothingAndSaysSo) {
    AbcWriter abc;
    ClassSpec cls;
    cls.traits = {methodTrait(abc.qualifiedName("", "f"), addEmptyMethod(abc))};
    addClassWithScript(abc, instanceOf(abc.qualifiedName("", "C")), cls);
    document = std::make_unique<PrintedDocument>(abc);
    print(document->abc().classes.at(0).traits, true);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace tolvask
