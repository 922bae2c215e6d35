#include "engine/body_check.h"

#include <algorithm>
#include <string_view>

#include "structure/output_lines.h"

namespace tolvask {
namespace {

// Instructions whose work shows in the source as a statement of its own
// or a part of one that must not go: calls, constructions, stores, steps of
// a local, returns and throws. The rest only make values, which the rules
// may read ahead of the pass or leave out on purpose (the pop of a && value,
// a jump that the structure stands for).
bool hasEffect(std::uint8_t opcode) {
    switch (opcode) {
        case 0x03:  // throw
        case 0x05:  // setsuper
        case 0x3A:  // si8
        case 0x3B:  // si16
        case 0x3C:  // si32
        case 0x3D:  // sf32
        case 0x3E:  // sf64
        case 0x41:  // call
        case 0x42:  // construct
        case 0x43:  // callmethod
        case 0x44:  // callstatic
        case 0x45:  // callsuper
        case 0x46:  // callproperty
        case 0x47:  // returnvoid
        case 0x48:  // returnvalue
        case 0x49:  // constructsuper
        case 0x4A:  // constructprop
        case 0x4C:  // callproplex
        case 0x4E:  // callsupervoid
        case 0x4F:  // callpropvoid
        case 0x61:  // setproperty
        case 0x63:  // setlocal
        case 0x68:  // initproperty
        case 0x6A:  // deleteproperty
        case 0x6D:  // setslot
        case 0x6F:  // setglobalslot
        case 0x92:  // inclocal
        case 0x94:  // declocal
        case 0xC2:  // inclocal_i
        case 0xC3:  // declocal_i
        case 0xD4:  // setlocal_0
        case 0xD5:  // setlocal_1
        case 0xD6:  // setlocal_2
        case 0xD7:  // setlocal_3
            return true;
        default:
            return false;
    }
}

// The throw at the end of a finally's code, of the value its catch-all
// handler kept in a register: "finally" in the source says it.
bool rethrowsKeptValue(const FlowGraph& graph, std::uint32_t index) {
    if (graph.code[index].opcode != 0x03) {
        return false;
    }
    while (index > 0) {
        const std::uint8_t opcode = graph.code[--index].opcode;
        if (opcode == 0x08 || opcode == 0xEF || opcode == 0xF0 || opcode == 0xF1) {
            continue;  // kill, debug
        }
        return opcode == 0x62 || (opcode >= 0xD0 && opcode <= 0xD3);  // getlocal
    }
    return false;
}

// Lines the pass prints where a jump or a condition found no structure.
constexpr std::string_view kFlowMarkers[] = {
    "past the end of its loop",
    "a part of this condition read apart",
};

}  // namespace

std::optional<FlowFault> checkPrintedBody(const FlowGraph& graph, const PrintedBody& printed) {
    if (printed.unstructured >= 0) {
        return FlowFault{
            static_cast<std::uint32_t>(printed.unstructured),
            "no structure says where the instruction at offset " + std::to_string(printed.unstructured) + " goes"};
    }
    const LineList& lines = *printed.lines;
    const std::vector<bool>& decoded = *printed.decoded;
    for (std::size_t i = printed.firstLine; i < lines.size(); ++i) {
        const std::string& text = lines.lines()[i].text;
        if (text.rfind("// TODO:", 0) != 0) {
            continue;
        }
        for (std::string_view marker : kFlowMarkers) {
            if (text.find(marker) != std::string::npos) {
                return FlowFault{0, "a jump found no structure"};
            }
        }
    }
    std::vector<std::uint32_t> dropped;
    for (std::uint32_t offset : printed.droppedHandlers) {
        if (std::int32_t block = graph.blockAt(offset); block >= 0) {
            dropped.push_back(static_cast<std::uint32_t>(block));
        }
    }
    for (std::uint32_t b = 0; b < graph.blocks.size(); ++b) {
        const FlowBlock& block = graph.blocks[b];
        if (!block.reachable || std::any_of(dropped.begin(), dropped.end(),
                                            [&](std::uint32_t handler) { return graph.dominates(handler, b); })) {
            continue;
        }
        for (std::uint32_t i = block.first; i <= block.last; ++i) {
            const Instruction& instruction = graph.code[i];
            if (!hasEffect(instruction.opcode) || (printed.hasFinally && rethrowsKeptValue(graph, i)) ||
                (instruction.offset < decoded.size() && decoded[instruction.offset])) {
                continue;
            }
            return FlowFault{instruction.offset,
                             "the code at offset " + std::to_string(instruction.offset) + " was not printed"};
        }
    }
    return std::nullopt;
}

std::optional<FlowFault> irreducibleLoop(const FlowGraph& graph) {
    if (graph.irreducibleAt.empty()) {
        return std::nullopt;
    }
    std::uint32_t offset = graph.irreducibleAt.front();
    return FlowFault{offset, "a loop with two entries at offset " + std::to_string(offset)};
}

}  // namespace tolvask
