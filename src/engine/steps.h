// Increments and decrements used as values ("a[i++]", "x = ++o.count").
#pragma once

#include <cstdint>
#include <string>

#include "engine/instruction.h"

namespace tolvask {

// The store of a stepped value (an increment or decrement of `target`) while
// the stack keeps a copy of the old value or of the new: the copy becomes
// "target++" or "++target", so that it is read where the source read it, and
// the store prints nothing. False when the store is no such step.
bool foldStepIntoCopy(BodyState& state, const ExprItem& value, const std::string& target, std::uint32_t type);

// Compilers keep a receiver and a stepped value in registers they kill once
// the store is done: such a store of a copy still on the stack names no
// variable of the source. True when the register now stands for the value.
bool keepInTemporary(BodyState& state, ExprItem* value, std::uint32_t index);

// Marks the registers the body kills in `state.temporaries`: one reading of
// the code in order, up to the first instruction it cannot decode.
void findTemporaries(BodyState& state);

}  // namespace tolvask
