/*
 * Checks that ByteStream hands out a pipe's bytes in order and once each, with the right counts at
 * the end. A PipeFeeder sends noise in pieces of a chosen size, the stream reads the other end,
 * and the results are compared with the same noise. One suite makes a single block read per row
 * and skips the rest; the other runs a fixed mix of reads for several piece sizes, then reads past
 * the end. Both drain the stream before asking the feeder whether it finished.
 */
#include "swf/byte_stream.h"

#include <gtest/gtest.h>

#include <limits>

#include "swf_fixtures.h"

namespace tolvask {
namespace {

using namespace testing;

// A block is complete when all of the request arrived; otherwise received is what the stream had:
// 3 bytes for a request of 4 give false and 3.
struct ReadBlockRow {
    const char* label;
    std::size_t streamSize;
    std::size_t request;
    bool complete;
    std::size_t received;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failed row.
void PrintTo(const ReadBlockRow& row, std::ostream* out) {
    *out << row.label;
}

class swf_ByteStreamReadBlock : public ::testing::TestWithParam<ReadBlockRow> {};

TEST_P(swf_ByteStreamReadBlock, ReportsEveryByteThatArrived) {
    const ReadBlockRow& row = GetParam();
    Bytes pattern = noise(row.streamSize);
    PipeFeeder feeder(pattern, 4096);
    UniqueFd readEnd = feeder.takeReadEnd();
    ByteStream stream(readEnd.get());

    // The extra byte is a guard against writing too far, and keeps the buffer non-empty when the
    // request is 0.
    Bytes buffer(row.request + 1, 0xEE);
    // Not zero, so that rows expecting 0 fail if readBlock leaves the count unset.
    std::size_t received = 12345;
    EXPECT_EQ(stream.readBlock(buffer.data(), row.request, received), row.complete);
    EXPECT_EQ(received, row.received);
    // Must stop the test here: a larger count would take the comparison below past the end of the
    // pattern.
    ASSERT_LE(received, pattern.size());
    EXPECT_TRUE(std::equal(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(received), buffer.begin()));
    EXPECT_EQ(buffer[row.request], 0xEE) << "wrote past the block";
    // Nothing was lost or read twice: the rest of the stream is all still there.
    EXPECT_EQ(stream.skip(std::numeric_limits<std::size_t>::max()), row.streamSize - received);
    EXPECT_TRUE(feeder.finish());
}

// The labels become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rows, swf_ByteStreamReadBlock,
    ::testing::Values(ReadBlockRow{"OneShort", 3, 4, false, 3}, ReadBlockRow{"EmptyStream", 0, 1, false, 0},
                      ReadBlockRow{"Exact", 4, 4, true, 4}, ReadBlockRow{"NothingAsked", 5, 0, true, 0},
                      ReadBlockRow{"LessThanHeld", 10, 4, true, 4},
                      ReadBlockRow{"LargeExact", 2 * kChunkSize + 5, 2 * kChunkSize + 5, true, 2 * kChunkSize + 5},
                      ReadBlockRow{"LargeOneShort", kChunkSize + 5, kChunkSize + 6, false, kChunkSize + 5}),
    [](const auto& info) { return std::string(info.param.label); });

// Single bytes, small and large blocks and skips, mixed: each sees exactly the
// bytes at its place in the stream, whichever way the writer cut the data up.
class swf_ByteStreamMixedReads : public ::testing::TestWithParam<std::size_t> {};

TEST_P(swf_ByteStreamMixedReads, SeeEveryByteInOrder) {
    enum class Kind { Byte, Block, Skip };
    struct Step {
        Kind kind;
        std::size_t count;
    };
    // The counts add up to 3 * kChunkSize + 27, which leaves 73 bytes of the pattern for the read
    // past the end. Changed steps must still stay within the pattern, which is indexed by
    // position.
    const Step steps[] = {
        {Kind::Byte, 1},
        {Kind::Block, 7},
        {Kind::Skip, kChunkSize - 3},
        {Kind::Block, kChunkSize + 11},
        {Kind::Byte, 1},
        {Kind::Skip, 5},
        {Kind::Block, 3},
        {Kind::Skip, 1},
        {Kind::Block, kChunkSize},
        {Kind::Byte, 1},
    };
    Bytes pattern = noise(3 * kChunkSize + 100, 5);
    PipeFeeder feeder(pattern, GetParam());
    UniqueFd readEnd = feeder.takeReadEnd();
    ByteStream stream(readEnd.get());

    std::size_t at = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("at byte " + std::to_string(at));
        switch (step.kind) {
            case Kind::Byte: {
                std::uint8_t byte = 0;
                ASSERT_TRUE(stream.readByte(byte));
                EXPECT_EQ(byte, pattern[at]);
                break;
            }
            case Kind::Block: {
                Bytes block(step.count);
                std::size_t received = 0;
                ASSERT_TRUE(stream.readBlock(block.data(), step.count, received));
                ASSERT_EQ(received, step.count);
                EXPECT_TRUE(std::equal(block.begin(), block.end(), pattern.begin() + static_cast<std::ptrdiff_t>(at)));
                break;
            }
            // Only the count can be checked here; the read that follows shows whether the skip
            // landed in the right place.
            case Kind::Skip:
                ASSERT_EQ(stream.skip(step.count), step.count);
                break;
        }
        // Byte steps need a count of 1, since readByte takes one byte whatever the step says.
        at += step.count;
    }

    // A block reaching past the end gets the rest, then the stream stays ended.
    std::size_t rest = pattern.size() - at;
    Bytes block(2 * kChunkSize);
    std::size_t received = 0;
    EXPECT_FALSE(stream.readBlock(block.data(), block.size(), received));
    ASSERT_EQ(received, rest);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(rest),
                           pattern.begin() + static_cast<std::ptrdiff_t>(at)));
    EXPECT_TRUE(stream.ended());
    std::uint8_t byte;
    EXPECT_FALSE(stream.readByte(byte));
    EXPECT_EQ(stream.skip(10), 0u);
    // The count still holds the 73 from the read above, so this also checks that a failed read
    // sets it to 0.
    EXPECT_FALSE(stream.readBlock(block.data(), 1, received));
    EXPECT_EQ(received, 0u);
    EXPECT_TRUE(feeder.finish());
}

// With pieces of kChunkSize - 1, each piece ends one byte further before a multiple of kChunkSize
// than the last.
INSTANTIATE_TEST_SUITE_P(WriterPieces, swf_ByteStreamMixedReads,
                         ::testing::Values(std::size_t{1000}, std::size_t{4096}, kChunkSize - 1, 4 * kChunkSize));

}  // namespace
}  // namespace tolvask
