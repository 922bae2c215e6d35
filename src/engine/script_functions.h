// Functions a script declares outside its package block. asc makes each a
// variable of the script that the initializer sets to a closure, first of all:
// newfunction, then getglobalscope, swap, setslot.
#pragma once

#include "engine/instruction.h"

namespace tolvask {

struct TraitSlotInfo;

// The script's variable the closure made by the newfunction just read is
// stored into next, when that is how the script declares a function: in the
// script's initializer, an untyped variable of the file's private namespace.
// Null otherwise.
const TraitSlotInfo* declaredFunctionSlot(BodyState& state);

}  // namespace tolvask
