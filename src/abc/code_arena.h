// Storage for the code of method bodies: few large blocks instead of one
// allocation per body, filled as the bytes arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tolvask {

class CodeArena {
public:
    // Room for `size` bytes, not initialised; valid as long as the arena.
    std::span<std::uint8_t> allocate(std::size_t size);
    // Keeps a block made elsewhere (a large body read piece by piece).
    std::span<const std::uint8_t> adopt(std::vector<std::uint8_t> bytes);

    // Bodies up to this size share blocks.
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::vector<std::vector<std::uint8_t>> adopted_;
    std::uint8_t* sharedBlock_ = nullptr;  // the block small bodies go into
    std::size_t used_ = kBlockSize;         // bytes of it given out
};

}  // namespace tolvask
