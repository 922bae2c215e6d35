// The tree of classes a document lists: the document, its DoABC tags, the
// packages and the classes, with nested documents after the DoABC items.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tolvask {

class AbcFile;
class SwfDocument;
struct TraitClassInfo;

struct ClassTreeNode {
    enum class Kind { Document, DoAbc, Package, Class };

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

// Lists a parsed document. Below a DoABC or package item the packages come
// first, then the classes, each group in byte-wise order of its text; classes
// of equal name keep the order of the file.
std::unique_ptr<ClassTreeNode> buildClassTree(SwfDocument& document);

}  // namespace tolvask
