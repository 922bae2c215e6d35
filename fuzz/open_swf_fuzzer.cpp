// Fuzz target: open a SWF file from the fuzz bytes, parse it with everything
// nested in it, render every name of every ABC block, list the classes, and
// decompile every class listed into the text an export writes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "abc/abc_file.h"
#include "emitter/class_printer.h"
#include "export/class_tree.h"
#include "export/save_class.h"
#include "names/multiname_text.h"
#include "structure/output_lines.h"
#include "swf/fd.h"
#include "swf/swf_document.h"

namespace {

// Renders each multiname of each ABC block, including one index past the end of
// the table (it must come out empty, not read past the table).
void renderNames(tolvask::SwfDocument& document) {
    for (auto& abc : document.swfFile->abcFiles) {
        const auto count = static_cast<std::uint32_t>(abc->multinames.size());
        for (std::uint32_t index = 0; index <= count; ++index) {
            tolvask::multinameText(*abc, index);
        }
    }
    for (auto& nested : document.swfFile->nestedDocuments) {
        renderNames(*nested);
    }
}

// Prints every class below `node` (nested documents included) with the one
// printer of the top-level document, and renders its lines and file name as
// export does.
void printClasses(tolvask::ClassPrinter& printer, const tolvask::ClassTreeNode& node) {
    if (node.kind == tolvask::ClassTreeNode::Kind::Class && node.classTrait) {
        tolvask::writeLines(printer.printClass(*node.classTrait));
        tolvask::classFilePath(*node.classTrait);
    }
    for (const auto& child : node.children) {
        printClasses(printer, *child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An in-memory file, so the document reads its descriptor as it reads a file on disk.
    tolvask::UniqueFd fd(memfd_create("fuzz-input", MFD_CLOEXEC));
    if (!fd.valid() || !tolvask::writeAll(fd.get(), data, size) || lseek(fd.get(), 0, SEEK_SET) != 0) {
        return 0;
    }
    tolvask::SwfDocument document(std::move(fd), "fuzz-input.swf");
    tolvask::ParseOptions options;
    options.tagLog = [](const std::string&) {};  // DefineButton notes would flood the fuzzer's output
    document.parse(options);
    renderNames(document);
    std::unique_ptr<tolvask::ClassTreeNode> tree = tolvask::buildClassTree(document);
    tolvask::ClassPrinter printer(document);
    printClasses(printer, *tree);
    return 0;
}
