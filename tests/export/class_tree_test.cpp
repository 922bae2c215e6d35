/*
 * Builds small SWF files in memory, parses them and compares the tree made by `buildClassTree`
 * with the expected items, grouped by DoABC tag or merged per document. Order and nesting are
 * mostly checked on the tree flattened to indented lines, while other tests walk the nodes to
 * check kinds, qualified names, traits and files. Nodes refer to the document and its traits by
 * raw pointer, so each test keeps the parsed document alive while it reads the tree.
 */
#include "export/class_tree.h"

#include <gtest/gtest.h>

#include "abc/abc_file.h"
#include "support/hostile_swf.h"
#include "support/parse_bytes.h"
#include "support/swf_writer.h"

namespace tolvask {
namespace {

using namespace testing;

// The tree as indented lines, for compact expectations.
void flatten(const ClassTreeNode& node, int depth, std::vector<std::string>& out) {
    // Two spaces stand for one level, so the document at depth 0 has no indent and a class at
    // depth 4 has eight spaces.
    out.push_back(std::string(2 * depth, ' ') + node.text);
    for (const auto& child : node.children) {
        flatten(*child, depth + 1, out);
    }
}

std::vector<std::string> treeLines(SwfDocument& document, ClassTreeLayout layout = ClassTreeLayout::ByDoAbcTag) {
    std::vector<std::string> lines;
    // The tree is a temporary that lives until `flatten` returns, which is enough because the
    // lines are copies of the texts.
    flatten(*buildClassTree(document, layout), 0, lines);
    return lines;
}

// The class items below `node` in tree order.
void collectClasses(const ClassTreeNode& node, std::vector<const ClassTreeNode*>& out) {
    // The collected pointers belong to the tree, so the caller has to keep the tree as long as it
    // uses `out`. A parent is visited before its children, which makes the order that of the lines
    // in `flatten`.
    if (node.kind == ClassTreeNode::Kind::Class) {
        out.push_back(&node);
    }
    for (const auto& child : node.children) {
        collectClasses(*child, out);
    }
}

// Two DoABC tags sharing the package "app" and the name app.Same, a third
// without classes, and an SWF in DefineBinaryData [7] with two tags of its own.
std::unique_ptr<SwfDocument> twoTagDocument() {
    AbcWriter one;
    one.addSimpleClass("app", "Same");
    one.addSimpleClass("app.view", "Window");
    one.addSimpleClass("", "Main");
    AbcWriter two;
    two.addSimpleClass("app", "Same");
    two.addSimpleClass("app", "Alone");
    two.addSimpleClass("lib", "Util");
    AbcWriter empty;
    AbcWriter innerOne;
    innerOne.addSimpleClass("inner", "Hidden");
    AbcWriter innerTwo;
    innerTwo.addSimpleClass("inner", "Also");
    // The inner file has two tags as well, so that merging can be seen to work inside a nested
    // document and not just at the top.
    Bytes nested = swfFile({doAbcTag("i1", innerOne.build()), doAbcTag("i2", innerTwo.build()), endTag()});
    // The binary data lies between the DoABC tags "one" and "two", yet both layouts are expected
    // to list it after the outer document's own tags or classes.
    return parseBytes(swfFile({doAbcTag("one", one.build()), defineBinaryDataTag(7, xzCompress(nested)),
                               doAbcTag("two", two.build()), doAbcTag("empty", empty.build()), endTag()}),
                      "/x/two.swf");
}

TEST(export_ClassTree, PackagesComeBeforeClassesEachInOrder) {
    AbcWriter abc;
    abc.addSimpleClass("a.b", "Zeta");
    abc.addSimpleClass("a.b", "Alpha");
    abc.addSimpleClass("a", "Delta");
    abc.addSimpleClass("", "Top");
    auto document = parseBytes(swfFile({doAbcTag("main", abc.build()), endTag()}), "/some/where/file.swf");
    // The classes were added out of order, Zeta before Alpha. In byte order Delta and Top would
    // come before the lowercase b and a, so their places show that packages go first whatever the
    // names.
    EXPECT_EQ(treeLines(*document), (std::vector<std::string>{
                                        "file.swf",
                                        "  DoABC [main]",
                                        "    a",
                                        "      b",
                                        "        Alpha",
                                        "        Zeta",
                                        "      Delta",
                                        "    Top",
                                    }));
}

TEST(export_ClassTree, GroupedByTagEachTagHasItsOwnPackages) {
    auto document = twoTagDocument();
    // Here app appears once below each of the tags "one" and "two", with its own Same. The tag
    // "empty" keeps an item although it has no children.
    EXPECT_EQ(treeLines(*document), (std::vector<std::string>{
                                        "two.swf",
                                        "  DoABC [one]",
                                        "    app",
                                        "      view",
                                        "        Window",
                                        "      Same",
                                        "    Main",
                                        "  DoABC [two]",
                                        "    app",
                                        "      Alone",
                                        "      Same",
                                        "    lib",
                                        "      Util",
                                        "  DoABC [empty]",
                                        "  DefineBinaryData [7]",
                                        "    DoABC [i1]",
                                        "      inner",
                                        "        Hidden",
                                        "    DoABC [i2]",
                                        "      inner",
                                        "        Also",
                                    }));
}

TEST(export_ClassTree, MergedEachDocumentListsThePackagesOfAllItsTagsOnce) {
    auto document = twoTagDocument();
    // Alone from the second tag sorts before Same from the first, so classes are ordered across
    // tags. Both Same entries stay, since they are different classes, and the tag without classes
    // leaves no item. The nested document merges its own two tags and doesn't mix them with the
    // outer packages.
    EXPECT_EQ(treeLines(*document, ClassTreeLayout::Merged), (std::vector<std::string>{
                                                                  "two.swf",
                                                                  "  app",
                                                                  "    view",
                                                                  "      Window",
                                                                  "    Alone",
                                                                  "    Same",
                                                                  "    Same",
                                                                  "  lib",
                                                                  "    Util",
                                                                  "  Main",
                                                                  "  DefineBinaryData [7]",
                                                                  "    inner",
                                                                  "      Also",
                                                                  "      Hidden",
                                                              }));
}

TEST(export_ClassTree, MergedNamesRepeatedInTwoTagsKeepTheOrderOfTheTags) {
    auto document = twoTagDocument();
    std::vector<const ClassTreeNode*> grouped;
    std::vector<const ClassTreeNode*> merged;
    // Both trees come from the same parsed document, which is what lets their trait pointers be
    // compared below.
    auto groupedTree = buildClassTree(*document);
    auto mergedTree = buildClassTree(*document, ClassTreeLayout::Merged);
    collectClasses(*groupedTree, grouped);
    collectClasses(*mergedTree, merged);
    // Every class of the file is listed once in either tree, with the same names.
    ASSERT_EQ(merged.size(), grouped.size());
    auto traitOf = [](const std::vector<const ClassTreeNode*>& nodes, const std::string& name, int nth) {
        for (const ClassTreeNode* node : nodes) {
            // `nth` counts down only when the name matches, because && skips the decrement
            // otherwise. With nth 1 the first match compares 1 with 0 and goes on, and the second
            // compares 0 with 0 and returns.
            if (node->qualifiedName == name && nth-- == 0) {
                return node->classTrait;
            }
        }
        // The cast gives both returns of the lambda the same type; a plain nullptr would make the
        // deduced types differ.
        return static_cast<TraitClassInfo*>(nullptr);
    };
    // The first app.Same of the grouped tree is the one of DoABC [one].
    ASSERT_NE(traitOf(grouped, "app.Same", 0), nullptr);
    ASSERT_NE(traitOf(grouped, "app.Same", 1), nullptr);
    // If the two traits were equal, the comparisons below couldn't tell a kept order from a
    // swapped one.
    EXPECT_NE(traitOf(grouped, "app.Same", 0), traitOf(grouped, "app.Same", 1));
    EXPECT_EQ(traitOf(merged, "app.Same", 0), traitOf(grouped, "app.Same", 0));
    EXPECT_EQ(traitOf(merged, "app.Same", 1), traitOf(grouped, "app.Same", 1));
    for (const ClassTreeNode* node : merged) {
        SCOPED_TRACE(node->qualifiedName);
        EXPECT_NE(node->classTrait, nullptr);
        // For a class in a package this joins, for example, "app.view" and "Window" to
        // "app.view.Window"; without a package there is no leading dot.
        EXPECT_EQ(node->packageName.empty() ? node->text : node->packageName + "." + node->text, node->qualifiedName);
    }
    // The document items keep their documents.
    EXPECT_EQ(mergedTree->document, document.get());
    // The nested document has index 3 in both trees: after app, lib and Main in the merged one,
    // and after three DoABC items in the grouped one.
    EXPECT_EQ(mergedTree->children.at(3)->kind, ClassTreeNode::Kind::Document);
    EXPECT_EQ(mergedTree->children.at(3)->document, groupedTree->children.at(3)->document);
}

TEST(export_ClassTree, MergedDocumentsWithoutClassesListOnlyTheirNestedDocuments) {
    AbcWriter inner;
    inner.addSimpleClass("", "Hidden");
    Bytes nested = swfFile({doAbcTag("i", inner.build()), endTag()});
    AbcWriter empty;
    auto document = parseBytes(
        swfFile({doAbcTag("e", empty.build()), defineBinaryDataTag(3, xzCompress(nested)), endTag()}), "/x/e.swf");
    // The tag without classes adds nothing, and Hidden, having no package, hangs directly below
    // its document.
    EXPECT_EQ(treeLines(*document, ClassTreeLayout::Merged), (std::vector<std::string>{
                                                                  "e.swf",
                                                                  "  DefineBinaryData [3]",
                                                                  "    Hidden",
                                                              }));
}

TEST(export_ClassTree, MergedPackagesDeeperThanTheBoundKeepTheirRestInTheDeepestItem) {
    AbcWriter one;
    AbcWriter two;
    // With a bound of 64 this name has 67 segments. The first 63 get an item each and the 64th
    // item holds the remaining four, "a.a.a.a".
    std::string deep = deepPackageName(kMaxPackageDepth + 3);
    one.addSimpleClass(deep, "B");
    two.addSimpleClass(deep, "A");
    auto document = parseBytes(swfFile({doAbcTag("1", one.build()), doAbcTag("2", two.build())}));
    std::vector<std::string> lines = treeLines(*document, ClassTreeLayout::Merged);
    // The document, 64 package items, A and B.
    ASSERT_EQ(lines.size(), 1 + kMaxPackageDepth + 2);
    EXPECT_EQ(lines[kMaxPackageDepth], std::string(2 * kMaxPackageDepth, ' ') + "a.a.a.a");
    std::string indent(2 * (1 + kMaxPackageDepth), ' ');
    // A comes from the second tag and B from the first, so both have to reach the same deepest
    // item and be sorted there.
    EXPECT_EQ(lines[1 + kMaxPackageDepth], indent + "A");
    EXPECT_EQ(lines[2 + kMaxPackageDepth], indent + "B");
}

TEST(export_ClassTree, QualifiedNamesJoinPackageAndName) {
    AbcWriter abc;
    abc.addSimpleClass("flash.display", "Sprite");
    abc.addSimpleClass("", "Main");
    auto document = parseBytes(swfFile({doAbcTag("x", abc.build())}));
    auto tree = buildClassTree(*document);
    const ClassTreeNode& tag = *tree->children.at(0);
    // The steps lead from the tag through flash and display to Sprite. Main is child 1 of the tag
    // because the package flash comes before it.
    const ClassTreeNode& sprite = *tag.children.at(0)->children.at(0)->children.at(0);
    EXPECT_EQ(sprite.qualifiedName, "flash.display.Sprite");
    ASSERT_NE(sprite.classTrait, nullptr);
    EXPECT_EQ(tag.children.at(1)->qualifiedName, "Main");
}

TEST(export_ClassTree, PackagesDeeperThanTheBoundKeepTheirRestInTheDeepestItem) {
    // An item for each segment would nest the tree 50000 levels deep.
    const std::size_t segments = 50000;
    auto document = parseBytes(deepPackageSwf(segments));
    auto tree = buildClassTree(*document);
    const ClassTreeNode* node = tree->children.at(0).get();  // DoABC [deep]
    std::size_t packages = 0;
    // The walk ends at the first item whose single child isn't a package, which is the deepest
    // package item.
    while (node->children.size() == 1 && node->children[0]->kind == ClassTreeNode::Kind::Package) {
        node = node->children[0].get();
        ++packages;
        // The count is raised before this test, so the first 63 items are checked and the 64th,
        // which holds the joined rest, is left to the check after the loop.
        if (packages < kMaxPackageDepth) {
            EXPECT_EQ(node->text, "a");
        }
    }
    EXPECT_EQ(packages, kMaxPackageDepth);
    // The rest has 50000 - 64 + 1 = 49937 segments, since 63 were used by the items above.
    EXPECT_EQ(node->text, deepPackageName(segments - kMaxPackageDepth + 1));
    ASSERT_EQ(node->children.size(), 1u);
    const ClassTreeNode& deep = *node->children[0];
    EXPECT_EQ(deep.kind, ClassTreeNode::Kind::Class);
    // The bound shortens the nesting only: the qualified name and the package name still have all
    // 50000 segments.
    EXPECT_EQ(deep.qualifiedName, deepPackageName(segments) + ".Deep");
    EXPECT_EQ(deep.packageName, deepPackageName(segments));
}

TEST(export_ClassTree, ClassesOfOnePackageShareItsItemsAtEveryDepth) {
    AbcWriter abc;
    std::string deep = deepPackageName(kMaxPackageDepth + 3);
    abc.addSimpleClass(deep, "B");
    abc.addSimpleClass(deep, "A");
    abc.addSimpleClass(deepPackageName(2), "Near");
    auto document = parseBytes(swfFile({doAbcTag("x", abc.build())}));
    std::vector<std::string> lines = treeLines(*document);
    // The document, the DoABC item, 64 package items, A and B; Near sits below the second "a".
    ASSERT_EQ(lines.size(), 2 + kMaxPackageDepth + 3);
    std::string indent(2 * (2 + kMaxPackageDepth), ' ');
    // The DoABC item adds one level to the merged case, so the 64th package item is at index 65
    // with 130 spaces.
    EXPECT_EQ(lines[2 + kMaxPackageDepth - 1], std::string(2 * (1 + kMaxPackageDepth), ' ') + "a.a.a.a");
    EXPECT_EQ(lines[2 + kMaxPackageDepth], indent + "A");
    EXPECT_EQ(lines[3 + kMaxPackageDepth], indent + "B");
    // Near is at depth 4, below the document, the tag and two package items. It comes last because
    // the package beside it, with everything in it, is listed first.
    EXPECT_EQ(lines.back(), "        Near");
}

// One script: a class, a package function, variable, constant and namespace,
// and a class and a variable in the file's private namespace.
TEST(export_ClassTree, ScriptDefinitionsAreListedByKindBesideTheClasses) {
    AbcWriter abc;
    std::uint32_t file = abc.addNamespace(0x05, "Main.as$1");
    // One method with an empty body serves the classes, the script and the function run, as the
    // test looks only at the listing.
    std::uint32_t method = abc.addMethod({});
    abc.addBody(bodyFor(method, {0xD0, 0x30, 0x47}));
    std::uint32_t mainClass = abc.addClass({abc.qualifiedName("app", "Main"), 0, 1, 0, {}, method, {}}, {method, {}});
    std::uint32_t helperClass = abc.addClass({abc.addQName(file, "Helper"), 0, 1, 0, {}, method, {}}, {method, {}});
    TraitSpec version = slotTrait(abc.qualifiedName("app", "VERSION"), 3, 0, abc.addString("1"), 0x01);
    // Trait kind 6 is a constant in the ABC format, which turns the slot made by `slotTrait` into
    // a const.
    version.kind = 6;
    TraitSpec space = slotTrait(abc.qualifiedName("app", "space"), 4, 0, abc.addNamespace(0x08, "urn:s"), 0x08);
    // This is a constant too, so only its value, a namespace, can make the tree list it as
    // Namespace and not as Constant.
    space.kind = 6;
    abc.addScript(method, {classTrait(abc.qualifiedName("app", "Main"), mainClass, 1),
                           methodTrait(abc.qualifiedName("app", "run"), method),
                           slotTrait(abc.qualifiedName("app", "hits"), 2), version, space,
                           classTrait(abc.addQName(file, "Helper"), helperClass, 5),
                           slotTrait(abc.addQName(file, "hidden"), 6)});
    auto document = parseBytes(swfFile({doAbcTag("x", abc.build())}));
    auto tree = buildClassTree(*document);
    const ClassTreeNode& doAbc = *tree->children.at(0);
    // A single child shows that the private namespace doesn't open an item of its own beside app.
    ASSERT_EQ(doAbc.children.size(), 1u);
    const ClassTreeNode& package = *doAbc.children.at(0);
    ASSERT_EQ(package.text, "app");
    std::vector<std::pair<std::string, ClassTreeNode::Kind>> items;
    for (const auto& child : package.children) {
        items.emplace_back(child->qualifiedName, child->kind);
    }
    using Kind = ClassTreeNode::Kind;
    // Helper is expected as app.Helper although its own name lies in the private namespace, and
    // hidden is absent.
    EXPECT_EQ(items, (std::vector<std::pair<std::string, Kind>>{{"app.Helper", Kind::Class},
                                                                 {"app.Main", Kind::Class},
                                                                 {"app.VERSION", Kind::Constant},
                                                                 {"app.hits", Kind::Variable},
                                                                 {"app.run", Kind::Function},
                                                                 {"app.space", Kind::Namespace}}));
    // The file-private class is listed in the package of the file that holds
    // it (named after its private namespace), and shown and saved as that
    // file; the private variable is not listed.
    const ClassTreeNode& main = *package.children[1];
    EXPECT_EQ(package.children[0]->file, main.definition);
    // The loop starts at 1 because Helper, at index 0, is the item whose file is another
    // definition.
    for (std::size_t i = 1; i < package.children.size(); ++i) {
        EXPECT_EQ(package.children[i]->file, package.children[i]->definition) << package.children[i]->qualifiedName;
    }
}

}  // namespace
}  // namespace tolvask
