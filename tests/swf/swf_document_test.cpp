/*
 * Loads one small SWF, built in memory, from disk, from bytes and through a pipe, and checks that
 * the class outline comes out the same however the body is compressed. A SwfDocument has its
 * display name once constructed; the outline and the load report are checked after parse(). Inputs
 * that cannot be opened, are too short, carry another signature or are cut off must give a
 * document with an outcome, not an exception.
 */
#include "swf/swf_document.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/parse_bytes.h"
#include "support/swf_writer.h"
#include "support/temp_file.h"
#include "swf/byte_stream.h"
#include "swf_fixtures.h"

namespace tolvask {
namespace {

using namespace testing;
using Outcome = LoadReport::Outcome;

// The padding is noise, which hardly compresses, so paddingSize also sets roughly how far apart
// the two ABC tags lie in a compressed file. A cut near the end then loses "last" but leaves
// "main" readable.
Bytes sampleFile(Compression compression, std::size_t paddingSize = 100) {
    return swfFile(
        {doAbcTag("main", abcWithClasses({"Main", "Helper"})), tag(kSkippedTagCode, noise(paddingSize), true),
         doAbcTag("last", abcWithClasses({"Last"})), endTag()},
        compression);
}

// The skipped padding tag adds no entry, so this holds for any padding size. It must change
// together with the tags in sampleFile.
const std::vector<std::string> kSampleOutline = {"[main] Main Helper", "[last] Last"};

class swf_DocumentOnDisk : public ::testing::TestWithParam<Compression> {};

TEST_P(swf_DocumentOnDisk, ReadsTheFileAtItsPath) {
    TempDir dir;
    std::string path = dir.write("movie.swf", sampleFile(GetParam(), 200000));
    SwfDocument document(path);
    EXPECT_EQ(document.displayName, path);
    document.parse();
    EXPECT_EQ(outline(document), kSampleOutline);
    EXPECT_EQ(document.report().outcome, Outcome::Read);
    EXPECT_FALSE(document.report().compressedBodyIncomplete);
}

INSTANTIATE_TEST_SUITE_P(Files, swf_DocumentOnDisk, ::testing::ValuesIn(kAllCompressions),
                         [](const auto& info) { return fileKind(info.param); });

TEST(swf_Document, DisplayNameIsTheWholeLongPath) {
    TempDir dir;
    std::string relative = std::string(120, 'd') + "/" + std::string(120, 'e');
    std::filesystem::create_directories(dir.path() + "/" + relative);
    std::string fileName = std::string(100, 'f') + ".swf";
    // The part below the temporary directory alone has 120 + 1 + 120 + 1 + 104 = 346 characters,
    // while each single component stays below the usual limit of 255.
    std::string path = dir.write(relative + "/" + fileName, sampleFile(Compression::None));
    ASSERT_GT(path.size(), 300u);

    SwfDocument document(path);
    document.parse();
    EXPECT_EQ(document.displayName, path);
    EXPECT_EQ(lastPathComponent(document.displayName), fileName);
    EXPECT_EQ(outline(document), kSampleOutline);
}

TEST(swf_Document, PathThatCannotBeOpenedGivesAnEmptyDocument) {
    TempDir dir;
    // A missing file, a directory and an empty path must all end in CannotOpen, with swfFile still
    // there to be read.
    for (const std::string& path : {dir.path() + "/missing.swf", dir.path(), std::string()}) {
        SCOPED_TRACE("path \"" + path + "\"");
        SwfDocument document(path);
        document.parse();
        EXPECT_EQ(document.displayName, path);
        EXPECT_TRUE(document.swfFile->abcFiles.empty());
        EXPECT_TRUE(document.swfFile->nestedDocuments.empty());
        EXPECT_EQ(document.report().outcome, Outcome::CannotOpen);
        EXPECT_FALSE(document.report().reason.empty());
    }
}

TEST(swf_Document, ReportSaysHowTheSourceWasRead) {
    Bytes fws = sampleFile(Compression::None);
    Bytes cws = sampleFile(Compression::Zlib, 50000);
    Bytes zws = sampleFile(Compression::Lzma, 50000);
    Bytes gws = fws;
    // Only the first signature byte differs and the body stays intact, so the empty outline comes
    // from the signature alone.
    gws[0] = 'G';
    struct Row {
        std::string label;
        Bytes bytes;
        Outcome outcome;
        std::size_t headerBytes;
        bool incomplete;
        std::vector<std::string> outline;
    };
    // headerBytes counts the bytes that were there: 5 for the five-byte file, 8 once the header is
    // whole, even if its signature is then refused. A cut compressed body still counts as Read;
    // only the incomplete flag tells it from a whole one.
    const Row rows[] = {
        {"Fws", fws, Outcome::Read, 8, false, kSampleOutline},
        {"FiveBytes", Bytes(fws.begin(), fws.begin() + 5), Outcome::TooShort, 5, false, {}},
        {"OtherSignature", gws, Outcome::NotSwf, 8, false, {}},
        {"CwsCutAfterTheFirstTag",
         Bytes(cws.begin(), cws.end() - 1000),
         Outcome::Read,
         8,
         true,
         {"[main] Main Helper"}},
        {"Zws", zws, Outcome::Read, 8, false, kSampleOutline},
        {"ZwsCutAfterTheFirstTag",
         Bytes(zws.begin(), zws.end() - 1000),
         Outcome::Read,
         8,
         true,
         {"[main] Main Helper"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto document = parseBytes(row.bytes);
        EXPECT_EQ(document->report().outcome, row.outcome);
        EXPECT_EQ(document->report().headerBytes, row.headerBytes);
        EXPECT_EQ(document->report().compressedBodyIncomplete, row.incomplete);
        EXPECT_EQ(outline(*document), row.outline);
    }
}

// A document whose source is a pipe, as a nested document's is: pieces of any
// size make the same document.
class swf_DocumentFromPipe : public ::testing::TestWithParam<std::tuple<Compression, std::size_t>> {};

TEST_P(swf_DocumentFromPipe, ReadsTheSameWhateverThePieces) {
    const auto [compression, pieceSize] = GetParam();
    // One-byte pieces get 2000 bytes of padding instead of 150000, which keeps the number of
    // pieces low.
    auto document = parseBytesThroughPipe(sampleFile(compression, pieceSize < 100 ? 2000 : 150000), pieceSize);
    EXPECT_EQ(outline(*document), kSampleOutline);
    EXPECT_FALSE(document->report().compressedBodyIncomplete);
}

INSTANTIATE_TEST_SUITE_P(Pieces, swf_DocumentFromPipe,
                         ::testing::Combine(::testing::ValuesIn(kAllCompressions),
                                            ::testing::Values(std::size_t{1}, std::size_t{260}, kChunkSize + 1)),
                         piecesCaseName);

TEST(swf_Document, LastPathComponentIsWhatTheTreeShows) {
    // A name without a slash comes back whole, including the bracketed form that nested documents
    // use.
    const std::pair<std::string, std::string> rows[] = {
        {"/home/someone/movies/intro.swf", "intro.swf"},
        {"./relative/dir/game.swf", "game.swf"},
        {"plain.swf", "plain.swf"},
        {"DefineBinaryData [12]", "DefineBinaryData [12]"},
    };
    for (const auto& [name, last] : rows) {
        EXPECT_EQ(lastPathComponent(name), last) << name;
    }
}

}  // namespace
}  // namespace tolvask
