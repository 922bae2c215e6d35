// The flow graph of one body: its instructions decoded once, cut into basic
// blocks, with the normal and exception edges between them, dominators and
// the loops they give.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/instruction.h"
#include "engine/opcodes.h"

namespace tolvask {

struct ExceptionInfo;

struct FlowBlock {
    std::uint32_t start = 0;  // offset of its first instruction
    std::uint32_t end = 0;    // offset after its last instruction
    std::uint32_t first = 0;  // index of its first instruction in FlowGraph::code
    std::uint32_t last = 0;   // index of its last instruction
    // Blocks the last instruction goes on to, in the order it names them (the
    // fall-through of a conditional branch first, then its target; a
    // lookupswitch's default, then its cases), without repeats.
    std::span<const std::uint32_t> successors;
    // Handlers of the exception entries whose range covers the block, in
    // table order: entry index and the handler's block. None when nothing
    // in the block can throw.
    std::span<const std::pair<std::uint32_t, std::uint32_t>> handlers;
    bool reachable = false;
    // The block's immediate dominator (itself for the entry; unset, -1, when
    // unreachable). Dominators and loops take a handler as reached from the
    // first block of its try range alone.
    std::int32_t idom = -1;
    bool loopHead = false;  // a back edge goes here
};

// Why a body's graph cannot stand for all of it.
struct FlowFault {
    std::uint32_t offset = 0;
    std::string what;
};

struct FlowGraph {
    // Every instruction from offset 0, in offset order, up to the end of the
    // code or the first that cannot be decoded.
    std::vector<Instruction> code;
    std::vector<FlowBlock> blocks;
    // Offsets where a loop has more than one entry: the head of a retreating
    // edge that does not dominate the edge's source.
    std::vector<std::uint32_t> irreducibleAt;
    // Jumps into the middle of an instruction or out of the code, exception
    // ranges or handlers outside it, an opcode that cannot be decoded.
    std::vector<FlowFault> faults;

    // The block whose first instruction is at `offset`, or -1.
    std::int32_t blockAt(std::uint32_t offset) const;
    // The index in `code` of the instruction at `offset`, or -1.
    std::int32_t instructionAt(std::uint32_t offset) const;
    // Whether block `a` dominates block `b` (both reachable).
    bool dominates(std::uint32_t a, std::uint32_t b) const;

    // A graph is moved, never copied: the blocks view these lists.
    FlowGraph() = default;
    FlowGraph(FlowGraph&&) = default;
    FlowGraph& operator=(FlowGraph&&) = default;
    FlowGraph(const FlowGraph&) = delete;
    FlowGraph& operator=(const FlowGraph&) = delete;

    std::vector<std::uint32_t> successorList_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> handlerList_;
    std::vector<std::int32_t> blockAtOffset_;        // offset -> block starting there
    std::vector<std::int32_t> instructionAtOffset_;  // offset -> instruction starting there
};

// Where the instruction's branch or jump goes: its end plus its displacement.
std::int64_t jumpTarget(const Instruction& instruction);

// Decodes the body once and builds its graph. Work is linear in the size of
// the code and its exception table, times the depth of the dominator tree.
FlowGraph buildFlowGraph(std::span<const std::uint8_t> code, std::span<const ExceptionInfo> exceptions);

}  // namespace tolvask
