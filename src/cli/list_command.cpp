// tolvask-cli list: the class tree as indented text or as JSON.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/standard_output.h"
#include "export/class_tree.h"
#include "export/printable_text.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

const char* kindName(ClassTreeNode::Kind kind) {
    switch (kind) {
    case ClassTreeNode::Kind::Document: return "document";
    case ClassTreeNode::Kind::DoAbc: return "doabc";
    case ClassTreeNode::Kind::Package: return "package";
    case ClassTreeNode::Kind::Class: return "class";
    case ClassTreeNode::Kind::Function: return "function";
    case ClassTreeNode::Kind::Variable: return "variable";
    case ClassTreeNode::Kind::Constant: return "constant";
    case ClassTreeNode::Kind::Namespace: return "namespace";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "";
}

// Lines go out as they are made: a large tree is never held twice. The tree
// is walked with a stack, not by recursion.
void printText(const ClassTreeNode& root, StandardOutput& out) {
    std::vector<std::pair<const ClassTreeNode*, std::size_t>> pending{{&root, 0}};
    std::string line;
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        // Two spaces per level: the root at depth 0 starts at the margin, its grandchildren at
        // column 4. Assigning also clears the previous line while its buffer can be reused.
        line.assign(2 * depth, ' ');
        // A name may hold a line break or a terminal command: it is shown, never obeyed.
        line += printableText(node->text);
        line += '\n';
        out.write(line);
        // Pushed in reverse, so children print in their stored order, each followed by its own
        // descendants.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            pending.emplace_back(child->get(), depth + 1);
        }
    }
}

// Writes nested objects without recursion. An item needs text both before and after its children,
// so it stays on the stack until the last child is closed, unlike in printText, which pops it at
// once.
void printJson(const ClassTreeNode& root, StandardOutput& out) {
    // Each entry: an item and how many of its children are written.
    std::vector<std::pair<const ClassTreeNode*, std::size_t>> open;
    // Writes an item up to the opening bracket of its children and pushes it with none written;
    // the loop below writes the matching "]}".
    auto begin = [&](const ClassTreeNode& node) {
        std::string text = "{\"kind\":\"";
        text += kindName(node.kind);
        text += "\",\"text\":";
        text += jsonString(node.text);
        if (node.isDefinition()) {
            text += ",\"qualified\":";
            text += jsonString(node.qualifiedName);
        }
        text += ",\"children\":[";
        out.write(text);
        open.emplace_back(&node, 0);
    };
    begin(root);
    while (!open.empty()) {
        // Both names refer into the vector, and begin() may reallocate it. So the count is
        // advanced before that call, and neither name is used after it; the child itself belongs
        // to the tree and stays valid.
        auto& [node, done] = open.back();
        if (done == node->children.size()) {
            out.write("]}");
            open.pop_back();
            continue;
        }
        // The comma goes before each child but the first, so none trails: two children give
        // "[{...},{...}]".
        if (done > 0) {
            out.write(",");
        }
        const ClassTreeNode& child = *node->children[done++];
        begin(child);
    }
}

}  // namespace

int listCommand(const std::vector<std::string>& args) {
    bool json = false;
    ClassTreeLayout layout = ClassTreeLayout::ByDoAbcTag;
    std::string path;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--merged") {
            layout = ClassTreeLayout::Merged;
        } else if (path.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
            path = arg;
        } else {
            std::fprintf(stderr, "list: unexpected argument '%s' (see tolvask-cli --help)\n", arg.c_str());
            return 2;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "list: no SWF file given (see tolvask-cli --help)\n");
        return 2;
    }
    // Loading comes before any output, so a file that can't be read leaves standard output empty.
    std::unique_ptr<SwfDocument> document = loadDocument(path);
    if (!document) {
        return 1;
    }
    std::unique_ptr<ClassTreeNode> tree = buildClassTree(*document, layout);
    StandardOutput out;
    if (json) {
        printJson(*tree, out);
        out.write("\n");
    } else {
        printText(*tree, out);
    }
    return out.finish();
}

}  // namespace tolvask
