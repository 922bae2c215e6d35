#include "swf/copier.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "support/swf_writer.h"
#include "swf/byte_stream.h"
#include "swf_fixtures.h"

namespace tolvask {
namespace {

using namespace testing;
using Outcome = LoadReport::Outcome;

struct CopyResult {
    Bytes output;
    LoadReport report;
};

// Runs the copier on its own thread, as the parse does, and collects the pipe.
CopyResult copyFrom(UniqueFd source) {
    Pipe sink = makePipe();
    if (!sink.read.valid()) {
        throw std::runtime_error("cannot make a pipe");
    }
    CopyResult result;
    std::thread copier(copyToPipe, std::move(source), std::move(sink.write), std::ref(result.report));
    result.output = readToEnd(sink.read.get());
    copier.join();
    return result;
}

Bytes fileBody(const Bytes& file) {
    return Bytes(file.begin() + 8, file.end());
}
Bytes firstBytes(const Bytes& file, std::size_t count) {
    return Bytes(file.begin(), file.begin() + count);
}

Bytes withSignature(Bytes file, std::string_view signature) {
    std::copy(signature.begin(), signature.end(), file.begin());
    return file;
}

Bytes withU32(Bytes file, std::size_t offset, std::uint32_t value) {
    patchU32(file, offset, value);
    return file;
}

// What the parser must see for a "CWS" or "ZWS" file: its first 8 header bytes
// as stored, then the body decoded.
Bytes inflatedForm(const Bytes& compressed, const Bytes& body) {
    return concat({firstBytes(compressed, 8), body});
}

std::vector<Bytes> sampleTags(std::size_t paddingSize) {
    return {doAbcTag("main", abcWithClasses({"Main"})), tag(kSkippedTagCode, noise(paddingSize), true), endTag()};
}

struct CopierRow {
    std::string label;
    Bytes source;
    Bytes expected;
    Outcome outcome;
    std::string signature;
    std::size_t headerBytes;
    bool incomplete;
};

void PrintTo(const CopierRow& row, std::ostream* out) {
    *out << row.label;
}

std::vector<CopierRow> copierRows() {
    Bytes fws = swfFile(sampleTags(3000));
    Bytes cws = swfFile(sampleTags(3000), Compression::Zlib);
    Bytes zws = swfFile(sampleTags(3000), Compression::Lzma);
    Bytes bareZws = swfFile(sampleTags(3000), Compression::LzmaWithoutEndMarker);
    Bytes body = fileBody(fws);
    const auto fileLength = static_cast<std::uint32_t>(fws.size());
    Bytes damagedZlib = cws;
    damagedZlib[8] = 0x00;  // zlib method 0: not deflate
    Bytes badProperties = zws;
    badProperties[kZwsPropertiesOffset] = 9 * 5 * 5;  // lc, lp and pb each one past their largest
    // Both the body and the dictionary as large as the header can say.
    Bytes hugeDictionary = withU32(withU32(zws, 4, 0xFFFFFFFF), kZwsDictionaryOffset, 0xFFFFFFFF);
    Bytes shortLength = withU32(zws, 4, fileLength - 3000);
    return {
        {"Fws", fws, fws, Outcome::Read, "FWS", 8, false},
        {"FwsHeaderOnly", firstBytes(fws, 8), firstBytes(fws, 8), Outcome::Read, "FWS", 8, false},
        {"Cws", cws, inflatedForm(cws, body), Outcome::Read, "CWS", 8, false},
        {"CwsWithBytesAfterZlibEnd", concat({cws, noise(5000, 2)}), inflatedForm(cws, body), Outcome::Read, "CWS", 8,
         false},
        {"CwsHeaderOnly", firstBytes(cws, 8), firstBytes(cws, 8), Outcome::Read, "CWS", 8, true},
        {"CwsDamagedZlib", damagedZlib, firstBytes(cws, 8), Outcome::Read, "CWS", 8, true},
        {"Zws", zws, inflatedForm(zws, body), Outcome::Read, "ZWS", 8, false},
        {"ZwsWithoutEndMarker", bareZws, inflatedForm(bareZws, body), Outcome::Read, "ZWS", 8, false},
        {"ZwsWithBytesAfterLzmaEnd", concat({zws, noise(5000, 2)}), inflatedForm(zws, body), Outcome::Read, "ZWS", 8,
         false},
        // Nothing tells where the data ends but the size: it is not decoded further.
        {"ZwsWithoutEndMarkerWithBytesAfter", concat({bareZws, noise(5000, 2)}), inflatedForm(bareZws, body),
         Outcome::Read, "ZWS", 8, false},
        {"ZwsHeaderOnly", firstBytes(zws, 8), firstBytes(zws, 8), Outcome::Read, "ZWS", 8, true},
        {"ZwsCutInsideItsProperties", firstBytes(zws, kZwsDictionaryOffset + 2), firstBytes(zws, 8), Outcome::Read,
         "ZWS", 8, true},
        {"ZwsBadProperties", badProperties, firstBytes(zws, 8), Outcome::Read, "ZWS", 8, true},
        {"ZwsCorruptFirstByte", withU32(zws, kZwsDataOffset, 0xFFFFFFFF), firstBytes(zws, 8), Outcome::Read, "ZWS", 8,
         true},
        {"ZwsDictionaryOfGigabytes", hugeDictionary, firstBytes(hugeDictionary, 8), Outcome::Read, "ZWS", 8, true},
        // Nothing refers back further than the body's start: the rest is never allocated.
        {"ZwsDictionaryLargerThanItsBody", withU32(zws, kZwsDictionaryOffset, 0xFFFFFFFF), inflatedForm(zws, body),
         Outcome::Read, "ZWS", 8, false},
        // The length of the LZMA data is not needed.
        {"ZwsDataLengthZero", withU32(zws, kZwsDataLengthOffset, 0), inflatedForm(zws, body), Outcome::Read, "ZWS", 8,
         false},
        {"ZwsDataLengthHuge", withU32(zws, kZwsDataLengthOffset, 0xFFFFFFFF), inflatedForm(zws, body), Outcome::Read,
         "ZWS", 8, false},
        // The file length says where the body ends...
        {"ZwsFileLengthShorterThanItsBody", shortLength,
         inflatedForm(shortLength, firstBytes(body, body.size() - 3000)), Outcome::Read, "ZWS", 8, false},
        {"ZwsFileLengthLongerThanItsBody", withU32(zws, 4, fileLength + 1),
         inflatedForm(withU32(zws, 4, fileLength + 1), body), Outcome::Read, "ZWS", 8, true},
        // ... unless it is shorter than the header: then only an end marker does.
        {"ZwsFileLengthBelowTheHeader", withU32(zws, 4, 7), inflatedForm(withU32(zws, 4, 7), body), Outcome::Read,
         "ZWS", 8, false},
        {"ZwsWithoutEndMarkerFileLengthBelowTheHeader", withU32(bareZws, 4, 0),
         inflatedForm(withU32(bareZws, 4, 0), body), Outcome::Read, "ZWS", 8, true},
        {"Empty", {}, {}, Outcome::TooShort, "", 0, false},
        {"TwoBytes", firstBytes(fws, 2), {}, Outcome::TooShort, "FW", 2, false},
        {"FiveBytes", firstBytes(fws, 5), {}, Outcome::TooShort, "FWS", 5, false},
        {"FirstByteNotACompression", withSignature(fws, "GWS"), {}, Outcome::NotSwf, "GWS", 8, false},
        {"SecondByteNotW", withSignature(fws, "FXS"), {}, Outcome::NotSwf, "FXS", 8, false},
        {"ThirdByteNotS", withSignature(cws, "CWX"), {}, Outcome::NotSwf, "CWX", 8, false},
        {"LowerCase", withSignature(fws, "fws"), {}, Outcome::NotSwf, "fws", 8, false},
    };
}

class swf_Copier : public ::testing::TestWithParam<CopierRow> {};

TEST_P(swf_Copier, WritesTheUncompressedStream) {
    const CopierRow& row = GetParam();
    CopyResult result = copyFrom(memoryFile(row.source));
    EXPECT_EQ(result.output.size(), row.expected.size());
    EXPECT_TRUE(result.output == row.expected);
    EXPECT_EQ(result.report.outcome, row.outcome);
    EXPECT_EQ(result.report.signature, row.signature);
    EXPECT_EQ(result.report.headerBytes, row.headerBytes);
    EXPECT_EQ(result.report.compressedBodyIncomplete, row.incomplete);
}

INSTANTIATE_TEST_SUITE_P(Sources, swf_Copier, ::testing::ValuesIn(copierRows()),
                         [](const auto& info) { return info.param.label; });

TEST(swf_CopierSource, InvalidSourceClosesTheSinkAtOnce) {
    CopyResult result = copyFrom(UniqueFd());
    EXPECT_TRUE(result.output.empty());
    EXPECT_EQ(result.report.outcome, Outcome::Read);  // the caller's report is left alone
}

TEST(swf_CopierSource, ZwsDictionaryOverTheLimitIsRefusedWithANote) {
    Bytes zws = swfFile(sampleTags(100), Compression::Lzma);
    patchU32(zws, 4, 0xFFFFFFFF);
    patchU32(zws, kZwsDictionaryOffset, 0xFFFFFFFF);
    CopyResult result = copyFrom(memoryFile(zws));
    EXPECT_TRUE(result.output == firstBytes(zws, 8));
    EXPECT_EQ(result.report.notes, std::vector<std::string>{"the compressed data is not read: its dictionary is too "
                                                            "large (needs 4097 MiB, the limit is 64 MiB)"});
}

class swf_CopierCutShort : public ::testing::TestWithParam<Compression> {};

TEST_P(swf_CopierCutShort, GivesWhatDecodedUpToTheCut) {
    Bytes fws = swfFile(sampleTags(200000));
    Bytes compressed = swfFile(sampleTags(200000), GetParam());
    const std::size_t cut = compressed.size() / 2;
    CopyResult result = copyFrom(memoryFile(firstBytes(compressed, cut)));

    Bytes expected = inflatedForm(compressed, fileBody(fws));
    ASSERT_LT(result.output.size(), expected.size());
    EXPECT_TRUE(std::equal(result.output.begin(), result.output.end(), expected.begin()));
    // Noise is stored, not compressed (LZMA spends a little over a byte on a
    // byte of it): nearly every byte before the cut comes out.
    EXPECT_GT(result.output.size() + 512 + cut / 50, cut);
    EXPECT_EQ(result.report.outcome, Outcome::Read);
    EXPECT_TRUE(result.report.compressedBodyIncomplete);
}

INSTANTIATE_TEST_SUITE_P(Files, swf_CopierCutShort,
                         ::testing::Values(Compression::Zlib, Compression::Lzma, Compression::LzmaWithoutEndMarker),
                         [](const auto& info) { return fileKind(info.param); });

// LZMA data has no check: a changed byte may decode to other bytes, or to an
// error. What came before it is right, and nothing goes past the size.
TEST(swf_CopierSource, ZwsWithAChangedByteKeepsWhatCameBeforeIt) {
    Bytes fws = swfFile(sampleTags(200000));
    Bytes expected = fileBody(fws);
    for (Compression compression : {Compression::Lzma, Compression::LzmaWithoutEndMarker}) {
        Bytes zws = swfFile(sampleTags(200000), compression);
        for (std::size_t at : {zws.size() / 3, zws.size() / 2, zws.size() - 3}) {
            SCOPED_TRACE(fileKind(compression) + " changed at " + std::to_string(at));
            Bytes changed = zws;
            changed[at] ^= 0x40;
            CopyResult result = copyFrom(memoryFile(changed));
            ASSERT_GE(result.output.size(), 8u);
            Bytes decoded(result.output.begin() + 8, result.output.end());
            EXPECT_LE(decoded.size(), expected.size());
            // Noise keeps its place, give or take what LZMA spends over a byte a byte.
            const std::size_t safe = (at - kZwsDataOffset) * 49 / 50 - 512;
            ASSERT_GT(decoded.size(), safe);
            EXPECT_TRUE(
                std::equal(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(safe), expected.begin()));
        }
    }
}

// The compressed body ends exactly where a read of the source ends.
class swf_CopierExactBody : public ::testing::TestWithParam<std::tuple<Compression, std::size_t>> {};

TEST_P(swf_CopierExactBody, DecodesToTheLastByte) {
    const auto [compression, target] = GetParam();
    Bytes body = fitCompressedSize(
        target,
        [](const Bytes& padding) {
            return fileBody(swfFile({doAbcTag("first", abcWithClasses({"First"})), padding,
                                     doAbcTag("last", abcWithClasses({"Last"})), endTag()}));
        },
        [compression](const Bytes& plain) { return compressedBody(plain, compression); });
    ASSERT_FALSE(body.empty()) << "no body compresses to " << target << " bytes";
    Bytes file = swfFileWithPrefix(body, compression);
    ASSERT_EQ(file.size(), 8 + target);

    CopyResult result = copyFrom(memoryFile(file));
    EXPECT_EQ(result.output.size(), 8 + body.size());
    EXPECT_TRUE(result.output == inflatedForm(file, body));
    EXPECT_FALSE(result.report.compressedBodyIncomplete);
}

INSTANTIATE_TEST_SUITE_P(
    BodySizes, swf_CopierExactBody,
    ::testing::Combine(::testing::Values(Compression::Zlib, Compression::Lzma, Compression::LzmaWithoutEndMarker),
                       ::testing::Values(std::size_t{3 * 260}, kChunkSize, 2 * kChunkSize)),
    [](const auto& info) { return fileKind(std::get<0>(info.param)) + std::to_string(std::get<1>(info.param)); });

// A source that is a pipe hands over whatever its writer wrote so far: short
// pieces must not be taken for the end of the file.
class swf_CopierPipeSource : public ::testing::TestWithParam<std::tuple<Compression, std::size_t>> {};

TEST_P(swf_CopierPipeSource, CopiesEverythingWhateverThePieces) {
    const auto [compression, pieceSize] = GetParam();
    const std::size_t padding = pieceSize < 100 ? 300 : pieceSize < kChunkSize ? 20000 : 150000;
    Bytes fws = swfFile(sampleTags(padding));
    Bytes source = swfFile(sampleTags(padding), compression);

    PipeFeeder feeder(source, pieceSize);
    CopyResult result = copyFrom(feeder.takeReadEnd());
    EXPECT_TRUE(feeder.finish());
    EXPECT_EQ(result.output.size(), fws.size());
    EXPECT_TRUE(result.output == inflatedForm(source, fileBody(fws)));
    EXPECT_FALSE(result.report.compressedBodyIncomplete);
}

INSTANTIATE_TEST_SUITE_P(Pieces, swf_CopierPipeSource,
                         ::testing::Combine(::testing::ValuesIn(kAllCompressions),
                                            ::testing::Values(std::size_t{1}, std::size_t{7}, std::size_t{260},
                                                              kChunkSize - 1, kChunkSize + 1)),
                         piecesCaseName);

// Whatever the copier makes of a SWF source, it reads it to the end: the
// writer of a pipe source (the feed of a nested document) finds it closed
// only when there was no SWF file to read.
struct DrainRow {
    std::string label;
    Bytes source;
    Bytes expected;
};

void PrintTo(const DrainRow& row, std::ostream* out) {
    *out << row.label;
}

std::vector<DrainRow> drainRows() {
    const Bytes tail = noise(1 << 20, 3);  // far more than a pipe holds
    Bytes fws = swfFile(sampleTags(100));
    Bytes cws = swfFile(sampleTags(100), Compression::Zlib);
    Bytes zws = swfFile(sampleTags(100), Compression::Lzma);
    Bytes bareZws = swfFile(sampleTags(100), Compression::LzmaWithoutEndMarker);
    Bytes damaged = cws;
    damaged[8] = 0x00;
    Bytes damagedLzma = zws;
    damagedLzma[kZwsPropertiesOffset] = 0xFF;
    return {
        {"DamagedZlib", concat({damaged, tail}), firstBytes(cws, 8)},
        {"AfterZlibEnd", concat({cws, tail}), inflatedForm(cws, fileBody(fws))},
        {"DamagedLzma", concat({damagedLzma, tail}), firstBytes(zws, 8)},
        {"AfterLzmaEnd", concat({zws, tail}), inflatedForm(zws, fileBody(fws))},
        {"AfterLzmaBodyWithoutEndMarker", concat({bareZws, tail}), inflatedForm(bareZws, fileBody(fws))},
    };
}

class swf_CopierDrain : public ::testing::TestWithParam<DrainRow> {};

TEST_P(swf_CopierDrain, ReadsTheSourceToItsEnd) {
    const DrainRow& row = GetParam();
    PipeFeeder feeder(row.source, kChunkSize);
    CopyResult result = copyFrom(feeder.takeReadEnd());
    EXPECT_TRUE(feeder.finish()) << "the copier closed its source before the end";
    EXPECT_TRUE(result.output == row.expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, swf_CopierDrain, ::testing::ValuesIn(drainRows()),
                         [](const auto& info) { return info.param.label; });

// A source that is no SWF file is read no further than its header: an endless
// one (/dev/zero, a writer that never stops) gets its answer at once.
TEST(swf_Copier, StopsAtAHeaderThatIsNoSwf) {
    Pipe source = makePipe();
    ASSERT_TRUE(source.read.valid());
    // The write end stays open: a copier that read on would wait for ever.
    ASSERT_TRUE(writeAll(source.write.get(), "GWS\x0A\0\0\0\0more", 12));
    CopyResult result = copyFrom(std::move(source.read));
    EXPECT_EQ(result.report.outcome, Outcome::NotSwf);
    EXPECT_TRUE(result.output.empty());
    // Its reader is gone: the writer learns it from the write, not from SIGPIPE.
    EXPECT_FALSE(writeAll(source.write.get(), "tail", 4));
}

}  // namespace
}  // namespace tolvask
