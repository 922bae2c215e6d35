// A check of a printed body against its flow graph: whether the lines the
// pass printed can say what the code does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/flow_graph.h"

namespace tolvask {

class LineList;

// What the pass did with a body, as the check reads it.
struct PrintedBody {
    const LineList* lines = nullptr;
    std::size_t firstLine = 0;  // the body's first line in `lines`
    // The offsets of the instructions the pass decoded.
    const std::vector<bool>* decoded = nullptr;
    // Handlers whose code the pass leaves out on purpose (offsets).
    std::vector<std::uint32_t> droppedHandlers;
    // The body has a finally, whose rethrow the source does not write.
    bool hasFinally = false;
    // An instruction the pass read with no structure for its ways on, or -1.
    std::int64_t unstructured = -1;
};

// The first reason the printed body falls short of its code, or nothing: a
// reachable instruction that does something and was never decoded, a line
// where the pass said it could not structure a jump, or a break or continue
// with no loop around it.
std::optional<FlowFault> checkPrintedBody(const FlowGraph& graph, const PrintedBody& printed);

// The first loop with two entries, as a reason to print the body in the
// form that needs no structure; nothing when every loop has one.
std::optional<FlowFault> irreducibleLoop(const FlowGraph& graph);

}  // namespace tolvask
