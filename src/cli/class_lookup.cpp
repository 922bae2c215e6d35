/*
 * Flattens a class tree into a list of its definitions, and searches such a list for names that
 * share a last segment. The entries point into the tree, so the tree must outlive the list. Both
 * results keep tree order.
 */
#include "cli/class_lookup.h"

#include <algorithm>
#include <utility>

namespace tolvask {
namespace {

std::string lastSegment(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

std::vector<ClassEntry> classesInTreeOrder(ClassTreeNode& root) {
    std::vector<ClassEntry> classes;
    // Locations are made once per document or DoABC item and shared by index
    // by the items below; the tree is walked with a stack.
    std::vector<std::string> locations{""};
    std::vector<std::pair<ClassTreeNode*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [node, location] = pending.back();
        pending.pop_back();
        if (node->isDefinition()) {
            classes.push_back({node, locations[location]});
        }
        std::size_t here = location;
        if (node->kind == ClassTreeNode::Kind::Document || node->kind == ClassTreeNode::Kind::DoAbc) {
            // This reference is last used to build the new string, before push_back can reallocate
            // the vector and leave it dangling.
            const std::string& above = locations[location];
            locations.push_back(above.empty() ? node->text : above + " > " + node->text);
            here = locations.size() - 1;
        }
        // Children are pushed last to first so that the stack pops the first child, with its whole
        // subtree, before its siblings.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            pending.emplace_back(child->get(), here);
        }
    }
    return classes;
}

std::vector<std::string> similarClassNames(const std::vector<ClassEntry>& classes, const std::string& name,
                                           std::size_t limit) {
    std::string wanted = lastSegment(name);
    std::vector<std::string> similar;
    for (const ClassEntry& entry : classes) {
        const std::string& qualified = entry.node->qualifiedName;
        // For "a.Foo", a list with b.Foo twice and a.Foo yields just "b.Foo": the exact name and
        // repeats are skipped.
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
