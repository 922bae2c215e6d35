#include "cli/class_lookup.h"

#include <algorithm>

namespace tolvask {
namespace {

void collect(ClassTreeNode& node, const std::string& location, std::vector<ClassEntry>& out) {
    std::string here = location;
    if (node.kind == ClassTreeNode::Kind::Document || node.kind == ClassTreeNode::Kind::DoAbc) {
        here = location.empty() ? node.text : location + " > " + node.text;
    }
    if (node.kind == ClassTreeNode::Kind::Class) {
        out.push_back({&node, location});
    }
    for (auto& child : node.children) {
        collect(*child, here, out);
    }
}

std::string lastSegment(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

std::vector<ClassEntry> classesInTreeOrder(ClassTreeNode& root) {
    std::vector<ClassEntry> classes;
    collect(root, "", classes);
    return classes;
}

std::vector<std::string> similarClassNames(const std::vector<ClassEntry>& classes, const std::string& name,
                                           std::size_t limit) {
    std::string wanted = lastSegment(name);
    std::vector<std::string> similar;
    for (const ClassEntry& entry : classes) {
        const std::string& qualified = entry.node->qualifiedName;
        if (entry.node->text == wanted && qualified != name &&
            std::find(similar.begin(), similar.end(), qualified) == similar.end()) {
            similar.push_back(qualified);
            if (similar.size() == limit) {
                break;
            }
        }
    }
    return similar;
}

}  // namespace tolvask
