// The import lines: which namespaces become imports, their order and place.
#include "emitter/imports.h"

#include <gtest/gtest.h>

#include "class_fixture.h"

namespace tolvask {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

// The import block of a class of package "app.view" named "Panel" whose
// instance slots have the given types.
Lines importBlock(const std::function<std::vector<std::uint32_t>(AbcWriter&)>& slotTypes) {
    AbcWriter abc;
    InstanceSpec instance = instanceOf(abc.qualifiedName("app.view", "Panel"));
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
             return a.addTypeName(a.qualifiedName("__AS3__.vec", "Vector"), {a.qualifiedName("flash.geom", "Point")});
         }},
    };
    for (const DroppedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // No import and no empty line: the declaration follows the package's brace.
        EXPECT_EQ(importBlock([&](AbcWriter& a) { return std::vector<std::uint32_t>{c.type(a)}; }), Lines{});
    }
}

TEST(emitter_imports, UnreadablePackageIsImportedUnderItsGeneratedName) {
    Lines block =
        importBlock([](AbcWriter& a) { return std::vector<std::uint32_t>{a.qualifiedName("lib.2d", "Shape")}; });
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0].rfind("\timport obfuscated.namespace", 0), 0u) << block[0];
    EXPECT_EQ(block[1], "");
}

TEST(emitter_imports, PackageUsedOnlyInsideABodyIsImported) {
    AbcWriter abc;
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
    PrintedDocument document(abc);
    Lines a = document.print(0);
    Lines b = document.print(1);
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a[2], "\timport avm2.intrinsics.memory.*;");
    for (const std::string& line : b) {
        EXPECT_EQ(line.find("import"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tolvask
