// The SWF header and the tag walk, seen through what a parse finds: the ABC
// blocks and the DefineButton lines. Skipped bodies are filled with decoys, bytes
// that read as DefineButton headers, so a body the walk fails to skip shows up
// as extra lines.
#include <gtest/gtest.h>

#include <optional>

#include "abc/abc_file.h"
#include "support/parse_bytes.h"
#include "support/swf_writer.h"
#include "swf_fixtures.h"

namespace tolvask {
namespace {

using namespace testing;

constexpr std::uint16_t kDefineButton = 7;
constexpr std::uint16_t kDefineButton2 = 34;
constexpr std::uint16_t kFileAttributes = 69;
constexpr std::uint16_t kDoAbcWithoutName = 72;
constexpr std::uint16_t kDoAbc = 82;

// A tag header as written, whatever body follows (or does not).
Bytes shortHeader(std::uint16_t code, std::uint8_t length) {
    return ByteWriter().u16(static_cast<std::uint16_t>(code << 6 | length)).take();
}
Bytes longHeader(std::uint16_t code) {
    return shortHeader(code, 63);
}

struct RectRow {
    unsigned nbits;
    std::size_t rectBytes;  // 5 + 4 * nbits bits, padded to whole bytes
};

void PrintTo(const RectRow& row, std::ostream* out) {
    *out << "Nbits " << row.nbits;
}

class swf_TagWalkRect : public ::testing::TestWithParam<RectRow> {};

TEST_P(swf_TagWalkRect, FirstTagFollowsTheStageRect) {
    const RectRow& row = GetParam();
    ByteWriter afterHeader;
    afterHeader.u8(static_cast<std::uint8_t>(row.nbits << 3 | 7)).raw(decoys(row.rectBytes - 1));
    afterHeader.u16(24 << 8).u16(1);  // frame rate, frame count
    afterHeader.raw(doAbcTag("after-rect", abcWithClasses({"Stage"}))).raw(endTag());

    TagLines log;
    auto document = parseBytes(swfFileWithPrefix(afterHeader.bytes(), Compression::None), "rect.swf", log.log());
    EXPECT_EQ(outline(*document), std::vector<std::string>{"[after-rect] Stage"});
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Nbits, swf_TagWalkRect,
                         ::testing::Values(RectRow{0, 1}, RectRow{1, 2}, RectRow{2, 2}, RectRow{3, 3}, RectRow{15, 9},
                                           RectRow{31, 17}),
                         [](const auto& info) { return "Nbits" + std::to_string(info.param.nbits); });

// Every tag is handed over in order, with its index; only the tags with a reader
// do anything, and every body is consumed exactly.
class swf_TagWalk : public ::testing::TestWithParam<Compression> {};

TEST_P(swf_TagWalk, HandsEveryTagOverAndSkipsEveryBody) {
    Bytes shortSkipped = tag(kSkippedTagCode, decoys(62));
    ASSERT_EQ(shortSkipped[0] & 63, 62) << "a length of 62 fits the short header";
    std::vector<Bytes> tags = {
        endTag(),                                         // 0: the End tag does not stop the walk
        tag(kDefineButton, decoys(6)),                    // 1
        shortSkipped,                                     // 2
        tag(kDefineButton2, {}, true),                    // 3: long form, length 0
        tag(kFileAttributes, decoys(4)),                  // 4
        tag(kDefineButton2, decoys(20)),                  // 5
        tag(kSkippedTagCode, decoys(62), true),           // 6: long form, length 62
        tag(kDoAbcWithoutName, abcWithClasses({"Old"})),  // 7: the ABC block alone
        endTag(),                                         // 8
        tag(kDefineButton, decoys(63)),                   // 9: long form
        doAbcTag("last", abcWithClasses({"Last"})),       // 10
    };
    TagLines log;
    auto document = parseBytes(swfFile(tags, GetParam()), "walk.swf", log.log());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{buttonLine(1, 6), buttonLine(3, 0), buttonLine(5, 20), buttonLine(9, 63)}));
    EXPECT_EQ(outline(*document), (std::vector<std::string>{"[] Old", "[last] Last"}));
}

INSTANTIATE_TEST_SUITE_P(Files, swf_TagWalk, ::testing::Values(Compression::None, Compression::Zlib),
                         [](const auto& info) { return fileKind(info.param); });

// The stream ends after one complete DefineButton tag (index 0) and then `tail`.
struct TailRow {
    std::string label;
    Bytes tail;
    std::vector<std::string> lines;
};

void PrintTo(const TailRow& row, std::ostream* out) {
    *out << row.label;
}

std::vector<TailRow> tailRows() {
    const std::string first = buttonLine(0, 0);
    return {
        {"Nothing", {}, {first}},
        {"HalfAHeader", {0xC0}, {first}},
        {"LongHeaderWithoutLength", longHeader(kDefineButton), {first}},
        {"LongHeaderWithPartOfLength", concat({longHeader(kDefineButton), {5, 0}}), {first}},
        {"LongHeaderWithZeroLength",
         ByteWriter().raw(longHeader(kDefineButton)).u32(0).take(),
         {first, buttonLine(1, 0)}},
        {"BodyCutShort", concat({shortHeader(kDefineButton, 40), decoys(10)}), {first, buttonLine(1, 40)}},
        {"LongBodyCutShort",
         ByteWriter().raw(longHeader(kDefineButton)).u32(100000).raw(decoys(10)).take(),
         {first, buttonLine(1, 100000)}},
    };
}

class swf_TagWalkEnd : public ::testing::TestWithParam<TailRow> {};

TEST_P(swf_TagWalkEnd, HandlesOnlyTagsWithAWholeHeader) {
    const TailRow& row = GetParam();
    Bytes file = swfFile({tag(kDefineButton, {}), row.tail});
    TagLines log;
    auto document = parseBytes(file, "end.swf", log.log());
    EXPECT_EQ(log.lines, row.lines);
    EXPECT_TRUE(document->swfFile->abcFiles.empty());
}

INSTANTIATE_TEST_SUITE_P(Tails, swf_TagWalkEnd, ::testing::ValuesIn(tailRows()),
                         [](const auto& info) { return info.param.label; });

TEST(swf_TagWalkLog, DefineButtonLinesGoToStandardOutputWithoutATagLog) {
    Bytes file = swfFile({tag(kFileAttributes, {0, 0, 0, 0}), tag(kDefineButton2, decoys(3))});

    ::testing::internal::CaptureStdout();
    parseBytes(file);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), buttonLine(1, 3));

    TagLines log;
    ::testing::internal::CaptureStdout();
    parseBytes(file, "logged.swf", log.log());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(log.lines, std::vector<std::string>{buttonLine(1, 3)});
}

// A DoABC tag reader reads its tag and never past it; the walk skips whatever
// the reader left and finds the next tag right after.
struct DoAbcRow {
    std::string label;
    Bytes firstTag;
    std::string name;
    std::optional<std::vector<std::string>> classes;  // nullopt: not checked
};

void PrintTo(const DoAbcRow& row, std::ostream* out) {
    *out << row.label;
}

Bytes doAbcBody(std::string_view name, const Bytes& abc) {
    return ByteWriter().u32(1).raw(name).u8(0).raw(abc).take();
}

std::vector<DoAbcRow> doAbcRows() {
    const Bytes abc = abcWithClasses({"First", "Second"});
    const Bytes whole = doAbcBody("first", abc);
    const std::string longName(1000, 'n');
    return {
        {"Whole", tag(kDoAbc, whole), "first", std::vector<std::string>{"First", "Second"}},
        {"BytesAfterTheAbc", tag(kDoAbc, concat({whole, decoys(40)})), "first",
         std::vector<std::string>{"First", "Second"}},
        {"TagEndsInsideTheAbc", tag(kDoAbc, Bytes(whole.begin(), whole.end() - 5)), "first", std::nullopt},
        {"TagEndsInsideTheName", tag(kDoAbc, ByteWriter().u32(1).raw("unterminated").take()), "unterminated",
         std::vector<std::string>{}},
        {"TagEndsInsideTheFlags", tag(kDoAbc, {1, 0}), "", std::vector<std::string>{}},
        {"EmptyTag", tag(kDoAbc, {}), "", std::vector<std::string>{}},
        {"NameOf1000Bytes", tag(kDoAbc, doAbcBody(longName, abc)), longName,
         std::vector<std::string>{"First", "Second"}},
        // Code 72: no flags, no name; the block starts at the tag's first byte.
        {"WithoutFlagsAndName", tag(kDoAbcWithoutName, abc), "", std::vector<std::string>{"First", "Second"}},
        {"WithoutFlagsAndNameEndsInsideTheAbc", tag(kDoAbcWithoutName, Bytes(abc.begin(), abc.end() - 5)), "",
         std::nullopt},
        {"WithoutFlagsAndNameEmpty", tag(kDoAbcWithoutName, {}), "", std::vector<std::string>{}},
    };
}

class swf_TagWalkDoAbc : public ::testing::TestWithParam<DoAbcRow> {};

TEST_P(swf_TagWalkDoAbc, NextTagIsReadRightAfterTheTag) {
    const DoAbcRow& row = GetParam();
    TagLines log;
    auto document = parseBytes(swfFile({row.firstTag, doAbcTag("next", abcWithClasses({"Next"})), endTag()}),
                               "doabc.swf", log.log());
    ASSERT_EQ(abcTagNames(*document), (std::vector<std::string>{row.name, "next"}));
    if (row.classes) {
        EXPECT_EQ(classNames(*document->swfFile->abcFiles[0]), *row.classes);
    }
    EXPECT_EQ(classNames(*document->swfFile->abcFiles[1]), std::vector<std::string>{"Next"});
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Tags, swf_TagWalkDoAbc, ::testing::ValuesIn(doAbcRows()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace tolvask
