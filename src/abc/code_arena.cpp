/*
 * Hands out room for method code: requests above a quarter of kBlockSize get their own block,
 * smaller ones are packed one after another.
 */
#include "abc/code_arena.h"

namespace tolvask {

std::span<std::uint8_t> CodeArena::allocate(std::size_t size) {
    if (size > kBlockSize / 4) {
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(size));
        return {blocks_.back().get(), size};
    }
    // What is left of the old block stays unused; its earlier spans remain valid because blocks_
    // still owns it.
    if (kBlockSize - used_ < size) {
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize));
        used_ = 0;
        sharedBlock_ = blocks_.back().get();
    }
    std::span<std::uint8_t> room(sharedBlock_ + used_, size);
    used_ += size;
    return room;
}

std::span<const std::uint8_t> CodeArena::adopt(std::vector<std::uint8_t> bytes) {
    adopted_.push_back(std::move(bytes));
    return {adopted_.back().data(), adopted_.back().size()};
}

}  // namespace tolvask
