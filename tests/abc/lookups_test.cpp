/*
 * Checks the searches an AbcFile offers once it is parsed: the members that hold the indices of
 * built-in type names, findQName(), findMethodBody() and findSlotTrait(), and also how anonymous
 * functions are named. Searches for names consider QName entries only and answer 0 when nothing
 * matches, which can't be mistaken for a hit because index 0 is the implicit entry. Searches for
 * bodies and slots answer null. When several names or bodies match, the first in file order wins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abc/abc_file.h"
#include "abc/read_abc.h"

namespace tolvask {
namespace {

using namespace testing;

// Pairs a type name with a pointer to the AbcFile member that receives its index, so that one loop
// can check them all.
struct BuiltinRow {
    const char* name;
    std::uint32_t AbcFile::*member;
};

// The loops below see only these eleven rows; a built-in member without a row goes untested.
constexpr BuiltinRow kBuiltins[] = {
    {"undefined", &AbcFile::undefinedType}, {"null", &AbcFile::nullType},         {"Boolean", &AbcFile::booleanType},
    {"Number", &AbcFile::numberType},       {"int", &AbcFile::intType},           {"uint", &AbcFile::uintType},
    {"String", &AbcFile::stringType},       {"Function", &AbcFile::functionType}, {"XML", &AbcFile::xmlType},
    {"XMLList", &AbcFile::xmlListType},     {"Object", &AbcFile::objectType},
};

TEST(abc_BuiltinTypes, EachNameLandsInItsOwnMember) {
    AbcWriter w;
    std::uint32_t empty = w.packageNamespace("");
    std::uint32_t other = w.packageNamespace("flash.display");
    // Decoys first: the same names outside the empty namespace, and as QNameA.
    for (const BuiltinRow& row : kBuiltins) {
        // Added first, the decoys have lower indices than the real entries, so a search that
        // ignored the namespace or the kind would stop at one of them.
        w.addQName(other, row.name);
        w.addQName(empty, w.addString(row.name), MultinameKind::QNameA);
    }
    // Then the real ones, in the reverse order of the members.
    std::vector<std::uint32_t> expected(std::size(kBuiltins));
    // The condition tests i before lowering it, so the body runs from 10 down to 0 without the
    // unsigned i wrapping inside it. After 22 decoys, Object gets index 23 and undefined 33.
    for (std::size_t i = std::size(kBuiltins); i-- > 0;) {
        expected[i] = w.addQName(empty, kBuiltins[i].name);
    }
    ParsedAbc parsed = parseAbc(w.build());
    for (std::size_t i = 0; i < std::size(kBuiltins); ++i) {
        SCOPED_TRACE(kBuiltins[i].name);
        // The subscript and the dot bind tighter than .*, so the row's member pointer is fetched
        // first and then applied to the file.
        EXPECT_EQ((*parsed.abc).*kBuiltins[i].member, expected[i]);
    }
}

TEST(abc_BuiltinTypes, AbsentNamesGiveZero) {
    AbcWriter w;
    std::uint32_t empty = w.packageNamespace("");
    w.addQName(empty, w.addString("int"), MultinameKind::QNameA);  // only a QNameA
    w.addQName(w.packageNamespace("top"), "Object");               // only in another namespace
    // Eight characters with a zero after "String": a comparison that ended at the zero would
    // accept it.
    w.addQName(empty, std::string_view("String\0x", 8));           // a longer name
    w.addQName(empty, "Numbe");                                    // a shorter one
    ParsedAbc parsed = parseAbc(w.build());
    for (const BuiltinRow& row : kBuiltins) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ((*parsed.abc).*row.member, 0u);
    }
}

TEST(abc_BuiltinTypes, TheFirstQNameWins) {
    AbcWriter w;
    std::uint32_t empty = w.packageNamespace("");
    w.addQName(empty, "a");
    w.addQName(empty, "b");
    w.addQName(empty, "c");
    // Other names stand on both sides of the two matches, at 4 and 9, so neither is simply the
    // first or last entry of the table.
    std::uint32_t first = w.addQName(empty, "int");
    EXPECT_EQ(first, 4u);
    w.addQName(empty, "d");
    w.addQName(empty, "e");
    w.addQName(empty, "f");
    w.addQName(empty, "g");
    EXPECT_EQ(w.addQName(empty, "int"), 9u);
    ParsedAbc parsed = parseAbc(w.build());
    EXPECT_EQ(parsed.abc->intType, 4u);
}

TEST(abc_BuiltinTypes, AnyNamespaceKindWithAnEmptyNameCounts) {
    AbcWriter w;
    // The kind of the namespace plays no part in the match, only its name.
    std::uint32_t priv = w.addNamespace(NamespaceKind::PrivateNs, "");
    std::uint32_t object = w.addQName(priv, "Object");
    // Namespace 0 is the implicit entry, whose name is the empty string 0.
    std::uint32_t number = w.addQName(0, "Number");
    ParsedAbc parsed = parseAbc(w.build());
    EXPECT_EQ(parsed.abc->objectType, object);
    EXPECT_EQ(parsed.abc->numberType, number);
    EXPECT_EQ(parsed.abc->findQName("", "Object"), object);
}

TEST(abc_FindQName, MatchesNamespaceNameAndLocalNameExactly) {
    AbcWriter w;
    std::uint32_t ab = w.addNamespace(NamespaceKind::PackageNamespace, "ab");
    std::uint32_t a = w.addNamespace(NamespaceKind::PackageInternalNs, "a");
    // Both pairs join to "abc", so a lookup keyed on the joined text would mix up "ab" with "c"
    // and "a" with "bc". The queries with an empty half below guard against the same mistake.
    std::uint32_t abC = w.addQName(ab, "c");
    std::uint32_t aBc = w.addQName(a, "bc");
    std::uint32_t attr = w.addQName(ab, w.addString("attr"), MultinameKind::QNameA);
    std::uint32_t withZero = w.addQName(a, std::string_view("x\0y", 3));
    ParsedAbc parsed = parseAbc(w.build());
    const AbcFile& abc = *parsed.abc;

    EXPECT_EQ(abc.findQName("ab", "c"), abC);
    EXPECT_EQ(abc.findQName("a", "bc"), aBc);
    EXPECT_EQ(abc.findQName("a", "c"), 0u);
    EXPECT_EQ(abc.findQName("abc", ""), 0u);
    EXPECT_EQ(abc.findQName("", "abc"), 0u);
    EXPECT_EQ(abc.findQName("ab", "attr"), 0u);  // QNameA entries are not looked at
    // Shows that the QNameA entry was really added, so the 0 above means it was passed over.
    EXPECT_NE(attr, 0u);
    EXPECT_EQ(abc.findQName("a", std::string_view("x\0y", 3)), withZero);
    EXPECT_EQ(abc.findQName("a", "x"), 0u);
    EXPECT_EQ(abc.findQName(std::string("ab"), std::string("c")), abC);
}

TEST(abc_FindQName, TheFirstMatchWinsAndDanglingIndicesAreSkipped) {
    AbcWriter w;
    std::uint32_t pkg = w.packageNamespace("p");
    w.addQName(77, "Dangling");  // namespace outside the table
    w.addQName(pkg, 4000u);      // name outside the table
    std::uint32_t first = w.addQName(pkg, "N");
    // A second match for "p" and "N", under another namespace kind; the earlier entry must still
    // be the answer.
    w.addQName(w.addNamespace(NamespaceKind::PrivateNs, "p"), "N");
    ParsedAbc parsed = parseAbc(w.build());
    EXPECT_EQ(parsed.abc->findQName("p", "N"), first);
    // A namespace index outside the table must not pass for the empty namespace.
    EXPECT_EQ(parsed.abc->findQName("", "Dangling"), 0u);
    // Asking twice gives the same answer.
    EXPECT_EQ(parsed.abc->findQName("p", "N"), first);
}

TEST(abc_FindMethodBody, FirstBodyOfTheMethodOrNull) {
    AbcWriter w;
    for (int i = 0; i < 4; ++i) {
        w.addMethod({});
    }
    // Bodies are listed in an order unlike that of their methods: body 0 belongs to method 2 and
    // body 1 to method 0, so using the method index as a position would fail.
    w.addBody(bodyFor(2, {0x01}));
    w.addBody(bodyFor(0, {0x02}));
    w.addBody(bodyFor(2, {0x03}));
    w.addBody(bodyFor(9, {0x04}));  // a body for a method index with no signature
    w.addBody(bodyFor(9, {0x05}));
    ParsedAbc parsed = parseAbc(w.build());
    const AbcFile& abc = *parsed.abc;

    auto firstByte = [&](std::uint32_t method) -> int {
        const MethodBodyInfo* body = abc.findMethodBody(method);
        // -1 stands for no body or an empty one and equals none of the code bytes used here.
        return body && !body->code.empty() ? body->code[0] : -1;
    };
    EXPECT_EQ(firstByte(2), 0x01);
    EXPECT_EQ(firstByte(0), 0x02);
    EXPECT_EQ(firstByte(1), -1);  // an interface or native method
    EXPECT_EQ(firstByte(3), -1);
    EXPECT_EQ(firstByte(9), 0x04);
    EXPECT_EQ(firstByte(10), -1);
    EXPECT_EQ(firstByte(0xFFFFFFFFu), -1);
    // Compares addresses: the result points into the file's own table, so it must not outlive the
    // file.
    EXPECT_EQ(abc.findMethodBody(2), &abc.methodBodies[0]);
}

TEST(abc_FindSlotTrait, OnlySlotsAndConstsWithoutAttributes) {
    AbcWriter w;
    w.addMethod({});
    BodySpec body = bodyFor(0, {0x47});
    TraitSpec metaConst = slotTrait(2, 2);
    // The attribute is combined with the kind in one value, so this no longer equals a plain
    // Const.
    metaConst.kind = TraitKind::Const | TraitAttribute::Metadata;
    TraitSpec finalSlot = slotTrait(3, 3);
    finalSlot.kind = TraitKind::Slot | TraitAttribute::Final;
    TraitSpec function;
    function.kind = TraitKind::Function;
    function.a = 4;  // its slot id
    TraitSpec plainConst = slotTrait(5, 4);
    plainConst.kind = TraitKind::Const;
    // Slot 2 is held by a Const with metadata and then by a plain slot, slot 3 only by a Final
    // one, and slot 4 by a Function and then by a plain Const.
    body.traits = {slotTrait(1, 1), metaConst, slotTrait(6, 2), finalSlot, function, plainConst};
    w.addBody(body);
    ParsedAbc parsed = parseAbc(w.build());
    const MethodBodyInfo& b = parsed.abc->methodBodies.at(0);
    ASSERT_EQ(b.traits.size(), 6u);

    EXPECT_EQ(AbcFile::findSlotTrait(b, 1), b.traits[0].get());
    // The trait at position 1 has slot 2 as well but carries an attribute, so the search moves on
    // to position 2.
    EXPECT_EQ(AbcFile::findSlotTrait(b, 2), b.traits[2].get());
    EXPECT_EQ(AbcFile::findSlotTrait(b, 3), nullptr);
    EXPECT_EQ(AbcFile::findSlotTrait(b, 4), b.traits[5].get());
    EXPECT_EQ(AbcFile::findSlotTrait(b, 5), nullptr);
}

TEST(abc_AnonymousFunctionName, SignedDecimalMethodIndex) {
    EXPECT_EQ(anonymousFunctionName(12), "_func_12");
    EXPECT_EQ(anonymousFunctionName(0), "_func_0");
    // The index is printed as a signed 32-bit number, so 0xFFFFFFFF comes out as -1.
    EXPECT_EQ(anonymousFunctionName(0xFFFFFFFFu), "_func_-1");
}

}  // namespace
}  // namespace tolvask
