// Hostile files opened on purpose: what they may cost, and the notes that say
// what was left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "abc/abc_file.h"
#include "support/hostile_swf.h"
#include "support/parse_bytes.h"
#include "swf/byte_stream.h"
#include "swf/load_limits.h"
#include "swf_fixtures.h"

namespace tolvask {
namespace {

using namespace testing;

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Parses `bytes` with the memory floor lowered, so that a budget is met by a
// few megabytes of input instead of tens.
std::unique_ptr<SwfDocument> parseWithFloor(const Bytes& bytes, std::uint64_t floor) {
    auto document = std::make_unique<SwfDocument>(memoryFile(bytes), "test.swf");
    document->swfFile->limits = std::make_shared<LoadLimits>();
    document->swfFile->limits->memoryFloor = floor;
    document->parse({[](const std::string&) {}});
    return document;
}

std::size_t tableSize(const AbcFile& abc, CheapTable table) {
    switch (table) {
    case CheapTable::Strings:
        return abc.strings.size();
    case CheapTable::Multinames:
        return abc.multinames.size();
    case CheapTable::NsSets:
        return abc.nsSets.size();
    case CheapTable::Methods:
        return abc.methods.size();
    case CheapTable::Traits:
        return abc.scripts.empty() ? 0 : abc.scripts[0].traits.size();
    case CheapTable::Bodies:
        return abc.methodBodies.size();
    }
    return 0;
}

struct CheapRow {
    const char* label;
    CheapTable table;
    const char* tableName;  // as the note names it
    // Enough entries to spend the floor: a slot trait costs about ten times
    // its five bytes, so its list must be longer.
    std::uint32_t count = 1'000'000;
};

void PrintTo(const CheapRow& row, std::ostream* out) { *out << row.label; }

class swf_LoadLimitsCheapEntries : public ::testing::TestWithParam<CheapRow> {};

// Entries that cost 10 to 30 times their bytes in memory: reading stops when
// the budget is spent, what was read stays, and a note names the table.
TEST_P(swf_LoadLimitsCheapEntries, StopAtTheBudgetWithANote) {
    const CheapRow& row = GetParam();
    const std::uint32_t kCount = row.count;
    auto document = parseWithFloor(hostileEntriesSwf(row.table, kCount), 8 * kMiB);
    const LoadLimits& limits = *document->swfFile->limits;
    ASSERT_EQ(document->swfFile->abcFiles.size(), 1u);
    std::size_t kept = tableSize(*document->swfFile->abcFiles[0], row.table);
    EXPECT_GT(kept, 1000u);
    EXPECT_LT(kept, kCount);
    EXPECT_LE(limits.charged.load(), limits.memoryLimit(0));
    ASSERT_EQ(document->report().notes.size(), 1u);
    const std::string prefix = std::string("DoABC [hostile]: reading stopped at the ") + row.tableName +
                               " table: the tables would need more than ";
    EXPECT_TRUE(startsWith(document->report().notes[0], prefix)) << document->report().notes[0];
    EXPECT_TRUE(document->report().notes[0].ends_with(" MiB of memory")) << document->report().notes[0];
}

// The same tables, a thousand entries long: read whole, without a note.
TEST_P(swf_LoadLimitsCheapEntries, SmallTablesAreReadWhole) {
    const CheapRow& row = GetParam();
    auto document = parseWithFloor(hostileEntriesSwf(row.table, 1000), kMiB);
    ASSERT_EQ(document->swfFile->abcFiles.size(), 1u);
    std::size_t pooled = row.table == CheapTable::Strings || row.table == CheapTable::Multinames ||
                                 row.table == CheapTable::NsSets
                             ? 1
                             : 0;
    EXPECT_EQ(tableSize(*document->swfFile->abcFiles[0], row.table), 1000u + pooled);
    EXPECT_TRUE(document->report().notes.empty());
}

INSTANTIATE_TEST_SUITE_P(Tables, swf_LoadLimitsCheapEntries,
                         ::testing::Values(CheapRow{"Strings", CheapTable::Strings, "string"},
                                           CheapRow{"Multinames", CheapTable::Multinames, "multiname"},
                                           CheapRow{"NsSets", CheapTable::NsSets, "namespace set"},
                                           CheapRow{"Methods", CheapTable::Methods, "method"},
                                           CheapRow{"Traits", CheapTable::Traits, "script", 3'000'000},
                                           CheapRow{"Bodies", CheapTable::Bodies, "method body"}),
                         [](const auto& info) { return std::string(info.param.label); });

// With the limits as shipped: three million empty strings (3 MB inflated)
// stop near the floor, and the walk still reads the tag behind the block.
TEST(swf_LoadLimits, EmptyStringsStopAtTheShippedBudget) {
    constexpr std::uint32_t kCount = 3'000'000;
    Bytes hostile = hostileEntriesSwf(CheapTable::Strings, kCount);
    auto document = parseWithFloor(hostile, LoadLimits::kMemoryFloor);
    const LoadLimits& limits = *document->swfFile->limits;
    ASSERT_EQ(document->swfFile->abcFiles.size(), 1u);
    EXPECT_LT(document->swfFile->abcFiles[0]->strings.size(), kCount);
    EXPECT_LT(LoadLimits::kAbcBytesPerFileByte * hostile.size(), kCount);
    EXPECT_LE(limits.charged.load(), LoadLimits::kMemoryFloor + LoadLimits::kMemoryPerAbcByte * kCount);
    ASSERT_EQ(document->report().notes.size(), 1u);
    EXPECT_TRUE(startsWith(document->report().notes[0], "DoABC [hostile]: reading stopped at the string table"));
}

// An ABC block of `count` empty strings and no other entries.
Bytes emptyStringsAbc(std::uint32_t count) {
    ByteWriter w;
    w.u16(16).u16(46).u30(0).u30(0).u30(0).u30(count + 1);
    w.raw(Bytes(count, 0));
    w.raw(Bytes(8, 0));  // the other tables, empty
    return w.take();
}

// A budget spent by one block leaves the next blocks of the file unread too,
// each with its note; the tag name in a note is escaped.
TEST(swf_LoadLimits, LaterBlocksShareTheSpentBudget) {
    Bytes abc = emptyStringsAbc(1'000'000);
    Bytes file = swfFile({doAbcTag("first", abc), doAbcTag("two\nlines", abc), endTag()}, Compression::Zlib);
    auto document = parseWithFloor(file, 8 * kMiB);
    ASSERT_EQ(document->swfFile->abcFiles.size(), 2u);
    EXPECT_GT(document->swfFile->abcFiles[0]->strings.size(), 1000u);
    EXPECT_LT(document->swfFile->abcFiles[1]->strings.size(), document->swfFile->abcFiles[0]->strings.size());
    const std::vector<std::string>& notes = document->report().notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(startsWith(notes[0], "DoABC [first]: reading stopped at the string table")) << notes[0];
    EXPECT_TRUE(startsWith(notes[1], "DoABC [two\\x0Alines]: reading stopped at the string table")) << notes[1];
}

// A large file may hold tables that cost more than 8 bytes per byte read so
// far: its size pays for them from the start.
TEST(swf_LoadLimits, TheFileSizePaysForTablesAheadOfTheirCode) {
    Bytes abc = emptyStringsAbc(100'000);
    // The same block, and noise in a skipped tag that makes the file large.
    Bytes small = swfFile({doAbcTag("block", abc), endTag()}, Compression::Zlib);
    Bytes large = swfFile({doAbcTag("block", abc), tag(kSkippedTagCode, noise(1 << 20), true), endTag()},
                          Compression::Zlib);
    EXPECT_EQ(parseWithFloor(small, kMiB)->report().notes.size(), 1u);
    auto document = parseWithFloor(large, kMiB);
    EXPECT_TRUE(document->report().notes.empty());
    EXPECT_EQ(document->swfFile->abcFiles[0]->strings.size(), 100'001u);
}

// Empty strings, then one method whose body holds `codeBytes` bytes that
// compress some twenty times (one byte in 32 is noise).
Bytes emptyStringsThenCodeAbc(std::uint32_t count, std::uint32_t codeBytes) {
    ByteWriter w;
    w.u16(16).u16(46).u30(0).u30(0).u30(0).u30(count + 1);
    w.raw(Bytes(count, 0));
    w.u30(0).u30(0).u30(0);                  // namespaces, namespace sets, multinames
    w.u30(1).u30(0).u30(0).u30(0).u8(0);     // one method: no parameters, name or flags
    w.u30(0).u30(0).u30(0);                  // metadata, classes, scripts
    w.u30(1).u30(0).u30(1).u30(1).u30(0).u30(1).u30(codeBytes);
    Bytes code(codeBytes, 0);
    Bytes randomBytes = noise(codeBytes / 32 + 1);
    for (std::size_t i = 0; i < code.size(); i += 32) {
        code[i] = randomBytes[i / 32];
    }
    w.raw(code);
    w.u30(0).u30(0);  // exceptions, traits
    return w.take();
}

// A block that compresses well may put tables that cost far more than their
// bytes ahead of its code: what it declares counts as far as the file's size
// makes it believable, so it is read whole. Without the code the same strings
// are only a claim, and the budget stops them.
TEST(swf_LoadLimits, TheDeclaredLengthPaysForTablesAheadOfTheirCodeInACompressedFile) {
    constexpr std::uint32_t kStrings = 20'000;
    Bytes withCode = swfFile({doAbcTag("block", emptyStringsThenCodeAbc(kStrings, 160 * 1024)), endTag()},
                             Compression::Zlib);
    Bytes without = swfFile({doAbcTag("block", emptyStringsAbc(kStrings)), endTag()}, Compression::Zlib);
    EXPECT_EQ(parseWithFloor(without, 64 * 1024)->report().notes.size(), 1u);
    auto document = parseWithFloor(withCode, 64 * 1024);
    EXPECT_TRUE(document->report().notes.empty()) << document->report().notes[0] << " (" << withCode.size()
                                                  << " bytes)";
    ASSERT_EQ(document->swfFile->abcFiles.size(), 1u);
    EXPECT_EQ(document->swfFile->abcFiles[0]->strings.size(), kStrings + 1);
    EXPECT_EQ(document->swfFile->abcFiles[0]->methodBodies.size(), 1u);
}

TEST(swf_LoadLimits, HugeLzmaDictionaryIsNotDecoded) {
    auto document = parseBytes(hugeDictionarySwf(0xFFFFFFFF));
    EXPECT_TRUE(document->swfFile->nestedDocuments.empty());
    ASSERT_EQ(document->report().notes.size(), 1u);
    const std::string& note = document->report().notes[0];
    EXPECT_TRUE(startsWith(note, "DefineBinaryData [7]: not read: dictionary too large (needs 40")) << note;
    EXPECT_TRUE(note.ends_with(" MiB, the limit is 64 MiB)")) << note;
}

TEST(swf_LoadLimits, ModestLzmaDictionaryIsDecoded) {
    auto document = parseBytes(hugeDictionarySwf(std::uint32_t{16} << 20));
    ASSERT_EQ(document->swfFile->nestedDocuments.size(), 1u);
    EXPECT_EQ(outline(*document), (std::vector<std::string>{"DefineBinaryData [7]", "  [lzma] Inner"}));
    EXPECT_TRUE(document->report().notes.empty());
}

// Counts the documents along the chain of first nested documents.
unsigned chainLength(const SwfDocument& document) {
    unsigned length = 0;
    for (const SwfDocument* at = &document; !at->swfFile->nestedDocuments.empty();
         at = at->swfFile->nestedDocuments.front().get()) {
        ++length;
    }
    return length;
}

std::string repeated(const std::string& text, unsigned times) {
    std::string out;
    for (unsigned i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(swf_LoadLimits, NestingStopsAtTheDepthLimit) {
    auto document = parseBytes(nestedChainSwf(LoadLimits::kMaxDepth + 4));
    EXPECT_EQ(chainLength(*document), LoadLimits::kMaxDepth);
    // The note comes up from the deepest document read, after each name on the way.
    EXPECT_EQ(document->report().notes,
              (std::vector<std::string>{repeated("DefineBinaryData [1]: ", LoadLimits::kMaxDepth + 1) +
                                        "not read: documents nested deeper than 16 levels"}));
}

TEST(swf_LoadLimits, NestingUpToTheDepthLimitIsReadWhole) {
    auto document = parseBytes(nestedChainSwf(LoadLimits::kMaxDepth + 1));
    EXPECT_EQ(chainLength(*document), LoadLimits::kMaxDepth);
    const SwfDocument* deepest = document.get();
    while (!deepest->swfFile->nestedDocuments.empty()) {
        deepest = deepest->swfFile->nestedDocuments.front().get();
    }
    EXPECT_EQ(abcTagNames(*deepest), (std::vector<std::string>{"inner"}));
    EXPECT_TRUE(document->report().notes.empty());
}

TEST(swf_LoadLimits, NestedDocumentsStopAtTheCountLimit) {
    auto document = parseBytes(manyNestedSwf(LoadLimits::kMaxNested + 3));
    EXPECT_EQ(document->swfFile->nestedDocuments.size(), LoadLimits::kMaxNested);
    std::vector<std::string> expected;
    for (unsigned id = LoadLimits::kMaxNested + 1; id <= LoadLimits::kMaxNested + 3; ++id) {
        expected.push_back("DefineBinaryData [" + std::to_string(id) +
                           "]: not read: more than 1024 nested documents in one file");
    }
    EXPECT_EQ(document->report().notes, expected);
}

// Much decoded data from a file of some kilobytes: feeding stops at 256 times
// the file's size (a padded file is large enough to be past the floor), and
// the nested document says it was cut short.
TEST(swf_LoadLimits, NestedBytesStopAtAMultipleOfTheFileSize) {
    Bytes bomb = nestedBombSwf(std::uint32_t{96} << 20, noise(80 * 1024));
    const std::uint64_t limit = 256 * bomb.size();
    ASSERT_GT(limit, LoadLimits::kNestedBytesFloor);
    auto document = parseBytes(bomb);
    const LoadLimits& limits = *document->swfFile->limits;
    EXPECT_EQ(limits.fileBytes.load(), bomb.size());
    EXPECT_EQ(limits.nestedByteLimit(), limit);
    EXPECT_LE(limits.nestedBytes.load(), limit + kChunkSize);
    const std::vector<std::string>& notes = document->report().notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "DefineBinaryData [3]: reading stopped: the nested documents would decode to more than " +
                            std::to_string((limit + kMiB - 1) / kMiB) +
                            " MiB (256 times the file's size, at least 16 MiB, at most 1024 MiB)");
    EXPECT_TRUE(startsWith(notes[1], "DefineBinaryData [3]: the file is cut short: it ends inside tag 0")) << notes[1];
}

// The nested copier stops at a header that is no SWF's; the feed meets the
// closed pipe without the process getting SIGPIPE, and stops decoding.
TEST(swf_LoadLimits, FeedStopsWhenTheNestedDataIsNoSwf) {
    auto document = parseBytes(nestedNotSwfSwf(std::uint32_t{16} << 20));
    ASSERT_EQ(document->swfFile->nestedDocuments.size(), 1u);
    EXPECT_EQ(document->swfFile->nestedDocuments[0]->report().outcome, LoadReport::Outcome::NotSwf);
    EXPECT_LT(document->swfFile->limits->nestedBytes.load(), std::uint64_t{1} << 20);
    EXPECT_TRUE(document->report().notes.empty());
}

struct CutRow {
    const char* label;
    Bytes file;
    std::string note;  // its start
};

void PrintTo(const CutRow& row, std::ostream* out) { *out << row.label; }

std::vector<CutRow> cutRows() {
    Bytes whole = cutShortSwf(1 << 20);
    Bytes cws = swfFile({doAbcTag("cut", abcWithClasses({"Whole"})), endTag()}, Compression::Zlib);
    Bytes cwsCut(cws.begin(), cws.end() - 12);
    // The header declares 100 bytes more than there are; the tags end cleanly.
    Bytes longHeader = whole;
    std::uint32_t declared = static_cast<std::uint32_t>(whole.size() + 100);
    for (int i = 0; i < 4; ++i) {
        longHeader[4 + i] = static_cast<std::uint8_t>(declared >> (8 * i));
    }
    return {
        {"InsideTag", cutShortSwf(60), "the file is cut short: it ends inside tag 0 (code 82, "},
        {"InsideTagHeader", Bytes(whole.begin(), whole.begin() + 22),
         "the file is cut short: it ends inside the header of tag 0"},
        {"CompressedDataCut", cwsCut, "the file is cut short: it ends inside tag 0 (code 82, "},
        {"BeforeDeclaredLength", longHeader,
         "the file is cut short: it ends after " + std::to_string(whole.size()) + " of the " +
             std::to_string(declared) + " bytes its header declares"},
    };
}

class swf_LoadLimitsCutShort : public ::testing::TestWithParam<CutRow> {};

TEST_P(swf_LoadLimitsCutShort, SaysSoInANote) {
    const CutRow& row = GetParam();
    auto document = parseBytes(row.file);
    EXPECT_EQ(document->report().outcome, LoadReport::Outcome::Read);
    ASSERT_EQ(document->report().notes.size(), 1u);
    EXPECT_TRUE(startsWith(document->report().notes[0], row.note)) << document->report().notes[0];
}

INSTANTIATE_TEST_SUITE_P(Files, swf_LoadLimitsCutShort, ::testing::ValuesIn(cutRows()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(swf_LoadLimits, CompressedDataCutSaysSo) {
    Bytes cws = swfFile({doAbcTag("cut", abcWithClasses({"Whole"})), endTag()}, Compression::Zlib);
    auto document = parseBytes(Bytes(cws.begin(), cws.end() - 12));
    ASSERT_EQ(document->report().notes.size(), 1u);
    EXPECT_TRUE(document->report().notes[0].ends_with("(the compressed data ends early or is damaged)"))
        << document->report().notes[0];
}

TEST(swf_LoadLimits, WholeFileHasNoNote) {
    auto document = parseBytes(cutShortSwf(1 << 20));
    EXPECT_EQ(abcTagNames(*document), (std::vector<std::string>{"cut"}));
    EXPECT_TRUE(document->report().notes.empty());
}

}  // namespace
}  // namespace tolvask
