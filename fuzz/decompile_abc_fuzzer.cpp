// Fuzz target: the fuzz bytes are one ABC block. It goes into a DoABC tag of
// an uncompressed SWF file, so the mutations spend no effort on SWF headers and
// compression; then every class is printed as export prints it, and every
// method body of the block is decompiled on its own as well, the script
// initialisers and the bodies no class names included.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "abc/abc_file.h"
#include "emitter/class_printer.h"
#include "emitter/method_printer.h"
#include "fuzz_common.h"
#include "structure/output_lines.h"

namespace {

void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// "FWS", version, file length, a RECT of Nbits 0, frame rate and count, then
// one DoABC tag (long header), holding flags 1, the name "fuzz", and the block.
std::vector<std::uint8_t> swfAround(const std::uint8_t* abc, std::size_t size) {
    std::vector<std::uint8_t> tagBody = {1, 0, 0, 0, 'f', 'u', 'z', 'z', 0};
    tagBody.insert(tagBody.end(), abc, abc + size);
    std::vector<std::uint8_t> file = {'F', 'W', 'S', 10, 0, 0, 0, 0, 0x00, 0, 24, 1, 0};
    appendLittleEndian(file, (82u << 6) | 63u, 2);
    appendLittleEndian(file, static_cast<std::uint32_t>(tagBody.size()), 4);
    file.insert(file.end(), tagBody.begin(), tagBody.end());
    file.push_back(0);  // the end tag
    file.push_back(0);
    const auto length = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) {
        file[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    return file;
}

// Every body as a function of its own, as a closure's body would be printed.
// One printer for the block: the bodies share one allowance of work, as the
// members of one class do, so a block of many bodies costs no more than a
// class would.
void decompileEveryBody(tolvask::SwfDocument& document) {
    for (auto& abc : document.swfFile->abcFiles) {
        tolvask::ClassPrinter printer(document);
        tolvask::PrintContext& context = printer.context();
        // A body is found by its method index: many bodies naming one method
        // would print the same body again and again.
        std::unordered_set<std::uint32_t> printed;
        for (const tolvask::MethodBodyInfo& body : abc->methodBodies) {
            if (!printed.insert(body.method).second) {
                continue;
            }
            tolvask::LineList lines;
            context.currentAbc = abc.get();
            context.currentLines = &lines;
            tolvask::printMethod(context, 0, false, 0, body.method, "f", false, false, nullptr, false);
            tolvask::writeLines(lines);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file = swfAround(data, size);
    std::unique_ptr<tolvask::SwfDocument> document = tolvask::fuzzing::parseDocument(file.data(), file.size());
    if (!document) {
        return 0;
    }
    tolvask::fuzzing::printEveryClass(*document);
    decompileEveryBody(*document);
    return 0;
}
