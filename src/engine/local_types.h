// The declared types of a body's locals, as its stores show them. ASC 2.0
// keeps no type for a local, but coerces every value it stores to the local's
// type: the coercion names the type. A local printed untyped would change
// int and uint arithmetic ("i /= 4" no longer truncates) when recompiled.
#pragma once

#include <cstdint>
#include <string>

#include "engine/instruction.h"
#include "engine/local_type.h"

namespace tolvask {

// Fills `state.localTypes`: one reading of the code in order, up to the first
// instruction it cannot decode. A register takes a type only when every store
// into it is coerced and every coercion and step agree.
void findLocalTypes(BodyState& state);

// The type a declaration of register `reg` prints: the one its stores agree
// on; "*" when they disagree; else the type of the value first stored.
std::string declaredLocalType(BodyState& state, std::uint32_t reg, std::uint32_t valueType);

}  // namespace tolvask
