#include "abc/block_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace tolvask {
namespace {

// Under the address sanitizer every block stays on the heap, where reads
// past its end are caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapBlocks = false;
#else
constexpr bool kMapBlocks = true;
#endif
#else
constexpr bool kMapBlocks = true;
#endif

bool mapped(std::size_t size) { return kMapBlocks && size >= kMappedBlockSize; }

// The mapping is rounded to whole huge pages and starts on one, so that the
// kernel can back all of it with huge pages.
std::size_t mappedLength(std::size_t size) { return (size + kMappedBlockSize - 1) & ~(kMappedBlockSize - 1); }

}  // namespace

void* allocateBlock(std::size_t size) {
    if (!mapped(size)) {
        return ::operator new(size == 0 ? 1 : size);
    }
    std::size_t length = mappedLength(size);
    if (length < size) {
        throw std::bad_alloc();
    }
    // One huge page more than needed, then the unaligned ends are given back.
    std::size_t span = length + kMappedBlockSize;
    void* area = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto start = reinterpret_cast<std::uintptr_t>(area);
    std::uintptr_t aligned = (start + kMappedBlockSize - 1) & ~(std::uintptr_t{kMappedBlockSize} - 1);
    if (aligned > start) {
        ::munmap(area, aligned - start);
    }
    std::uintptr_t end = start + span;
    if (end > aligned + length) {
        ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    }
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);  // advice only: failure changes nothing
#endif
    return reinterpret_cast<void*>(aligned);
}

void freeBlock(void* block, std::size_t size) noexcept {
    if (!block) {
        return;
    }
    if (!mapped(size)) {
        ::operator delete(block);
        return;
    }
    ::munmap(block, mappedLength(size));
}

}  // namespace tolvask
