// The scan before the pass that finds the switches asc.jar lays out with
// dispatch code (the jump over the bodies, the comparisons, the lookupswitch).
#pragma once

#include "engine/instruction.h"

namespace tolvask {

// Fills state.dispatchSwitches and state.dispatchComparisons. A lookupswitch
// whose code around it differs in anything is not taken: the pass reads it
// by the other switch rules.
void findDispatchSwitches(BodyState& state);

}  // namespace tolvask
