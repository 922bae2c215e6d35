// DefineBinaryData (code 87): SWF files hidden xz- or lzma-compressed inside a tag.
#include <algorithm>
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
// decoded bytes to a nested document parsed on a thread of its own.
class NestedFeed {
public:
    explicit NestedFeed(const TagContext& tag) : tag_(tag) {}

    ~NestedFeed() {
        feed_.close();  // the nested copier sees the end of its data
        if (parser_.joinable()) {
            parser_.join();
        }
    }

    bool started() const { return started_; }

    void start(std::uint16_t characterId) {
        started_ = true;
        Pipe pipe = makePipe();
        if (!pipe.read.valid()) {
            return;
        }
        auto document = std::make_unique<SwfDocument>(std::move(pipe.read),
                                                      "DefineBinaryData [" + std::to_string(characterId) + "]");
        SwfDocument* nested = document.get();
        tag_.file.nestedDocuments.push_back(std::move(document));
        try {
            parser_ = std::thread([nested, options = tag_.options] { nested->parse(options); });
            feed_ = std::move(pipe.write);
        } catch (const std::system_error&) {
            // Never parsed: the document stays in the list, empty, and says why.
            nested->swfFile->report.outcome = LoadReport::Outcome::CannotOpen;
            nested->swfFile->report.reason = "no thread could be started";
        }
    }

    void write(const std::uint8_t* bytes, std::size_t count) {
        if (feed_.valid() && count > 0) {
            writeAll(feed_.get(), bytes, count);
        }
    }

private:
    const TagContext& tag_;
    bool started_ = false;
    UniqueFd feed_;
    std::thread parser_;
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
    if (lzma_auto_decoder(&decoder.strm, UINT64_MAX, LZMA_TELL_UNSUPPORTED_CHECK | LZMA_CONCATENATED) != LZMA_OK) {
        return tag.header.length - remaining;  // the walk skips the data
    }

    auto in = std::make_unique<std::uint8_t[]>(kChunkSize);
    auto out = std::make_unique<std::uint8_t[]>(kChunkSize);
    NestedFeed feed(tag);
    bool rejected = false;
    while (remaining > 0 && !rejected) {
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
            if (!feed.started()) {
                if (result == LZMA_FORMAT_ERROR) {
                    rejected = true;
                    break;
                }
                feed.start(characterId);
            }
            if (result == LZMA_OK || result == LZMA_STREAM_END) {
                feed.write(out.get(), kChunkSize - decoder.strm.avail_out);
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
