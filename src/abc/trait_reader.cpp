/*
 * Reads trait records from the stream into objects in the arena of the owning file. A list is
 * first gathered in a scratch vector, because its stored count may be false, and then moved to an
 * arena array of the exact size. Each step charges the reader's budget before taking memory, and a
 * refusal ends the list but keeps the traits already read.
 */
#include "abc/trait_reader.h"

#include <algorithm>

#include "abc/abc_file.h"
#include "abc/stream_readers.h"

namespace tolvask {
namespace {

// Has to name the same type that readTrait makes for each kind, or the charge differs from the
// memory taken. The mask drops the attributes: 0x46 counts as Const.
std::uint64_t traitSize(std::uint8_t kind) {
    switch (kind & 0x0F) {
    case TraitKind::Slot:
    case TraitKind::Const:
        return sizeof(TraitSlotInfo);
    case TraitKind::Class:
        return sizeof(TraitClassInfo);
    case TraitKind::Function:
        return sizeof(TraitFunctionInfo);
    default:
        return sizeof(TraitMethodInfo);
    }
}

}  // namespace

TraitsInfo* readTrait(AbcReader& reader, AbcFile& owner) {
    std::uint32_t name;
    std::uint8_t kind;
    reader.readU30(name);
    reader.readU8(kind);

    // The length of an undefined kind is unknown, so the start of the next trait cannot be found
    // either.
    if ((kind & 0x0F) > TraitKind::Const) {
        return nullptr;
    }
    // Charged before it is taken, as every entry is.
    if (!reader.charge(traitSize(kind))) {
        return nullptr;
    }
    TraitsInfo* trait = nullptr;
    switch (kind & 0x0F) {
    case TraitKind::Slot:
    case TraitKind::Const: {
        auto* slot = owner.arena.make<TraitSlotInfo>();
        reader.readU30(slot->slot_id);
        reader.readU30(slot->type_name);
        reader.readU30(slot->vindex);
        // The kind byte is stored only after a nonzero index; reading it regardless would shift
        // every later field by one byte.
        if (slot->vindex != 0) {
            reader.readU8(slot->vkind);
        }
        trait = slot;
        break;
    }
    case TraitKind::Class: {
        auto* cls = owner.arena.make<TraitClassInfo>();
        reader.readU30(cls->slot_id);
        reader.readU30(cls->classi);
        cls->owner = &owner;
        trait = cls;
        break;
    }
    case TraitKind::Function: {
        auto* function = owner.arena.make<TraitFunctionInfo>();
        reader.readU30(function->slot_id);
        reader.readU30(function->function);
        trait = function;
        break;
    }
    default: {  // method, getter, setter
        auto* method = owner.arena.make<TraitMethodInfo>();
        reader.readU30(method->disp_id);
        reader.readU30(method->method);
        trait = method;
        break;
    }
    }
    trait->name = name;
    trait->kind = kind;
    // The metadata indices are not kept, but must be read past to reach the next trait.
    if (kind & TraitAttribute::Metadata) {
        std::uint32_t count;
        reader.readU30(count);
        for (std::uint32_t i = 0; i < count && !reader.exhausted(); ++i) {
            std::uint32_t dropped;
            reader.readU30(dropped);
        }
    }
    return trait;
}

void readTraitList(AbcReader& reader, AbcFile& owner, TraitList& traits, std::vector<TraitPtr>& scratch) {
    scratch.clear();
    std::uint32_t count;
    reader.readU30(count);
    // Capacity starts from what could still arrive and then doubles: a count of 200000 with ample
    // data goes through 65536, 131072 and 262144.
    for (std::uint32_t i = 0; i < count && !reader.exhausted(); ++i) {
        // The list grows as traits arrive, each block charged before it is taken.
        if (scratch.size() == scratch.capacity() &&
            !reader.reserveCharged(scratch, std::max<std::size_t>({scratch.size() * 2,
                                                                   reader.entriesThatFit(count - i, 2), 1}))) {
            break;
        }
        TraitsInfo* trait = readTrait(reader, owner);
        if (!trait) {
            break;
        }
        scratch.emplace_back(trait);
    }
    traits = {};
    if (scratch.empty()) {
        return;
    }
    traits = keepCharged(reader, scratch, [&] {
        auto* list = static_cast<TraitPtr*>(owner.arena.allocate(scratch.size() * sizeof(TraitPtr), alignof(TraitPtr)));
        for (std::size_t i = 0; i < scratch.size(); ++i) {
            // Arena memory is raw, so each handle is constructed in place. Releasing the scratch
            // handle leaves a single holder.
            new (list + i) TraitPtr(scratch[i].release());
        }
        return TraitList(list, scratch.size());
    });
    // Clearing keeps the block and its charge, so the next list read with the same scratch can
    // reuse both.
    scratch.clear();
}

void readTraitList(AbcReader& reader, AbcFile& owner, TraitList& traits) {
    std::vector<TraitPtr> scratch;
    readTraitList(reader, owner, traits, scratch);
    // If keepCharged already gave up the block, the capacity is 0 and nothing is released twice.
    reader.release(scratchCharge(scratch));
}

}  // namespace tolvask
