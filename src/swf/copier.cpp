#include "swf/copier.h"

#include <algorithm>
#include <limits>
#include <lzma.h>
#include <memory>
#include <string>
#include <zlib.h>

#include "swf/byte_stream.h"
#include "swf/load_limits.h"

namespace tolvask {
namespace {

constexpr std::size_t kHeaderSize = 8;
// A "ZWS" header goes on with the length of the LZMA data (u32) and the five
// LZMA property bytes: the lc/lp/pb byte and the dictionary size (u32).
constexpr std::size_t kLzmaHeaderSize = 9;
// liblzma's ".lzma" header: the five property bytes, then the uncompressed size (u64).
constexpr std::size_t kLzmaAloneHeaderSize = 13;

std::uint32_t littleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The source side: reads, counting what arrives when someone asks.
class Source {
public:
    Source(int fd, std::atomic<std::uint64_t>* arrived) : fd_(fd), arrived_(arrived) {}

    long read(unsigned char* buffer, std::size_t count) {
        long n = readSome(fd_, buffer, count);
        if (n > 0 && arrived_) {
            arrived_->fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
        }
        return n;
    }

    // Reads until `count` bytes or the end; returns how many arrived.
    std::size_t readUpTo(unsigned char* buffer, std::size_t count) {
        std::size_t got = 0;
        while (got < count) {
            long n = read(buffer + got, count - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        return got;
    }

private:
    int fd_;
    std::atomic<std::uint64_t>* arrived_;
};

void passThrough(Source& source, int sink, unsigned char* buffer) {
    for (;;) {
        long n = source.read(buffer, kChunkSize);
        if (n <= 0 || !writeAll(sink, buffer, static_cast<std::size_t>(n))) {
            return;
        }
    }
}

// Inflates the zlib body. Returns false when the data ended before the zlib
// stream did or was damaged; what was inflated up to there is written.
bool inflateBody(Source& source, int sink, unsigned char* in) {
    auto out = std::make_unique<unsigned char[]>(kChunkSize);
    z_stream zs{};
    bool live = inflateInit(&zs) == Z_OK;
    bool finished = false;
    for (;;) {
        long n = source.read(in, kChunkSize);
        if (n <= 0) {
            break;
        }
        if (!live) {
            continue;  // after an error or the end of the zlib data: drop the rest
        }
        zs.next_in = in;
        zs.avail_in = static_cast<uInt>(n);
        for (;;) {
            zs.next_out = out.get();
            zs.avail_out = static_cast<uInt>(kChunkSize);
            int result = inflate(&zs, Z_NO_FLUSH);
            std::size_t produced = kChunkSize - zs.avail_out;
            if (!writeAll(sink, out.get(), produced)) {
                // The reader stopped: nothing more is wanted.
                inflateEnd(&zs);
                return finished;
            }
            if (result == Z_STREAM_END) {
                finished = true;
                live = false;
                break;
            }
            if (result != Z_OK && result != Z_BUF_ERROR) {
                live = false;
                break;
            }
            if (zs.avail_out != 0) {
                break;
            }
        }
        if (!live) {
            inflateEnd(&zs);
        }
    }
    if (live) {
        inflateEnd(&zs);
    }
    return finished;
}

struct LzmaDecoder {
    lzma_stream strm = LZMA_STREAM_INIT;
    ~LzmaDecoder() { lzma_end(&strm); }
};

// Decodes the LZMA body of a "ZWS" file, `header` being its first 8 bytes.
// Returns false when the data ended before the body did or was damaged, or
// its dictionary was refused (with a note); what was decoded up to there is
// written. The length of the LZMA data in the header is not needed: the body
// ends at the uncompressed size the header declares, with or without an end
// marker, and what follows is read and dropped.
bool decodeLzmaBody(Source& source, int sink, const unsigned char* header, unsigned char* in, LoadReport& report) {
    unsigned char lzmaHeader[kLzmaHeaderSize];
    if (source.readUpTo(lzmaHeader, kLzmaHeaderSize) < kLzmaHeaderSize) {
        return false;
    }
    const std::uint32_t fileLength = littleEndian32(header + 4);
    // A file length below the header's own says nothing: the data must then end in a marker.
    constexpr std::uint64_t kUnknownSize = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t bodySize = fileLength >= kHeaderSize ? fileLength - kHeaderSize : kUnknownSize;
    std::uint32_t dictionarySize = littleEndian32(lzmaHeader + 5);
    if (bodySize != kUnknownSize) {
        // Nothing refers back further than the start of the body: a larger
        // dictionary would only hold memory.
        dictionarySize = static_cast<std::uint32_t>(std::min<std::uint64_t>(dictionarySize, bodySize));
    }
    unsigned char aloneHeader[kLzmaAloneHeaderSize];
    aloneHeader[0] = lzmaHeader[4];
    for (std::size_t i = 0; i < 4; ++i) {
        aloneHeader[1 + i] = static_cast<unsigned char>(dictionarySize >> (8 * i));
    }
    for (std::size_t i = 0; i < 8; ++i) {
        aloneHeader[5 + i] = static_cast<unsigned char>(bodySize >> (8 * i));
    }

    LzmaDecoder decoder;
    auto out = std::make_unique<unsigned char[]>(kChunkSize);
    std::uint64_t left = bodySize;
    bool live = lzma_alone_decoder(&decoder.strm, LoadLimits::kLzmaMemory) == LZMA_OK;
    bool finished = false;
    bool readerGone = false;
    // Decodes what is in the decoder's input; clears `live` at the end of the
    // body, at damage, or when the reader stops.
    auto decode = [&](lzma_action action) {
        while (live) {
            decoder.strm.next_out = out.get();
            decoder.strm.avail_out = kChunkSize;
            lzma_ret result = lzma_code(&decoder.strm, action);
            std::size_t produced = kChunkSize - decoder.strm.avail_out;
            std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(produced, left));
            if (!writeAll(sink, out.get(), wanted)) {
                live = false;
                readerGone = true;
                return;
            }
            if (left != kUnknownSize) {
                left -= wanted;
            }
            if (left == 0 || result == LZMA_STREAM_END) {
                finished = true;
                live = false;
            } else if (result == LZMA_MEMLIMIT_ERROR) {
                report.notes.push_back("the compressed data is not read: its dictionary is too large (needs " +
                                       std::to_string(mebibytesUp(lzma_memusage(&decoder.strm))) +
                                       " MiB, the limit is " + std::to_string(LoadLimits::kLzmaMemory / kMiB) +
                                       " MiB)");
                live = false;
            } else if (result != LZMA_OK) {
                live = false;  // damaged, or at LZMA_FINISH: the data ended early
            } else if (decoder.strm.avail_out != 0) {
                return;  // everything given was taken
            }
        }
    };

    decoder.strm.next_in = aloneHeader;
    decoder.strm.avail_in = kLzmaAloneHeaderSize;
    decode(LZMA_RUN);
    for (;;) {
        if (readerGone) {
            return finished;  // nothing more is wanted
        }
        long n = source.read(in, kChunkSize);
        if (n <= 0) {
            break;
        }
        if (live) {
            decoder.strm.next_in = in;
            decoder.strm.avail_in = static_cast<std::size_t>(n);
            decode(LZMA_RUN);
        }
        // After the end of the body or an error: the rest is read and dropped.
    }
    decode(LZMA_FINISH);
    return finished;
}

}  // namespace

void copyToPipe(UniqueFd source, UniqueFd sink, LoadReport& report) {
    copyCountingToPipe(std::move(source), std::move(sink), report, nullptr);
}

void copyCountingToPipe(UniqueFd sourceFd, UniqueFd sink, LoadReport& report, std::atomic<std::uint64_t>* arrived) {
    if (!sourceFd.valid() || !sink.valid()) {
        return;
    }
    Source source(sourceFd.get(), arrived);
    auto buffer = std::make_unique<unsigned char[]>(kChunkSize);
    unsigned char header[kHeaderSize];
    std::size_t got = source.readUpTo(header, kHeaderSize);
    report.signature.assign(reinterpret_cast<const char*>(header), got < 3 ? got : 3);
    report.headerBytes = got;
    if (got < kHeaderSize) {
        report.outcome = LoadReport::Outcome::TooShort;
        return;
    }
    bool swf = header[1] == 'W' && header[2] == 'S' && (header[0] == 'F' || header[0] == 'C' || header[0] == 'Z');
    if (!swf) {
        report.outcome = LoadReport::Outcome::NotSwf;
        return;
    }
    if (!writeAll(sink.get(), header, kHeaderSize)) {
        return;
    }
    if (header[0] == 'F') {
        passThrough(source, sink.get(), buffer.get());
    } else if (header[0] == 'C') {
        report.compressedBodyIncomplete = !inflateBody(source, sink.get(), buffer.get());
    } else {
        report.compressedBodyIncomplete = !decodeLzmaBody(source, sink.get(), header, buffer.get(), report);
    }
}

}  // namespace tolvask
