// What a body's stores say of the type of one register (engine/local_types.cpp).
#pragma once

#include <cstdint>

namespace tolvask {

// What the stores into one register say of its type.
struct LocalType {
    // OneType: every coercion before a store, and every step, names the same
    // type; Mixed: two of them disagree.
    enum class Evidence : std::uint8_t { None, OneType, Mixed };
    Evidence evidence = Evidence::None;
    std::uint32_t multiname = 0;    // coerce T: the type's multiname
    const char* builtin = nullptr;  // a built-in type by its name ("int")
    // A value was stored as it came: compilers that coerce only where the
    // types differ leave the type to the value.
    bool uncoercedStore = false;

    bool known() const { return evidence == Evidence::OneType && !uncoercedStore; }
    bool mixed() const { return evidence == Evidence::Mixed; }
};

}  // namespace tolvask
