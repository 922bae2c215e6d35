/*
 * Decodes numbers, strings and byte runs from the stream while counting down the bytes the tag
 * still holds. The position counters and the ended flag are shared by all readers, so one short
 * read makes the later ones return nothing. Memory charges go to a counter in the limits object,
 * and a refused charge sets the same ended flag. Parsing loops therefore stop for lack of memory
 * just as they do for lack of data.
 */
#include "abc/stream_readers.h"

#include <algorithm>
#include <cstring>

#include "swf/byte_stream.h"
#include "swf/load_limits.h"

namespace tolvask {

AbcReader::AbcReader(ByteStream& stream, std::uint64_t limit, LoadLimits* limits)
    : stream_(stream), remaining_(limit), limits_(limits) {}

bool AbcReader::charge(std::uint64_t bytes) {
    if (!limits_) {
        return true;
    }
    // After one refusal even a tiny charge fails, so the recorded budget and table name stay those
    // of the first refusal.
    if (overBudget_) {
        return false;
    }
    // Adding before comparing makes the claim atomic: two charges at once cannot both fit into the
    // same remaining room. A refused claim is taken back below.
    std::uint64_t before = limits_->charged.fetch_add(bytes, std::memory_order_relaxed);
    std::uint64_t budget = limits_->memoryLimit(consumed_, consumed_ + remaining_);
    if (before + bytes <= budget) {
        return true;
    }
    limits_->charged.fetch_sub(bytes, std::memory_order_relaxed);
    overBudget_ = true;
    ended_ = true;
    budgetAtStop_ = budget;
    return false;
}

void AbcReader::release(std::uint64_t bytes) {
    if (limits_) {
        limits_->charged.fetch_sub(bytes, std::memory_order_relaxed);
    }
}

// Does not go through charge, which refuses everything once the budget is spent. Freeing 1040
// bytes and taking 800 lowers the counter by 240.
void AbcReader::exchange(std::uint64_t freed, std::uint64_t taken) {
    release(freed);
    if (limits_ && taken <= freed) {
        limits_->charged.fetch_add(taken, std::memory_order_relaxed);
    }
}

bool AbcReader::nextByte(std::uint8_t& byte) {
    if (ended_ || remaining_ == 0 || !stream_.readByte(byte)) {
        ended_ = true;
        return false;
    }
    --remaining_;
    ++consumed_;
    return true;
}

std::uint64_t AbcReader::readRaw(void* buffer, std::uint64_t count) {
    std::uint64_t wanted = std::min(count, remaining_);
    std::size_t received = 0;
    if (!ended_ && wanted > 0) {
        stream_.readBlock(buffer, static_cast<std::size_t>(wanted), received);
    }
    remaining_ -= received;
    consumed_ += received;
    // Compared with the full count, not the clamped one, so asking for more than the tag holds
    // also ends the data.
    if (received < count) {
        ended_ = true;
    }
    return received;
}

std::uint32_t AbcReader::readU30(std::uint32_t& value) {
    // Most numbers are decoded straight from the stream's buffer.
    std::size_t available;
    const std::uint8_t* bytes = stream_.buffered(available);
    // Five bytes are the longest encoding, so with five in both the buffer and the tag no byte
    // needs its own end check.
    if (!ended_ && available >= 5 && remaining_ >= 5) {
        value = 0;
        std::uint32_t used = 0;
        while (used < 5) {
            std::uint8_t byte = bytes[used];
            value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * used);
            ++used;
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        stream_.consume(used);
        remaining_ -= used;
        consumed_ += used;
        return used;
    }
    // The slow path serves the last bytes of a buffer or tag. If the data ends midway, the bits
    // read so far stay in the value.
    value = 0;
    std::uint32_t used = 0;
    for (int i = 0; i < 5; ++i) {
        std::uint8_t byte;
        if (!nextByte(byte)) {
            break;
        }
        ++used;
        value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    return used;
}

std::uint32_t AbcReader::readS32(std::int32_t& value) {
    std::uint32_t bits = 0;
    std::uint32_t used = 0;
    for (int k = 0; k < 5; ++k) {
        std::uint8_t byte;
        if (!nextByte(byte)) {
            break;
        }
        ++used;
        unsigned shift = 7 * k;
        if (byte & 0x80) {
            bits |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            continue;
        }
        // The last byte carries six value bits and the sign in 0x40. A single 0x7E gives 0x3E,
        // then ones from bit 6 up, which is -2.
        bits |= static_cast<std::uint32_t>(byte & 0x3F) << shift;
        // On a fifth byte the fill would start at bit 34, and shifting a 32-bit number that far is
        // undefined.
        if ((byte & 0x40) && shift + 6 < 32) {
            bits |= ~0u << (shift + 6);
        }
        break;
    }
    value = static_cast<std::int32_t>(bits);
    return used;
}

std::uint32_t AbcReader::readU8(std::uint8_t& value) {
    value = 0;
    return nextByte(value) ? 1 : 0;
}

std::uint32_t AbcReader::readDouble(double& value) {
    std::uint8_t bytes[8] = {};
    std::uint64_t got = readRaw(bytes, sizeof bytes);
    std::uint64_t bits = 0;
    // Built from the highest byte down, so the stored little-endian order gives the same double on
    // any host. Missing bytes stay zero.
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | bytes[i];
    }
    std::memcpy(&value, &bits, sizeof value);
    return static_cast<std::uint32_t>(got);
}

std::uint64_t AbcReader::readBytes(std::vector<std::uint8_t>& out, std::uint64_t count) {
    constexpr std::uint64_t kPiece = 1 << 20;
    std::uint64_t total = 0;
    while (total < count && !exhausted()) {
        // A count of 2.5 MiB is read as 1, 1 and 0.5 MiB, so a false count costs at most one piece
        // more than what arrives.
        std::uint64_t piece = std::min({count - total, kPiece, remaining_});
        std::size_t start = out.size();
        out.resize(start + piece);
        std::uint64_t got = readRaw(out.data() + start, piece);
        out.resize(start + got);
        total += got;
        if (got < piece) {
            break;
        }
    }
    if (total < count) {
        ended_ = true;
    }
    return total;
}

std::uint64_t AbcReader::readInto(std::uint8_t* out, std::uint64_t count) { return readRaw(out, count); }

std::uint64_t AbcReader::readString(std::string& value) {
    value.clear();
    std::uint32_t length;
    std::uint64_t used = readU30(length);
    constexpr std::uint64_t kPiece = 1 << 20;
    std::uint64_t total = 0;
    while (total < length && !exhausted()) {
        std::uint64_t piece = std::min({std::uint64_t{length} - total, kPiece, remaining_});
        std::size_t start = value.size();
        value.resize(start + piece);
        std::uint64_t got = readRaw(value.data() + start, piece);
        value.resize(start + got);
        total += got;
        if (got < piece) {
            break;
        }
    }
    if (total < length) {
        ended_ = true;
    }
    // The length prefix counts too: a five-character string with a one-byte length returns 6.
    return used + total;
}

std::uint64_t AbcReader::entriesThatFit(std::uint64_t count, std::uint64_t minBytes) const {
    // The limit is what the tag header claims, not what will arrive: a damaged
    // header can claim 4 GiB in a file of 50 bytes. Reserve no more than a
    // modest start; a table that really is larger grows as its entries arrive.
    constexpr std::uint64_t kMostReserved = 1 << 16;
    // A minimum of 0 is treated as 1 to avoid dividing by zero. With 1000 bytes left and entries
    // of 2 bytes, a count of 100000 gives 500.
    std::uint64_t fit = remaining_ / (minBytes ? minBytes : 1);
    return std::min({count, fit, kMostReserved});
}

}  // namespace tolvask
