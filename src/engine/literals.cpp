// Literals, stack operations, conversions and unary operators.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "abc/abc_file.h"
#include "engine/decoding_table.h"
#include "engine/e4x_filters.h"
#include "engine/handlers.h"
#include "engine/local_types.h"
#include "engine/opcodes.h"
#include "names/multiname_text.h"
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

// The operator in front of its operand. A repeated operator stays: as a value
// "!!a" is a Boolean, "~~n" an int, "- -s" a Number, none of them "a". A sign
// before a sign is parenthesised, since "--" and "++" would read as steps.
std::string prefixed(char sign, const ExprItem& operand) {
    const std::string& text = operand.text;
    bool signs = (sign == '-' || sign == '+') && !text.empty() && (text[0] == '-' || text[0] == '+');
    return std::string(1, sign) + (signs ? "(" + text + ")" : wrapOperand(text));
}

ExprItem* top(BodyState& state) {
    if (state.exprStack.empty()) {
        state.push(state.make(0, ""));
    }
    return state.exprStack.back();
}

// A number literal, or a value of a number type: "+" changes nothing.
bool isNumberAlready(const BodyState& state, const ExprItem& value) {
    const AbcFile& abc = state.abc;
    if (value.type != 0 && (value.type == abc.numberType || value.type == abc.intType || value.type == abc.uintType)) {
        return true;
    }
    const std::string& text = value.text;
    std::size_t digit = !text.empty() && text[0] == '-' ? 1 : 0;
    return value.isConstant && digit < text.size() && text[digit] >= '0' && text[digit] <= '9';
}

// Whether the convert_d about to be printed is the compiler's: before a store
// that converts the value by itself (a Number local as its stores show, a
// property, a slot, the return of a Number), or on the old value of a step.
bool compilerConverts(const BodyState& state) {
    std::int64_t at = state.next;
    bool copied = state.codeByte(at) == kDup;
    if (copied) {
        ++at;
    }
    int opcode = state.codeByte(at);
    // "x++" on an untyped value: the old value, made a number, is kept while its copy steps.
    constexpr std::uint8_t kSteps[] = {0x91, 0x93, 0xC0, 0xC1};  // increment, decrement and their _i forms
    if (copied && std::find(std::begin(kSteps), std::end(kSteps), opcode) != std::end(kSteps)) {
        return true;
    }
    // setsuper, setproperty, initproperty, setslot, setglobalslot
    constexpr std::uint8_t kStores[] = {0x05, 0x61, 0x68, 0x6D, 0x6F};
    if (std::find(std::begin(kStores), std::end(kStores), opcode) != std::end(kStores)) {
        return true;
    }
    if (opcode == kReturnValue) {
        return state.method && multinameText(state.abc, state.method->return_type).nameText == "Number";
    }
    std::int64_t reg = -1;
    if (opcode >= 0xD4 && opcode <= 0xD7) {
        reg = opcode - 0xD4;
    } else if (opcode == 0x63) {
        Instruction store;
        if (decodeInstruction(state.body.code.data(), state.body.code.size(), static_cast<std::uint32_t>(at),
                              *opcodeRow(0x63), store)) {
            reg = store.index;
        }
    }
    if (reg < 0 || static_cast<std::size_t>(reg) >= state.localTypes.size()) {
        return false;
    }
    const LocalType& local = state.localTypes[static_cast<std::size_t>(reg)];
    return local.known() && local.builtin && std::string_view(local.builtin) == "Number";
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
    pushConstant(state, state.abc.numberType, numberLiteral(state.abc.doubles[instruction.index]));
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
    case 0x76:  // convert_b
    case 0x81:  // coerce_b
        if (item->isConstant && item->type != abc.booleanType) {
            // A number or string made Boolean is no true or false the branch
            // rules may settle: "1 && b" would lose its right side. The copy
            // a dup shares keeps its own type.
            item = state.context.itemPool.clone(*item);
            item->isConstant = false;
            state.exprStack.back() = item;
        }
        item->type = abc.booleanType;
        break;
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
    if (!isNumberAlready(state, *converted) && !compilerConverts(state)) {
        converted->text = prefixed('+', *converted);
    }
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

// The right side of a && or || that ends in a not takes the left side with
// it, as a comparison does; a not deeper in that side leaves it alone.
// "!(a == b)" is "a != b" for every value: the negation a comparison knows
// is printed in its place.
void logicalNot(BodyState& state, const Instruction&) {
    ExprItem* value = state.pop();
    const std::string* exact = value->exactNegation();
    std::string text = exact ? *exact : prefixed('!', *value);
    if (!state.conditionPrefix.empty() && state.exprStack.size() + 1 == state.conditionPrefixDepth) {
        text = std::move(state.conditionPrefix) + text;
        state.conditionPrefix.clear();
        exact = nullptr;
    }
    ExprItem* result = state.make(state.abc.booleanType, std::move(text));
    if (exact) {
        result->negatedOf = result->text;
        result->negatedText = value->text;
    }
    state.push(result);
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
