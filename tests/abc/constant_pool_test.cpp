/*
 * Checks what parseAbc() stores for the seven constant pool tables of an ABC block. Blocks without
 * pool entries are made from bare counts by poolOnly(); the others come from AbcWriter, whose add
 * functions return the index at which the tests later find the entry. Index 0 is implicit in each
 * table, so the first entry added gets index 1, and a table with three added entries has size 4.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "abc/abc_file.h"
#include "abc/read_abc.h"

namespace tolvask {
namespace {

using namespace testing;
using Indices = std::vector<std::uint32_t>;

// A block of seven pool counts as given, no pool entries, and empty record lists.
Bytes poolOnly(const std::vector<std::uint32_t>& counts) {
    ByteWriter w = abcVersion();
    // Only counts of 0 and 1 suit this helper: a count of 2 announces one entry, and the parser
    // would take the zeros written below for it.
    for (std::uint32_t count : counts) {
        w.u30(count);
    }
    for (int list = 0; list < 5; ++list) {  // methods, metadata, classes, scripts, bodies
        w.u30(0);
    }
    return w.take();
}

TEST(abc_ConstantPool, EveryTableStartsWithItsImplicitEntry) {
    ParsedAbc parsed = parseAbc(poolOnly({0, 0, 0, 0, 0, 0, 0}));
    const AbcFile& abc = *parsed.abc;
    EXPECT_EQ(asVector(abc.ints), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(asVector(abc.uints), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(asVector(abc.doubles), (std::vector<double>{0.0}));
    EXPECT_EQ(asVector(abc.strings), (std::vector<std::string>{""}));
    // An ASSERT, not an EXPECT, because the next lines index the table: a wrong size has to end
    // the test before they read outside it.
    ASSERT_EQ(abc.namespaces.size(), 1u);
    EXPECT_EQ(abc.namespaces[0].kind, 0);
    EXPECT_EQ(abc.namespaces[0].name, 0u);
    ASSERT_EQ(abc.nsSets.size(), 1u);
    EXPECT_TRUE(abc.nsSets[0].empty());
    ASSERT_EQ(abc.multinames.size(), 1u);
    EXPECT_EQ(abc.multinames[0].kind, 0);
}

TEST(abc_ConstantPool, CountsZeroAndOneBothMeanNoEntriesInTheFile) {
    for (std::uint32_t count : {0u, 1u}) {
        SCOPED_TRACE(count);
        // Both counts fit in a single u30 byte, so the block is 4 version bytes, 7 pool counts and
        // 5 record counts: the 16 bytes expected below.
        ParsedAbc parsed = parseAbc(poolOnly({count, count, count, count, count, count, count}));
        EXPECT_EQ(asVector(parsed.abc->ints), (std::vector<std::int32_t>{0}));
        EXPECT_EQ(parsed.abc->strings.size(), 1u);
        EXPECT_EQ(parsed.abc->multinames.size(), 1u);
        // Nothing was taken for an entry: the record counts after the pool read as zero.
        EXPECT_EQ(parsed.consumed, 4u + 7u + 5u);
    }
}

TEST(abc_ConstantPool, ReadsNumbersInTheirOwnEncodings) {
    AbcWriter w;
    w.addInt(-5);
    // The two extremes, 0x80000000 and 0x7FFFFFFF, need the full 32 bits, so a reader that loses
    // the sign or the top bits changes at least one of them.
    w.addInt(INT_MIN);
    w.addInt(INT_MAX);
    w.addUint(0xFFFFFFFFu);
    w.addUint(7);
    // Both doubles have an exact binary form, so comparing them with == is sound.
    w.addDouble(1.5);
    w.addDouble(-0.25);
    ParsedAbc parsed = parseAbc(w.build());
    EXPECT_EQ(asVector(parsed.abc->ints), (std::vector<std::int32_t>{0, -5, INT_MIN, INT_MAX}));
    EXPECT_EQ(asVector(parsed.abc->uints), (std::vector<std::uint32_t>{0, 0xFFFFFFFFu, 7}));
    EXPECT_EQ(asVector(parsed.abc->doubles), (std::vector<double>{0.0, 1.5, -0.25}));
}

TEST(abc_ConstantPool, StringsAreKeptAsStored) {
    // The length is passed because a plain literal would end at the zero byte and leave just "ab".
    const std::string withZero("ab\0cd", 5);
    // A length of 300 is above 127, the most one u30 byte can carry, so this string has a two-byte
    // length.
    const std::string longText(300, 'L');
    const std::string utf8 = "caf\xC3\xA9";
    AbcWriter w;
    // The empty string added here gets index 2, beside the implicit one at index 0: equal strings
    // are not merged.
    for (const std::string& text : {std::string("x"), std::string(), withZero, longText, utf8}) {
        w.addString(text);
    }
    Bytes block = w.build();
    ParsedAbc parsed = parseAbc(block);
    EXPECT_EQ(asVector(parsed.abc->strings), (std::vector<std::string>{"", "x", "", withZero, longText, utf8}));
    EXPECT_EQ(parsed.consumed, block.size());
}

TEST(abc_ConstantPool, NamespacesAndNamespaceSets) {
    AbcWriter w;
    // A name given as text is stored in the string pool and referred to by index; a name given as
    // a number, like the 7 below, is written as the index itself.
    std::uint32_t pkg = w.addNamespace(NamespaceKind::PackageNamespace, "flash.display");
    std::uint32_t priv = w.addNamespace(NamespaceKind::PrivateNs, "");
    std::uint32_t odd = w.addNamespace(0x42, 7u);  // kinds and names are not checked
    // Given as {2, 1}, so a set that came back sorted would fail the comparison below.
    std::uint32_t set = w.addNsSet({priv, pkg});
    std::uint32_t empty = w.addNsSet({});
    // 500 lies far outside the four namespaces; the set must keep it all the same.
    std::uint32_t dangling = w.addNsSet({500, odd});
    ParsedAbc parsed = parseAbc(w.build());
    const AbcFile& abc = *parsed.abc;

    ASSERT_EQ(abc.namespaces.size(), 4u);
    EXPECT_EQ(abc.namespaces[pkg].kind, NamespaceKind::PackageNamespace);
    EXPECT_EQ(abc.strings.at(abc.namespaces[pkg].name), "flash.display");
    EXPECT_EQ(abc.namespaces[priv].kind, NamespaceKind::PrivateNs);
    EXPECT_EQ(abc.strings.at(abc.namespaces[priv].name), "");
    EXPECT_EQ(abc.namespaces[odd].kind, 0x42);
    EXPECT_EQ(abc.namespaces[odd].name, 7u);

    ASSERT_EQ(abc.nsSets.size(), 4u);
    EXPECT_EQ(asVector(abc.nsSets[set]), (Indices{priv, pkg}));
    EXPECT_EQ(asVector(abc.nsSets[empty]), Indices{});
    EXPECT_EQ(asVector(abc.nsSets[dangling]), (Indices{500, odd}));
}

TEST(abc_ConstantPool, EveryMultinameKindReadsItsOwnPayload) {
    AbcWriter w;
    // The payload numbers mostly differ from entry to entry, so a field read from the wrong place
    // shows up. QName holds namespace then name, Multiname holds name then set, RTQName only a
    // name and MultinameL only a set.
    std::uint32_t qname = w.addQName(1, 2u);
    std::uint32_t qnameA = w.addQName(3, 4u, MultinameKind::QNameA);
    std::uint32_t multi = w.addMultiname(5, 6);
    std::uint32_t multiA = w.addMultiname(7, 8, MultinameKind::MultinameA);
    std::uint32_t rtq = w.addRawMultiname(ByteWriter().u8(MultinameKind::RTQName).u30(9).take());
    std::uint32_t rtqA = w.addRawMultiname(ByteWriter().u8(MultinameKind::RTQNameA).u30(10).take());
    std::uint32_t late = w.addRawMultiname(ByteWriter().u8(MultinameKind::MultinameL).u30(11).take());
    std::uint32_t lateA = w.addRawMultiname(ByteWriter().u8(MultinameKind::MultinameLA).u30(12).take());
    // These two kinds have no payload: the kind byte is the whole entry.
    std::uint32_t rtqL = w.addRawMultiname({MultinameKind::RTQNameL});
    std::uint32_t rtqLA = w.addRawMultiname({MultinameKind::RTQNameLA});
    // 70000 takes three u30 bytes, so parameters must be read as u30 values and not as single
    // bytes.
    std::uint32_t typeName = w.addTypeName(1, {3, 0, 70000});
    // An index after all of them, to show none of the payloads was misread.
    std::uint32_t last = w.addQName(13, 14u);
    ParsedAbc parsed = parseAbc(w.build());
    const auto& m = parsed.abc->multinames;
    // Twelve entries were added, and the implicit one makes thirteen.
    ASSERT_EQ(m.size(), 13u);

    EXPECT_EQ(m[0].kind, 0);
    EXPECT_EQ(m[qname].kind, MultinameKind::QName);
    EXPECT_EQ(m[qname].ns, 1u);
    EXPECT_EQ(m[qname].name, 2u);
    EXPECT_EQ(m[qnameA].kind, MultinameKind::QNameA);
    EXPECT_EQ(m[qnameA].ns, 3u);
    EXPECT_EQ(m[qnameA].name, 4u);
    EXPECT_EQ(m[multi].kind, MultinameKind::Multiname);
    EXPECT_EQ(m[multi].name, 5u);
    EXPECT_EQ(m[multi].nsSet, 6u);
    EXPECT_EQ(m[multiA].name, 7u);
    EXPECT_EQ(m[multiA].nsSet, 8u);
    EXPECT_EQ(m[rtq].kind, MultinameKind::RTQName);
    EXPECT_EQ(m[rtq].name, 9u);
    EXPECT_EQ(m[rtqA].name, 10u);
    EXPECT_EQ(m[late].kind, MultinameKind::MultinameL);
    EXPECT_EQ(m[late].nsSet, 11u);
    EXPECT_EQ(m[lateA].nsSet, 12u);
    EXPECT_EQ(m[rtqL].kind, MultinameKind::RTQNameL);
    EXPECT_EQ(m[rtqLA].kind, MultinameKind::RTQNameLA);
    EXPECT_EQ(m[typeName].kind, MultinameKind::TypeName);
    EXPECT_EQ(m[typeName].typeName->base, 1u);
    EXPECT_EQ(m[typeName].typeName->params, (Indices{3, 0, 70000}));
    EXPECT_EQ(m[last].kind, MultinameKind::QName);
    EXPECT_EQ(m[last].ns, 13u);
    EXPECT_EQ(m[last].name, 14u);
}

TEST(abc_ConstantPool, QNameTypeNameAndRtqNameL) {
    // The three-entry table: QName (1, 2), TypeName (base 1, [3]), RTQNameL.
    AbcWriter w;
    w.addQName(1, 2u);
    w.addTypeName(1, {3});
    w.addRawMultiname({MultinameKind::RTQNameL});
    ParsedAbc parsed = parseAbc(w.build());
    const auto& m = parsed.abc->multinames;
    ASSERT_EQ(m.size(), 4u);
    // Kinds are compared with plain numbers here, so a wrong constant shared by the writer and the
    // parser can't hide itself.
    EXPECT_EQ(m[1].kind, 0x07);
    EXPECT_EQ(m[1].ns, 1u);
    EXPECT_EQ(m[1].name, 2u);
    EXPECT_EQ(m[2].kind, 0x1D);
    EXPECT_EQ(m[2].typeName->base, 1u);
    EXPECT_EQ(m[2].typeName->params, Indices{3});
    EXPECT_EQ(m[3].kind, 0x11);
    // With nothing to read for this kind, the fields keep their defaults. typeName is null too, so
    // code must look at the kind before following it.
    EXPECT_EQ(m[3].ns, 0u);
    EXPECT_EQ(m[3].name, 0u);
    EXPECT_EQ(m[3].nsSet, 0u);
    EXPECT_EQ(m[3].typeName, nullptr);
}

TEST(abc_ConstantPool, AnUnknownMultinameKindTakesOnlyItsKindByte) {
    AbcWriter w;
    // The entries are the bytes 42, then 00, then 07 01 02. If either of the first two took a
    // payload, it would eat into the QName and the checks on m[3] would fail.
    w.addRawMultiname({0x42});
    w.addRawMultiname({0x00});
    w.addQName(1, 2u);
    ParsedAbc parsed = parseAbc(w.build());
    const auto& m = parsed.abc->multinames;
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[1].kind, 0x42);
    EXPECT_EQ(m[1].ns, 0u);
    EXPECT_EQ(m[1].name, 0u);
    EXPECT_EQ(m[2].kind, 0x00);
    EXPECT_EQ(m[3].kind, MultinameKind::QName);
    EXPECT_EQ(m[3].ns, 1u);
    EXPECT_EQ(m[3].name, 2u);
}

TEST(abc_ConstantPool, IndicesAreStoredUnchecked) {
    AbcWriter w;
    // The largest 32-bit value, which needs all five bytes a u30 can have.
    w.addNamespace(NamespaceKind::PackageNamespace, 0xFFFFFFFFu);
    w.addQName(999, 0x0FFFFFFFu);
    ParsedAbc parsed = parseAbc(w.build());
    EXPECT_EQ(parsed.abc->namespaces.at(1).name, 0xFFFFFFFFu);
    EXPECT_EQ(parsed.abc->multinames.at(1).ns, 999u);
    EXPECT_EQ(parsed.abc->multinames.at(1).name, 0x0FFFFFFFu);
    // The checked accessors refuse them.
    EXPECT_EQ(parsed.abc->namespaceAt(999), nullptr);
    EXPECT_EQ(parsed.abc->stringAt(0xFFFFFFFFu), nullptr);
    // Index 0 is a real entry holding the empty string, so it gives a pointer where an index
    // outside the table gives null.
    EXPECT_NE(parsed.abc->stringAt(0), nullptr);
}

}  // namespace
}  // namespace tolvask
