// What one file the user opened may cost, shared by every document nested
// in it: hostile files are opened on purpose, so memory, nesting and decoded
// bytes grow only in proportion to the input.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace tolvask {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

struct LoadLimits {
    // The ABC tables may hold a floor plus kMemoryPerAbcByte bytes of memory
    // for every ABC byte read. Measured as charged here, real and generated
    // files cost 2.7 to 2.8 bytes per ABC byte when large (bench/make_large_swf,
    // 5 MB to 185 MB of ABC) and at most 4.8 when small (the corpus), where
    // the floor covers them anyway: under it fit 6 MB of ABC at that rate.
    // A cheap entry of the format costs 22 to 32 bytes for every byte of it.
    static constexpr std::uint64_t kMemoryFloor = 32 * kMiB;
    static constexpr std::uint64_t kMemoryPerAbcByte = 8;

    static constexpr unsigned kMaxDepth = 16;      // levels of documents inside documents
    static constexpr unsigned kMaxNested = 1024;   // nested documents in one file
    // Decoded bytes of all nested documents together, per byte of the file;
    // a small file may always decode to the floor (xz shrinks a SWF full of
    // repeated records far more than 256 times).
    static constexpr std::uint64_t kNestedBytesPerFileByte = 256;
    static constexpr std::uint64_t kNestedBytesFloor = 16 * kMiB;
    static constexpr std::uint64_t kMostNestedBytes = 1024 * kMiB;

    std::uint64_t memoryFloor = kMemoryFloor;  // tests lower it to meet the limit cheaply
    std::atomic<std::uint64_t> charged{0};   // memory the ABC tables hold
    std::atomic<std::uint64_t> abcBytes{0};  // ABC bytes read in finished blocks
    std::atomic<unsigned> nestedCount{0};
    std::atomic<std::uint64_t> nestedBytes{0};
    // The file's size when it is a regular file; otherwise the bytes that arrived so far.
    std::atomic<std::uint64_t> fileBytes{0};

    std::uint64_t memoryLimit(std::uint64_t pendingAbcBytes) const {
        return memoryFloor + kMemoryPerAbcByte * (abcBytes.load(std::memory_order_relaxed) + pendingAbcBytes);
    }
    std::uint64_t nestedByteLimit() const {
        std::uint64_t proportional = kNestedBytesPerFileByte * fileBytes.load(std::memory_order_relaxed);
        return std::min(std::max(proportional, kNestedBytesFloor), kMostNestedBytes);
    }
};

}  // namespace tolvask
