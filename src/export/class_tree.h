// The tree of classes a document lists: the document, its DoABC tags, the
// packages and the definitions in them (classes, and package-level functions,
// variables, constants and namespaces), with nested documents after the
// DoABC items; or the same with the packages of all DoABC tags of a document
// merged.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tolvask {

class AbcFile;
class SwfDocument;
struct TraitClassInfo;
struct TraitsInfo;

// Package items nest at most this deep below their DoABC item (their
// document item when the tags are merged): the segments past it stay
// together, dotted, in the text of the deepest one ("a" > "b" > ... >
// "x.y.z"). No real package comes near; a hostile one of
// tens of thousands of segments would otherwise make every walk of the tree,
// the indentation of `list` and the JSON nesting as deep as the file says.
inline constexpr std::size_t kMaxPackageDepth = 64;

struct ClassTreeNode {
    // Class and the kinds after it are definitions: each is a file of its own.
    enum class Kind { Document, DoAbc, Package, Class, Function, Variable, Constant, Namespace };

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
    // Definition items: the trait a script of `abc` defines it by, and its
    // names as rendered. `file` is the definition whose file shows and saves
    // it: itself, or for a class its file keeps outside the package block,
    // the definition that file is named after.
    AbcFile* abc = nullptr;
    TraitsInfo* definition = nullptr;
    TraitsInfo* file = nullptr;
    std::string packageName;    // "pkg", empty for the top-level package
    std::string qualifiedName;  // "pkg.Name", or "Name" in the top-level package
    // Class items: the class.
    TraitClassInfo* classTrait = nullptr;

    bool isDefinition() const { return kind >= Kind::Class; }
};

// How the items of a document are grouped.
enum class ClassTreeLayout {
    // document > DoABC tags > packages > definitions, nested documents after the DoABC items.
    ByDoAbcTag,
    // document > packages > definitions: the packages of all its DoABC tags merged
    // into one tree, nested documents after them. A file compiled with one tag
    // per class lists each package once.
    Merged,
};

// Lists a parsed document. Below a DoABC or package item (a document item when
// merged) the packages come first, then the definitions, each group in
// byte-wise order of its text; definitions of equal name keep the order of the
// file (of their DoABC tags, then within a tag). Of the definitions a file
// keeps outside its package block only the classes are listed, each shown and
// saved as the file that holds it.
std::unique_ptr<ClassTreeNode> buildClassTree(SwfDocument& document,
                                              ClassTreeLayout layout = ClassTreeLayout::ByDoAbcTag);

}  // namespace tolvask
