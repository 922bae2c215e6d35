/*
 * Hands out memory by moving an offset through a shared block, gives large requests a block of
 * their own, and frees all blocks together in the destructor.
 */
#include "abc/model_arena.h"

#include <algorithm>

#include "abc/block_memory.h"

namespace tolvask {

ModelArena::~ModelArena() {
    for (const Block& block : blocks_) {
        freeBlock(block.memory, block.size);
    }
}

void* ModelArena::allocate(std::size_t size, std::size_t alignment) {
    if (size > kBlockSize / 4) {
        // Room in the list comes first: if push_back had to grow and threw, the new block would
        // leak.
        blocks_.reserve(blocks_.size() + 1);
        void* memory = allocateBlock(size);
        blocks_.push_back({memory, size});
        reserved_ += size;
        return memory;
    }
    // Rounds up, for power-of-two alignments only: 13 bytes used at alignment 8 start at 16.
    std::size_t start = (used_ + alignment - 1) & ~(alignment - 1);
    if (!shared_ || start > sharedSize_ || sharedSize_ - start < size) {
        // The first block of a file is small: most files hold little code.
        std::size_t next = sharedSize_ == 0 ? kBlockSize / 16 : std::min(sharedSize_ * 2, kBlockSize);
        // A 600 KiB request turns a first block of 256 KiB into 1 MiB.
        while (next < size) {
            next *= 2;
        }
        blocks_.reserve(blocks_.size() + 1);
        shared_ = static_cast<std::uint8_t*>(allocateBlock(next));
        blocks_.push_back({shared_, next});
        reserved_ += next;
        sharedSize_ = next;
        start = 0;
    }
    used_ = start + size;
    return shared_ + start;
}

std::span<const std::uint8_t> ModelArena::adopt(std::vector<std::uint8_t> bytes) {
    adopted_.push_back(std::move(bytes));
    return {adopted_.back().data(), adopted_.back().size()};
}

}  // namespace tolvask
