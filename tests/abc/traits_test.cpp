/*
 * Builds single traits as ABC bytes, reads them back, and checks the type of the result, its
 * fields and the number of bytes taken. Most tests go from a TraitSpec through traitBytes to
 * readOne, which holds the reader to the exact end of the trait. The tests of undefined kinds call
 * the reader directly, since there the result matters and not the length. The last test parses a
 * complete ABC file, to see that nested class traits point back to the file that holds them.
 */
#include <gtest/gtest.h>

#include "abc/abc_file.h"
#include "abc/read_abc.h"
#include "abc/trait_reader.h"

namespace tolvask {
namespace {

using namespace testing;

// The top bit is clear, so a reader that wrongly took this byte as a u30 would get a complete
// one-byte number. The overrun then shows in readOne's checks instead of as a read error.
constexpr std::uint8_t kMarker = 0x5A;

// Reads one trait from its bytes followed by a marker byte, and checks that
// the reader took the trait's bytes and nothing more.
TraitPtr readOne(const Bytes& traitBytes, AbcFile& owner) {
    Bytes bytes = traitBytes;
    bytes.push_back(kMarker);
    ByteSource source(bytes);
    // The size counts the marker too, so the reader has one byte to spare and an overrun is not
    // stopped by the end of the data.
    AbcReader reader(source.stream(), bytes.size());
    TraitPtr trait(readTrait(reader, owner));
    EXPECT_EQ(reader.consumed(), traitBytes.size());
    // This has to come after readTrait: it takes the next byte from the same source, which is the
    // marker only if the reader stopped in the right place.
    EXPECT_EQ(source.nextByte(), kMarker);
    return trait;
}

Bytes traitBytes(const TraitSpec& spec) {
    ByteWriter w;
    writeTrait(w, spec);
    return w.take();
}

TEST(abc_Traits, SlotAndConstFields) {
    AbcFile owner;
    // The arguments are name, slot id, type name, value index and value kind. The four numbers all
    // differ, so two swapped fields would fail a check below.
    auto slot = readOne(traitBytes(slotTrait(7, 3, 9, 4, ConstantKind::Int)), owner);
    auto* s = dynamic_cast<TraitSlotInfo*>(slot.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, 7u);
    EXPECT_EQ(s->kind, TraitKind::Slot);
    EXPECT_EQ(s->slot_id, 3u);
    EXPECT_EQ(s->type_name, 9u);
    EXPECT_EQ(s->vindex, 4u);
    EXPECT_EQ(s->vkind, ConstantKind::Int);

    TraitSpec constSpec = slotTrait(8, 0, 0, 3, ConstantKind::Utf8);
    // A constant has the layout of a slot and is read into the same type; kind alone tells them
    // apart.
    constSpec.kind = TraitKind::Const;
    auto constant = readOne(traitBytes(constSpec), owner);
    auto* c = dynamic_cast<TraitSlotInfo*>(constant.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, TraitKind::Const);
    EXPECT_EQ(c->vindex, 3u);
    EXPECT_EQ(c->vkind, ConstantKind::Utf8);
}

TEST(abc_Traits, NoValueKindByteWithoutAValue) {
    AbcFile owner;
    // The writer leaves the kind byte out when vindex is 0; a reader that read
    // it anyway would take the marker and fail readOne's checks.
    auto slot = readOne(traitBytes(slotTrait(1, 2, 3, 0, ConstantKind::Int)), owner);
    auto* s = dynamic_cast<TraitSlotInfo*>(slot.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vindex, 0u);
    // The spec asked for Int, but that byte was not written, so the reader has to leave the kind
    // at 0.
    EXPECT_EQ(s->vkind, 0);
}

TEST(abc_Traits, MethodGetterSetterFunctionAndClass) {
    AbcFile owner;
    for (std::uint8_t kind : {TraitKind::Method, TraitKind::Getter, TraitKind::Setter}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TraitSpec spec = methodTrait(4, 5, kind);
        // The meaning of a and b depends on the kind: a is the disp_id here and the slot_id for
        // the function trait below, where b is the function's index.
        spec.a = 6;
        auto trait = readOne(traitBytes(spec), owner);
        auto* m = dynamic_cast<TraitMethodInfo*>(trait.get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name, 4u);
        EXPECT_EQ(m->kind, kind);
        EXPECT_EQ(m->disp_id, 6u);
        EXPECT_EQ(m->method, 5u);
    }

    TraitSpec fn;
    fn.name = 2;
    fn.kind = TraitKind::Function;
    fn.a = 3;
    fn.b = 8;
    auto function = readOne(traitBytes(fn), owner);
    auto* f = dynamic_cast<TraitFunctionInfo*>(function.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->slot_id, 3u);
    EXPECT_EQ(f->function, 8u);

    // classTrait takes the class index before the slot id, so 1 is classi and 2 is slot_id.
    auto cls = readOne(traitBytes(classTrait(9, 1, 2)), owner);
    auto* c = dynamic_cast<TraitClassInfo*>(cls.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, 9u);
    EXPECT_EQ(c->slot_id, 2u);
    EXPECT_EQ(c->classi, 1u);
    // The trait keeps a pointer to owner, not a copy, so owner has to outlive the traits read with
    // it.
    EXPECT_EQ(c->owner, &owner);
}

TEST(abc_Traits, AttributesStayInTheKindByte) {
    AbcFile owner;
    // An overriding final method.
    auto trait = readOne(traitBytes(methodTrait(1, 2, 0x21 | TraitAttribute::Final)), owner);
    ASSERT_NE(dynamic_cast<TraitMethodInfo*>(trait.get()), nullptr);
    // 0x21 with Final (0x10) added is 0x31. The stored kind keeps the attribute bits, and
    // baseKind() gives the low part, 1, for a method.
    EXPECT_EQ(trait->kind, 0x31);
    EXPECT_EQ(trait->baseKind(), TraitKind::Method);
}

TEST(abc_Traits, MetadataIndicesAreReadAndDropped) {
    AbcFile owner;
    TraitSpec spec = slotTrait(1, 2, 0, 5, ConstantKind::Double);
    spec.kind = TraitKind::Const | TraitAttribute::Metadata;  // 0x46
    // As u30 values these take one, two and three bytes (the limits are 128 and 16384), so a
    // reader that skipped one byte per index would miss the marker.
    spec.metadata = {3, 200, 70000};
    auto trait = readOne(traitBytes(spec), owner);
    auto* s = dynamic_cast<TraitSlotInfo*>(trait.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, 0x46);
    EXPECT_EQ(s->vindex, 5u);

    TraitSpec method = methodTrait(1, 2, TraitKind::Getter | TraitAttribute::Metadata);
    // The attribute is set but there are no indices; readOne's checks must hold for an empty list
    // as well.
    method.metadata = {};
    ASSERT_NE(readOne(traitBytes(method), owner), nullptr);
}

TEST(abc_Traits, UndefinedKindsMakeNoTrait) {
    AbcFile owner;
    for (std::uint8_t kind = 7; kind <= 15; ++kind) {
        // 0x40 is the metadata attribute: 0x47 is as undefined as 0x07, so the attribute bits must
        // not hide a bad kind.
        for (std::uint8_t attributes : {0x00, 0x40}) {
            std::uint8_t byte = kind | attributes;
            SCOPED_TRACE(static_cast<int>(byte));
            Bytes bytes = ByteWriter().u30(1).u8(byte).u30(2).u30(3).take();
            ByteSource source(bytes);
            AbcReader reader(source.stream(), bytes.size());
            EXPECT_EQ(readTrait(reader, owner), nullptr);
        }
    }
}

TEST(abc_Traits, AnUndefinedKindEndsTheTraitList) {
    AbcFile owner;
    ByteWriter w;
    // The list starts with its count. Three traits are announced, but the second has a kind whose
    // length cannot be known, so the reader cannot find where the third begins and keeps just the
    // first.
    w.u30(3);
    writeTrait(w, methodTrait(1, 2));
    w.u30(3).u8(0x07);  // name 3, kind 7
    writeTrait(w, methodTrait(4, 5));
    ByteSource source(w.bytes());
    AbcReader reader(source.stream(), w.bytes().size());
    TraitList traits;
    readTraitList(reader, owner, traits);
    ASSERT_EQ(traits.size(), 1u);
    EXPECT_EQ(traits[0]->name, 1u);
}

TEST(abc_Traits, ClassTraitsKnowTheFileBeingParsed) {
    AbcWriter w;
    std::uint32_t index = w.addSimpleClass("a", "B");
    InstanceSpec outer;
    // Class traits usually sit in a script. Here they are also put into the traits of an instance
    // and of a class, so that the three places a trait list is read from are covered.
    outer.traits = {classTrait(1, index, 1)};
    ClassSpec outerClass;
    outerClass.traits = {classTrait(1, index, 2)};
    w.addClass(outer, outerClass);
    ParsedAbc parsed = parseAbc(w.build());
    const AbcFile* abc = parsed.abc.get();

    // Index 0 is the script and class made by addSimpleClass; the outer class was added after it
    // and so is at 1.
    const TraitsInfo* inScript = parsed.abc->scripts.at(0).traits[0].get();
    const TraitsInfo* inInstance = parsed.abc->instances.at(1).trait[0].get();
    const TraitsInfo* inClass = parsed.abc->classes.at(1).traits[0].get();
    for (const TraitsInfo* trait : {inScript, inInstance, inClass}) {
        auto* c = dynamic_cast<const TraitClassInfo*>(trait);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, TraitKind::Class);
        EXPECT_EQ(c->classi, index);
        EXPECT_EQ(c->owner, abc);
    }
}

}  // namespace
}  // namespace tolvask
