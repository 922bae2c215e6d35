// What one file the user opened may cost, shared by every document nested
// in it: hostile files are opened on purpose, so memory, nesting and decoded
// bytes grow only in proportion to the input.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace tolvask {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// For messages: `bytes` in whole mebibytes, rounded up.
inline constexpr std::uint64_t mebibytesUp(std::uint64_t bytes) {
    return (bytes + kMiB - 1) / kMiB;
}

struct LoadLimits {
    // The ABC tables may hold a floor plus kMemoryPerAbcByte bytes of memory
    // for every ABC byte read, or for every byte the file would hold at
    // kAbcBytesPerFileByte times its size, when that is more. Measured as
    // charged here, bench/make_large_swf files (5 MB to 185 MB of ABC) end at
    // 2.7 to 2.8 bytes per ABC byte but peak near 11 at the end of the method
    // table (signatures cost 15 to 22 times their bytes; the code after them
    // costs about its size); the corpus ends at 4.8 at most, below the floor.
    // The file's size pays for such peaks in a file that is large; a small
    // file that inflates to tens of megabytes of cheap entries gets no more
    // than the floor and 8 bytes per byte. Cheap entries cost 11 to 32.
    static constexpr std::uint64_t kMemoryFloor = 32 * kMiB;
    static constexpr std::uint64_t kMemoryPerAbcByte = 8;
    static constexpr std::uint64_t kAbcBytesPerFileByte = 4;  // zlib shrinks ABC 3 to 4 times
    // No real block compresses this well; a decompression bomb does, 1000 times.
    static constexpr std::uint64_t kDeclaredBytesPerFileByte = 32;

    // What liblzma may allocate for one stream (a ZWS body, xz or lzma data in
    // DefineBinaryData): mostly the dictionary; a larger one is refused.
    static constexpr std::uint64_t kLzmaMemory = 64 * kMiB;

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

    // `pendingAbcBytes` were read of the block being read, which declares
    // `declaredAbcBytes` in all. The declared length is believed as far as
    // the file could hold it compressed kDeclaredBytesPerFileByte times: a
    // block that compresses well may put tables that cost much more than
    // their bytes (method signatures) ahead of its code, while a small file
    // that claims megabytes of cheap entries gets no credit from its claim.
    std::uint64_t memoryLimit(std::uint64_t pendingAbcBytes, std::uint64_t declaredAbcBytes = 0) const {
        std::uint64_t finished = abcBytes.load(std::memory_order_relaxed);
        std::uint64_t file = fileBytes.load(std::memory_order_relaxed);
        std::uint64_t read = finished + pendingAbcBytes;
        std::uint64_t fileCredit = kAbcBytesPerFileByte * file;
        std::uint64_t declaredCredit = std::min(finished + declaredAbcBytes, kDeclaredBytesPerFileByte * file);
        return memoryFloor + kMemoryPerAbcByte * std::max({read, fileCredit, declaredCredit});
    }
    std::uint64_t nestedByteLimit() const {
        std::uint64_t proportional = kNestedBytesPerFileByte * fileBytes.load(std::memory_order_relaxed);
        return std::min(std::max(proportional, kNestedBytesFloor), kMostNestedBytes);
    }
};

}  // namespace tolvask
