// Storage for the parts of an ABC block that are many and small: the code of
// the bodies, the lists inside records (parameter types, interfaces, handlers,
// namespace sets) and the traits. They go into a few large blocks, kept as
// long as the file, instead of one allocation each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace tolvask {

class ModelArena {
public:
    ModelArena() = default;
    ~ModelArena();
    ModelArena(const ModelArena&) = delete;
    ModelArena& operator=(const ModelArena&) = delete;

    // Room for `size` bytes at `alignment`, not initialised; valid as long as the arena.
    void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t));

    // Room for `size` bytes of code.
    std::span<std::uint8_t> allocateBytes(std::size_t size) {
        return {static_cast<std::uint8_t*>(allocate(size, 1)), size};
    }
    // Keeps a block made elsewhere (a large body read piece by piece).
    std::span<const std::uint8_t> adopt(std::vector<std::uint8_t> bytes);

    // A copy of `entries` (plain values) in the arena.
    template <typename T>
    std::span<const T> copy(std::span<const T> entries) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (entries.empty()) {
            return {};
        }
        T* room = static_cast<T*>(allocate(entries.size_bytes(), alignof(T)));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            new (room + i) T(entries[i]);
        }
        return {room, entries.size()};
    }

    // An object that lives as long as the arena; its destructor never runs,
    // so it must own nothing.
    template <typename T, typename... Args>
    T* make(Args&&... args) {
        return new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }

    // Bodies and lists up to a quarter of this size share blocks.
    static constexpr std::size_t kBlockSize = std::size_t{4} << 20;
    // Bytes taken from the system so far.
    std::size_t reserved() const { return reserved_; }

private:
    struct Block {
        void* memory;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    std::vector<std::vector<std::uint8_t>> adopted_;
    std::uint8_t* shared_ = nullptr;  // the block small requests go into
    std::size_t used_ = 0;            // bytes of it given out
    std::size_t sharedSize_ = 0;
    std::size_t reserved_ = 0;
};

}  // namespace tolvask
