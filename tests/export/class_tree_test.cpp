#include "export/class_tree.h"

#include <gtest/gtest.h>

#include "abc/abc_file.h"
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

}  // namespace
}  // namespace tolvask
