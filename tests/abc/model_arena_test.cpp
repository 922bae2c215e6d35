#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "abc/block_memory.h"
#include "abc/model_arena.h"
#include "abc/traits.h"

namespace tolvask {
namespace {

// Many requests of mixed sizes and alignments: each is aligned, none
// overlaps another, and what is written stays (blocks are never moved).
TEST(abc_ModelArena, RequestsAreAlignedAndApart) {
    ModelArena arena;
    struct Given {
        std::uint8_t* start;
        std::size_t size;
        std::uint8_t fill;
    };
    std::vector<Given> given;
    const std::size_t sizes[] = {1, 3, 8, 17, 64, 1000, 4096, ModelArena::kBlockSize / 4 + 1, 5};
    const std::size_t alignments[] = {1, 4, 8, 16};
    for (int round = 0; round < 200; ++round) {
        std::size_t size = sizes[round % std::size(sizes)];
        std::size_t alignment = alignments[round % std::size(alignments)];
        auto* start = static_cast<std::uint8_t*>(arena.allocate(size, alignment));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(start) % alignment, 0u);
        auto fill = static_cast<std::uint8_t>(round);
        std::fill(start, start + size, fill);
        given.push_back({start, size, fill});
    }
    for (const Given& g : given) {
        for (std::size_t i = 0; i < g.size; i += 97) {
            ASSERT_EQ(g.start[i], g.fill);
        }
        ASSERT_EQ(g.start[g.size - 1], g.fill);
    }
    EXPECT_GE(arena.reserved(), 200u);
}

TEST(abc_ModelArena, CopiesListsAndMakesObjects) {
    ModelArena arena;
    std::vector<std::uint32_t> values(1000);
    std::iota(values.begin(), values.end(), 7u);
    std::span<const std::uint32_t> copy = arena.copy(std::span<const std::uint32_t>(values));
    values.assign(values.size(), 0);  // the copy owes nothing to the source
    ASSERT_EQ(copy.size(), 1000u);
    EXPECT_EQ(copy.front(), 7u);
    EXPECT_EQ(copy.back(), 1006u);
    EXPECT_TRUE(arena.copy(std::span<const std::uint32_t>()).empty());

    auto* slot = arena.make<TraitSlotInfo>();
    slot->slot_id = 3;
    TraitPtr handle(slot);  // frees nothing: the arena does
    EXPECT_EQ(dynamic_cast<TraitSlotInfo*>(handle.get())->slot_id, 3u);
}

// A table grows past the size at which its blocks are mapped and keeps its
// entries across every move.
TEST(abc_BlockAllocator, TableKeepsEntriesAcrossGrowth) {
    std::vector<std::uint64_t, BlockAllocator<std::uint64_t>> table;
    const std::size_t count = 3 * kMappedBlockSize / sizeof(std::uint64_t);
    for (std::size_t i = 0; i < count; ++i) {
        table.push_back(i * 3);
    }
    for (std::size_t i = 0; i < count; i += 4099) {
        ASSERT_EQ(table[i], i * 3);
    }
    EXPECT_EQ(table.back(), (count - 1) * 3);
    table.clear();
    table.shrink_to_fit();
    EXPECT_EQ(table.capacity(), 0u);
}

}  // namespace
}  // namespace tolvask
