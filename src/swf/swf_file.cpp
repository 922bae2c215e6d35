#include "swf/swf_file.h"

#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "abc/abc_file.h"
#include "swf/byte_stream.h"
#include "swf/copier.h"
#include "swf/swf_document.h"

namespace tolvask {

SwfFile::SwfFile(UniqueFd source) : source_(std::move(source)) {}

SwfFile::~SwfFile() = default;

void SwfFile::parse(const ParseOptions& options) {
    // The copier thread fills the pipe while this thread walks the tags; the
    // copier only touches `copierReport` until it has been joined.
    Pipe pipe = makePipe();
    LoadReport copierReport = report;
    std::thread copier;
    if (pipe.read.valid() && source_.valid()) {
        try {
            copier = std::thread(copyToPipe, std::move(source_), std::move(pipe.write), std::ref(copierReport));
        } catch (const std::system_error&) {
            // No thread: the write end closes below and the walk reads nothing.
        }
    }
    if (!copier.joinable() && source_.valid()) {
        // Nobody copies: still read the source to its end, so that a writer
        // feeding it (a nested document's feed) never meets a closed pipe.
        report.outcome = LoadReport::Outcome::CannotOpen;
        report.reason = "out of system resources (pipe or thread)";
        auto scratch = std::make_unique<std::uint8_t[]>(kChunkSize);
        while (readSome(source_.get(), scratch.get(), kChunkSize) > 0) {
        }
    }
    source_.close();
    pipe.write.close();
    {
        ByteStream stream(pipe.read.get());
        try {
            walkTags(stream, options);
        } catch (const std::bad_alloc&) {
            // Out of memory on a hostile file: keep what was read, and drain
            // the pipe so that the copier can finish.
            while (stream.skip(kChunkSize) > 0) {
            }
        }
    }
    if (copier.joinable()) {
        copier.join();
        report = copierReport;
    }
    pipe.read.close();
}

}  // namespace tolvask
