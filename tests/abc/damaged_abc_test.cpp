// ABC blocks cut short or carrying absurd counts: the parse must end, keep
// what it read, and never take memory or bytes beyond what the tag holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "abc/abc_file.h"
#include "abc/read_abc.h"
#include "support/parse_bytes.h"
#include "support/swf_writer.h"

namespace tolvask {
namespace {

using namespace testing;

constexpr std::uint32_t kHuge = 0xFFFFFFFFu;
// What follows a damaged count: six bytes of 0x01, a few small entries' worth.
const Bytes kTail(6, 0x01);

// The version and `zeros` counts of 0, the counts of the tables in front of
// the one a case damages.
ByteWriter zerosThen(int zeros) {
    ByteWriter w = abcVersion();
    for (int i = 0; i < zeros; ++i) {
        w.u30(0);
    }
    return w;
}

struct HugeCountCase {
    std::string name;
    Bytes block;
    std::function<std::size_t(const AbcFile&)> entries;  // the list the damaged count fills
};

void PrintTo(const HugeCountCase& c, std::ostream* os) {
    *os << c.name;
}

// The order of the counts in a block: seven pool tables, then methods,
// metadata, classes, scripts and bodies.
HugeCountCase topLevel(std::string name, int position, std::function<std::size_t(const AbcFile&)> entries) {
    return {std::move(name), zerosThen(position).u30(kHuge).raw(kTail).take(), std::move(entries)};
}

std::vector<HugeCountCase> hugeCountCases() {
    std::vector<HugeCountCase> cases = {
        topLevel("ints", 0, [](const AbcFile& a) { return a.ints.size(); }),
        topLevel("uints", 1, [](const AbcFile& a) { return a.uints.size(); }),
        topLevel("doubles", 2, [](const AbcFile& a) { return a.doubles.size(); }),
        topLevel("strings", 3, [](const AbcFile& a) { return a.strings.size(); }),
        topLevel("namespaces", 4, [](const AbcFile& a) { return a.namespaces.size(); }),
        topLevel("nsSets", 5, [](const AbcFile& a) { return a.nsSets.size(); }),
        topLevel("multinames", 6, [](const AbcFile& a) { return a.multinames.size(); }),
        topLevel("methods", 7, [](const AbcFile& a) { return a.methods.size(); }),
        topLevel("metadata", 8, [](const AbcFile& a) { return a.metadata.size(); }),
        topLevel("classes", 9, [](const AbcFile& a) { return a.instances.size() + a.classes.size(); }),
        topLevel("scripts", 10, [](const AbcFile& a) { return a.scripts.size(); }),
        topLevel("bodies", 11, [](const AbcFile& a) { return a.methodBodies.size(); }),
    };
    cases.push_back({"nsSetEntries", zerosThen(5).u30(2).u30(kHuge).raw(kTail).take(),
                     [](const AbcFile& a) { return a.nsSets.at(1).size(); }});
    cases.push_back({"typeNameParams",
                     zerosThen(6).u30(2).u8(MultinameKind::TypeName).u30(1).u30(kHuge).raw(kTail).take(),
                     [](const AbcFile& a) { return a.multinames.at(1).typeName ? a.multinames.at(1).typeName->params.size() : 0; }});
    cases.push_back({"methodParams", zerosThen(7).u30(1).u30(kHuge).u30(0).raw(kTail).take(),
                     [](const AbcFile& a) { return a.methods.at(0).param_type.size(); }});
    cases.push_back({"options",
                     zerosThen(7).u30(1).u30(0).u30(0).u30(0).u8(MethodFlag::HasOptional).u30(kHuge).raw(kTail).take(),
                     [](const AbcFile& a) { return a.methods.at(0).options.size(); }});
    cases.push_back({"interfaces", zerosThen(9).u30(1).u30(0).u30(0).u8(0).u30(kHuge).raw(kTail).take(),
                     [](const AbcFile& a) { return a.instances.at(0).interface.size(); }});
    cases.push_back({"exceptions",
                     zerosThen(11).u30(1).u30(0).u30(0).u30(0).u30(0).u30(0).u30(0).u30(kHuge).raw(kTail).take(),
                     [](const AbcFile& a) { return a.methodBodies.at(0).exception.size(); }});
    cases.push_back({"traits", zerosThen(10).u30(1).u30(0).u30(kHuge).raw(kTail).take(),
                     [](const AbcFile& a) { return a.scripts.at(0).traits.size(); }});
    // One method trait with the Metadata attribute and a huge metadata count.
    cases.push_back({"traitMetadata",
                     zerosThen(10).u30(1).u30(0).u30(1).u30(1).u8(0x41).u30(0).u30(0).u30(kHuge).raw(kTail).take(),
                     [](const AbcFile& a) { return a.scripts.at(0).traits.size(); }});
    return cases;
}

class HugeCount : public ::testing::TestWithParam<HugeCountCase> {};

TEST_P(HugeCount, TheEndOfTheTagStopsTheList) {
    const HugeCountCase& c = GetParam();
    Bytes inTag = c.block;
    inTag.push_back(0x5A);  // outside the tag
    ParsedAbc parsed = parseAbc(inTag, c.block.size());
    EXPECT_EQ(parsed.consumed, c.block.size());
    EXPECT_TRUE(parsed.exhausted);
    EXPECT_EQ(parsed.nextByte, 0x5A);
    // Entry 0 of a pool table, and at most one entry per byte after the count.
    EXPECT_LE(c.entries(*parsed.abc), 1 + kTail.size());
}

// A tag whose header claims far more bytes than the stream holds (a damaged
// length word): room for the entries must not be reserved from the claim, or a
// count of billions asks for ~128 GiB before the first entry is read.
TEST_P(HugeCount, TheEndOfTheStreamStopsTheList) {
    const HugeCountCase& c = GetParam();
    ParsedAbc parsed;
    ASSERT_NO_THROW(parsed = parseAbc(c.block, 0xFFFFFFFFu));
    EXPECT_EQ(parsed.consumed, c.block.size());
    EXPECT_TRUE(parsed.exhausted);
    EXPECT_LE(c.entries(*parsed.abc), 2 + kTail.size());
}

INSTANTIATE_TEST_SUITE_P(abc, HugeCount, ::testing::ValuesIn(hugeCountCases()),
                         [](const auto& info) { return info.param.name; });

// A method, and one body for it whose code is ten bytes long.
Bytes blockWithTenByteBody() {
    AbcWriter w;
    w.addMethod({});
    w.addBody(bodyFor(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    return w.build();
}

TEST(abc_CutBlock, ABodyCutInsideItsCodeKeepsTheBytesThatArrived) {
    Bytes block = blockWithTenByteBody();
    // Drop the trait and exception counts and the last six code bytes.
    Bytes cut(block.begin(), block.end() - 8);
    for (std::uint64_t limit : {std::uint64_t{cut.size()}, std::uint64_t{cut.size() + 1000}}) {
        SCOPED_TRACE(limit);
        ParsedAbc parsed = parseAbc(cut, limit);
        ASSERT_EQ(parsed.abc->methodBodies.size(), 1u);
        const MethodBodyInfo& body = parsed.abc->methodBodies[0];
        EXPECT_EQ(body.code_length, 10u);
        EXPECT_EQ(codeOf(body), (std::vector<std::uint8_t>{1, 2, 3, 4}));
        EXPECT_TRUE(body.exception.empty());
        EXPECT_TRUE(body.traits.empty());
        EXPECT_EQ(parsed.consumed, cut.size());
        EXPECT_TRUE(parsed.exhausted);
    }
}

TEST(abc_CutBlock, AHugeCodeLengthTakesOnlyWhatIsThere) {
    Bytes block = zerosThen(11).u30(1).u30(0).u30(1).u30(1).u30(0).u30(1).u30(0x0FFFFFFF).raw("abcd").take();
    ParsedAbc parsed = parseAbc(block);
    ASSERT_EQ(parsed.abc->methodBodies.size(), 1u);
    EXPECT_EQ(parsed.abc->methodBodies[0].code_length, 0x0FFFFFFFu);
    EXPECT_EQ(codeOf(parsed.abc->methodBodies[0]), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd'}));
}

TEST(abc_CutBlock, AHalfReadRecordStaysInItsList) {
    AbcWriter w;
    InstanceSpec instance;
    instance.name = 3;
    instance.superName = 4;
    instance.interfaces = {5, 6, 7};
    instance.iinit = 8;
    w.addClass(instance, {});
    Bytes block = w.build();
    // Cut right after the first interface: the instance is there with what it
    // read, the rest of it and its class are not.
    std::size_t header = zerosThen(7).bytes().size() + 3;  // method, metadata, class counts
    Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(header + 5));
    ParsedAbc parsed = parseAbc(cut);
    ASSERT_EQ(parsed.abc->instances.size(), 1u);
    const InstanceInfo& i = parsed.abc->instances[0];
    EXPECT_EQ(i.name, 3u);
    EXPECT_EQ(i.super_name, 4u);
    EXPECT_EQ(asVector(i.interface), std::vector<std::uint32_t>{5});
    EXPECT_EQ(i.iinit, 0u);
    EXPECT_TRUE(parsed.abc->classes.empty());
    EXPECT_TRUE(parsed.abc->scripts.empty());
}

TEST(abc_CutBlock, ABlockCutAnywhereParsesWhatItHas) {
    AbcWriter w;
    w.addSimpleClass("flash.display", "Sprite");
    w.addSimpleClass("", "Main");
    w.addDouble(2.5);
    w.addInt(-9);
    Bytes block = w.build();
    for (std::size_t length = 0; length <= block.size(); ++length) {
        SCOPED_TRACE(length);
        Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
        ParsedAbc parsed = parseAbc(cut, length + 50);
        EXPECT_EQ(parsed.consumed, length);
        EXPECT_EQ(parsed.exhausted, length < block.size());
    }
}

TEST(abc_DamagedTag, TheAbcParseStopsAtTheEndOfItsTag) {
    // A string that claims 1000 bytes in a tag that ends four bytes into it;
    // the next tag must still be read from its own header.
    Bytes damaged = zerosThen(3).u30(2).u30(1000).raw("abcd").take();
    Bytes body = ByteWriter().u32(1).raw("bad").u8(0).raw(damaged).take();
    AbcWriter good;
    good.addSimpleClass("", "Good");
    auto document = parseBytes(swfFile({tag(82, body), doAbcTag("good", good.build()), endTag()}));
    const auto& files = document->swfFile->abcFiles;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->tagName, "bad");
    EXPECT_EQ(asVector(files[0]->strings), (std::vector<std::string>{"", "abcd"}));
    EXPECT_EQ(files[0]->multinames.size(), 1u);
    EXPECT_TRUE(files[0]->methods.empty());
    EXPECT_EQ(files[1]->tagName, "good");
    ASSERT_EQ(files[1]->instances.size(), 1u);
    EXPECT_EQ(files[1]->methodBodies.size(), 3u);
}

TEST(abc_DamagedTag, ABodyLongerThanItsTagLeavesTheNextTagAlone) {
    Bytes block = blockWithTenByteBody();
    Bytes cut(block.begin(), block.end() - 8);  // four code bytes left in the tag
    Bytes body = ByteWriter().u32(1).raw("cut").u8(0).raw(cut).take();
    AbcWriter good;
    good.addSimpleClass("", "Good");
    auto document = parseBytes(swfFile({tag(82, body), doAbcTag("good", good.build()), endTag()}));
    const auto& files = document->swfFile->abcFiles;
    ASSERT_EQ(files.size(), 2u);
    ASSERT_EQ(files[0]->methodBodies.size(), 1u);
    EXPECT_EQ(codeOf(files[0]->methodBodies[0]), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(files[1]->tagName, "good");
    EXPECT_EQ(files[1]->instances.size(), 1u);
}

TEST(abc_DamagedTag, AFileThatEndsInsideTheBlockKeepsTheHalfReadFile) {
    AbcWriter w;
    w.addSimpleClass("a", "B");
    Bytes block = w.build();
    Bytes file = swfFile({doAbcTag("whole", block)});
    file.resize(file.size() - 5);  // the last body loses its tail
    auto document = parseBytes(file);
    const auto& files = document->swfFile->abcFiles;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->tagName, "whole");
    EXPECT_EQ(files[0]->instances.size(), 1u);
    EXPECT_EQ(files[0]->methodBodies.size(), 3u);
}

// The DoABC tag below claims 0xFFFFFFFF bytes but the file ends a few bytes
// later, and its string count is in the billions: a 54-byte file that must
// parse quietly to what is there.
TEST(abc_DamagedTag, AClaimedLengthBeyondTheFileIsNotFatal) {
    Bytes block = zerosThen(3).u30(kHuge).raw(kTail).take();
    Bytes body = ByteWriter().u32(1).raw("huge").u8(0).raw(block).take();
    Bytes header = ByteWriter().u16((82 << 6) | 63).u32(0xFFFFFFFFu).take();
    auto document = parseBytes(swfFile({concat({header, body})}));
    const auto& files = document->swfFile->abcFiles;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->tagName, "huge");
    EXPECT_LE(files[0]->strings.size(), 1 + kTail.size());
}

}  // namespace
}  // namespace tolvask
