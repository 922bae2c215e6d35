/*
 * Checks how a multiname index of an ABC file becomes readable text: its kind, a namespace text
 * and a name text. Each test builds a small file with AbcWriter, parses it and compares the result
 * of multinameText with expected fields. The indices handed out while writing are used again after
 * parsing to look entries up. Names that cannot stand in source are replaced by generated ones,
 * which the file object records in two maps while the stored strings stay unchanged. The type name
 * tests also cover nesting, self-reference and the bound on text length, and others use indices
 * outside their tables.
 */
#include "names/multiname_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "abc/abc_file.h"
#include "abc/read_abc.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

using namespace testing;

// The fields in the order of the braced lists below. Kind 0 is expected for index 0 and for an
// index outside the table; otherwise it is the kind byte stored in the entry.
struct Expected {
    std::uint8_t kind;
    std::string namespaceText;
    std::string nameText;
    std::uint32_t namespaceKind;
    std::uint32_t namespaceNameIndex;
};

// The file is passed without const because a lookup can add to its maps of replaced names. The
// trace gives the index, since one test calls this for several entries.
void expectText(AbcFile& abc, std::uint32_t index, const Expected& e) {
    SCOPED_TRACE("multiname " + std::to_string(index));
    MultinameText t = multinameText(abc, index);
    EXPECT_EQ(t.kind, e.kind);
    EXPECT_EQ(t.namespaceText, e.namespaceText);
    EXPECT_EQ(t.nameText, e.nameText);
    EXPECT_EQ(t.namespaceKind, e.namespaceKind);
    EXPECT_EQ(t.namespaceNameIndex, e.namespaceNameIndex);
}

std::string nameOf(AbcFile& abc, std::uint32_t index) {
    return multinameText(abc, index).nameText;
}

std::string generated(const char* prefix, std::uint32_t index) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%04X", prefix, index);
    return text;
}

TEST(names_MultinameText, IndexZeroIsTheAnyName) {
    AbcWriter w;
    // Only makes the table non-empty; the test asks for index 0, which stands for any name and not
    // for this entry.
    w.qualifiedName("a", "B");
    ParsedAbc parsed = parseAbc(w.build());
    expectText(*parsed.abc, 0, {0, "", "*", 0, 0});
}

TEST(names_MultinameText, QualifiedNames) {
    AbcWriter w;
    std::uint32_t package = w.addString("flash.display");
    std::uint32_t sprite = w.qualifiedName("flash.display", "Sprite");
    std::uint32_t protectedNs = w.addNamespace(NamespaceKind::ProtectedNamespace, "my.Base");
    std::uint32_t attribute = w.addQName(protectedNs, w.addString("width"), MultinameKind::QNameA);
    std::uint32_t top = w.qualifiedName("", "Main");
    ParsedAbc parsed = parseAbc(w.build());
    AbcFile& abc = *parsed.abc;
    // The last field is the string index of the package name. It can be compared with the index
    // from addString because the writer gives equal strings one index.
    expectText(abc, sprite, {0x07, "flash.display", "Sprite", 0x16, package});
    expectText(abc, attribute, {0x0D, "my.Base", "width", 0x18, abc.namespaces[protectedNs].name});
    expectText(abc, top, {0x07, "", "Main", 0x16, abc.namespaces[abc.multinames[top].ns].name});
}

TEST(names_MultinameText, MultinamesTakeTheFirstNamespaceOfTheirSet) {
    AbcWriter w;
    std::uint32_t secretName = w.addString("secret");
    std::uint32_t priv = w.addNamespace(NamespaceKind::PrivateNs, secretName);
    std::uint32_t pkg = w.packageNamespace("pkg");
    // The order matters: the private namespace comes first, so its text and kind are the ones
    // expected, and "pkg" appears in no result.
    std::uint32_t both = w.addNsSet({priv, pkg});
    std::uint32_t none = w.addNsSet({});
    std::uint32_t multiname = w.addMultiname(w.addString("field"), both);
    std::uint32_t attribute = w.addMultiname(w.addString("attr"), both, MultinameKind::MultinameA);
    // Starts with a digit, so it is no identifier and gets replaced by a name made from its string
    // index.
    std::uint32_t badText = w.addString("9bad");
    std::uint32_t noNamespaces = w.addMultiname(badText, none);
    // The L kinds store a namespace set but no name, which is supplied at run time. Their name
    // text is therefore empty, and nothing is generated for it.
    std::uint32_t late = w.addRawMultiname(ByteWriter().u8(MultinameKind::MultinameL).u30(both).take());
    std::uint32_t lateA = w.addRawMultiname(ByteWriter().u8(MultinameKind::MultinameLA).u30(none).take());
    ParsedAbc parsed = parseAbc(w.build());
    AbcFile& abc = *parsed.abc;
    expectText(abc, multiname, {0x09, "secret", "field", 0x05, secretName});
    expectText(abc, attribute, {0x0E, "secret", "attr", 0x05, secretName});
    // No namespace, but the name is still checked.
    expectText(abc, noNamespaces, {0x09, "", generated("obfuscatedName", badText), 0, 0});
    expectText(abc, late, {0x1B, "secret", "", 0x05, secretName});
    expectText(abc, lateA, {0x1C, "", "", 0, 0});
}

TEST(names_MultinameText, RuntimeNamesAndUnknownKinds) {
    AbcWriter w;
    std::uint32_t rtq = w.addRawMultiname(ByteWriter().u8(MultinameKind::RTQName).u30(w.addString("rt")).take());
    std::uint32_t rtqA = w.addRawMultiname(ByteWriter().u8(MultinameKind::RTQNameA).u30(w.addString("rta")).take());
    // An RTQNameL entry is the kind byte alone: both namespace and name come at run time, so both
    // texts are empty.
    std::uint32_t rtqL = w.addRawMultiname({MultinameKind::RTQNameL});
    std::uint32_t rtqLA = w.addRawMultiname({MultinameKind::RTQNameLA});
    // An unknown kind is read as a bare byte, and the lookup returns that byte with empty texts
    // instead of failing.
    std::uint32_t unknown = w.addRawMultiname({0x42});
    ParsedAbc parsed = parseAbc(w.build());
    AbcFile& abc = *parsed.abc;
    expectText(abc, rtq, {0x0F, "", "rt", 0, 0});
    expectText(abc, rtqA, {0x10, "", "rta", 0, 0});
    expectText(abc, rtqL, {0x11, "", "", 0, 0});
    expectText(abc, rtqLA, {0x12, "", "", 0, 0});
    expectText(abc, unknown, {0x42, "", "", 0, 0});
}

// Vector, Sprite, Event and int, and type names built from them.
class names_TypeNames : public ::testing::Test {
protected:
    // The order counts: intType is added last, and the self-reference test below takes the index
    // after it as the next one free.
    names_TypeNames() {
        vector = w.qualifiedName("__AS3__.vec", "Vector");
        sprite = w.qualifiedName("flash.display", "Sprite");
        event = w.qualifiedName("flash.events", "Event");
        intType = w.qualifiedName("", "int");
    }

    // Call it once, after everything has been added to w: later additions do not reach the parsed
    // file, and a second call replaces the one that the returned reference belongs to.
    AbcFile& parse() {
        parsed = parseAbc(w.build());
        return *parsed.abc;
    }

    AbcWriter w;
    ParsedAbc parsed;
    std::uint32_t vector, sprite, event, intType;
};

TEST_F(names_TypeNames, NamespaceOutputsComeFromTheLastPart) {
    std::uint32_t ofSprite = w.addTypeName(vector, {sprite});
    std::uint32_t ofAny = w.addTypeName(vector, {0});
    std::uint32_t two = w.addTypeName(vector, {sprite, event});
    std::uint32_t none = w.addTypeName(vector, {});
    AbcFile& abc = parse();
    // The texts of a type name join base and parameters, but the namespace fields are overwritten
    // by each part in turn. Sprite comes last here, so its package is reported and not that of
    // Vector. With parameter 0 the last part is the any name, which leaves an empty namespace;
    // without parameters the base is last. The name index is 0 in all four cases.
    expectText(abc, ofSprite, {0x1D, "flash.display", "Vector.<Sprite>", 0x16, 0});
    expectText(abc, ofAny, {0x1D, "", "Vector.<*>", 0, 0});
    expectText(abc, two, {0x1D, "flash.events", "Vector.<Sprite, Event>", 0x16, 0});
    expectText(abc, none, {0x1D, "__AS3__.vec", "Vector.<>", 0x16, 0});
}

TEST_F(names_TypeNames, TypeNamesNest) {
    std::uint32_t ofInt = w.addTypeName(vector, {intType});
    std::uint32_t ofVector = w.addTypeName(vector, {ofInt});
    std::uint32_t deeper = w.addTypeName(vector, {sprite, ofVector});
    AbcFile& abc = parse();
    EXPECT_EQ(nameOf(abc, ofVector), "Vector.<Vector.<int>>");
    EXPECT_EQ(nameOf(abc, deeper), "Vector.<Sprite, Vector.<Vector.<int>>>");
}

TEST_F(names_TypeNames, PartsAreCheckedLikeAnyName) {
    // Both halves need replacing: "do" is a reserved word and "1x" starts with a digit.
    std::uint32_t bad = w.addQName(w.packageNamespace("do"), "1x");
    std::uint32_t ofBad = w.addTypeName(vector, {bad});
    AbcFile& abc = parse();
    MultinameText t = multinameText(abc, ofBad);
    // The two replacements count differently: a name is numbered by its string index, a package by
    // its namespace index.
    std::uint32_t badName = abc.multinames[bad].name;
    std::uint32_t badNs = abc.multinames[bad].ns;
    EXPECT_EQ(t.nameText, "Vector.<" + generated("obfuscatedName", badName) + ">");
    EXPECT_EQ(t.namespaceText, generated("obfuscated.namespace", badNs));
}

TEST_F(names_TypeNames, ATypeNameThatContainsItselfStillEnds) {
    // The next multiname index is known before the entry is written.
    std::uint32_t self = intType + 1;
    // Confirms the predicted index; if it were wrong, the entry would refer to something other
    // than itself and the test would show nothing.
    EXPECT_EQ(w.addTypeName(vector, {self}), self);
    std::uint32_t fanOut = self + 1;
    // Here base and all three parameters are the entry itself, so each level multiplies the parts
    // by four. A bound on depth has to be tight enough for that growth, not just for the single
    // chain above.
    EXPECT_EQ(w.addTypeName(fanOut, {fanOut, fanOut, fanOut}), fanOut);
    AbcFile& abc = parse();

    std::string text = nameOf(abc, self);
    EXPECT_EQ(text.rfind("Vector.<Vector.<Vector.<", 0), 0u) << text;
    // The star stands where the nesting was broken off, and the closing brackets after it are
    // still written.
    EXPECT_NE(text.find('*'), std::string::npos) << text;
    EXPECT_EQ(text.back(), '>');
    EXPECT_LT(text.size(), 1000u);

    std::string fan = nameOf(abc, fanOut);
    EXPECT_NE(fan.find('*'), std::string::npos);
    EXPECT_LT(fan.size(), 100000u);
    // Bounded the same way every time.
    EXPECT_EQ(nameOf(abc, fanOut), fan);
}

TEST_F(names_TypeNames, ATypeNameOfLongPartsIsCutAtTheTextBound) {
    // Nine parts of a 1 MiB name, nested three deep: a thousand parts, a
    // gigabyte in full.
    std::uint32_t type = w.qualifiedName("pkg", std::string(std::size_t{1} << 20, 'A'));
    for (int level = 0; level < 3; ++level) {
        // The base plus eight parameters gives nine parts. The vector is built from the old index
        // before type is assigned, so each round wraps the type of the round before: 9, 81, then
        // 729 parts.
        type = w.addTypeName(type, std::vector<std::uint32_t>(8, type));
    }
    std::uint32_t shortOne = w.addTypeName(vector, {intType});
    AbcFile& abc = parse();

    MultinameText text = multinameText(abc, type);
    // The marker is counted within the bound: the cut text is exactly as long as allowed, not
    // longer by the marker.
    EXPECT_EQ(text.nameText.size(), kMaxTextLength);
    EXPECT_TRUE(text.nameText.ends_with(kTextCutMarker));
    EXPECT_EQ(text.nameText.rfind(std::string(1000, 'A') , 0), 0u);
    // The cut applies to the name text; the namespace is still that of the last part.
    EXPECT_EQ(text.namespaceText, "pkg");
    // A name within the bound is not touched.
    EXPECT_EQ(nameOf(abc, shortOne), "Vector.<int>");
}

TEST(names_MultinameText, IndicesOutsideTheirTablesRenderEmpty) {
    AbcWriter w;
    std::uint32_t good = w.addString("Good");
    std::uint32_t dangling = w.addNamespace(NamespaceKind::PackageNamespace, 900u);
    std::uint32_t badNamespace = w.addQName(800, good);
    std::uint32_t badName = w.addQName(w.packageNamespace("p"), 700u);
    std::uint32_t danglingNsName = w.addQName(dangling, good);
    std::uint32_t badSet = w.addMultiname(good, 600);
    std::uint32_t setOfBad = w.addMultiname(good, w.addNsSet({500}));
    // Base name and parameter are both out of range. What remains is the punctuation ".<>", and
    // the parameter, being the last part, leaves the namespace fields empty.
    std::uint32_t badParam = w.addTypeName(badName, {400});
    ParsedAbc parsed = parseAbc(w.build());
    AbcFile& abc = *parsed.abc;

    expectText(abc, 300, {0, "", "", 0, 0});
    expectText(abc, 0xFFFFFFFFu, {0, "", "", 0, 0});
    expectText(abc, badNamespace, {0x07, "", "Good", 0, 0});
    expectText(abc, badName, {0x07, "p", "", 0x16, abc.namespaces[abc.multinames[badName].ns].name});
    // Compare with badNamespace: there the namespace entry itself is out of range and gives kind
    // 0. Here the entry exists, so its kind and its name index 900 are reported as stored, and
    // only the text is empty.
    expectText(abc, danglingNsName, {0x07, "", "Good", 0x16, 900});
    expectText(abc, badSet, {0x09, "", "Good", 0, 0});
    expectText(abc, setOfBad, {0x09, "", "Good", 0, 0});
    expectText(abc, badParam, {0x1D, "", ".<>", 0, 0});
    // Text that cannot be looked up stays empty and is not taken for an illegal name, so nothing
    // is generated or recorded.
    EXPECT_TRUE(abc.renamedNames.empty());
    EXPECT_TRUE(abc.renamedNamespaces.empty());
}

TEST(names_MultinameText, AReplacedNameIsTheSameEveryTimeAndTheStoredTextStays) {
    AbcWriter w;
    std::uint32_t text = w.addString("1abc");
    std::uint32_t first = w.addQName(w.packageNamespace("pkg"), text);
    // A different kind of multiname using the same string index. The replacement is recorded per
    // string, so both entries must show the same name.
    std::uint32_t second = w.addMultiname(text, w.addNsSet({}));
    ParsedAbc parsed = parseAbc(w.build());
    AbcFile& abc = *parsed.abc;
    const std::string name = generated("obfuscatedName", text);

    EXPECT_EQ(nameOf(abc, first), name);
    // Asked again on purpose: the second lookup finds the recorded name and must not check or
    // change it once more.
    EXPECT_EQ(nameOf(abc, first), name);
    EXPECT_EQ(nameOf(abc, second), name);
    EXPECT_EQ(abc.renamedNames.at(text), name);
    // A string constant that shares the entry keeps its text.
    EXPECT_EQ(abc.strings[text], "1abc");
}

TEST(names_MultinameText, AReplacedPackageIsTheSameEveryTime) {
    AbcWriter w;
    std::uint32_t packageName = w.addString("do");
    w.qualifiedName("ok", "A");
    std::uint32_t ns = w.addNamespace(NamespaceKind::PackageNamespace, packageName);
    std::uint32_t name = w.addQName(ns, "Thing");
    ParsedAbc parsed = parseAbc(w.build());
    AbcFile& abc = *parsed.abc;
    const std::string package = generated("obfuscated.namespace", ns);

    for (int round = 0; round < 2; ++round) {
        expectText(abc, name, {0x07, package, "Thing", 0x16, packageName});
    }
    // The generated text carries the namespace index, but it is recorded under the string index of
    // the package name. The two indices differ in role, so mixing them up would miss the entry.
    EXPECT_EQ(abc.renamedNamespaces.at(packageName), package);
    EXPECT_TRUE(abc.renamedNames.empty());
    EXPECT_EQ(abc.strings[packageName], "do");
}

TEST(names_MultinameText, OneStringAsPackageAndAsNameIsReplacedOnceForEach) {
    AbcWriter w;
    std::uint32_t in = w.addString("in");
    std::uint32_t ns = w.addNamespace(NamespaceKind::PackageNamespace, in);
    // The same string serves as package and as name. The replacements have different prefixes and
    // numbers, so they need separate maps: with one map, whichever came first would be returned
    // for both.
    std::uint32_t qname = w.addQName(ns, in);
    std::uint32_t plain = w.addString("flash");
    std::uint32_t plainNs = w.addNamespace(NamespaceKind::PackageNamespace, plain);
    std::uint32_t plainName = w.addQName(plainNs, plain);
    ParsedAbc parsed = parseAbc(w.build());
    AbcFile& abc = *parsed.abc;
    const std::string name = generated("obfuscatedName", in);
    const std::string package = generated("obfuscated.namespace", ns);

    // The first round fills the maps and the second reads from them, so a mix-up between them
    // would show in the second even if the first was right.
    for (int round = 0; round < 2; ++round) {
        MultinameText t = multinameText(abc, qname);
        EXPECT_EQ(t.namespaceText, package);
        EXPECT_EQ(t.nameText, name);
    }
    // An acceptable word used in both roles stays as it is in each.
    expectText(abc, plainName, {0x07, "flash", "flash", 0x16, plain});
}

TEST(names_MultinameText, ATrailingBlankIsDroppedFromTheNameOnly) {
    AbcWriter w;
    std::uint32_t text = w.addString("label ");
    std::uint32_t qname = w.addQName(w.packageNamespace("ui"), text);
    ParsedAbc parsed = parseAbc(w.build());
    AbcFile& abc = *parsed.abc;
    EXPECT_EQ(nameOf(abc, qname), "label");
    // Dropping the blank is not a replacement: nothing is recorded, and the stored string keeps
    // its blank for other uses of the same entry.
    EXPECT_TRUE(abc.renamedNames.empty());
    EXPECT_EQ(abc.strings[text], "label ");
}

}  // namespace
}  // namespace tolvask
