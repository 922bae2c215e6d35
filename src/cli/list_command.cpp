// tolvask-cli list: the class tree as indented text or as JSON.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "export/class_tree.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

const char* kindName(ClassTreeNode::Kind kind) {
    switch (kind) {
    case ClassTreeNode::Kind::Document: return "document";
    case ClassTreeNode::Kind::DoAbc: return "doabc";
    case ClassTreeNode::Kind::Package: return "package";
    case ClassTreeNode::Kind::Class: return "class";
    }
    return "";
}

// Lines go out as they are made: a large tree is never held twice.
void printText(const ClassTreeNode& node, int depth, std::FILE* out) {
    for (int i = 0; i < depth; ++i) {
        std::fputs("  ", out);
    }
    std::fwrite(node.text.data(), 1, node.text.size(), out);
    std::fputc('\n', out);
    for (const auto& child : node.children) {
        printText(*child, depth + 1, out);
    }
}

void printJson(const ClassTreeNode& node, std::FILE* file) {
    std::string out;
    out += "{\"kind\":\"";
    out += kindName(node.kind);
    out += "\",\"text\":";
    out += jsonString(node.text);
    if (node.kind == ClassTreeNode::Kind::Class) {
        out += ",\"qualified\":";
        out += jsonString(node.qualifiedName);
    }
    out += ",\"children\":[";
    std::fwrite(out.data(), 1, out.size(), file);
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        if (i > 0) {
            std::fputc(',', file);
        }
        printJson(*node.children[i], file);
    }
    std::fputs("]}", file);
}

}  // namespace

int listCommand(const std::vector<std::string>& args) {
    bool json = false;
    std::string path;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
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
    std::unique_ptr<SwfDocument> document = loadDocument(path);
    if (!document) {
        return 1;
    }
    std::unique_ptr<ClassTreeNode> tree = buildClassTree(*document);
    if (json) {
        printJson(*tree, stdout);
        std::fputc('\n', stdout);
    } else {
        printText(*tree, 0, stdout);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace tolvask
