// The tree of classes a document lists: the document, its DoABC tags, the
// packages and the classes, with nested documents after the DoABC items; or
// the same with the packages of all DoABC tags of a document merged.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tolvask {

class AbcFile;
class SwfDocument;
struct TraitClassInfo;

// Package items nest at most this deep below their DoABC item (their
// document item when the tags are merged): the segments past it stay
// together, dotted, in the text of the deepest one ("a" > "b" > ... >
// "x.y.z"). No real package comes near; a hostile one of
// tens of thousands of segments would otherwise make every walk of the tree,
// the indentation of `list` and the JSON nesting as deep as the file says.
inline constexpr std::size_t kMaxPackageDepth = 64;

struct ClassTreeNode {
    enum class Kind { Document, DoAbc, Package, Class };

    ClassTreeNode() = default;
    // Frees the items below without recursion.
    ~ClassTreeNode();
    ClassTreeNode(const ClassTreeNode&) = delete;
    ClassTreeNode& operator=(const ClassTreeNode&) = delete;

    Kind kind = Kind::Document;
    std::string text;
    std::vector<std::unique_ptr<ClassTreeNode>> children;

    // Document items: the document they stand for.
    SwfDocument* document = nullptr;
    // Class items: the class and its names as rendered.
    TraitClassInfo* classTrait = nullptr;
    std::string packageName;    // "pkg", empty for the top-level package
    std::string qualifiedName;  // "pkg.Name", or "Name" in the top-level package
};

// How the items of a document are grouped.
enum class ClassTreeLayout {
    // document > DoABC tags > packages > classes, nested documents after the DoABC items.
    ByDoAbcTag,
    // document > packages > classes: the packages of all its DoABC tags merged
    // into one tree, nested documents after them. A file compiled with one tag
    // per class lists each package once.
    Merged,
};

// Lists a parsed document. Below a DoABC or package item (a document item when
// merged) the packages come first, then the classes, each group in byte-wise
// order of its text; classes of equal name keep the order of the file (of
// their DoABC tags, then within a tag).
std::unique_ptr<ClassTreeNode> buildClassTree(SwfDocument& document,
                                              ClassTreeLayout layout = ClassTreeLayout::ByDoAbcTag);

}  // namespace tolvask
