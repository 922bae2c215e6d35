/*
 * Serves bytes from one chunk buffer, in which pos_ to end_ marks what is buffered but not yet
 * handed out. A refill overwrites the buffer from its start, so it is made only once that range is
 * used up. The first read that brings nothing or fails sets ended_, and the descriptor is not read
 * again.
 */
#include "swf/byte_stream.h"

#include <algorithm>
#include <cstring>

#include "swf/fd.h"

namespace tolvask {

ByteStream::ByteStream(int fd) : fd_(fd), buffer_(std::make_unique<std::uint8_t[]>(kChunkSize)) {}

bool ByteStream::refill() {
    if (ended_) {
        return false;
    }
    long n = readSome(fd_, buffer_.get(), kChunkSize);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    fromSource_ += end_;
    return true;
}

bool ByteStream::readByteSlow(std::uint8_t& byte) {
    if (!refill()) {
        return false;
    }
    byte = buffer_[pos_++];
    return true;
}

bool ByteStream::readBlock(void* buffer, std::size_t count, std::size_t& received) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    received = 0;
    while (received < count) {
        if (pos_ == end_) {
            std::size_t missing = count - received;
            // With 100000 bytes missing the read bypasses the buffer; below 65536 it refills, so
            // surplus bytes stay for the next call.
            if (missing >= kChunkSize && !ended_) {
                // Large blocks go straight into the caller's memory.
                long n = readSome(fd_, out + received, missing);
                if (n <= 0) {
                    ended_ = true;
                    return false;
                }
                received += static_cast<std::size_t>(n);
                // Counted here since refill is bypassed; pos_ still equals end_, so delivered()
                // includes these bytes at once.
                fromSource_ += static_cast<std::uint64_t>(n);
                continue;
            }
            if (!refill()) {
                return false;
            }
        }
        std::size_t take = std::min(count - received, end_ - pos_);
        std::memcpy(out + received, buffer_.get() + pos_, take);
        pos_ += take;
        received += take;
    }
    return true;
}

// Reads through the buffer instead of seeking, which a pipe cannot do.
std::size_t ByteStream::skip(std::size_t count) {
    std::size_t skipped = 0;
    while (skipped < count) {
        if (pos_ == end_ && !refill()) {
            break;
        }
        std::size_t take = std::min(count - skipped, end_ - pos_);
        pos_ += take;
        skipped += take;
    }
    return skipped;
}

}  // namespace tolvask
