#include "swf/swf_file.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <thread>

#include "abc/abc_file.h"
#include "swf/byte_stream.h"
#include "swf/copier.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

// The nested documents may decode to a multiple of the file's size: a regular
// file says its size at once; from a pipe, the bytes are counted as they arrive.
std::atomic<std::uint64_t>* measureFile(int fd, LoadLimits& limits) {
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        limits.fileBytes = static_cast<std::uint64_t>(info.st_size);
        return nullptr;
    }
    return &limits.fileBytes;
}

std::string cutShortNote(const std::string& where, bool compressedIncomplete) {
    const char* compressed = "the compressed data ends early or is damaged";
    if (where.empty()) {
        return compressedIncomplete ? std::string("the file is cut short: ") + compressed : std::string();
    }
    std::string note = "the file is cut short: " + where;
    if (compressedIncomplete) {
        note += std::string(" (") + compressed + ")";
    }
    return note;
}

}  // namespace

SwfFile::SwfFile(UniqueFd source) : source_(std::move(source)) {}

SwfFile::~SwfFile() = default;

void SwfFile::parse(const ParseOptions& options) {
    std::atomic<std::uint64_t>* arrived = nullptr;
    if (!limits) {
        limits = std::make_shared<LoadLimits>();
    }
    if (depth == 0) {
        arrived = measureFile(source_.get(), *limits);
    }
    // The copier thread fills the pipe while this thread walks the tags; the
    // copier only touches `copierReport` until it has been joined.
    Pipe pipe = makePipe();
    int pipeError = errno;
    LoadReport copierReport = report;
    copierReport.notes.clear();  // this thread keeps the notes it has; the copier's are added after
    std::thread copier;
    if (pipe.read.valid() && source_.valid()) {
        try {
            copier = std::thread(copyCountingToPipe, std::move(source_), std::move(pipe.write), std::ref(copierReport),
                                 arrived);
        } catch (const std::system_error& error) {
            report.reason = std::string("out of system resources: no thread could be started (") +
                            error.code().message() + ")";
        }
    } else if (source_.valid()) {
        report.reason = std::string("out of system resources: no pipe could be made (") + std::strerror(pipeError) + ")";
    }
    if (!copier.joinable() && source_.valid()) {
        // Nobody copies. A writer feeding the source meets a closed pipe and stops.
        report.outcome = LoadReport::Outcome::CannotOpen;
    }
    source_.close();
    pipe.write.close();
    std::string cutShort;
    {
        ByteStream stream(pipe.read.get());
        try {
            cutShort = walkTags(stream, options);
        } catch (const std::bad_alloc&) {
            // Out of memory on a hostile file: keep what was read, and drain
            // the pipe so that the copier can finish.
            report.notes.push_back("reading stopped: out of memory");
            while (stream.skip(kChunkSize) > 0) {
            }
        }
    }
    // A note of the copier (a refused dictionary) tells why the walk found
    // less than the header declares: the file is not cut short.
    bool copierExplains = false;
    if (copier.joinable()) {
        copier.join();
        std::vector<std::string> notes = std::move(copierReport.notes);
        copierExplains = !notes.empty();
        notes.insert(notes.end(), report.notes.begin(), report.notes.end());
        report = std::move(copierReport);
        report.notes = std::move(notes);
    }
    pipe.read.close();
    if (report.outcome == LoadReport::Outcome::Read && !copierExplains) {
        std::string note = cutShortNote(cutShort, report.compressedBodyIncomplete);
        if (!note.empty()) {
            report.notes.insert(report.notes.begin(), std::move(note));
        }
    }
}

}  // namespace tolvask
