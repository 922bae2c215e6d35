#include "engine/local_types.h"

#include <algorithm>
#include <span>

#include "abc/abc_file.h"
#include "engine/decoding_table.h"
#include "engine/opcodes.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// The instructions that leave a value of one built-in type, by that type:
// what ASC 2.0 puts before a store into a typed local, and the steps of a
// local in place (inclocal counts in Number, inclocal_i in int).
struct TypeRow {
    std::uint8_t opcode;
    const char* type;
};

constexpr TypeRow kStoredTypes[] = {
    {0x73, "int"},     {0x83, "int"},      // convert_i, coerce_i
    {0x74, "uint"},    {0x88, "uint"},     // convert_u, coerce_u
    {0x75, "Number"},  {0x84, "Number"},   // convert_d, coerce_d
    {0x85, "String"},                      // coerce_s
    {0x76, "Boolean"}, {0x81, "Boolean"},  // convert_b, coerce_b
    {0x82, "*"},                           // coerce_a
};

constexpr TypeRow kSteps[] = {
    {0x92, "Number"},
    {0x94, "Number"},  // inclocal, declocal
    {0xC2, "int"},
    {0xC3, "int"},  // inclocal_i, declocal_i
};

template <std::size_t N>
const char* typeOf(const TypeRow (&rows)[N], std::uint8_t opcode) {
    for (const TypeRow& row : rows) {
        if (row.opcode == opcode) {
            return row.type;
        }
    }
    return nullptr;
}

// Adds what one store or step says; a disagreement makes the register mixed for good.
void record(LocalType& local, std::uint32_t multiname, const char* builtin) {
    if (!multiname && !builtin) {
        local.uncoercedStore = true;
        return;
    }
    if (local.evidence == LocalType::Evidence::None) {
        local.evidence = LocalType::Evidence::OneType;
        local.multiname = multiname;
        local.builtin = builtin;
        return;
    }
    bool sameBuiltin =
        local.builtin == builtin || (local.builtin && builtin && std::string_view(local.builtin) == builtin);
    if (local.evidence == LocalType::Evidence::OneType && (local.multiname != multiname || !sameBuiltin)) {
        local.evidence = LocalType::Evidence::Mixed;
    }
}

// The register a setlocal writes, or -1 for any other instruction.
std::int64_t storedRegister(const Instruction& instruction) {
    if (instruction.opcode >= kSetLocalFirst && instruction.opcode < kSetLocalFirst + 4) {
        return instruction.opcode - kSetLocalFirst;
    }
    return instruction.opcode == kSetLocal ? static_cast<std::int64_t>(instruction.index) : -1;
}

}  // namespace

void findLocalTypes(BodyState& state) {
    state.localTypes.assign(kRegisterCount, LocalType{});
    std::span<const std::uint8_t> code = state.body.code;
    // The instruction before the store, a dup that keeps the value in use passed over.
    Instruction valueMaker;
    Instruction previous;
    Instruction instruction;
    for (std::uint32_t offset = 0; offset < code.size(); offset += instruction.length) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            break;
        }
        std::int64_t reg = storedRegister(instruction);
        if (reg >= 0 && static_cast<std::size_t>(reg) < kRegisterCount) {
            LocalType& local = state.localTypes[static_cast<std::size_t>(reg)];
            const Instruction& maker = previous.opcode == kDup ? valueMaker : previous;
            if (maker.opcode == kCoerce) {
                record(local, maker.index, nullptr);
            } else {
                record(local, 0, typeOf(kStoredTypes, maker.opcode));
            }
        } else if (const char* stepType = typeOf(kSteps, instruction.opcode);
                   stepType && instruction.index < kRegisterCount) {
            record(state.localTypes[instruction.index], 0, stepType);
        }
        if (instruction.opcode != kDup) {
            valueMaker = instruction;
        }
        previous = instruction;
    }
}

std::string declaredLocalType(BodyState& state, std::uint32_t reg, std::uint32_t valueType) {
    const LocalType* local = reg < state.localTypes.size() ? &state.localTypes[reg] : nullptr;
    if (local && local->mixed()) {
        return "*";  // no one type would take every value the body stores
    }
    if (!local || !local->known()) {
        return state.context.resolvedNameText(valueType);
    }
    if (local->multiname != 0) {
        return state.context.resolvedNameText(local->multiname);
    }
    return local->builtin;
}

}  // namespace tolvask
