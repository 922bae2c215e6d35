// The domain-memory instructions (Alchemy, Haxe and ASC 2.0's inlined
// intrinsics): printed as calls of the functions of avm2.intrinsics.memory,
// which compile back to the same instructions.
#include "abc/abc_file.h"
#include "engine/handlers.h"
#include "structure/print_context.h"

namespace tolvask::handlers {
namespace {

constexpr const char* kMemoryPackage = "avm2.intrinsics.memory";

struct MemoryRow {
    std::uint8_t opcode;
    const char* function;
    int operands;        // popped from the stack, the first pushed first
    const char* result;  // the type of the value left on the stack; null for a store
};

constexpr MemoryRow kMemoryRows[] = {
    {0x35, "li8", 1, "int"},    {0x36, "li16", 1, "int"},  {0x37, "li32", 1, "int"},  {0x38, "lf32", 1, "Number"},
    {0x39, "lf64", 1, "Number"}, {0x3A, "si8", 2, nullptr}, {0x3B, "si16", 2, nullptr}, {0x3C, "si32", 2, nullptr},
    {0x3D, "sf32", 2, nullptr}, {0x3E, "sf64", 2, nullptr}, {0x50, "sxi1", 1, "int"},  {0x51, "sxi8", 1, "int"},
    {0x52, "sxi16", 1, "int"},
};

const MemoryRow* memoryRow(std::uint8_t opcode) {
    for (const MemoryRow& row : kMemoryRows) {
        if (row.opcode == opcode) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

void domainMemory(BodyState& state, const Instruction& instruction) {
    const MemoryRow* row = memoryRow(instruction.opcode);
    if (!row) {
        state.rejected = true;
        return;
    }
    // A store takes (value, address): the address is on top.
    std::string arguments;
    std::vector<ExprItem*> operands(static_cast<std::size_t>(row->operands));
    for (auto it = operands.rbegin(); it != operands.rend(); ++it) {
        *it = state.pop();
    }
    for (std::size_t i = 0; i < operands.size(); ++i) {
        arguments += (i ? ", " : "") + operands[i]->text;
    }
    state.context.packageImports.insert(kMemoryPackage);
    std::string text = std::string(row->function) + "(" + arguments + ")";
    if (!row->result) {
        state.emit(text + ";");
        return;
    }
    ExprItem* item = state.makeTyped(row->result, std::move(text));
    state.push(item);
}

}  // namespace tolvask::handlers
