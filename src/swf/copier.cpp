#include "swf/copier.h"

#include <memory>
#include <zlib.h>

#include "swf/byte_stream.h"

namespace tolvask {
namespace {

constexpr std::size_t kHeaderSize = 8;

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
    bool swf = header[1] == 'W' && header[2] == 'S' && (header[0] == 'F' || header[0] == 'C');
    if (!swf) {
        report.outcome = LoadReport::Outcome::NotSwf;
        return;
    }
    if (!writeAll(sink.get(), header, kHeaderSize)) {
        return;
    }
    if (header[0] == 'F') {
        passThrough(source, sink.get(), buffer.get());
    } else {
        report.compressedBodyIncomplete = !inflateBody(source, sink.get(), buffer.get());
    }
}

}  // namespace tolvask
