// The forward-only byte stream every SWF and ABC reader reads from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tolvask {

// Size of the pieces the pipeline moves: the copier's reads and writes, the
// nested-document feed, and the reader's buffer. The file is never held whole.
inline constexpr std::size_t kChunkSize = 64 * 1024;

// A buffered reader over a pipe or file descriptor (not owned). The buffer only
// saves system calls: what a caller sees is exactly the unbuffered semantics.
class ByteStream {
public:
    explicit ByteStream(int fd);

    // Reads exactly `count` bytes. True when all arrived; false when the source
    // ended or failed first. `received` holds the bytes that did arrive.
    bool readBlock(void* buffer, std::size_t count, std::size_t& received);

    // One byte; false at the end of the stream.
    bool readByte(std::uint8_t& byte) {
        if (pos_ < end_) {
            byte = buffer_[pos_++];
            return true;
        }
        return readByteSlow(byte);
    }

    // The bytes already buffered, for readers that decode in place; `consume`
    // takes what they used.
    const std::uint8_t* buffered(std::size_t& available) const {
        available = end_ - pos_;
        return buffer_.get() + pos_;
    }
    void consume(std::size_t count) { pos_ += count; }

    // Reads and drops up to `count` bytes; returns how many arrived.
    std::size_t skip(std::size_t count);

    bool ended() const { return ended_ && pos_ == end_; }
    // The bytes handed out so far (read, skipped or consumed).
    std::uint64_t delivered() const { return fromSource_ - (end_ - pos_); }

private:
    bool refill();
    bool readByteSlow(std::uint8_t& byte);

    int fd_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    std::uint64_t fromSource_ = 0;
};

}  // namespace tolvask
