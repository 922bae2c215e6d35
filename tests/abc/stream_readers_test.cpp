/*
 * Checks the lowest layer of ABC reading: AbcReader, which takes numbers, strings and raw bytes
 * from a stream within a limit, and the decoders decodeU30 and decodeS24, which work on bytes in
 * memory up to an end pointer. Most reader tests check three things: the value, the count of bytes
 * taken, and the next byte left in the stream. Tables of cases drive the number formats, and round
 * trips through ByteWriter cover the edges between encoded lengths. The two layers treat a cut
 * number differently: AbcReader counts missing bytes as zero, while the decoders report that they
 * used none.
 */
#include "abc/stream_readers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "abc/code_decoders.h"
#include "abc/read_abc.h"

namespace tolvask {
namespace {

using namespace testing;

// Every reader case puts this byte right after the bytes the reader may take
// (the reader's limit ends before it), so a reader that overruns its tag
// shows up as a missing marker.
constexpr std::uint8_t kMarker = 0x5A;

// Takes its argument by value, so the bytes in the case tables stay unmarked. The reader's limit
// must be worked out from the bytes without the marker, or the marker would be inside the limit.
Bytes withMarker(Bytes bytes) {
    bytes.push_back(kMarker);
    return bytes;
}

// One encoded number: seven bits a byte, lowest group first, with the top bit set while more
// follow. For {0x80, 0x01} the first byte gives 0 and the second 1 << 7, so the value is 128 from
// 2 bytes.
struct VarIntCase {
    Bytes bytes;
    std::uint32_t value;
    std::uint32_t consumed;
    int next = kMarker;  // the byte the stream holds after the number
};

class ReadU30 : public ::testing::TestWithParam<VarIntCase> {};

// Runs once for each row of kU30Cases. In the row ending in 0x7F the fifth byte is shifted by 28,
// so only its low four bits fit and the value is 0xF0000000.
TEST_P(ReadU30, ValueConsumedBytesAndStoppingPoint) {
    const VarIntCase& c = GetParam();
    ByteSource source(withMarker(c.bytes));
    AbcReader reader(source.stream(), c.bytes.size());
    // A start value that no row expects, so a reader that leaves its argument alone fails.
    std::uint32_t value = 12345;
    EXPECT_EQ(reader.readU30(value), c.consumed);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(reader.consumed(), c.consumed);
    // Usually the marker. In the row with six bytes the limit would allow the sixth, but the
    // number ends after five, so 0x01 is left instead.
    EXPECT_EQ(source.nextByte(), c.next);
}

// clang-format off
const VarIntCase kU30Cases[] = {
    {{0x00}, 0, 1},
    {{0x7F}, 127, 1},
    {{0x80, 0x01}, 128, 2},
    {{0xFF, 0x7F}, 16383, 2},
    {{0x80, 0x80, 0x80, 0x80, 0x01}, 0x10000000u, 5},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0xFFFFFFFFu, 5},
    // Bits of the fifth byte above bit 31 are dropped.
    {{0x80, 0x80, 0x80, 0x80, 0x7F}, 0xF0000000u, 5},
    // Five bytes at most, even when the fifth asks for more.
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 0xFFFFFFFFu, 5, 0x01},
    // The tag ends inside the number: the missing byte counts as zero.
    {{0x81}, 1, 1},
    {{0xFF, 0x80}, 127, 2},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(abc, ReadU30, ::testing::ValuesIn(kU30Cases));

// The values sit on both sides of each length step: 127 takes one byte and 128 two, 16383 two and
// 16384 three, and so on up to five bytes.
TEST(abc_ReadU30, ReadsWhatTheWriterWrites) {
    for (std::uint32_t value :
         {0u, 1u, 127u, 128u, 16383u, 16384u, 2097151u, 2097152u, 268435455u, 268435456u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(value);
        Bytes bytes = ByteWriter().u30(value).take();
        ByteSource source(withMarker(bytes));
        // The limit takes in the marker here, unlike in the table test. The reader therefore has
        // to stop because the number is over, not because it may go no further.
        AbcReader reader(source.stream(), bytes.size() + 1);
        std::uint32_t read = 0;
        EXPECT_EQ(reader.readU30(read), bytes.size());
        EXPECT_EQ(read, value);
        EXPECT_EQ(source.nextByte(), kMarker);
    }
}

// Has no field for the next byte, because every row uses up all its bytes and leaves the marker.
struct S32Case {
    Bytes bytes;
    std::int32_t value;
    std::uint32_t consumed;
};

class ReadS32 : public ::testing::TestWithParam<S32Case> {};

// Bit 6 of the last byte is the sign when a number ends before its fifth byte. So {0x40} is -64,
// while 64 needs a further byte, {0xC0, 0x00}, to end on a clear bit. The cut number {0xFF} gives
// 127 and not -1: the missing byte counts as zero and has no sign bit.
TEST_P(ReadS32, ValueAndConsumedBytes) {
    const S32Case& c = GetParam();
    ByteSource source(withMarker(c.bytes));
    AbcReader reader(source.stream(), c.bytes.size());
    std::int32_t value = 12345;
    EXPECT_EQ(reader.readS32(value), c.consumed);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(source.nextByte(), kMarker);
}

// clang-format off
const S32Case kS32Cases[] = {
    {{0x00}, 0, 1},
    {{0x7F}, -1, 1},
    {{0x40}, -64, 1},
    {{0x3F}, 63, 1},
    {{0xC0, 0x00}, 64, 2},
    {{0x80, 0x7F}, -128, 2},
    {{0x80, 0x01}, 128, 2},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -1, 5},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x07}, INT_MAX, 5},
    {{0x80, 0x80, 0x80, 0x80, 0x08}, INT_MIN, 5},
    // No sign test on a fifth byte: its bit 6 lies above bit 31.
    {{0x80, 0x80, 0x80, 0x80, 0x40}, 0, 5},
    // Five bytes with the top bit set end the number.
    {{0x81, 0x80, 0x80, 0x80, 0x80}, 1, 5},
    // The tag ends inside the number.
    {{0xFF}, 127, 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(abc, ReadS32, ::testing::ValuesIn(kS32Cases));

TEST(abc_ReadS32, ReadsWhatTheWriterWrites) {
    // 63 and -64 are the limits of one byte, and 64 and -65 already need two; 8191 and -8192 are
    // the limits of two bytes.
    for (std::int32_t value : {0, 1, -1, 63, 64, -64, -65, 8191, -8192, 123456789, -123456789, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(value);
        Bytes bytes = ByteWriter().s32(value).take();
        ByteSource source(withMarker(bytes));
        AbcReader reader(source.stream(), bytes.size() + 1);
        std::int32_t read = 0;
        EXPECT_EQ(reader.readS32(read), bytes.size());
        EXPECT_EQ(read, value);
        EXPECT_EQ(source.nextByte(), kMarker);
    }
}

// 300 is above 127, so the length itself takes two bytes. The different first and last letters
// show that neither end of the text is lost.
TEST(abc_ReadString, KeepsLongStringsWhole) {
    std::string text(300, 'q');
    text[0] = 'a';
    text[299] = 'z';
    Bytes bytes = ByteWriter().str(text).take();
    ByteSource source(withMarker(bytes));
    AbcReader reader(source.stream(), bytes.size());
    std::string value;
    EXPECT_EQ(reader.readString(value), 302u);  // two length bytes and 300 string bytes
    EXPECT_EQ(value, text);
    EXPECT_EQ(source.nextByte(), kMarker);
}

TEST(abc_ReadString, KeepsZeroBytesAndHighBytes) {
    // The explicit size of 6 matters: built from the pointer alone, the string would end at the
    // first zero byte and the test would cover just "a".
    const std::string text("a\0b\xC3\xA9\0", 6);
    Bytes bytes = ByteWriter().str(text).take();
    ByteSource source(withMarker(bytes));
    AbcReader reader(source.stream(), bytes.size());
    std::string value;
    EXPECT_EQ(reader.readString(value), 7u);
    EXPECT_EQ(value, text);
    EXPECT_EQ(source.nextByte(), kMarker);
}

TEST(abc_ReadString, EmptyStringConsumesItsLengthByte) {
    ByteSource source(withMarker({0x00}));
    AbcReader reader(source.stream(), 1);
    // The old text must be gone afterwards: readString replaces its argument, whereas readBytes
    // appends.
    std::string value = "left over";
    EXPECT_EQ(reader.readString(value), 1u);
    EXPECT_EQ(value, "");
    EXPECT_EQ(source.nextByte(), kMarker);
}

TEST(abc_ReadString, StopsAtTheEndOfTheTag) {
    // A length of 1000 with only 4 of its bytes inside the tag.
    Bytes bytes = ByteWriter().u30(1000).raw("abcd").take();
    ByteSource source(withMarker(bytes));
    AbcReader reader(source.stream(), bytes.size());
    std::string value;
    // The count is what was really taken, two length bytes and four of text, not what the length
    // claimed.
    EXPECT_EQ(reader.readString(value), 6u);
    EXPECT_EQ(value, "abcd");
    EXPECT_TRUE(reader.exhausted());
    EXPECT_EQ(source.nextByte(), kMarker);
}

TEST(abc_ReadString, StopsAtTheEndOfTheStream) {
    // The tag claims far more than the stream has.
    Bytes bytes = ByteWriter().u30(0xFFFFFFF0u).raw("xyz").take();
    ByteSource source(bytes);
    // The limit is nearly as large as the claimed length, so the end of the stream is what stops
    // this read. No marker is added, since nothing may follow the text. The length is just under 4
    // GiB and must not be taken as the amount of data to expect.
    AbcReader reader(source.stream(), 0xFFFFFFFFu);
    std::string value;
    EXPECT_EQ(reader.readString(value), bytes.size());
    EXPECT_EQ(value, "xyz");
    EXPECT_TRUE(reader.exhausted());
}

TEST(abc_ReadDouble, ReadsLittleEndianIeee) {
    for (double d : {0.0, 1.5, -2.25, 1e300, -0.0}) {
        SCOPED_TRACE(d);
        Bytes bytes = ByteWriter().d64(d).take();
        ByteSource source(withMarker(bytes));
        AbcReader reader(source.stream(), bytes.size());
        double value = 7.0;
        EXPECT_EQ(reader.readDouble(value), 8u);
        EXPECT_EQ(value, d);
        // 0.0 and -0.0 compare equal, so the sign has to be checked separately.
        EXPECT_EQ(std::signbit(value), std::signbit(d));
        EXPECT_EQ(source.nextByte(), kMarker);
    }
    // 1.0 spelled out byte by byte, lowest byte first.
    ByteSource one({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    // The round trips above would also pass if writer and reader shared a wrong byte order. This
    // fixed pattern, 0x3FF0000000000000 with its lowest byte first, rules that out.
    AbcReader reader(one.stream(), 8);
    double value = 0;
    reader.readDouble(value);
    EXPECT_EQ(value, 1.0);
}

// With three of the eight bytes there, the return value must be 3 so that the caller's count of
// consumed bytes stays true.
TEST(abc_ReadDouble, ShortDataCountsOnlyTheBytesThatArrived) {
    ByteSource source(withMarker({0x01, 0x02, 0x03}));
    AbcReader reader(source.stream(), 3);
    double value = 7.0;
    EXPECT_EQ(reader.readDouble(value), 3u);
    EXPECT_TRUE(reader.exhausted());
    EXPECT_EQ(source.nextByte(), kMarker);
}

// Both bytes inside the limit ask for more and carry only zero bits, so the number ends as 0 after
// 2 bytes. The 0x01 that would have finished it lies past the limit.
TEST(abc_AbcReader, ReadsNothingPastItsLimit) {
    ByteSource source({0x80, 0x80, 0x01, 0x02});
    AbcReader reader(source.stream(), 2);
    std::uint32_t value = 99;
    EXPECT_EQ(reader.readU30(value), 2u);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.exhausted());
    EXPECT_EQ(reader.remaining(), 0u);

    // Every later read gives zero values and consumes nothing.
    std::uint8_t byte = 9;
    // These start out non-zero or non-empty, so the zero results below show that the reads really
    // write their outputs after the end.
    std::int32_t s = 9;
    std::string text = "x";
    std::vector<std::uint8_t> out;
    EXPECT_EQ(reader.readU8(byte), 0u);
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(reader.readS32(s), 0u);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(reader.readU30(value), 0u);
    EXPECT_EQ(reader.readString(text), 0u);
    EXPECT_EQ(text, "");
    EXPECT_EQ(reader.readBytes(out, 10), 0u);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(reader.consumed(), 2u);
    // None of the failed reads may have touched the stream: the first byte past the limit is still
    // the next one.
    EXPECT_EQ(source.nextByte(), 0x01);
}

TEST(abc_AbcReader, AZeroLimitIsExhaustedAtOnce) {
    ByteSource source({0x07});
    AbcReader reader(source.stream(), 0);
    // Holds before any read is tried, so a loop that runs until the reader is exhausted does not
    // start on an empty tag.
    EXPECT_TRUE(reader.exhausted());
    std::uint8_t byte = 1;
    EXPECT_EQ(reader.readU8(byte), 0u);
    EXPECT_EQ(source.nextByte(), 0x07);
}

TEST(abc_AbcReader, EndOfStreamBeforeTheLimitEndsTheData) {
    ByteSource source({0x05});
    AbcReader reader(source.stream(), 100);
    std::uint8_t byte = 0;
    EXPECT_EQ(reader.readU8(byte), 1u);
    EXPECT_EQ(byte, 5);
    // The only byte is gone, but the limit of 100 is not reached and no read has met the end yet.
    // The state changes with the next read, which finds nothing.
    EXPECT_FALSE(reader.exhausted());
    std::uint32_t value = 9;
    EXPECT_EQ(reader.readU30(value), 0u);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.exhausted());
}

TEST(abc_AbcReader, ReadBytesAppendsWhatArrives) {
    ByteSource source(withMarker({1, 2, 3, 4, 5}));
    AbcReader reader(source.stream(), 5);
    std::vector<std::uint8_t> out{9};
    // Asking for no bytes adds nothing and must not be mistaken for the end of the data.
    EXPECT_EQ(reader.readBytes(out, 0), 0u);
    EXPECT_FALSE(reader.exhausted());
    EXPECT_EQ(reader.readBytes(out, 3), 3u);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{9, 1, 2, 3}));
    // More than the tag holds: the rest arrives, nothing beyond it.
    EXPECT_EQ(reader.readBytes(out, 0xFFFFFFFFu), 2u);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{9, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(reader.exhausted());
    EXPECT_EQ(source.nextByte(), kMarker);
}

// The result is the smaller of the wanted count and the bytes left divided by the smallest size of
// an entry: 10 / 4 gives 2 out of 100. A size of 0 gives the same bound as a size of 1, so there
// is no division by zero.
TEST(abc_AbcReader, EntriesThatFitAreBoundedByTheBytesLeft) {
    ByteSource source(Bytes(10, 0));
    AbcReader reader(source.stream(), 10);
    EXPECT_EQ(reader.entriesThatFit(100, 4), 2u);
    EXPECT_EQ(reader.entriesThatFit(1, 4), 1u);
    EXPECT_EQ(reader.entriesThatFit(0xFFFFFFFFu, 1), 10u);
    EXPECT_EQ(reader.entriesThatFit(0xFFFFFFFFu, 0), 10u);
}

struct DecodeU30Case {
    Bytes bytes;
    std::size_t available;  // bytes before the end pointer
    std::uint32_t value;
    std::size_t used;
};

class DecodeU30 : public ::testing::TestWithParam<DecodeU30Case> {};

// Where `available` is less than the size of `bytes`, the rest of the number is in memory but
// behind the end pointer. For {0x80, 0x01} with one byte available the answer must be 0 used, not
// 128.
TEST_P(DecodeU30, ValueAndBytesUsed) {
    const DecodeU30Case& c = GetParam();
    std::uint32_t value = 12345;
    EXPECT_EQ(decodeU30(c.bytes.data(), c.bytes.data() + c.available, value), c.used);
    // Zero bytes used means that no number was decoded, so the value counts for nothing in those
    // rows.
    if (c.used != 0) {
        EXPECT_EQ(value, c.value);
    }
}

// clang-format off
const DecodeU30Case kDecodeU30Cases[] = {
    {{0x7F}, 1, 127, 1},
    {{0x80, 0x01}, 2, 128, 2},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 5, 0xFFFFFFFFu, 5},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 6, 0xFFFFFFFFu, 5},
    {{0x05, 0x80}, 2, 5, 1},
    // The number runs past the end of the code.
    {{0x80, 0x01}, 1, 0, 0},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 4, 0, 0},
    {{0x00}, 0, 0, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(abc, DecodeU30, ::testing::ValuesIn(kDecodeU30Cases));

struct DecodeS24Case {
    Bytes bytes;
    std::size_t available;
    std::int32_t value;
    std::size_t used;
};

class DecodeS24 : public ::testing::TestWithParam<DecodeS24Case> {};

// Three bytes, lowest first, with bit 23 as the sign: {0x00, 0x00, 0x80} is 0x800000, and taking
// off 0x1000000 gives -8388608.
TEST_P(DecodeS24, ValueAndBytesUsed) {
    const DecodeS24Case& c = GetParam();
    std::int32_t value = 12345;
    EXPECT_EQ(decodeS24(c.bytes.data(), c.bytes.data() + c.available, value), c.used);
    // Checked in every row, unlike in DecodeU30: with too few bytes the 12345 must have been
    // replaced by 0.
    EXPECT_EQ(value, c.value);
}

// clang-format off
const DecodeS24Case kDecodeS24Cases[] = {
    {{0xFF, 0xFF, 0xFF}, 3, -1, 3},
    {{0x00, 0x00, 0x80}, 3, -8388608, 3},
    {{0xFF, 0xFF, 0x7F}, 3, 8388607, 3},
    {{0x10, 0x00, 0x00}, 3, 16, 3},
    {{0x01, 0x02, 0x03}, 3, 0x030201, 3},
    // Only three bytes are ever used.
    {{0xFE, 0xFF, 0xFF, 0x12}, 4, -2, 3},
    // Fewer than three bytes before the end.
    {{0xFF, 0xFF, 0xFF}, 2, 0, 0},
    {{0x10}, 0, 0, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(abc, DecodeS24, ::testing::ValuesIn(kDecodeS24Cases));

}  // namespace
}  // namespace tolvask
