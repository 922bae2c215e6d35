/*
 * Feeds SWF bytes to SwfDocument through a real descriptor, either a seekable memfd or a pipe, and
 * returns the parsed document. Setup failures throw std::runtime_error.
 */
#include "support/parse_bytes.h"

#include <stdexcept>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace tolvask::testing {

std::unique_ptr<SwfDocument> parseBytes(const Bytes& bytes, const std::string& name, TagLog tagLog) {
    UniqueFd fd(memfd_create("tolvask-test", MFD_CLOEXEC));
    // Writing leaves the offset at the end, so it goes back to 0 for the parser.
    if (!fd.valid() || !writeAll(fd.get(), bytes.data(), bytes.size()) || lseek(fd.get(), 0, SEEK_SET) != 0) {
        throw std::runtime_error("cannot make an in-memory file");
    }
    auto document = std::make_unique<SwfDocument>(std::move(fd), name);
    document->parse({std::move(tagLog)});
    return document;
}

std::unique_ptr<SwfDocument> parseBytesThroughPipe(const Bytes& bytes, std::size_t pieceSize) {
    Pipe pipe = makePipe();
    if (!pipe.read.valid()) {
        throw std::runtime_error("cannot make a pipe");
    }
    auto document = std::make_unique<SwfDocument>(std::move(pipe.read), "piped.swf");
    // Writing needs its own thread: a pipe holds a limited amount, and a full one blocks the
    // writer until parse() drains it. pieceSize must be above 0, or `at` never advances.
    std::thread writer([&bytes, pieceSize, write = std::move(pipe.write)] {
        for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
            std::size_t n = std::min(pieceSize, bytes.size() - at);
            writeAll(write.get(), bytes.data() + at, n);
        }
    });
    document->parse();
    writer.join();
    return document;
}

}  // namespace tolvask::testing
