#include "abc/trait_reader.h"

#include <algorithm>

#include "abc/abc_file.h"
#include "abc/stream_readers.h"

namespace tolvask {
namespace {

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

std::unique_ptr<TraitsInfo> readTrait(AbcReader& reader, AbcFile& owner) {
    std::uint32_t name;
    std::uint8_t kind;
    reader.readU30(name);
    reader.readU8(kind);

    std::unique_ptr<TraitsInfo> trait;
    switch (kind & 0x0F) {
    case TraitKind::Slot:
    case TraitKind::Const: {
        auto slot = std::make_unique<TraitSlotInfo>();
        reader.readU30(slot->slot_id);
        reader.readU30(slot->type_name);
        reader.readU30(slot->vindex);
        if (slot->vindex != 0) {
            reader.readU8(slot->vkind);
        }
        trait = std::move(slot);
        break;
    }
    case TraitKind::Class: {
        auto cls = std::make_unique<TraitClassInfo>();
        reader.readU30(cls->slot_id);
        reader.readU30(cls->classi);
        cls->owner = &owner;
        trait = std::move(cls);
        break;
    }
    case TraitKind::Function: {
        auto function = std::make_unique<TraitFunctionInfo>();
        reader.readU30(function->slot_id);
        reader.readU30(function->function);
        trait = std::move(function);
        break;
    }
    case TraitKind::Method:
    case TraitKind::Getter:
    case TraitKind::Setter: {
        auto method = std::make_unique<TraitMethodInfo>();
        reader.readU30(method->disp_id);
        reader.readU30(method->method);
        trait = std::move(method);
        break;
    }
    default:
        return nullptr;
    }
    if (!reader.charge(traitSize(kind) + kHeapBlockOverhead)) {
        return nullptr;
    }
    trait->name = name;
    trait->kind = kind;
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

void readTraitList(AbcReader& reader, AbcFile& owner, TraitList& traits) {
    std::uint32_t count;
    reader.readU30(count);
    for (std::uint32_t i = 0; i < count && !reader.exhausted(); ++i) {
        // The list grows as traits arrive, each block charged before it is taken.
        if (traits.size() == traits.capacity() &&
            !reader.reserveCharged(traits, std::max<std::size_t>({traits.size() * 2,
                                                                  reader.entriesThatFit(count - i, 2), 1}))) {
            break;
        }
        std::unique_ptr<TraitsInfo> trait = readTrait(reader, owner);
        if (!trait) {
            break;
        }
        traits.push_back(std::move(trait));
    }
}

}  // namespace tolvask
