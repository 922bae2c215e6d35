// Reads bytes built in memory straight through an AbcReader, with no SWF file
// around them: the way a DoABC tag's reader sees its tag.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <vector>

#include "abc/abc_file.h"
#include "abc/stream_readers.h"
#include "support/abc_writer.h"
#include "swf/byte_stream.h"
#include "swf/fd.h"

namespace tolvask::testing {

// The entries of a table or list of the model as a plain vector, to compare.
template <typename Range>
auto asVector(const Range& entries) {
    return std::vector<std::ranges::range_value_t<Range>>(std::ranges::begin(entries), std::ranges::end(entries));
}

// Bytes in an in-memory file, read through the same buffered stream the tag walk uses.
class ByteSource {
public:
    explicit ByteSource(const Bytes& bytes) : fd_(memfd_create("tolvask-abc-test", MFD_CLOEXEC)), stream_(fd_.get()) {
        if (!fd_.valid() || !writeAll(fd_.get(), bytes.data(), bytes.size()) || lseek(fd_.get(), 0, SEEK_SET) != 0) {
            throw std::runtime_error("cannot make an in-memory file");
        }
    }

    ByteStream& stream() { return stream_; }

    // The first byte nobody has read yet, or -1 at the end of the stream:
    // shows where a reader stopped.
    int nextByte() {
        std::uint8_t byte;
        return stream_.readByte(byte) ? byte : -1;
    }

private:
    UniqueFd fd_;
    ByteStream stream_;
};

struct ParsedAbc {
    std::unique_ptr<AbcFile> abc;
    std::uint64_t consumed = 0;  // what AbcFile::parse returned
    bool exhausted = false;      // the reader's state after the parse
    int nextByte = -1;           // the first byte the parse left in the stream
};

// Parses `bytes` as one ABC block of a tag that holds `limit` bytes (by
// default exactly the block).
inline ParsedAbc parseAbc(const Bytes& bytes, std::optional<std::uint64_t> limit = std::nullopt) {
    ByteSource source(bytes);
    AbcReader reader(source.stream(), limit.value_or(bytes.size()));
    ParsedAbc parsed;
    parsed.abc = std::make_unique<AbcFile>();
    parsed.consumed = parsed.abc->parse(reader);
    parsed.exhausted = reader.exhausted();
    parsed.nextByte = source.nextByte();
    return parsed;
}

// The version bytes every hand-made block starts with (minor 16, major 46).
// A body's code as a vector, for comparisons.
inline std::vector<std::uint8_t> codeOf(const MethodBodyInfo& body) { return {body.code.begin(), body.code.end()}; }

inline ByteWriter abcVersion() {
    ByteWriter w;
    w.u16(16).u16(46);
    return w;
}

}  // namespace tolvask::testing
