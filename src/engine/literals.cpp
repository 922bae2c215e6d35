// Literals, stack operations, conversions and unary operators.
#include "abc/abc_file.h"
#include "engine/e4x_filters.h"
#include "engine/handlers.h"
#include "structure/number_text.h"
#include "structure/operators.h"
#include "structure/print_context.h"
#include "structure/string_literal.h"

namespace tolvask::handlers {
namespace {

ExprItem* pushConstant(BodyState& state, std::uint32_t type, std::string text) {
    ExprItem* item = state.make(type, std::move(text));
    item->isConstant = true;
    state.push(item);
    return item;
}

// The operand of a unary operator: its own sign dropped when the operator
// repeats it on a single operand ("!!a" is "a"), otherwise the operator in front.
std::string prefixed(char sign, const ExprItem& operand) {
    const std::string& text = operand.text;
    if (!text.empty() && text[0] == sign && isSingleOperand(text.substr(1))) {
        return text.substr(1);
    }
    return std::string(1, sign) + wrapOperand(text);
}

ExprItem* top(BodyState& state) {
    if (state.exprStack.empty()) {
        state.push(state.make(0, ""));
    }
    return state.exprStack.back();
}

}  // namespace

void nop(BodyState&, const Instruction&) {}

void pushNull(BodyState& state, const Instruction&) { state.push(state.make(state.abc.objectType, "null")); }

void pushUndefined(BodyState& state, const Instruction&) {
    state.push(state.make(state.abc.undefinedType, "undefined"));
}

void pushByte(BodyState& state, const Instruction& instruction) {
    if (skipFilterIndexStore(state, instruction)) {
        return;
    }
    int value = static_cast<std::int8_t>(instruction.byte);
    ExprItem* item = pushConstant(state, state.abc.intType, std::to_string(value));
    // The junk some obfuscators put at the start of a body: pushbyte 37, pushbyte 34.
    if (value == 37 && state.instructionCount == 1) {
        ++state.junkCount;
        item->isJunk = true;
    } else if (value == 34 && state.instructionCount == 2 && state.junkCount == 1) {
        item->isJunk = true;
    }
}

void pushShort(BodyState& state, const Instruction& instruction) {
    pushConstant(state, state.abc.intType, std::to_string(static_cast<std::int32_t>(instruction.index)));
}

void pushTrue(BodyState& state, const Instruction&) {
    pushConstant(state, state.abc.booleanType, "true")->value = 1;
    if (state.instructionCount < 2) {
        ++state.junkCount;
    }
}

void pushFalse(BodyState& state, const Instruction&) {
    pushConstant(state, state.abc.booleanType, "false")->value = 0;
    if (state.instructionCount < 2) {
        ++state.junkCount;
    }
}

void pushNan(BodyState& state, const Instruction&) { state.push(state.make(state.abc.numberType, "NaN")); }

void pushString(BodyState& state, const Instruction& instruction) {
    const std::string* text = state.abc.stringAt(instruction.index);
    if (!text) {
        state.rejected = true;
        return;
    }
    pushConstant(state, state.abc.stringType, quoteString(*text));
}

void pushInt(BodyState& state, const Instruction& instruction) {
    if (instruction.index >= state.abc.ints.size()) {
        state.rejected = true;
        return;
    }
    pushConstant(state, state.abc.intType, std::to_string(state.abc.ints[instruction.index]));
}

void pushUint(BodyState& state, const Instruction& instruction) {
    if (instruction.index >= state.abc.uints.size()) {
        state.rejected = true;
        return;
    }
    pushConstant(state, state.abc.uintType, std::to_string(state.abc.uints[instruction.index]));
}

void pushDouble(BodyState& state, const Instruction& instruction) {
    if (instruction.index >= state.abc.doubles.size()) {
        state.rejected = true;
        return;
    }
    pushConstant(state, state.abc.numberType, numberText(state.abc.doubles[instruction.index]));
}

// A value discarded is a statement when making it did something: a call,
// a construction, a property read, a delete. ASC 2.0 writes every call
// statement so. The copy of a && or || operand is no statement: printed, the
// call would run twice, and before the branch that guards the other side.
void pop(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    if (value == state.shortCircuitCopy) {
        state.shortCircuitCopy = nullptr;
        return;
    }
    if (!state.conditionPrefix.empty() && state.exprStack.size() + 1 == state.conditionPrefixDepth) {
        // "a && a.f();": the right side runs only when the left lets it. A
        // prefix left by a && or || deeper in the value is not this one's.
        std::string statement = std::move(state.conditionPrefix) + value->text + ";";
        state.conditionPrefix.clear();
        state.emit(std::move(statement));
        return;
    }
    if (value->hasEffect) {
        state.emit(value->text + ";");
    }
}

void dup(BodyState& state, const Instruction&) { state.push(top(state)); }

void swap(BodyState& state, const Instruction&) {
    ExprItem* a = state.pop();
    ExprItem* b = state.pop();
    state.push(a);
    state.push(b);
    std::uint32_t boolean = state.abc.booleanType;
    if (state.instructionCount <= 2 && boolean != 0 && a->type == boolean && b->type == boolean && a->isConstant &&
        b->isConstant) {
        ++state.junkCount;
    }
}

void changeType(BodyState& state, const Instruction& instruction) {
    ExprItem* item = top(state);
    const AbcFile& abc = state.abc;
    switch (instruction.opcode) {
    case 0x70:  // convert_s
    case 0x71:  // esc_xelem
    case 0x72:  // esc_xattr
    case 0x85:  // coerce_s
        item->type = abc.stringType;
        break;
    case 0x73: item->type = abc.intType; break;      // convert_i
    case 0x74: item->type = abc.uintType; break;     // convert_u
    case 0x76: item->type = abc.booleanType; break;  // convert_b
    case 0x81: item->type = abc.booleanType; break;  // coerce_b
    case 0x83: item->type = abc.intType; break;      // coerce_i
    case 0x84: item->type = abc.numberType; break;   // coerce_d
    case 0x88: item->type = abc.uintType; break;     // coerce_u
    case 0x80: item->type = instruction.index; break;  // coerce
    case 0x82: item->type = 0; break;                // coerce_a
    default: break;
    }
}

void convertDouble(BodyState& state, const Instruction&) {
    ExprItem* converted = state.context.itemPool.clone(*state.pop());
    converted->type = state.abc.numberType;
    state.push(converted);
}

void asTypeLate(BodyState& state, const Instruction&) {
    ExprItem* type = state.pop();
    ExprItem* value = state.pop();
    state.push(state.make(type->type, formatTwo("%s as %s", *value, *type)));
}

void asType(BodyState& state, const Instruction& instruction) {
    ExprItem* value = state.pop();
    std::string type = state.context.resolvedNameText(instruction.index);
    state.push(state.make(instruction.index, wrapOperand(value->text) + " as " + type));
}

void isType(BodyState& state, const Instruction& instruction) {
    ExprItem* value = state.pop();
    std::string type = state.context.resolvedNameText(instruction.index);
    state.push(state.make(state.abc.booleanType, wrapOperand(value->text) + " is " + type));
}

void negate(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    state.push(state.make(value->type, prefixed('-', *value)));
}

void increment(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    ExprItem* stepped = state.make(value->type, formatOne("%s + 1", *value));
    stepped->stepped = value;
    stepped->step = 1;
    state.push(stepped);
}

void decrement(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    ExprItem* stepped = state.make(value->type, formatOne("%s - 1", *value));
    stepped->stepped = value;
    stepped->step = -1;
    state.push(stepped);
}

void typeOf(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    state.push(state.make(state.abc.stringType, formatOne("typeof(%s)", *value)));
}

void logicalNot(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    state.push(state.make(state.abc.booleanType, prefixed('!', *value)));
}

void bitNot(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    state.push(state.makeTyped("int", prefixed('~', *value)));
}

void in(BodyState& state, const Instruction&) {
    ExprItem* object = state.pop();
    ExprItem* name = state.pop();
    state.push(state.make(state.abc.booleanType, formatTwo("%s in %s", *name, *object)));
}

}  // namespace tolvask::handlers
