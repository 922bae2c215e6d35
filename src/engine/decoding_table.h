// The opcodes the engine decodes: operand layout and handler of each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/instruction.h"
#include "engine/opcodes.h"

namespace tolvask {

enum class OperandLayout {
    None,
    U30,           // one u30
    U30U30,        // two u30
    S24,           // a branch displacement
    U8,            // one byte
    LookupSwitch,  // s24 default, u30 case count n, n + 1 s24 case offsets
    Debug,         // u8, u30, u8, u30: byte, index and second hold the first three
};

struct OpcodeRow {
    std::uint8_t opcode;
    const char* mnemonic;
    OperandLayout layout;
    Handler handler;
    bool registerOperand;  // the first u30 names a register
};

// Instructions the rules that look back at the previous opcode see through:
// the debug ones, and convert_b, which ASC 2.0 puts between the dup of a &&
// or || operand and its branch.
inline bool keepsPreviousOpcode(std::uint8_t opcode) {
    return isDebugOpcode(opcode) || opcode == kConvertB;
}

// The row of an opcode, or null when the engine does not decode it.
const OpcodeRow* opcodeRow(std::uint8_t opcode);

// Reads the operands of the instruction at `offset` as its row lays them
// out. False when they run past the end of the code or name a register the
// table cannot hold.
bool decodeInstruction(const std::uint8_t* code, std::size_t size, std::uint32_t offset, const OpcodeRow& row,
                       Instruction& out);

}  // namespace tolvask
