// Finding classes of a document's tree by qualified name, for the commands
// that take class names.
#pragma once

#include <string>
#include <vector>

#include "export/class_tree.h"

namespace tolvask {

struct ClassEntry {
    ClassTreeNode* node = nullptr;
    // The document and DoABC items above the class, for messages:
    // "main.swf > DefineBinaryData [7] > DoABC [inner]".
    std::string location;
};

// Every definition item of the tree (classes, package-level functions,
// variables, constants and namespaces), in tree order.
std::vector<ClassEntry> classesInTreeOrder(ClassTreeNode& root);

// The qualified names of the classes whose own name (the last dotted segment)
// is the last segment of `name`, for a "did you mean" hint; at most `limit`.
std::vector<std::string> similarClassNames(const std::vector<ClassEntry>& classes, const std::string& name,
                                           std::size_t limit = 5);

}  // namespace tolvask
