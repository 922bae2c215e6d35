// The import lines: which namespaces become imports, their order and place.
#include "emitter/imports.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "class_fixture.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// The import block of a class of package "app.view" named "Panel" whose
// instance slots have the given types.
Lines importBlock(const std::function<std::vector<std::uint32_t>(AbcWriter&)>& slotTypes) {
    // The caller's function is handed this writer because a type is an index into its constant
    // pool, so the types can only be made once the writer exists.
    AbcWriter abc;
    InstanceSpec instance = instanceOf(abc.qualifiedName("app.view", "Panel"));
    // Slots are numbered from 1 and named after their number, so the types become s1, s2 and so on
    // in the order the caller lists them.
    std::uint32_t slotId = 1;
    for (std::uint32_t slotType : slotTypes(abc)) {
        instance.traits.push_back(slotTrait(abc.qualifiedName("", "s" + std::to_string(slotId)), slotId, slotType));
        ++slotId;
    }
    addClassWithScript(abc, instance);
    Lines lines = printFirstClass(abc);
    Lines block;
    for (std::size_t i = 2; i < lines.size() && lines[i].rfind("\tpublic class", 0) != 0; ++i) {
        block.push_back(lines[i]);
    }
    return block;
}

TEST(emitter_imports, SortedByTextWhateverTheOrderOfFirstUse) {
    EXPECT_EQ(importBlock([](AbcWriter& a) {
                  return std::vector<std::uint32_t>{a.qualifiedName("flash.events", "Event"),
                                                    a.qualifiedName("flash.display", "Sprite"),
                                                    a.qualifiedName("flash.events", "MouseEvent")};
              }),
              (Lines{"\timport flash.display.*;", "\timport flash.events.*;", ""}));
}

// One slot type that must not lead to an import. It is a function because importBlock makes a new
// writer for each case, and an index from another writer's pool would name something else.
struct DroppedCase {
    const char* what;
    std::function<std::uint32_t(AbcWriter&)> type;
};

TEST(emitter_imports, NamespacesThatAreNoPackageToImportAreLeftOut) {
    const DroppedCase cases[] = {
        {"top-level package", [](AbcWriter& a) { return a.qualifiedName("", "int"); }},
        {"the class's own package", [](AbcWriter& a) { return a.qualifiedName("app.view", "Button"); }},
        {"a name with a colon",
         [](AbcWriter& a) { return a.addQName(a.addNamespace(0x18, "app.view:Panel"), "Inner"); }},
        {"a name starting with _-", [](AbcWriter& a) { return a.qualifiedName("_-x1", "Hidden"); }},
        {"the AS3 namespace", [](AbcWriter& a) { return a.addQName(a.addNamespace(0x08, kAs3NamespaceUri), "T"); }},
        {"the class's own name", [](AbcWriter& a) { return a.qualifiedName("Panel", "Part"); }},
        {"a generic type names no package",
         [](AbcWriter& a) {
             // The empty block expected here covers both packages involved: __AS3__.vec of the
             // base type and flash.geom of its argument.
             return a.addTypeName(a.qualifiedName("__AS3__.vec", "Vector"), {a.qualifiedName("flash.geom", "Point")});
         }},
    };
    for (const DroppedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // No import and no empty line: the declaration follows the package's brace.
        EXPECT_EQ(importBlock([&](AbcWriter& a) { return std::vector<std::uint32_t>{c.type(a)}; }), Lines{});
    }
}

// The part "2d" starts with a digit, so lib.2d cannot be written as a package in source. Unlike
// the names in the cases above it still gets an import, under a replacement name.
TEST(emitter_imports, UnreadablePackageIsImportedUnderItsGeneratedName) {
    Lines block =
        importBlock([](AbcWriter& a) { return std::vector<std::uint32_t>{a.qualifiedName("lib.2d", "Shape")}; });
    // Stops the test here on a wrong size, because the next two checks index the block directly.
    ASSERT_EQ(block.size(), 2u);
    // Only the start of the line is compared, so the test does not depend on how the generated
    // name ends.
    EXPECT_EQ(block[0].rfind("\timport obfuscated.namespace", 0), 0u) << block[0];
    EXPECT_EQ(block[1], "");
}

// The class has no slots and run has no typed signature, so the getlex in the body is the only
// mention of flash.utils. Imports gathered from the traits alone would miss it.
TEST(emitter_imports, PackageUsedOnlyInsideABodyIsImported) {
    AbcWriter abc;
    // The index goes into the code as a single byte. A variable-length operand fits in one byte
    // only below 128, which holds here because the name is added while the pool is nearly empty.
    std::uint32_t getTimer = abc.qualifiedName("flash.utils", "getTimer");
    std::uint32_t run = abc.addMethod({});
    // getlocal0, pushscope, getlex flash.utils::getTimer, pop, returnvoid
    abc.addBody(bodyFor(run, {0xD0, 0x30, 0x60, static_cast<std::uint8_t>(getTimer), 0x29, 0x47}));
    InstanceSpec instance = instanceOf(abc.qualifiedName("app", "Clock"));
    instance.traits = {methodTrait(abc.qualifiedName("", "run"), run)};
    addClassWithScript(abc, instance);
    Lines lines = printFirstClass(abc);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[2], "\timport flash.utils.*;");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "\tpublic class Clock");
}

// The body uses three memory instructions, li8, si8 and li32, yet one import line is expected for
// them. It takes its sorted place among the others, so avm2 comes before flash.
TEST(emitter_imports, DomainMemoryImportsTheIntrinsicsOnceBesideThePackagesOfNames) {
    AbcWriter abc;
    std::uint32_t getTimer = abc.qualifiedName("flash.utils", "getTimer");
    std::uint32_t run = abc.addMethod({});
    // getlocal0, pushscope, pushbyte 8, li8, pop, pushbyte 1, pushbyte 8, si8,
    // pushbyte 4, li32, pop, getlex flash.utils::getTimer, pop, returnvoid
    abc.addBody(bodyFor(run, {0xD0, 0x30, 0x24, 8, 0x35, 0x29, 0x24, 1, 0x24, 8, 0x3A, 0x24, 4, 0x37, 0x29, 0x60,
                              static_cast<std::uint8_t>(getTimer), 0x29, 0x47}));
    InstanceSpec instance = instanceOf(abc.qualifiedName("app", "Heap"));
    instance.traits = {methodTrait(abc.qualifiedName("", "run"), run)};
    addClassWithScript(abc, instance);
    Lines lines = printFirstClass(abc);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2], "\timport avm2.intrinsics.memory.*;");
    EXPECT_EQ(lines[3], "\timport flash.utils.*;");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "\tpublic class Heap");
    // The code pushes the value 1 and then the address 8, and the printed call keeps that order.
    // The search looks inside each line, so indentation does not matter.
    bool stored = false;
    for (const std::string& line : lines) {
        stored = stored || line.find("si8(1, 8);") != std::string::npos;
    }
    EXPECT_TRUE(stored);
}

TEST(emitter_imports, TheIntrinsicsAreNotImportedIntoAClassThatDoesNotUseThem) {
    AbcWriter abc;
    std::uint32_t load = abc.addMethod({});
    abc.addBody(bodyFor(load, {0xD0, 0x30, 0x24, 8, 0x35, 0x29, 0x47}));  // li8 in the first class only
    InstanceSpec first = instanceOf(abc.qualifiedName("app", "A"));
    first.traits = {methodTrait(abc.qualifiedName("", "load"), load)};
    addClassWithScript(abc, first);
    addClassWithScript(abc, instanceOf(abc.qualifiedName("app", "B")));
    // One document prints both classes, so anything remembered from A could leak into B. A must be
    // printed first for the test to notice that.
    PrintedDocument document(abc);
    Lines a = document.print(0);
    Lines b = document.print(1);
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a[2], "\timport avm2.intrinsics.memory.*;");
    // B has no traits and names no other package, so the word may not occur on any of its lines,
    // not just where imports stand.
    for (const std::string& line : b) {
        EXPECT_EQ(line.find("import"), std::string::npos) << line;
    }
}

// A class "app.view.Panel" printed beside the classes `defined` (package,
// name), added after it; `build` gives its slots' types and its interfaces.
struct NamedUses {
    // Pool indexes of the names; the first becomes the type of slot s1, the second of s2. Either
    // list may be empty.
    std::vector<std::uint32_t> slotTypes;
    std::vector<std::uint32_t> interfaces;
};

Lines panelUsing(const std::vector<std::pair<std::string, std::string>>& defined,
                 const std::function<NamedUses(AbcWriter&)>& build) {
    AbcWriter abc;
    // The names are built in the same writer that gets the class, since their indexes have no
    // meaning outside it.
    NamedUses uses = build(abc);
    InstanceSpec instance = instanceOf(abc.qualifiedName("app.view", "Panel"));
    instance.interfaces = uses.interfaces;
    std::uint32_t slotId = 1;
    for (std::uint32_t slotType : uses.slotTypes) {
        instance.traits.push_back(slotTrait(abc.qualifiedName("", "s" + std::to_string(slotId)), slotId, slotType));
        ++slotId;
    }
    addClassWithScript(abc, instance);
    // These classes make the file itself define the names that Panel uses. Adding them after Panel
    // leaves Panel as the first class, the one that gets printed.
    for (const auto& [package, name] : defined) {
        abc.addSimpleClass(package, name);
    }
    return printFirstClass(abc);
}

// The lines from the imports to the class header, the header included.
Lines headOf(const Lines& lines) {
    Lines head;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        head.push_back(lines[i]);
        // The header is added before the loop ends, so its "implements" part can be compared too.
        // Without a header all remaining lines are returned.
        if (lines[i].find(" class ") != std::string::npos) {
            break;
        }
    }
    return head;
}

// Whole lines are compared, so the text must include the leading tabs and the semicolon.
bool declares(const Lines& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// ASC writes a name the source wrote alone with the set of namespaces open
// there: the set's package that defines the name, or, for a name of the
// player's API, every package the set holds, is what the source imported.
TEST(emitter_imports, ANameWithANamespaceSetImportsThePackageThatHoldsIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> defined;
        std::function<NamedUses(AbcWriter&)> build;
        Lines head;
    };
    // Builds a set as the compiler would leave it: a private namespace, the top-level package, the
    // given packages in order, then the AS3 namespace. The fixed members are there to show that
    // they add no import of their own.
    auto openSet = [](AbcWriter& a, const std::vector<std::string>& packages) {
        std::vector<std::uint32_t> set{a.addNamespace(0x05, "Panel.as$1"), a.addNamespace(0x16, "")};
        for (const std::string& package : packages) {
            set.push_back(a.addNamespace(0x16, package));
        }
        set.push_back(a.addNamespace(0x08, kAs3NamespaceUri));
        return a.addNsSet(set);
    };
    const Case cases[] = {
        {"an interface of another package",
         {{"api", "IPriced"}},
         [&](AbcWriter& a) { return NamedUses{{}, {a.addMultiname(a.addString("IPriced"), openSet(a, {"api"}))}}; },
         {"	import api.*;", "", "	public class Panel implements IPriced"}},
        {"the defining package among several open",
         {{"api", "IPriced"}},
         [&](AbcWriter& a) {
             // util comes before api in the set but defines nothing in this file. Taking the first
             // named package would give util, so the choice has to rest on which package defines
             // IPriced.
             return NamedUses{{}, {a.addMultiname(a.addString("IPriced"), openSet(a, {"util", "api"}))}};
         },
         {"	import api.*;", "", "	public class Panel implements IPriced"}},
        {"a function of the player's API",
         {},
         [&](AbcWriter& a) {
             // No class of the file defines getTimer, so the import cannot come from the file's
             // own definitions; the player's package in the set is what remains.
             return NamedUses{{a.addMultiname(a.addString("getTimer"), openSet(a, {"flash.utils"}))}, {}};
         },
         {"	import flash.utils.*;", "", "	public class Panel"}},
        {"a private namespace names no package",
         {},
         [&](AbcWriter& a) { return NamedUses{{a.addQName(a.addNamespace(0x05, "Panel.as$1"), "Helper")}, {}}; },
         {"	public class Panel"}},
        {"an attribute name's set", {}, [&](AbcWriter& a) {
             // The kind 0x0E marks a multiname for an attribute. Its namespace set counts like
             // that of an ordinary name.
             return NamedUses{{a.addMultiname(a.addString("id"), openSet(a, {"flash.xml"}), 0x0E)}, {}};
         },
         {"	import flash.xml.*;", "", "	public class Panel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(headOf(panelUsing(c.defined, c.build)), c.head);
    }
}

// Two packages of the file defining one simple name would make it ambiguous
// under wildcard imports: such a class is imported by its full name and
// written with its package wherever it is used.
TEST(emitter_imports, ANameTwoPackagesDefineIsImportedAndWrittenInFull) {
    // Both packages define Item, which is what forces full names in the first two parts of this
    // test.
    const std::vector<std::pair<std::string, std::string>> items = {{"data", "Item"}, {"store", "Item"}};
    Lines both = panelUsing(items, [](AbcWriter& a) {
        return NamedUses{{a.qualifiedName("data", "Item"), a.qualifiedName("store", "Item")}, {}};
    });
    EXPECT_EQ(headOf(both), (Lines{"	import data.Item;", "	import store.Item;", "", "	public class Panel"}));
    EXPECT_TRUE(declares(both, "		public var s1:data.Item;"));
    EXPECT_TRUE(declares(both, "		public var s2:store.Item;"));

    // One of them, named through the set the source had open.
    Lines one = panelUsing(items, [](AbcWriter& a) {
        // Only store is open here, so Item resolves to store.Item. The file still defines
        // data.Item as well, so the import and the slot type stay in full although Panel uses just
        // one of the two.
        std::uint32_t set = a.addNsSet({a.addNamespace(0x16, ""), a.addNamespace(0x16, "store")});
        return NamedUses{{a.addMultiname(a.addString("Item"), set)}, {}};
    });
    EXPECT_EQ(headOf(one), (Lines{"	import store.Item;", "", "	public class Panel"}));
    EXPECT_TRUE(declares(one, "		public var s1:store.Item;"));

    // A name only one package defines stays short, under its package's wildcard.
    Lines single = panelUsing({{"data", "Item"}, {"store", "Shelf"}}, [](AbcWriter& a) {
        return NamedUses{{a.qualifiedName("data", "Item"), a.qualifiedName("store", "Shelf")}, {}};
    });
    EXPECT_EQ(headOf(single), (Lines{"	import data.*;", "	import store.*;", "", "	public class Panel"}));
    EXPECT_TRUE(declares(single, "		public var s1:Item;"));
}

}  // namespace
}  // namespace tolvask
