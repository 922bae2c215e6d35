// Memory for the large tables and arenas of the model. A file of tens of
// megabytes of bytecode touches as many megabytes of fresh memory, and
// faulting them in page by page costs more than reading the file: blocks of
// a few megabytes are mapped directly and, where the kernel offers it,
// backed by huge pages. Smaller blocks come from the heap.
#pragma once

#include <cstddef>
#include <new>

namespace tolvask {

// Blocks at least this large are mapped (the size of a huge page).
inline constexpr std::size_t kMappedBlockSize = std::size_t{2} << 20;

// Room for `size` bytes, aligned for any type; throws std::bad_alloc.
void* allocateBlock(std::size_t size);
// Gives back a block of `size` bytes from allocateBlock.
void freeBlock(void* block, std::size_t size) noexcept;

// A standard allocator over allocateBlock, for tables that grow large.
template <typename T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocateBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { freeBlock(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace tolvask
