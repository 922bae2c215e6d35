#include "engine/steps.h"

#include <span>

#include "abc/abc_file.h"
#include "engine/decoding_table.h"

namespace tolvask {

bool foldStepIntoCopy(BodyState& state, const ExprItem& value, const std::string& target, std::uint32_t type) {
    if (!value.stepped || target.empty() || state.exprStack.empty() || value.stepped->text != target ||
        !state.conditionPrefix.empty()) {
        return false;
    }
    const char* sign = value.step > 0 ? "++" : "--";
    ExprItem*& copy = state.exprStack.back();
    std::string text;
    if (copy->text == target) {
        text = target + sign;
    } else if (copy->stepped && copy->step == value.step && copy->text == value.text) {
        text = sign + target;
    } else {
        return false;
    }
    ExprItem* expression = state.make(type, std::move(text));
    expression->hasEffect = true;
    copy = expression;
    return true;
}

bool keepInTemporary(BodyState& state, ExprItem* value, std::uint32_t index) {
    if (index >= state.temporaries.size() || !state.temporaries[index] || state.registers[index] ||
        state.exprStack.empty() || !state.conditionPrefix.empty()) {
        return false;
    }
    const ExprItem* copy = state.exprStack.back();
    bool receiver = value->isVariable && copy == value;
    bool stepped = value->stepped && (copy == value || copy == value->stepped);
    if (!receiver && !stepped) {
        return false;
    }
    state.registers[index] = value;
    return true;
}

void findTemporaries(BodyState& state) {
    constexpr std::uint8_t kKill = 0x08;
    state.temporaries.assign(kRegisterCount, false);
    std::span<const std::uint8_t> code = state.body.code;
    Instruction instruction;
    for (std::uint32_t offset = 0; offset < code.size(); offset += instruction.length) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            break;
        }
        if (instruction.opcode == kKill) {
            state.temporaries[instruction.index] = true;
        }
    }
}

}  // namespace tolvask
