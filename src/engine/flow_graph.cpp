/*
 * Turns a body's bytecode and exception table into basic blocks with their edges, reachability,
 * dominators and loop heads. buildFlowGraph runs the steps in a fixed order, since each reads what
 * the one before left in the graph: decoding, block starts, edges, reachability, then dominators.
 * Dominators and loops are found on a second, reduced graph, in which an exception entry adds one
 * edge instead of one from each block it covers. Input that cannot be read, or a target that falls
 * inside an instruction, is recorded in the graph's faults, and the build goes on with what was
 * decoded.
 */
#include "engine/flow_graph.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "abc/records.h"
#include "engine/decoding_table.h"
#include "engine/opcodes.h"

namespace tolvask {
namespace {

// Rounds of the dominator fixpoint: a reducible graph settles in two or
// three; past this the graph is taken as it stands (hostile shapes only).
constexpr int kMaxDominatorRounds = 64;

// The format must hold exactly one %lld, which the cast to long long matches. A text longer than
// the buffer is cut, not overrun.
std::string offsetText(const char* format, std::int64_t value) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<long long>(value));
    return text;
}

// The offsets the instruction may go on to, in the order it names them.
void targetsOf(const Instruction& instruction, std::vector<std::int64_t>& targets) {
    targets.clear();
    const std::int64_t after = std::int64_t{instruction.offset} + instruction.length;
    const std::uint8_t opcode = instruction.opcode;
    if (opcode == kThrow || opcode == kReturnVoid || opcode == kReturnValue) {
        return;
    }
    if (opcode == kJump) {
        targets.push_back(jumpTarget(instruction));
    } else if (isConditionalBranch(opcode)) {
        // The way on comes first and the taken way second; liveTargets picks between them by these
        // positions.
        targets.push_back(after);
        targets.push_back(jumpTarget(instruction));
    } else if (opcode == kLookupSwitch) {
        // A lookupswitch counts its offsets from its own start, whereas a jump counts from its
        // end. The default goes first, so case k stands at position k + 1.
        targets.push_back(std::int64_t{instruction.offset} + instruction.offsetOperand);
        for (std::int32_t caseOffset : instruction.caseOffsets) {
            targets.push_back(std::int64_t{instruction.offset} + caseOffset);
        }
    } else {
        targets.push_back(after);
    }
}

// The value a block's branch or lookupswitch decides on, when the
// instruction before it pushes a constant: pushtrue, pushfalse, pushbyte,
// pushshort. Such a decision has one way on; the others never run.
std::optional<std::int64_t> constantDecision(const FlowGraph& graph, const FlowBlock& block) {
    // The walk back stays inside the block: control enters a block only at its first instruction,
    // so a constant pushed here is surely the one decided on. Were the walk to cross the start,
    // another way in could bring a different value.
    std::uint32_t i = block.last;
    while (i > block.first) {
        const Instruction& before = graph.code[--i];
        switch (before.opcode) {
            case kDebug:
            case kDebugLine:
            case kDebugFile:
                continue;
            case kPushTrue:
                return 1;
            case kPushFalse:
                return 0;
            case kPushByte:
                // The operand is signed: the byte 0xFF gives -1, which a lookupswitch sends to its
                // default.
                return static_cast<std::int8_t>(before.byte);
            case kPushShort:
                return before.index;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// The targets of a block's last instruction that can run.
void liveTargets(const FlowGraph& graph, const FlowBlock& block, std::vector<std::int64_t>& targets) {
    const Instruction& last = graph.code[block.last];
    targetsOf(last, targets);
    const bool oneOperand = last.opcode == kIfTrue || last.opcode == kIfFalse;
    // The other conditional branches compare two values, and one constant does not settle them, so
    // both ways stay.
    if (!oneOperand && last.opcode != kLookupSwitch) {
        return;
    }
    std::optional<std::int64_t> value = constantDecision(graph, block);
    if (!value) {
        return;
    }
    std::int64_t chosen = targets[0];
    if (oneOperand) {
        // For pushfalse then iffalse, the value is 0 and both sides of the comparison are false,
        // so the branch is taken and targets[1] is kept. For pushfalse then iftrue the sides
        // differ, and targets[0], the way on, is kept.
        const bool taken = (*value != 0) == (last.opcode == kIfTrue);
        chosen = targets[taken ? 1 : 0];
    } else if (*value >= 0 && *value < static_cast<std::int64_t>(last.caseOffsets.size())) {
        // With three cases, the value 2 picks targets[3], the last case; 3 or -1 fails the range
        // test and leaves targets[0], the default.
        chosen = targets[static_cast<std::size_t>(*value) + 1];  // else the default
    }
    targets.assign(1, chosen);
}

// Reads straight through from offset 0 without following jumps. The first unreadable instruction
// ends the reading with a fault, and what was read before it still makes a graph. Offsets inside
// an instruction keep their -1 in instructionAtOffset_, which is how findLeaders tells a bad
// target.
void decodeAll(std::span<const std::uint8_t> code, FlowGraph& graph) {
    std::uint32_t offset = 0;
    while (offset < code.size()) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        Instruction instruction;
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            graph.faults.push_back({offset, offsetText("no instruction can be read at offset %lld", offset)});
            return;
        }
        graph.instructionAtOffset_[offset] = static_cast<std::int32_t>(graph.code.size());
        offset += instruction.length;
        graph.code.push_back(std::move(instruction));
    }
}

// Marks where blocks begin; a target that is no instruction's start is a fault.
std::vector<bool> findLeaders(const FlowGraph& graph, std::span<const ExceptionInfo> exceptions, std::size_t size,
                              std::vector<FlowFault>& faults) {
    std::vector<bool> leader(size + 1, false);
    // `end`: the offset may also be the end of the code (where a range ends).
    auto mark = [&](std::int64_t offset, std::uint32_t from, const char* what, bool end = false) {
        if (offset >= 0 && static_cast<std::size_t>(offset) < size && graph.instructionAt(offset) >= 0) {
            // The range test comes before the lookup because instructionAt takes an unsigned
            // 32-bit offset: a negative target would wrap there.
            leader[static_cast<std::size_t>(offset)] = true;
        } else if (!end || offset != static_cast<std::int64_t>(size)) {
            faults.push_back({from, offsetText(what, offset)});
        }
    };
    if (!graph.code.empty()) {
        leader[0] = true;
    }
    std::vector<std::int64_t> targets;
    for (const Instruction& instruction : graph.code) {
        if (!endsBlock(instruction.opcode)) {
            continue;
        }
        const std::int64_t after = std::int64_t{instruction.offset} + instruction.length;
        // What follows a jump, return or throw begins a block even when nothing leads to it, so
        // that the block before ends at the instruction that leaves it.
        if (static_cast<std::size_t>(after) < size) {
            leader[static_cast<std::size_t>(after)] = true;
        }
        // All the named targets are marked, also those a constant decision rules out later:
        // liveTargets drops such edges only when the blocks are linked.
        targetsOf(instruction, targets);
        for (std::int64_t target : targets) {
            if (target == after && static_cast<std::size_t>(after) >= size) {
                continue;  // the code ends: the body returns there
            }
            mark(target, instruction.offset, "a jump goes to offset %lld, where no instruction begins");
        }
    }
    for (const ExceptionInfo& entry : exceptions) {
        // Both ends of a range begin blocks, so a block lies wholly inside a range or wholly
        // outside it. linkBlocks relies on this when it tests a block's start alone.
        mark(entry.from, entry.from, "an exception range begins at offset %lld, where no instruction begins");
        mark(entry.to, entry.from, "an exception range ends at offset %lld, where no instruction begins", true);
        mark(entry.target, entry.target, "an exception handler begins at offset %lld, where no instruction begins");
    }
    return leader;
}

// A block of instructions that never throw reaches no handler (the landings
// a finally's code returns to are such blocks).
bool mayThrow(const FlowGraph& graph, const FlowBlock& block) {
    for (std::uint32_t i = block.first; i <= block.last; ++i) {
        if (!neverThrows(graph.code[i].opcode)) {
            return true;
        }
    }
    return false;
}

// Fills each block's successors and handlers: flat lists the blocks view.
void linkBlocks(FlowGraph& graph, std::span<const ExceptionInfo> exceptions) {
    // Positions are kept here instead of views, because the flat lists still grow during the first
    // loop and growing may move their elements. The views are made in the second loop, once both
    // lists are complete; neither list may grow after that.
    struct Range {
        std::size_t successors, successorCount, handlers, handlerCount;
    };
    std::vector<Range> ranges(graph.blocks.size());
    std::vector<std::int64_t> targets;
    for (std::uint32_t b = 0; b < graph.blocks.size(); ++b) {
        const FlowBlock& block = graph.blocks[b];
        Range& range = ranges[b];
        range.successors = graph.successorList_.size();
        liveTargets(graph, block, targets);
        for (std::int64_t target : targets) {
            // A target is checked before it is narrowed to 32 bits, so that a negative or
            // oversized one cannot wrap onto a real block. One that starts no block, such as the
            // end of the code, gives no edge.
            std::int32_t to =
                target >= 0 && target <= 0xFFFFFFFFLL ? graph.blockAt(static_cast<std::uint32_t>(target)) : -1;
            auto first = graph.successorList_.begin() + static_cast<std::ptrdiff_t>(range.successors);
            // A block is listed once among the successors: a switch with cases going to 20, 20 and
            // 35 and its default to 35 gives two edges.
            if (to >= 0 && std::find(first, graph.successorList_.end(), static_cast<std::uint32_t>(to)) ==
                               graph.successorList_.end()) {
                graph.successorList_.push_back(static_cast<std::uint32_t>(to));
            }
        }
        range.successorCount = graph.successorList_.size() - range.successors;
        range.handlers = graph.handlerList_.size();
        if (!exceptions.empty() && mayThrow(graph, block)) {
            for (std::uint32_t e = 0; e < exceptions.size(); ++e) {
                const ExceptionInfo& entry = exceptions[e];
                std::int32_t handler = graph.blockAt(entry.target);
                // The range is half-open: one from 10 to 20 covers a block that starts at 10 but
                // not one that starts at 20. Each pair holds the exception's index and its
                // handler's block, in the order of the table.
                if (handler >= 0 && entry.from <= block.start && block.start < entry.to) {
                    graph.handlerList_.emplace_back(e, static_cast<std::uint32_t>(handler));
                }
            }
        }
        range.handlerCount = graph.handlerList_.size() - range.handlers;
    }
    for (std::uint32_t b = 0; b < graph.blocks.size(); ++b) {
        graph.blocks[b].successors = std::span<const std::uint32_t>(graph.successorList_)
                                         .subspan(ranges[b].successors, ranges[b].successorCount);
        graph.blocks[b].handlers = std::span<const std::pair<std::uint32_t, std::uint32_t>>(graph.handlerList_)
                                       .subspan(ranges[b].handlers, ranges[b].handlerCount);
    }
}

// Marks the blocks the entry reaches, through normal and exception edges.
void markReachable(FlowGraph& graph) {
    // Needs at least one block, which buildFlowGraph makes sure of by returning early. A block is
    // marked as it is pushed, not as it is taken, so it enters the list once even in a loop.
    std::vector<std::uint32_t> work{0};
    graph.blocks[0].reachable = true;
    auto visit = [&](std::uint32_t to) {
        if (!graph.blocks[to].reachable) {
            graph.blocks[to].reachable = true;
            work.push_back(to);
        }
    };
    while (!work.empty()) {
        const FlowBlock& block = graph.blocks[work.back()];
        work.pop_back();
        for (std::uint32_t to : block.successors) {
            visit(to);
        }
        for (const auto& handler : block.handlers) {
            visit(handler.second);
        }
    }
}

// The graph the dominators and loops are found on: the normal edges, an
// edge from the first block of each try range to its handler, and a root
// (index `root`) that leads to the entry. A handler is reached as the try
// is: through its first block, so a loop around a try keeps one entry, and
// the landings a finally's code returns to make no loop of two entries.
struct NormalGraph {
    std::uint32_t root = 0;
    // Edges by their source, and again by their target: node n's are
    // from[n] .. from[n + 1] of the list.
    std::vector<std::uint32_t> successorStart, successorList, predecessorStart, predecessorList;

    std::span<const std::uint32_t> successors(std::uint32_t node) const {
        return std::span<const std::uint32_t>(successorList)
            .subspan(successorStart[node], successorStart[node + 1] - successorStart[node]);
    }
    std::span<const std::uint32_t> predecessors(std::uint32_t node) const {
        return std::span<const std::uint32_t>(predecessorList)
            .subspan(predecessorStart[node], predecessorStart[node + 1] - predecessorStart[node]);
    }
    // The count includes the root, which takes the index after the last block; the start lists
    // hold one more element, to close the last node's range.
    std::size_t size() const { return successorStart.size() - 1; }
};

NormalGraph normalGraph(const FlowGraph& graph) {
    NormalGraph normal;
    const auto count = static_cast<std::uint32_t>(graph.blocks.size());
    normal.root = count;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges{{count, 0}};
    std::vector<bool> entered;  // by exception entry: its try's first block is linked
    for (std::uint32_t b = 0; b < count; ++b) {
        const FlowBlock& block = graph.blocks[b];
        // Edges out of unreachable blocks are left out, so dead code never counts as another way
        // into a loop or a join.
        if (!block.reachable) {
            continue;
        }
        for (std::uint32_t to : block.successors) {
            edges.emplace_back(b, to);
        }
        for (const auto& [entry, handler] : block.handlers) {
            if (entry >= entered.size()) {
                entered.resize(entry + 1, false);
            }
            // Blocks come in code order, so the edge leaves the first block of the range that is
            // reachable and may throw. If the range opens with a block that never throws, a later
            // one carries the edge.
            if (!entered[entry]) {
                entered[entry] = true;
                edges.emplace_back(b, handler);
            }
        }
    }
    // A counting sort of the edges: count per node, add up to get each node's start, then place.
    // With two blocks, root 2 and edges 2 to 0, 0 to 1 and 1 to 0, the starts by target become 0,
    // 2, 3, 3: node 0 has predecessors 2 and 1, node 1 has 0, and the root has none.
    auto index = [&](std::vector<std::uint32_t>& start, std::vector<std::uint32_t>& list, bool bySource) {
        start.assign(count + 2, 0);
        for (const auto& edge : edges) {
            ++start[(bySource ? edge.first : edge.second) + 1];
        }
        for (std::size_t n = 1; n < start.size(); ++n) {
            start[n] += start[n - 1];
        }
        list.resize(edges.size());
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (const auto& edge : edges) {
            list[next[bySource ? edge.first : edge.second]++] = bySource ? edge.second : edge.first;
        }
    };
    index(normal.successorStart, normal.successorList, true);
    index(normal.predecessorStart, normal.predecessorList, false);
    return normal;
}

// Depth-first from the root: the blocks in reverse postorder, and each
// retreating edge (to a block still on the path).
std::vector<std::uint32_t> reversePostorder(const NormalGraph& normal,
                                            std::vector<std::pair<std::uint32_t, std::uint32_t>>& retreating) {
    enum : std::uint8_t { Unseen, OnPath, Done };
    std::vector<std::uint8_t> mark(normal.size(), Unseen);
    std::vector<std::uint32_t> order;
    // Explicit stack: a hostile body nests deeper than the call stack would.
    struct Frame {
        std::uint32_t block;
        std::size_t next;
    };
    std::vector<Frame> stack{{normal.root, 0}};
    mark[normal.root] = OnPath;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::span<const std::uint32_t> successors = normal.successors(frame.block);
        if (frame.next == successors.size()) {
            // A node is listed once all its successors are dealt with, which gives postorder; the
            // reversal at the end puts a node before its successors, except along retreating
            // edges. Nodes the root does not reach are not in the list.
            mark[frame.block] = Done;
            order.push_back(frame.block);
            stack.pop_back();
            continue;
        }
        // The position moves on before the push below, because push_back may move the frames and
        // leave `frame` dangling.
        const std::uint32_t to = successors[frame.next++];
        if (mark[to] == Unseen) {
            mark[to] = OnPath;
            stack.push_back({to, 0});
        } else if (mark[to] == OnPath) {
            // An edge from a block to itself also counts, as the block is still on the path. An
            // edge to a finished block closes no loop and is passed over.
            retreating.emplace_back(frame.block, to);
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

// Cooper, Harvey and Kennedy's iterative dominators over reverse postorder.
void findDominators(FlowGraph& graph, const NormalGraph& normal, const std::vector<std::uint32_t>& order) {
    const std::size_t count = normal.size();
    std::vector<std::uint32_t> position(count, 0);
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        position[order[i]] = i;
    }
    std::vector<std::int64_t> idom(count, -1);
    // Climbs from whichever node stands later in the order until both meet at their nearest common
    // dominator. For a join reached from arms 1 and 2 of a branch in block 0, both arms climb to
    // 0, which becomes the join's dominator. It ends because a dominator always stands earlier
    // than the node it is recorded for.
    auto intersect = [&](std::uint32_t a, std::uint32_t b) {
        while (a != b) {
            while (position[a] > position[b]) {
                a = static_cast<std::uint32_t>(idom[a]);
            }
            while (position[b] > position[a]) {
                b = static_cast<std::uint32_t>(idom[b]);
            }
        }
        return a;
    };
    idom[normal.root] = normal.root;
    bool changed = true;
    for (int round = 0; changed && round < kMaxDominatorRounds; ++round) {
        changed = false;
        for (std::size_t i = 1; i < order.size(); ++i) {
            const std::uint32_t b = order[i];
            std::int64_t found = -1;
            for (std::uint32_t p : normal.predecessors(b)) {
                // In the first round the source of a loop's back edge has no dominator yet and is
                // passed over; a later round takes it in. At least one predecessor is known by
                // then, since the search reached b from a node earlier in the order.
                if (idom[p] < 0) {
                    continue;
                }
                found = found < 0 ? p : intersect(p, static_cast<std::uint32_t>(found));
            }
            if (found != idom[b]) {
                idom[b] = found;
                changed = true;
            }
        }
    }
    // The bound leaves out the root, which is no block of the graph. The root leads only to the
    // entry, so the entry is recorded as its own dominator, and that is where the climb in
    // dominates stops.
    for (std::uint32_t b = 0; b + 1 < count; ++b) {
        if (idom[b] >= 0) {
            graph.blocks[b].idom = static_cast<std::int32_t>(idom[b] == normal.root ? b : idom[b]);
        }
    }
}

}  // namespace

std::int64_t jumpTarget(const Instruction& instruction) {
    // Computed in 64 signed bits, so a backward jump past the start of the code gives a negative
    // offset that findLeaders can report.
    return std::int64_t{instruction.offset} + instruction.length + instruction.offsetOperand;
}

std::int32_t FlowGraph::blockAt(std::uint32_t offset) const {
    return offset < blockAtOffset_.size() ? blockAtOffset_[offset] : -1;
}

std::int32_t FlowGraph::instructionAt(std::uint32_t offset) const {
    return offset < instructionAtOffset_.size() ? instructionAtOffset_[offset] : -1;
}

bool FlowGraph::dominates(std::uint32_t a, std::uint32_t b) const {
    // A block without a dominator, as an unreachable one is, is dominated by nothing here, not
    // even by itself; any other block dominates itself.
    if (a >= blocks.size() || b >= blocks.size() || blocks[b].idom < 0) {
        return false;
    }
    while (true) {
        if (a == b) {
            return true;
        }
        auto up = static_cast<std::uint32_t>(blocks[b].idom);
        if (up == b) {
            return false;
        }
        b = up;
    }
}

FlowGraph buildFlowGraph(std::span<const std::uint8_t> code, std::span<const ExceptionInfo> exceptions) {
    FlowGraph graph;
    // Both tables must have their full size before decodeAll, which writes into them by offset.
    graph.instructionAtOffset_.assign(code.size(), -1);
    graph.blockAtOffset_.assign(code.size(), -1);
    graph.code.reserve(code.size() / 2 + 1);
    decodeAll(code, graph);
    // Empty code, or a first instruction that cannot be read, gives a graph without blocks; the
    // steps below take block 0 for granted.
    if (graph.code.empty()) {
        return graph;
    }
    std::vector<bool> leader = findLeaders(graph, exceptions, code.size(), graph.faults);
    for (std::uint32_t i = 0; i < graph.code.size(); ++i) {
        const Instruction& instruction = graph.code[i];
        if (leader[instruction.offset] || graph.blocks.empty()) {
            FlowBlock block;
            block.start = instruction.offset;
            block.first = i;
            graph.blockAtOffset_[instruction.offset] = static_cast<std::int32_t>(graph.blocks.size());
            graph.blocks.push_back(std::move(block));
        }
        // Each instruction extends the open block: `last` is the index of its final instruction,
        // inclusive, while `end` is the offset just after it.
        graph.blocks.back().last = i;
        graph.blocks.back().end = instruction.offset + instruction.length;
    }
    linkBlocks(graph, exceptions);
    markReachable(graph);
    const NormalGraph normal = normalGraph(graph);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> retreating;
    std::vector<std::uint32_t> order = reversePostorder(normal, retreating);
    findDominators(graph, normal, order);
    for (const auto& [from, to] : retreating) {
        // A loop's head must lie on every way to the edge that returns to it. If block 0 branches
        // to both 1 and 2, and these jump to each other, the edge from 2 back to 1 fails the test,
        // because 2 is also reached without 1: the offset of block 1 is then noted, once, as
        // irreducible.
        if (graph.dominates(to, from)) {
            graph.blocks[to].loopHead = true;
        } else if (std::find(graph.irreducibleAt.begin(), graph.irreducibleAt.end(), graph.blocks[to].start) ==
                   graph.irreducibleAt.end()) {
            graph.irreducibleAt.push_back(graph.blocks[to].start);
        }
    }
    // The edges come in the order of the search, so the offsets are sorted to stand in code order.
    std::sort(graph.irreducibleAt.begin(), graph.irreducibleAt.end());
    return graph;
}

}  // namespace tolvask
