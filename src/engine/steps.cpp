#include "engine/steps.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "abc/abc_file.h"
#include "engine/decoding_table.h"
#include "engine/opcodes.h"

namespace tolvask {

bool foldStepIntoCopy(BodyState& state, const ExprItem& value, const std::string& target, std::uint32_t type) {
    // The right side of a && or || ("a && i++ < n") is built above the depth
    // its joined left side waits at: a copy there is part of that side.
    const bool belowCondition = !state.conditionPrefix.empty() && state.exprStack.size() < state.conditionPrefixDepth;
    if (!value.stepped || target.empty() || state.exprStack.empty() || value.stepped->text != target ||
        belowCondition) {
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

namespace {

// A name or a path of names ("Test", "a.b"): read again, it gives what it gave.
bool isNamePath(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '$' || c == '.';
        if (!nameChar) {
            return false;
        }
    }
    return true;
}

// The instruction at `at` as its row decodes it; false past the end or on
// an opcode without a row.
bool decodeAt(const BodyState& state, std::int64_t at, Instruction& instruction) {
    const OpcodeRow* row = at >= 0 ? opcodeRow(static_cast<std::uint8_t>(state.codeByte(at))) : nullptr;
    return row && state.codeByte(at) >= 0 &&
           decodeInstruction(state.body.code.data(), state.body.code.size(), static_cast<std::uint32_t>(at), *row,
                             instruction);
}

// The register a getlocal or setlocal names; -1 for other instructions.
std::int64_t localOperand(const Instruction& instruction, std::uint8_t longForm, std::uint8_t shortForms) {
    if (instruction.opcode >= shortForms && instruction.opcode < shortForms + 4) {
        return instruction.opcode - shortForms;
    }
    return instruction.opcode == longForm ? static_cast<std::int64_t>(instruction.index) : -1;
}

// "c = (a += b) * 2": the compiler keeps the new value in a temporary while
// the copy beneath, converted to the local's type, is stored into another
// local; the temporary is read at once for the value.
bool storesIntoLocalNext(const BodyState& state, std::uint32_t temporary) {
    constexpr std::uint8_t kConversions[] = {0x70, 0x73, 0x74, 0x75, 0x76, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x88};
    Instruction instruction;
    std::int64_t at = state.next;
    if (!decodeAt(state, at, instruction)) {
        return false;
    }
    if (std::find(std::begin(kConversions), std::end(kConversions), instruction.opcode) != std::end(kConversions)) {
        at += instruction.length;
        if (!decodeAt(state, at, instruction)) {
            return false;
        }
    }
    std::int64_t stored = localOperand(instruction, 0x63, 0xD4);
    if (stored < 0 || stored == temporary) {
        return false;
    }
    at += instruction.length;
    return decodeAt(state, at, instruction) && localOperand(instruction, 0x62, 0xD0) == temporary;
}

// asc keeps the value of a script's last statement in a temporary for the
// return that ends its initializer: the value is the statement.
bool returnedNext(const BodyState& state, std::uint32_t temporary) {
    if (!state.initialisesScript()) {
        return false;
    }
    Instruction instruction;
    std::int64_t at = state.next;
    if (!decodeAt(state, at, instruction) || localOperand(instruction, 0x62, 0xD0) != temporary) {
        return false;
    }
    at += instruction.length;
    return decodeAt(state, at, instruction) && instruction.opcode == kReturnValue;
}

}  // namespace

bool keepInTemporary(BodyState& state, ExprItem* value, std::uint32_t index) {
    if (index >= state.temporaries.size() || !state.temporaries[index] || state.registers[index] ||
        !state.conditionPrefix.empty()) {
        return false;
    }
    const ExprItem* copy = state.exprStack.empty() ? nullptr : state.exprStack.back();
    // A stepped value waits for the store it is made for; the scope object a
    // name was found on and a copy of a name can be read as often as the
    // compiler reads them. (A constant stays declared: the index of a for-each
    // loop is one.)
    bool keep = value->stepped || value->text.empty() ||
                (copy == value && (value->isVariable || isNamePath(value->text) || storesIntoLocalNext(state, index))) ||
                returnedNext(state, index);
    if (!keep) {
        return false;
    }
    state.registers[index] = value;
    return true;
}

void findTemporaries(BodyState& state) {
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
