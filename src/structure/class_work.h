// How much work and text printing one class may take, in proportion to the
// code it prints.
//
// Every body is bounded on its own, but a class can print the same body under
// thousands of traits, and a closure is printed inline wherever newfunction
// makes it: f0 making ten closures of f1, f1 ten of f2, and so on, is
// exponential work for a file of a few hundred bytes. Each distinct body adds
// its share once; every body of the class, closures included, spends from the
// one allowance.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace tolvask {

// Work is counted in decoded instructions and printed lines. A body ends after
// this many per byte of its code; a compiler's body takes well under one.
inline constexpr std::uint64_t kWorkPerCodeByte = 16;
inline constexpr std::uint64_t kWorkPerBody = 64;
// Small classes of small methods always get this much.
inline constexpr std::uint64_t kClassWorkFloor = std::uint64_t{1} << 20;
// A few seconds of work, whatever the class holds. Every printed line is a
// unit, so this bounds the lines of a class, and the memory their records
// take, as well.
inline constexpr std::uint64_t kClassWorkCap = std::uint64_t{1} << 27;

// The text one body may make: its items, their texts and its printed lines.
// The floor holds a few literals of the longest length a text may have.
inline constexpr std::size_t kBodyTextFloor = std::size_t{4} << 20;
inline constexpr std::size_t kBodyTextPerCodeByte = std::size_t{4} << 10;
inline constexpr std::size_t kMaxBodyTextBytes = std::size_t{64} << 20;

// The text of one printed class, fields and every body included.
inline constexpr std::size_t kClassTextFloor = std::size_t{8} << 20;
inline constexpr std::size_t kClassTextPerCodeByte = std::size_t{8} << 10;
inline constexpr std::size_t kMaxClassTextBytes = std::size_t{256} << 20;

// The work allowed for a body of `codeBytes` bytes.
inline std::uint64_t bodyWork(std::size_t codeBytes) { return kWorkPerCodeByte * codeBytes + kWorkPerBody; }

// The text allowed for a body of `codeBytes` bytes.
inline std::size_t bodyTextBound(std::size_t codeBytes) {
    if (codeBytes >= (kMaxBodyTextBytes - kBodyTextFloor) / kBodyTextPerCodeByte) {
        return kMaxBodyTextBytes;
    }
    return kBodyTextFloor + kBodyTextPerCodeByte * codeBytes;
}

// The text allowed for a class whose distinct bodies hold `codeBytes` bytes.
inline std::size_t classTextBound(std::size_t codeBytes) {
    if (codeBytes >= (kMaxClassTextBytes - kClassTextFloor) / kClassTextPerCodeByte) {
        return kMaxClassTextBytes;
    }
    return kClassTextFloor + kClassTextPerCodeByte * codeBytes;
}

class ClassWork {
public:
    // A new class: nothing spent, nothing granted beyond the floor.
    void startClass() {
        granted_.clear();
        allowance_ = kClassWorkFloor;
        spent_ = 0;
    }
    // Adds the share of a body the first time it is printed in this class.
    void grant(std::uint32_t method, std::size_t codeBytes) {
        if (granted_.insert(method).second) {
            allowance_ = std::min(kClassWorkCap, allowance_ + bodyWork(codeBytes));
        }
    }
    void spend(std::uint64_t units) { spent_ += units; }
    bool exhausted() const { return spent_ > allowance_; }
    std::uint64_t spent() const { return spent_; }
    std::uint64_t allowance() const { return allowance_; }

private:
    std::unordered_set<std::uint32_t> granted_;
    std::uint64_t allowance_ = kClassWorkFloor;
    std::uint64_t spent_ = 0;
};

}  // namespace tolvask
