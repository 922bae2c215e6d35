#include "engine/flow_graph.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "abc/records.h"
#include "engine/decoding_table.h"

namespace tolvask {
namespace {

constexpr std::uint8_t kThrow = 0x03;
constexpr std::uint8_t kJump = 0x10;
constexpr std::uint8_t kLookupSwitch = 0x1B;
constexpr std::uint8_t kReturnVoid = 0x47;
constexpr std::uint8_t kReturnValue = 0x48;

// Rounds of the dominator fixpoint: a reducible graph settles in two or
// three; past this the graph is taken as it stands (hostile shapes only).
constexpr int kMaxDominatorRounds = 64;

std::string offsetText(const char* format, std::int64_t value) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<long long>(value));
    return text;
}

// The offsets the instruction may go on to, in the order it names them.
std::vector<std::int64_t> targetsOf(const Instruction& instruction) {
    const std::int64_t after = std::int64_t{instruction.offset} + instruction.length;
    const std::uint8_t opcode = instruction.opcode;
    if (opcode == kThrow || opcode == kReturnVoid || opcode == kReturnValue) {
        return {};
    }
    if (opcode == kJump) {
        return {jumpTarget(instruction)};
    }
    if (isConditionalBranch(opcode)) {
        return {after, jumpTarget(instruction)};
    }
    if (opcode == kLookupSwitch) {
        std::vector<std::int64_t> targets{std::int64_t{instruction.offset} + instruction.offsetOperand};
        for (std::int32_t caseOffset : instruction.caseOffsets) {
            targets.push_back(std::int64_t{instruction.offset} + caseOffset);
        }
        return targets;
    }
    return {after};
}

// The value a block's branch or lookupswitch decides on, when the
// instruction before it pushes a constant: pushtrue, pushfalse, pushbyte,
// pushshort. Such a decision has one way on; the others never run.
std::optional<std::int64_t> constantDecision(const FlowGraph& graph, const FlowBlock& block) {
    std::uint32_t i = block.last;
    while (i > block.first) {
        const Instruction& before = graph.code[--i];
        switch (before.opcode) {
            case 0xEF:
            case 0xF0:
            case 0xF1:
                continue;  // debug
            case 0x26:
                return 1;
            case 0x27:
                return 0;
            case 0x24:
                return static_cast<std::int8_t>(before.byte);
            case 0x25:
                return before.index;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// The targets of a block's last instruction that can run.
std::vector<std::int64_t> liveTargets(const FlowGraph& graph, const FlowBlock& block) {
    const Instruction& last = graph.code[block.last];
    std::vector<std::int64_t> targets = targetsOf(last);
    const bool oneOperand = last.opcode == 0x11 || last.opcode == 0x12;
    if (!oneOperand && last.opcode != kLookupSwitch) {
        return targets;
    }
    std::optional<std::int64_t> value = constantDecision(graph, block);
    if (!value) {
        return targets;
    }
    if (oneOperand) {
        const bool taken = (*value != 0) == (last.opcode == 0x11);
        return {targets[taken ? 1 : 0]};
    }
    // A number that names no case goes to the default.
    const auto cases = static_cast<std::int64_t>(last.caseOffsets.size());
    return {*value >= 0 && *value < cases ? targets[static_cast<std::size_t>(*value) + 1] : targets[0]};
}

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
            leader[static_cast<std::size_t>(offset)] = true;
        } else if (!end || offset != static_cast<std::int64_t>(size)) {
            faults.push_back({from, offsetText(what, offset)});
        }
    };
    if (!graph.code.empty()) {
        leader[0] = true;
    }
    for (const Instruction& instruction : graph.code) {
        if (!endsBlock(instruction.opcode)) {
            continue;
        }
        const std::int64_t after = std::int64_t{instruction.offset} + instruction.length;
        if (static_cast<std::size_t>(after) < size) {
            leader[static_cast<std::size_t>(after)] = true;
        }
        std::vector<std::int64_t> targets = targetsOf(instruction);
        for (std::int64_t target : targets) {
            if (target == after && static_cast<std::size_t>(after) >= size) {
                continue;  // the code ends: the body returns there
            }
            mark(target, instruction.offset, "a jump goes to offset %lld, where no instruction begins");
        }
    }
    for (const ExceptionInfo& entry : exceptions) {
        mark(entry.from, entry.from, "an exception range begins at offset %lld, where no instruction begins");
        mark(entry.to, entry.from, "an exception range ends at offset %lld, where no instruction begins", true);
        mark(entry.target, entry.target, "an exception handler begins at offset %lld, where no instruction begins");
    }
    return leader;
}

void addEdge(FlowGraph& graph, std::uint32_t from, std::uint32_t to) {
    graph.blocks[to].predecessors.push_back(from);
}

void linkBlocks(FlowGraph& graph, std::span<const ExceptionInfo> exceptions) {
    for (std::uint32_t b = 0; b < graph.blocks.size(); ++b) {
        FlowBlock& block = graph.blocks[b];
        for (std::int64_t target : liveTargets(graph, block)) {
            std::int32_t to =
                target >= 0 && target <= 0xFFFFFFFFLL ? graph.blockAt(static_cast<std::uint32_t>(target)) : -1;
            if (to < 0) {
                continue;
            }
            auto toBlock = static_cast<std::uint32_t>(to);
            if (std::find(block.successors.begin(), block.successors.end(), toBlock) == block.successors.end()) {
                block.successors.push_back(toBlock);
            }
        }
        for (std::uint32_t e = 0; e < exceptions.size(); ++e) {
            const ExceptionInfo& entry = exceptions[e];
            std::int32_t handler = graph.blockAt(entry.target);
            if (handler >= 0 && entry.from <= block.start && block.start < entry.to) {
                block.handlers.emplace_back(e, static_cast<std::uint32_t>(handler));
            }
        }
    }
    for (std::uint32_t b = 0; b < graph.blocks.size(); ++b) {
        for (std::uint32_t to : graph.blocks[b].successors) {
            addEdge(graph, b, to);
        }
        for (const auto& [entry, handler] : graph.blocks[b].handlers) {
            if (std::find(graph.blocks[b].successors.begin(), graph.blocks[b].successors.end(), handler) ==
                graph.blocks[b].successors.end()) {
                addEdge(graph, b, handler);
            }
        }
    }
}

// Depth-first from the entry: the reachable blocks in reverse postorder,
// and each retreating edge (to a block still on the path).
std::vector<std::uint32_t> reversePostorder(FlowGraph& graph,
                                            std::vector<std::pair<std::uint32_t, std::uint32_t>>& retreating) {
    const std::size_t count = graph.blocks.size();
    std::vector<std::uint32_t> order;
    if (count == 0) {
        return order;
    }
    enum : std::uint8_t { Unseen, OnPath, Done };
    std::vector<std::uint8_t> mark(count, Unseen);
    // Explicit stack: a hostile body nests deeper than the call stack would.
    struct Frame {
        std::uint32_t block;
        std::size_t next;
    };
    std::vector<Frame> stack{{0, 0}};
    mark[0] = OnPath;
    graph.blocks[0].reachable = true;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const FlowBlock& block = graph.blocks[frame.block];
        const std::size_t edges = block.successors.size() + block.handlers.size();
        if (frame.next == edges) {
            mark[frame.block] = Done;
            order.push_back(frame.block);
            stack.pop_back();
            continue;
        }
        const std::size_t i = frame.next++;
        const std::uint32_t to =
            i < block.successors.size() ? block.successors[i] : block.handlers[i - block.successors.size()].second;
        if (mark[to] == Unseen) {
            mark[to] = OnPath;
            graph.blocks[to].reachable = true;
            stack.push_back({to, 0});
        } else if (mark[to] == OnPath) {
            retreating.emplace_back(frame.block, to);
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

// Cooper, Harvey and Kennedy's iterative dominators over reverse postorder.
void findDominators(FlowGraph& graph, const std::vector<std::uint32_t>& order) {
    if (order.empty()) {
        return;
    }
    std::vector<std::uint32_t> position(graph.blocks.size(), 0);
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        position[order[i]] = i;
    }
    auto intersect = [&](std::uint32_t a, std::uint32_t b) {
        while (a != b) {
            while (position[a] > position[b]) {
                a = static_cast<std::uint32_t>(graph.blocks[a].idom);
            }
            while (position[b] > position[a]) {
                b = static_cast<std::uint32_t>(graph.blocks[b].idom);
            }
        }
        return a;
    };
    graph.blocks[order[0]].idom = static_cast<std::int32_t>(order[0]);
    bool changed = true;
    for (int round = 0; changed && round < kMaxDominatorRounds; ++round) {
        changed = false;
        for (std::size_t i = 1; i < order.size(); ++i) {
            FlowBlock& block = graph.blocks[order[i]];
            std::int32_t idom = -1;
            for (std::uint32_t p : block.predecessors) {
                if (graph.blocks[p].idom < 0) {
                    continue;
                }
                idom = idom < 0 ? static_cast<std::int32_t>(p)
                                : static_cast<std::int32_t>(intersect(p, static_cast<std::uint32_t>(idom)));
            }
            if (idom != block.idom) {
                block.idom = idom;
                changed = true;
            }
        }
    }
}

}  // namespace

std::int64_t jumpTarget(const Instruction& instruction) {
    return std::int64_t{instruction.offset} + instruction.length + instruction.offsetOperand;
}

bool isConditionalBranch(std::uint8_t opcode) {
    return (opcode >= 0x0C && opcode <= 0x0F) || (opcode >= 0x11 && opcode <= 0x1A);
}

bool endsBlock(std::uint8_t opcode) {
    return isConditionalBranch(opcode) || opcode == kJump || opcode == kLookupSwitch || opcode == kThrow ||
           opcode == kReturnVoid || opcode == kReturnValue;
}

std::int32_t FlowGraph::blockAt(std::uint32_t offset) const {
    return offset < blockAtOffset_.size() ? blockAtOffset_[offset] : -1;
}

std::int32_t FlowGraph::instructionAt(std::uint32_t offset) const {
    return offset < instructionAtOffset_.size() ? instructionAtOffset_[offset] : -1;
}

bool FlowGraph::dominates(std::uint32_t a, std::uint32_t b) const {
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
    graph.instructionAtOffset_.assign(code.size(), -1);
    graph.blockAtOffset_.assign(code.size(), -1);
    decodeAll(code, graph);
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
        graph.blocks.back().last = i;
        graph.blocks.back().end = instruction.offset + instruction.length;
    }
    linkBlocks(graph, exceptions);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> retreating;
    std::vector<std::uint32_t> order = reversePostorder(graph, retreating);
    findDominators(graph, order);
    for (const auto& [from, to] : retreating) {
        if (graph.dominates(to, from)) {
            graph.blocks[to].loopHead = true;
        } else if (std::find(graph.irreducibleAt.begin(), graph.irreducibleAt.end(), graph.blocks[to].start) ==
                   graph.irreducibleAt.end()) {
            graph.irreducibleAt.push_back(graph.blocks[to].start);
        }
    }
    std::sort(graph.irreducibleAt.begin(), graph.irreducibleAt.end());
    return graph;
}

}  // namespace tolvask
