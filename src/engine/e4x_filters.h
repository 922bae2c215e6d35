// E4X filters. A compiler writes `list.(cond)` as a loop of its own: the list
// checked by checkfilter, a new XMLList, hasnext2 and nextvalue over the list,
// each item pushed as a `with` scope while the condition runs, and the items
// that pass stored into the new list, which is the value. A scan before the
// pass finds such loops; the pass then reads the list and the condition and
// steps over the rest, leaving one value "list.(cond)".
#pragma once

#include <cstdint>

#include "engine/instruction.h"

namespace tolvask {

// Fills `state.filterLoops` and `state.filterIndexStores` with the filter
// loops of the body in the shape asc.jar writes them (optimised or with debug
// instructions). A loop that differs in anything is not taken: it prints as
// the loop it is.
void findFilterLoops(BodyState& state);

// The store of 0 into a filter loop's index register, made before the list is
// read: true when the instruction at hand (a pushbyte) starts one, and the
// pass then goes on after it.
bool skipFilterIndexStore(BodyState& state, const Instruction& instruction);

// At the branch that ends a filter's condition (the innermost block, of kind
// Filter): replaces the list beneath the condition by "list.(cond)" and
// returns the offset after the loop, where decoding goes on.
std::uint32_t finishFilter(BodyState& state, std::uint32_t offset);

}  // namespace tolvask
