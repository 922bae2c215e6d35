// Name resolution through the print context and the namespaces it records
// for the imports.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "abc/constant_pool.h"
#include "engine_harness.h"

namespace tolvask {
namespace {

using namespace testing;

class structure_ResolveName : public ::testing::Test {
protected:
    EngineHarness h;
    std::uint32_t sprite = h.qname("flash.display", "Sprite");
    std::uint32_t shape = h.qname("flash.display", "Shape");
    std::uint32_t timer = h.qname("flash.utils", "Timer");
    std::uint32_t multiname = h.abc.addMultiname(
        h.string("Point"), h.abc.addNsSet({h.abc.packageNamespace("flash.geom"), h.abc.packageNamespace("flash.text")}));
    std::uint32_t late = h.runtimeName();

    PrintContext& context() {
        if (!ready_) {
            h.run(Code());
            h.context().importSet.clear();
            ready_ = true;
        }
        return h.context();
    }
    std::uint32_t stringIndex(const char* text) { return h.abc.addString(text); }

private:
    bool ready_ = false;
};

TEST_F(structure_ResolveName, AQNameGivesItsPackageAndName) {
    ResolvedName name = context().resolveName(sprite);
    EXPECT_EQ(name.kind, MultinameKind::QName);
    EXPECT_EQ(name.namespaceText, "flash.display");
    EXPECT_EQ(name.nameText, "Sprite");
    EXPECT_EQ(name.namespaceKind, NamespaceKind::PackageNamespace);
    EXPECT_EQ(context().importSet, (std::set<std::uint32_t>{stringIndex("flash.display")}));
}

TEST_F(structure_ResolveName, EachNamespaceIsRecordedOnceInOrder) {
    context().resolveName(timer);
    context().resolveName(sprite);
    context().resolveName(shape);
    context().resolveName(timer);
    EXPECT_EQ(context().importSet, (std::set<std::uint32_t>{stringIndex("flash.display"), stringIndex("flash.utils")}));
}

// A type name is rendered once per file and reused; a reused name still
// records its namespace for the imports of the class being printed.
TEST_F(structure_ResolveName, AReusedTypeNameStillRecordsItsNamespace) {
    std::uint32_t vector = h.abc.addTypeName(h.qname("__AS3__.vec", "Vector"), {sprite});
    ResolvedName first = context().resolveName(vector);
    const std::set<std::uint32_t> recorded = context().importSet;
    context().importSet.clear();  // as a new class starts
    ResolvedName again = context().resolveName(vector);
    EXPECT_EQ(again.nameText, "Vector.<Sprite>");
    EXPECT_EQ(again.nameText, first.nameText);
    EXPECT_EQ(again.namespaceText, first.namespaceText);
    EXPECT_EQ(again.kind, first.kind);
    EXPECT_EQ(context().importSet, recorded);
}

// A name the file does not define (the player's Point) may be in any package
// the source had open there: every package of the set is recorded.
TEST_F(structure_ResolveName, AMultinameRecordsThePackagesOfItsSet) {
    ResolvedName name = context().resolveName(multiname);
    EXPECT_EQ(name.kind, MultinameKind::Multiname);
    EXPECT_EQ(name.nameText, "Point");
    EXPECT_EQ(context().importSet,
              (std::set<std::uint32_t>{stringIndex("flash.geom"), stringIndex("flash.text")}));
}

TEST_F(structure_ResolveName, IndexZeroIsTheAnyType) {
    ResolvedName name = context().resolveName(0);
    EXPECT_EQ(name.kind, 0);
    EXPECT_EQ(name.nameText, "*");
    EXPECT_EQ(context().resolvedNameText(0), "*");
    EXPECT_EQ(context().importSet, (std::set<std::uint32_t>{0}));
}

TEST_F(structure_ResolveName, ARuntimeNameHasItsKindAndNoName) {
    ResolvedName name = context().resolveName(late);
    EXPECT_EQ(name.kind, MultinameKind::MultinameL);
    EXPECT_EQ(name.nameText, "");
}

TEST_F(structure_ResolveName, AnIndexOutsideTheTableIsEmpty) {
    ResolvedName name = context().resolveName(100000);
    EXPECT_EQ(name.kind, 0);
    EXPECT_EQ(name.nameText, "");
    EXPECT_EQ(name.namespaceText, "");
}

}  // namespace
}  // namespace tolvask
