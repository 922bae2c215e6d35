// Fuzz target: open a SWF file from the fuzz bytes, parse it with everything
// nested in it, render every name of every ABC block, list the classes, and
// decompile every class listed into the text an export writes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "abc/abc_file.h"
#include "fuzz_common.h"
#include "names/multiname_text.h"

namespace {

// Renders each multiname of each ABC block, including one index past the end of
// the table (it must come out empty, not read past the table).
void renderNames(tolvask::SwfDocument& document) {
    std::vector<tolvask::SwfDocument*> pending{&document};
    while (!pending.empty()) {
        tolvask::SwfDocument* current = pending.back();
        pending.pop_back();
        for (auto& abc : current->swfFile->abcFiles) {
            const auto count = static_cast<std::uint32_t>(abc->multinames.size());
            for (std::uint32_t index = 0; index <= count; ++index) {
                tolvask::multinameText(*abc, index);
            }
        }
        for (auto& nested : current->swfFile->nestedDocuments) {
            pending.push_back(nested.get());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<tolvask::SwfDocument> document = tolvask::fuzzing::parseDocument(data, size);
    if (!document) {
        return 0;
    }
    renderNames(*document);
    tolvask::fuzzing::printEveryClass(*document);
    return 0;
}
