// Traits: the members of instances, classes, scripts and activation objects.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace tolvask {

class AbcFile;

namespace TraitKind {
inline constexpr std::uint8_t Slot = 0;
inline constexpr std::uint8_t Method = 1;
inline constexpr std::uint8_t Getter = 2;
inline constexpr std::uint8_t Setter = 3;
inline constexpr std::uint8_t Class = 4;
inline constexpr std::uint8_t Function = 5;
inline constexpr std::uint8_t Const = 6;
}  // namespace TraitKind

namespace TraitAttribute {
inline constexpr std::uint8_t Final = 0x10;
inline constexpr std::uint8_t Override = 0x20;
inline constexpr std::uint8_t Metadata = 0x40;
}  // namespace TraitAttribute

struct TraitsInfo {
    virtual ~TraitsInfo() = default;

    std::uint32_t name = 0;  // multiname index
    std::uint8_t kind = 0;   // low 4 bits: trait kind; high 4 bits: attributes

    std::uint8_t baseKind() const { return kind & 0x0F; }
};

struct TraitSlotInfo : TraitsInfo {
    std::uint32_t slot_id = 0;
    std::uint32_t type_name = 0;  // multiname index, 0 for any type
    std::uint32_t vindex = 0;
    std::uint8_t vkind = 0;
};

struct TraitClassInfo : TraitsInfo {
    std::uint32_t slot_id = 0;
    std::uint32_t classi = 0;  // index into instances and classes
    AbcFile* owner = nullptr;  // the file whose trait list holds this trait
};

struct TraitFunctionInfo : TraitsInfo {
    std::uint32_t slot_id = 0;
    std::uint32_t function = 0;  // method index
};

struct TraitMethodInfo : TraitsInfo {
    std::uint32_t disp_id = 0;
    std::uint32_t method = 0;  // method index
};

// Traits live in their file's arena (abc/model_arena.h), which frees them all
// at once: a handle to one frees nothing.
struct ArenaOwned {
    void operator()(const TraitsInfo*) const noexcept {}
};
using TraitPtr = std::unique_ptr<TraitsInfo, ArenaOwned>;
// A trait list, in the arena too.
using TraitList = std::span<const TraitPtr>;

}  // namespace tolvask
