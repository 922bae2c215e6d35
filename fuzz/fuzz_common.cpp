#include "fuzz_common.h"

#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "emitter/class_printer.h"
#include "export/class_tree.h"
#include "export/save_class.h"
#include "structure/output_lines.h"
#include "swf/fd.h"

namespace tolvask::fuzzing {

std::unique_ptr<SwfDocument> parseDocument(const std::uint8_t* data, std::size_t size) {
    // An in-memory file, so the document reads its descriptor as it reads a file on disk.
    UniqueFd fd(memfd_create("fuzz-input", MFD_CLOEXEC));
    if (!fd.valid() || !writeAll(fd.get(), data, size) || lseek(fd.get(), 0, SEEK_SET) != 0) {
        return nullptr;
    }
    auto document = std::make_unique<SwfDocument>(std::move(fd), "fuzz-input.swf");
    ParseOptions options;
    options.tagLog = [](const std::string&) {};  // DefineButton notes would flood the fuzzer's output
    document->parse(options);
    return document;
}

void printEveryClass(SwfDocument& document) {
    std::unique_ptr<ClassTreeNode> tree = buildClassTree(document);
    ClassPrinter printer(document);
    // An explicit stack: the tree of a hostile file can be deep.
    std::vector<const ClassTreeNode*> pending{tree.get()};
    while (!pending.empty()) {
        const ClassTreeNode* node = pending.back();
        pending.pop_back();
        if (node->kind == ClassTreeNode::Kind::Class && node->classTrait) {
            writeLines(printer.printClass(*node->classTrait));
            classFilePath(*node->classTrait);
            printer.forget(*node->classTrait);
        }
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            pending.push_back(child->get());
        }
    }
}

}  // namespace tolvask::fuzzing
