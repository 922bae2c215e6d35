// Primitive readers of the ABC format over the document's byte stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvask {

class ByteStream;
struct LoadLimits;

// What a heap block costs beyond the bytes asked for (the allocator's header
// and rounding), charged with every block a table makes.
inline constexpr std::uint64_t kHeapBlockOverhead = 16;

// Reads the fields of one ABC block from the stream, never past the end of
// its tag: `limit` is the number of bytes the tag still holds. Each reader
// returns the bytes it consumed; at the end of the data the missing bytes
// count as zero bytes. Once the data has ended, `exhausted` stays true, so
// a damaged count cannot make the parser loop over records that are not there.
class AbcReader {
public:
    // With `limits`, the memory the tables take is charged against the budget
    // of the file; without, nothing is charged (tests of single records).
    AbcReader(ByteStream& stream, std::uint64_t limit, LoadLimits* limits = nullptr);

    std::uint32_t readU30(std::uint32_t& value);
    std::uint32_t readS32(std::int32_t& value);
    std::uint32_t readU8(std::uint8_t& value);
    std::uint32_t readDouble(double& value);
    // A u30 length, then that many bytes, kept whole.
    std::uint64_t readString(std::string& value);
    // Up to `count` bytes appended to `out`; memory grows only with what arrives.
    std::uint64_t readBytes(std::vector<std::uint8_t>& out, std::uint64_t count);
    // Up to `count` bytes into `out`, which has room for them.
    std::uint64_t readInto(std::uint8_t* out, std::uint64_t count);

    bool exhausted() const { return ended_ || remaining_ == 0; }
    std::uint64_t remaining() const { return remaining_; }
    std::uint64_t consumed() const { return consumed_; }

    // How many entries of at least `minBytes` bytes each to reserve room for:
    // no more than could still arrive, and never a huge amount up front.
    std::uint64_t entriesThatFit(std::uint64_t count, std::uint64_t minBytes = 1) const;

    // Charges `bytes` of memory about to be taken. False, and the data counts
    // as ended from here on, when the budget cannot hold them.
    bool charge(std::uint64_t bytes);
    // Gives back memory charged before (a table that moved to a larger block).
    void release(std::uint64_t bytes);
    // Gives back `freed` bytes charged before and takes `taken`, no more than
    // them, in their place, even once the budget is spent: memory that
    // changes form (a list read into a scratch block, kept in the arena).
    void exchange(std::uint64_t freed, std::uint64_t taken);
    // Moves `table` to a block of `capacity` entries once the budget holds
    // it; both blocks are charged while they live side by side. False when
    // the budget cannot hold the new block.
    template <typename Table>
    bool reserveCharged(Table& table, std::size_t capacity) {
        if (capacity <= table.capacity()) {
            return true;
        }
        constexpr std::uint64_t entry = sizeof(typename Table::value_type);
        if (!charge(capacity * entry + kHeapBlockOverhead)) {
            return false;
        }
        std::uint64_t old = table.capacity() == 0 ? 0 : table.capacity() * entry + kHeapBlockOverhead;
        table.reserve(capacity);
        release(old);
        return true;
    }
    // The table being read, named in the note when reading stops there.
    void enterTable(const char* name) {
        if (!overBudget_) {
            table_ = name;
        }
    }
    bool overBudget() const { return overBudget_; }
    const char* stoppedAt() const { return table_; }
    std::uint64_t budgetAtStop() const { return budgetAtStop_; }

private:
    bool nextByte(std::uint8_t& byte);
    std::uint64_t readRaw(void* buffer, std::uint64_t count);

    ByteStream& stream_;
    std::uint64_t remaining_;
    std::uint64_t consumed_ = 0;
    bool ended_ = false;
    LoadLimits* limits_;
    const char* table_ = "";
    bool overBudget_ = false;
    std::uint64_t budgetAtStop_ = 0;
};

// What a scratch list's block was charged (AbcReader::reserveCharged).
template <typename T>
std::uint64_t scratchCharge(const std::vector<T>& list) {
    return list.capacity() == 0 ? 0 : list.capacity() * sizeof(T) + kHeapBlockOverhead;
}

// Keeps what `scratch` holds: `copy` makes the lasting copy, charged. Once
// the budget is spent the scratch block is freed to pay for the copy, so
// that what was read stays.
template <typename T, typename Copy>
auto keepCharged(AbcReader& reader, std::vector<T>& scratch, Copy copy) {
    std::uint64_t bytes = scratch.size() * sizeof(T);
    bool charged = reader.charge(bytes);
    auto kept = copy();
    if (!charged) {
        std::uint64_t freed = scratchCharge(scratch);
        scratch = std::vector<T>();
        reader.exchange(freed, bytes);
    }
    return kept;
}

}  // namespace tolvask
