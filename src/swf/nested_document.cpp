// DefineBinaryData (code 87): SWF files hidden xz- or lzma-compressed inside a tag.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <lzma.h>
#include <memory>
#include <system_error>
#include <thread>

#include "swf/byte_stream.h"
#include "swf/swf_document.h"
#include "swf/tag_readers.h"

namespace tolvask {
namespace {

// Decodes the tag's data and, once the decoder has accepted it, feeds the
// decoded bytes to a nested document parsed on a thread of its own. Every
// limit met is told in a note of the document that holds the tag.
class NestedFeed {
public:
    NestedFeed(const TagContext& tag, std::string name) : tag_(tag), name_(std::move(name)) {}

    ~NestedFeed() {
        feed_.close();  // the nested copier sees the end of its data
        if (parser_.joinable()) {
            parser_.join();
        }
        if (nested_) {
            // The nested document's notes reach the user through the outermost report.
            for (const std::string& line : nested_->report().notes) {
                note(nested_->displayName + ": " + line);
            }
        }
    }

    bool started() const { return started_; }
    const std::string& name() const { return name_; }

    void note(std::string text) { tag_.file.report.notes.push_back(std::move(text)); }

    // False, with a note, when no nested document can be read.
    bool start() {
        started_ = true;
        LoadLimits& limits = *tag_.file.limits;
        if (tag_.file.depth >= LoadLimits::kMaxDepth) {
            note(name_ + ": not read: documents nested deeper than " + std::to_string(LoadLimits::kMaxDepth) +
                 " levels");
            return false;
        }
        if (limits.nestedCount.fetch_add(1, std::memory_order_relaxed) >= LoadLimits::kMaxNested) {
            note(name_ + ": not read: more than " + std::to_string(LoadLimits::kMaxNested) +
                 " nested documents in one file");
            return false;
        }
        Pipe pipe = makePipe();
        if (!pipe.read.valid()) {
            note(name_ + ": not read: no pipe could be made (" + std::strerror(errno) + ")");
            return false;
        }
        auto document = std::make_unique<SwfDocument>(std::move(pipe.read), name_);
        SwfDocument* nested = document.get();
        nested->swfFile->limits = tag_.file.limits;
        nested->swfFile->depth = tag_.file.depth + 1;
        tag_.file.nestedDocuments.push_back(std::move(document));
        try {
            parser_ = std::thread([nested, options = tag_.options] { nested->parse(options); });
        } catch (const std::system_error& error) {
            // Never parsed: the document stays in the list, empty, and says why.
            nested->swfFile->report.outcome = LoadReport::Outcome::CannotOpen;
            nested->swfFile->report.reason = "no thread could be started";
            note(name_ + ": not read: no thread could be started (" + error.code().message() + ")");
            return false;
        }
        nested_ = nested;
        feed_ = std::move(pipe.write);
        return true;
    }

    // False when no more is wanted: a limit was met or the nested reader stopped.
    bool write(const std::uint8_t* bytes, std::size_t count) {
        if (!feed_.valid()) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        LoadLimits& limits = *tag_.file.limits;
        std::uint64_t total = limits.nestedBytes.fetch_add(count, std::memory_order_relaxed) + count;
        if (total > limits.nestedByteLimit()) {
            note(name_ + ": reading stopped: the nested documents would decode to more than " +
                 std::to_string(mebibytesUp(limits.nestedByteLimit())) + " MiB (" +
                 std::to_string(LoadLimits::kNestedBytesPerFileByte) + " times the file's size, at least " +
                 std::to_string(LoadLimits::kNestedBytesFloor / kMiB) + " MiB, at most " +
                 std::to_string(LoadLimits::kMostNestedBytes / kMiB) + " MiB)");
            feed_.close();
            return false;
        }
        if (!writeAll(feed_.get(), bytes, count)) {
            feed_.close();  // the nested document was not a SWF file, or it ended
            return false;
        }
        return true;
    }

private:
    const TagContext& tag_;
    std::string name_;
    bool started_ = false;
    UniqueFd feed_;
    std::thread parser_;
    SwfDocument* nested_ = nullptr;
};

struct LzmaStream {
    lzma_stream strm = LZMA_STREAM_INIT;
    ~LzmaStream() { lzma_end(&strm); }
};

}  // namespace

std::uint64_t readDefineBinaryData(const TagContext& tag) {
    std::uint64_t remaining = tag.header.length;
    std::uint8_t head[6] = {};
    std::size_t got = 0;
    tag.stream.readBlock(head, static_cast<std::size_t>(std::min<std::uint64_t>(6, remaining)), got);
    remaining -= got;
    const auto characterId = static_cast<std::uint16_t>(head[0] | (head[1] << 8));

    LzmaStream decoder;
    if (lzma_auto_decoder(&decoder.strm, LoadLimits::kLzmaMemory, LZMA_TELL_UNSUPPORTED_CHECK | LZMA_CONCATENATED) !=
        LZMA_OK) {
        return tag.header.length - remaining;  // the walk skips the data
    }

    auto in = std::make_unique<std::uint8_t[]>(kChunkSize);
    auto out = std::make_unique<std::uint8_t[]>(kChunkSize);
    NestedFeed feed(tag, "DefineBinaryData [" + std::to_string(characterId) + "]");
    bool stopped = false;
    while (remaining > 0 && !stopped) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kChunkSize));
        bool complete = tag.stream.readBlock(in.get(), want, got);
        if (got == 0) {
            break;
        }
        remaining -= got;
        // The last piece of the tag (or of a stream that ends early) finishes the data.
        lzma_action action = (remaining == 0 || !complete) ? LZMA_FINISH : LZMA_RUN;
        decoder.strm.next_in = in.get();
        decoder.strm.avail_in = got;
        for (;;) {
            decoder.strm.next_out = out.get();
            decoder.strm.avail_out = kChunkSize;
            lzma_ret result = lzma_code(&decoder.strm, action);
            if (result == LZMA_MEMLIMIT_ERROR) {
                feed.note(feed.name() + ": " + (feed.started() ? "reading stopped" : "not read") +
                          ": dictionary too large (needs " + std::to_string(mebibytesUp(lzma_memusage(&decoder.strm))) +
                          " MiB, the limit is " + std::to_string(LoadLimits::kLzmaMemory / kMiB) + " MiB)");
                stopped = true;
                break;
            }
            if (!feed.started()) {
                if (result == LZMA_FORMAT_ERROR || !feed.start()) {
                    stopped = true;
                    break;
                }
            }
            if ((result == LZMA_OK || result == LZMA_STREAM_END) &&
                !feed.write(out.get(), kChunkSize - decoder.strm.avail_out)) {
                stopped = true;
                break;
            }
            if (decoder.strm.avail_out != 0) {
                break;
            }
        }
        if (!complete) {
            break;
        }
    }
    // What the decoder did not take is skipped by the walk.
    return tag.header.length - remaining;
}

}  // namespace tolvask
