// Primitive readers of the ABC format over the document's byte stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvask {

class ByteStream;

// Reads the fields of one ABC block from the stream, never past the end of
// its tag: `limit` is the number of bytes the tag still holds. Each reader
// returns the bytes it consumed; at the end of the data the missing bytes
// count as zero bytes. Once the data has ended, `exhausted` stays true, so
// a damaged count cannot make the parser loop over records that are not there.
class AbcReader {
public:
    AbcReader(ByteStream& stream, std::uint64_t limit);

    std::uint32_t readU30(std::uint32_t& value);
    std::uint32_t readS32(std::int32_t& value);
    std::uint32_t readU8(std::uint8_t& value);
    std::uint32_t readDouble(double& value);
    // A u30 length, then that many bytes, kept whole.
    std::uint64_t readString(std::string& value);
    // Up to `count` bytes appended to `out`; memory grows only with what arrives.
    std::uint64_t readBytes(std::vector<std::uint8_t>& out, std::uint64_t count);
    // Up to `count` bytes into `out`, which has room for them.
    std::uint64_t readInto(std::uint8_t* out, std::uint64_t count);

    bool exhausted() const { return ended_ || remaining_ == 0; }
    std::uint64_t remaining() const { return remaining_; }
    std::uint64_t consumed() const { return consumed_; }

    // How many entries of at least `minBytes` bytes each to reserve room for:
    // no more than could still arrive, and never a huge amount up front.
    std::uint64_t entriesThatFit(std::uint64_t count, std::uint64_t minBytes = 1) const;

private:
    bool nextByte(std::uint8_t& byte);
    std::uint64_t readRaw(void* buffer, std::uint64_t count);

    ByteStream& stream_;
    std::uint64_t remaining_;
    std::uint64_t consumed_ = 0;
    bool ended_ = false;
};

}  // namespace tolvask
