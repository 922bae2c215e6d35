// SWF files hidden xz- or lzma-compressed in DefineBinaryData tags.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/parse_bytes.h"
#include "support/swf_writer.h"
#include "swf/byte_stream.h"
#include "swf_fixtures.h"

namespace tolvask {
namespace {

using namespace testing;
using Compressor = Bytes (*)(const Bytes&);
using Outcome = LoadReport::Outcome;

constexpr std::uint16_t kDefineButton = 7;

Bytes abcTag(std::string_view name, const std::string& className) {
    return doAbcTag(name, abcWithClasses({className}));
}

const SwfDocument& onlyNested(const SwfDocument& document) {
    if (document.swfFile->nestedDocuments.size() != 1) {
        throw std::runtime_error("expected one nested document");
    }
    return *document.swfFile->nestedDocuments.front();
}

struct AcceptedRow {
    std::string label;
    Compressor compress;
    Compression inner;
    std::uint16_t characterId;
};

void PrintTo(const AcceptedRow& row, std::ostream* out) {
    *out << row.label;
}

class swf_NestedDocument : public ::testing::TestWithParam<AcceptedRow> {};

TEST_P(swf_NestedDocument, ListsTheClassesOfTheHiddenFile) {
    const AcceptedRow& row = GetParam();
    // The padding packs tight: each piece of the tag decodes to many pieces of output.
    Bytes inner = swfFile(
        {abcTag("inner", "Inner"), tag(kSkippedTagCode, decoys(300000), true), tag(kDefineButton, decoys(4)), endTag()},
        row.inner);
    Bytes outer = swfFile({abcTag("outer", "Outer"), defineBinaryDataTag(row.characterId, row.compress(inner)),
                           abcTag("after", "After"), endTag()});
    TagLines log;
    auto document = parseBytes(outer, "outer.swf", log.log());

    const std::string name = "DefineBinaryData [" + std::to_string(row.characterId) + "]";
    EXPECT_EQ(outline(*document),
              (std::vector<std::string>{"[outer] Outer", "[after] After", name, "  [inner] Inner"}));
    // The nested document logs through the same options, with its own tag index.
    EXPECT_EQ(log.lines, std::vector<std::string>{buttonLine(2, 4)});
    const LoadReport& report = onlyNested(*document).report();
    EXPECT_EQ(report.outcome, Outcome::Read);
    EXPECT_FALSE(report.compressedBodyIncomplete);
}

INSTANTIATE_TEST_SUITE_P(Payloads, swf_NestedDocument,
                         ::testing::Values(AcceptedRow{"XzFws", xzCompress, Compression::None, 3},
                                           AcceptedRow{"LzmaCws", lzmaAloneCompress, Compression::Zlib, 40000},
                                           AcceptedRow{"XzCwsIdZero", xzCompress, Compression::Zlib, 0},
                                           AcceptedRow{"LzmaFwsIdMax", lzmaAloneCompress, Compression::None, 65535},
                                           AcceptedRow{"XzZws", xzCompress, Compression::Lzma, 12},
                                           AcceptedRow{"LzmaZwsWithoutEndMarker", lzmaAloneCompress,
                                                       Compression::LzmaWithoutEndMarker, 13}),
                         [](const auto& info) { return info.param.label; });

// Data the decoder does not take: no nested document, and the tag is consumed
// exactly, so the walk finds the next tag (and nothing of a plain file inside).
struct RejectedRow {
    std::string label;
    Bytes tag;
};

void PrintTo(const RejectedRow& row, std::ostream* out) {
    *out << row.label;
}

std::vector<RejectedRow> rejectedRows() {
    std::vector<Bytes> hidden = {abcTag("hidden", "Hidden"), tag(kDefineButton, {}), endTag()};
    return {
        {"PlainFws", defineBinaryDataTag(5, swfFile(hidden))},
        {"PlainCws", defineBinaryDataTag(5, swfFile(hidden, Compression::Zlib))},
        {"PlainText", defineBinaryDataTag(5, ByteWriter().raw("hello, nothing is compressed here").take())},
        {"NoData", defineBinaryDataTag(5, {})},
        {"ShorterThanItsHeader", tag(87, {5, 0, 0})},
    };
}

class swf_NestedDocumentRejected : public ::testing::TestWithParam<RejectedRow> {};

TEST_P(swf_NestedDocumentRejected, LeavesNoTraceButTheSkippedTag) {
    const RejectedRow& row = GetParam();
    TagLines log;
    auto document = parseBytes(swfFile({row.tag, abcTag("after", "After"), endTag()}), "outer.swf", log.log());
    EXPECT_EQ(outline(*document), std::vector<std::string>{"[after] After"});
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Data, swf_NestedDocumentRejected, ::testing::ValuesIn(rejectedRows()),
                         [](const auto& info) { return info.param.label; });

// The compressed data ends exactly where a piece of the feed ends.
class swf_NestedDocumentExactData : public ::testing::TestWithParam<std::tuple<Compressor, std::size_t>> {};

TEST_P(swf_NestedDocumentExactData, IsDecodedToTheLastByte) {
    const auto [compress, target] = GetParam();
    Bytes inner = fitCompressedSize(
        target,
        [](const Bytes& padding) {
            return swfFile(
                {abcTag("inner", "Inner"), padding, abcTag("last", "Last"), tag(kDefineButton, {}), endTag()});
        },
        compress);
    ASSERT_FALSE(inner.empty()) << "no file compresses to " << target << " bytes";
    Bytes data = compress(inner);
    ASSERT_EQ(data.size(), target);

    TagLines log;
    auto document =
        parseBytes(swfFile({defineBinaryDataTag(9, data), abcTag("after", "After"), endTag()}), "outer.swf", log.log());
    EXPECT_EQ(outline(*document),
              (std::vector<std::string>{"[after] After", "DefineBinaryData [9]", "  [inner] Inner", "  [last] Last"}));
    EXPECT_EQ(log.lines, std::vector<std::string>{buttonLine(3, 0)});
}

INSTANTIATE_TEST_SUITE_P(Sizes, swf_NestedDocumentExactData,
                         ::testing::Combine(::testing::Values(xzCompress, lzmaAloneCompress),
                                            ::testing::Values(std::size_t{3 * 260}, kChunkSize, 2 * kChunkSize)),
                         [](const auto& info) {
                             std::string format = std::get<0>(info.param) == xzCompress ? "Xz" : "Lzma";
                             return format + std::to_string(std::get<1>(info.param));
                         });

TEST(swf_NestedDocumentTree, NestsToAnyDepthInTagOrder) {
    Bytes deepest = swfFile({abcTag("deepest", "Deepest"), endTag()});
    Bytes middle =
        swfFile({abcTag("middle", "Middle"), defineBinaryDataTag(2, xzCompress(deepest)), endTag()}, Compression::Zlib);
    Bytes sibling = swfFile({abcTag("sibling", "Sibling"), endTag()});
    Bytes top = swfFile({abcTag("top", "Top"), defineBinaryDataTag(1, lzmaAloneCompress(middle)),
                         defineBinaryDataTag(3, xzCompress(sibling)), endTag()});

    auto document = parseBytes(top);
    EXPECT_EQ(outline(*document), (std::vector<std::string>{
                                      "[top] Top",
                                      "DefineBinaryData [1]",
                                      "  [middle] Middle",
                                      "  DefineBinaryData [2]",
                                      "    [deepest] Deepest",
                                      "DefineBinaryData [3]",
                                      "  [sibling] Sibling",
                                  }));
}

// Data that decodes, but not to a SWF file: the nested document is there, empty,
// and its report says why. The outer walk goes on behind it.
struct NotSwfRow {
    std::string label;
    Bytes decoded;
    Outcome outcome;
    std::string signature;
};

void PrintTo(const NotSwfRow& row, std::ostream* out) {
    *out << row.label;
}

std::vector<NotSwfRow> notSwfRows() {
    return {
        // More than a pipe holds: the nested copier must take it all.
        {"OtherFileOfAMegabyte", ByteWriter().raw("GIF89a").raw(decoys(1 << 20)).take(), Outcome::NotSwf, "GIF"},
        {"Text", ByteWriter().raw("just some text, no SWF file").take(), Outcome::NotSwf, "jus"},
        {"FiveBytes", ByteWriter().raw("FWS").u8(10).u8(0).take(), Outcome::TooShort, "FWS"},
    };
}

class swf_NestedDocumentNotSwf : public ::testing::TestWithParam<NotSwfRow> {};

TEST_P(swf_NestedDocumentNotSwf, GivesAnEmptyDocument) {
    const NotSwfRow& row = GetParam();
    auto document =
        parseBytes(swfFile({defineBinaryDataTag(4, xzCompress(row.decoded)), abcTag("after", "After"), endTag()}));
    EXPECT_EQ(outline(*document), (std::vector<std::string>{"[after] After", "DefineBinaryData [4]"}));
    const LoadReport& report = onlyNested(*document).report();
    EXPECT_EQ(report.outcome, row.outcome);
    EXPECT_EQ(report.signature, row.signature);
}

INSTANTIATE_TEST_SUITE_P(Decoded, swf_NestedDocumentNotSwf, ::testing::ValuesIn(notSwfRows()),
                         [](const auto& info) { return info.param.label; });

// A ZWS file hidden in the tag, damaged: the nested document keeps what was
// decoded, the outer report says why, and the outer walk goes on behind the tag.
struct DamagedZwsRow {
    std::string label;
    Bytes decoded;
    std::vector<std::string> outline;
    std::vector<std::string> notes;
};

void PrintTo(const DamagedZwsRow& row, std::ostream* out) {
    *out << row.label;
}

std::vector<DamagedZwsRow> damagedZwsRows() {
    Bytes zws =
        swfFile({abcTag("first", "First"), tag(kSkippedTagCode, noise(300000), true), abcTag("last", "Last"), endTag()},
                Compression::Lzma);
    Bytes hugeDictionary = zws;
    patchU32(hugeDictionary, 4, 0xFFFFFFFF);
    patchU32(hugeDictionary, kZwsDictionaryOffset, 0xFFFFFFFF);
    const std::string damaged = "the compressed data ends early or is damaged";
    return {
        // More than a pipe holds, none of it LZMA data: the nested copier must take it all.
        {"NoLzmaDataInAMegabyte",
         ByteWriter().raw("ZWS").u8(10).u32(0).u32(0).u8(0x5D).u32(1 << 20).raw(decoys(1 << 20)).take(),
         {"[after] After", "DefineBinaryData [4]"},
         {"DefineBinaryData [4]: the file is cut short: " + damaged}},
        {"CutAfterTheFirstTag",
         Bytes(zws.begin(), zws.begin() + static_cast<std::ptrdiff_t>(zws.size() / 2)),
         {"[after] After", "DefineBinaryData [4]", "  [first] First"},
         {"DefineBinaryData [4]: the file is cut short: it ends inside tag 1 (code 9, 300000 bytes) (" + damaged +
          ")"}},
        {"DictionaryOfGigabytes",
         hugeDictionary,
         {"[after] After", "DefineBinaryData [4]"},
         {"DefineBinaryData [4]: the compressed data is not read: its dictionary is too large (needs 4097 MiB, the "
          "limit is 64 MiB)"}},
    };
}

class swf_NestedDocumentDamagedZws : public ::testing::TestWithParam<DamagedZwsRow> {};

TEST_P(swf_NestedDocumentDamagedZws, KeepsWhatWasDecodedAndSaysWhy) {
    const DamagedZwsRow& row = GetParam();
    auto document =
        parseBytes(swfFile({defineBinaryDataTag(4, xzCompress(row.decoded)), abcTag("after", "After"), endTag()}));
    EXPECT_EQ(outline(*document), row.outline);
    EXPECT_EQ(document->report().notes, row.notes);
    const LoadReport& report = onlyNested(*document).report();
    EXPECT_EQ(report.outcome, Outcome::Read);
    EXPECT_EQ(report.signature, "ZWS");
    EXPECT_TRUE(report.compressedBodyIncomplete);
}

INSTANTIATE_TEST_SUITE_P(Decoded, swf_NestedDocumentDamagedZws, ::testing::ValuesIn(damagedZwsRows()),
                         [](const auto& info) { return info.param.label; });

// Damaged data: the nested document gets what was decoded before the damage
// showed, and the outer walk goes on behind the tag.
enum class Damage {
    DataCut,       // the data ends early
    OuterFileCut,  // the outer file ends inside the tag
    DataChanged,   // one byte of stored data changed: the check fails at the end
};

struct DamageRow {
    std::string label;
    Compressor compress;
    Damage damage;
};

void PrintTo(const DamageRow& row, std::ostream* out) {
    *out << row.label;
}

class swf_NestedDocumentDamaged : public ::testing::TestWithParam<DamageRow> {};

TEST_P(swf_NestedDocumentDamaged, KeepsWhatWasDecodedBeforeTheDamage) {
    const DamageRow& row = GetParam();
    // Noise is stored as it is, so the data keeps its place in the compressed form.
    Bytes inner = swfFile(
        {abcTag("first", "First"), tag(kSkippedTagCode, noise(300000), true), abcTag("last", "Last"), endTag()});
    Bytes data = row.compress(inner);
    std::vector<Bytes> tags = {defineBinaryDataTag(6, data), abcTag("after", "After"), endTag()};
    std::vector<std::string> expected = {"[after] After", "DefineBinaryData [6]", "  [first] First"};
    Bytes outer;
    switch (row.damage) {
        case Damage::DataCut:
            tags[0] = defineBinaryDataTag(
                6, Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(data.size() / 2)));
            outer = swfFile(tags);
            break;
        case Damage::OuterFileCut: {
            Bytes whole = swfFile(tags);
            outer.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
            expected.erase(expected.begin());
            break;
        }
        case Damage::DataChanged:
            // The output of the call that finds the damage is not passed on: the end
            // of the file, with "last" in it, never arrives.
            data[data.size() / 2] ^= 0x01;
            tags[0] = defineBinaryDataTag(6, data);
            outer = swfFile(tags);
            break;
    }

    auto document = parseBytes(outer);
    EXPECT_EQ(outline(*document), expected);
}

INSTANTIATE_TEST_SUITE_P(Damage, swf_NestedDocumentDamaged,
                         ::testing::Values(DamageRow{"XzDataCut", xzCompress, Damage::DataCut},
                                           DamageRow{"LzmaDataCut", lzmaAloneCompress, Damage::DataCut},
                                           DamageRow{"XzOuterFileCut", xzCompress, Damage::OuterFileCut},
                                           DamageRow{"XzDataChanged", xzCompress, Damage::DataChanged}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace tolvask
