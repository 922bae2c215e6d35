// The form every body can take: a labelled loop over a switch on the block
// to run next, one case per basic block in offset order.
#pragma once

#include <string>
#include <vector>

namespace tolvask {

class BodyState;
struct FlowGraph;

// Whether the body can print in this form: its graph stands for all of its
// code (no jump into an instruction, no range outside the code), and it
// opens no with scope and steps no for-in loop.
bool canPrintStateMachine(const FlowGraph& graph);

// Prints the body as
//   // <why>: printed as a state machine
//   var _state:int = 0;
//   states: for(;;) { switch(_state) { case 0: ... } }
// Each block's statements come from the instruction handlers as in the
// pass; a block that goes on to the next one in offset order falls through
// into its case, every other edge is "_state = N; continue states;". Values
// left on the stack across an edge are carried in "_stackN" variables.
// `state` is a body freshly set up, with no scans run.
// A block entered only from blocks after it finds the stack as they leave
// it: `depths` (by block, from an earlier print of the same body into
// `learned`) says how deep; without them such a block finds it empty.
void printStateMachine(BodyState& state, const FlowGraph& graph, const std::string& why,
                       const std::vector<int>* depths = nullptr, std::vector<int>* learned = nullptr);

}  // namespace tolvask
