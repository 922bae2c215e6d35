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
    out.push_back(std::string(2 * depth, ' ') + node.text);
    for (const auto& child : node.children) {
        flatten(*child, depth + 1, out);
    }
}

std::vector<std::string> treeLines(SwfDocument& document) {
    std::vector<std::string> lines;
    flatten(*buildClassTree(document), 0, lines);
    return lines;
}

TEST(export_ClassTree, PackagesComeBeforeClassesEachInOrder) {
    AbcWriter abc;
    abc.addSimpleClass("a.b", "Zeta");
    abc.addSimpleClass("a.b", "Alpha");
    abc.addSimpleClass("a", "Delta");
    abc.addSimpleClass("", "Top");
    auto document = parseBytes(swfFile({doAbcTag("main", abc.build()), endTag()}), "/some/where/file.swf");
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

TEST(export_ClassTree, QualifiedNamesJoinPackageAndName) {
    AbcWriter abc;
    abc.addSimpleClass("flash.display", "Sprite");
    abc.addSimpleClass("", "Main");
    auto document = parseBytes(swfFile({doAbcTag("x", abc.build())}));
    auto tree = buildClassTree(*document);
    const ClassTreeNode& tag = *tree->children.at(0);
    const ClassTreeNode& sprite = *tag.children.at(0)->children.at(0)->children.at(0);
    EXPECT_EQ(sprite.qualifiedName, "flash.display.Sprite");
    ASSERT_NE(sprite.classTrait, nullptr);
    EXPECT_EQ(tag.children.at(1)->qualifiedName, "Main");
}

TEST(export_ClassTree, PackagesDeeperThanTheBoundKeepTheirRestInTheDeepestItem) {
    const std::size_t segments = 50000;
    auto document = parseBytes(deepPackageSwf(segments));
    auto tree = buildClassTree(*document);
    const ClassTreeNode* node = tree->children.at(0).get();  // DoABC [deep]
    std::size_t packages = 0;
    while (node->children.size() == 1 && node->children[0]->kind == ClassTreeNode::Kind::Package) {
        node = node->children[0].get();
        ++packages;
        if (packages < kMaxPackageDepth) {
            EXPECT_EQ(node->text, "a");
        }
    }
    EXPECT_EQ(packages, kMaxPackageDepth);
    EXPECT_EQ(node->text, deepPackageName(segments - kMaxPackageDepth + 1));
    ASSERT_EQ(node->children.size(), 1u);
    const ClassTreeNode& deep = *node->children[0];
    EXPECT_EQ(deep.kind, ClassTreeNode::Kind::Class);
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
    EXPECT_EQ(lines[2 + kMaxPackageDepth - 1], std::string(2 * (1 + kMaxPackageDepth), ' ') + "a.a.a.a");
    EXPECT_EQ(lines[2 + kMaxPackageDepth], indent + "A");
    EXPECT_EQ(lines[3 + kMaxPackageDepth], indent + "B");
    EXPECT_EQ(lines.back(), "        Near");
}

}  // namespace
}  // namespace tolvask
