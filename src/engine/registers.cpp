// Registers and local variables: getlocal, setlocal, kill, inclocal, declocal.
#include <algorithm>

#include "abc/abc_file.h"
#include "engine/control_flow.h"
#include "engine/decoding_table.h"
#include "engine/handlers.h"
#include "engine/local_types.h"
#include "engine/steps.h"
#include "structure/operators.h"
#include "structure/print_context.h"

namespace tolvask::handlers {
namespace {

std::uint32_t registerOf(const Instruction& instruction, std::uint8_t shortFormBase) {
    if (instruction.opcode >= shortFormBase && instruction.opcode < shortFormBase + 4) {
        return instruction.opcode - shortFormBase;
    }
    return instruction.index;
}

// Its name from the debug information, when the body gives a usable one.
std::string localName(const BodyState& state, std::uint32_t index) {
    auto found = state.names.locals.find(index);
    return found != state.names.locals.end() ? found->second : "_loc_" + std::to_string(index);
}

// "Settings.hits++" and "count += 2" keep a copy of their receiver in a
// register (dup; setlocal) to store back through: a receiver that is a scope or
// a name fixed at compile time is read again by its own text instead, so that
// the statement keeps it.
bool keepsFixedReceiver(const BodyState& state, const ExprItem& value) {
    if (value.scopeKind != ExprItem::FoundScope && value.scopeKind != ExprItem::FixedName) {
        return false;
    }
    return std::find(state.exprStack.begin(), state.exprStack.end(), &value) != state.exprStack.end();
}

// Stores that print nothing and leave the value's text as it is.
bool isHiddenStore(BodyState& state, ExprItem& value, std::uint32_t index) {
    const ControlBlock& block = state.innermost();
    if (inLoopTest(state)) {
        // In a loop's test: the compiler's own temporaries print nothing; a
        // value the test goes on to read is the assignment there
        // ("(x = next()) != null"); any other store runs with the test.
        if (index < state.temporaries.size() && state.temporaries[index]) {
            return true;
        }
        if (std::find(state.exprStack.begin(), state.exprStack.end(), &value) == state.exprStack.end()) {
            return false;
        }
        const ExprItem* held = state.registers[index];
        if (held && held != &value && !value.isVariable) {
            value.text = "(" + held->text + " = " + value.text + ")";
        }
        return true;
    }
    if (block.kind == BlockKind::Switch && block.switchState && block.switchState->readingDispatchOf >= 0) {
        return true;  // the subject of a switch, kept for its comparisons
    }
    if (block.kind == BlockKind::Catch && block.handlerIndex >= 0 &&
        static_cast<std::size_t>(block.handlerIndex) < state.body.exception.size() &&
        state.body.exception[static_cast<std::size_t>(block.handlerIndex)].exc_type == 0) {
        const ExprItem* held = state.registers[index];
        if (held && held->type == 0 && held->text == "*") {
            return true;  // a finally handler keeps its untyped exception value
        }
    }
    if (value.scopeKind == ExprItem::ActivationOrClass) {
        return true;
    }
    if (keepsFixedReceiver(state, value)) {
        state.registers[index] = &value;
        return true;
    }
    if (state.instructionCount <= 5 && state.junkCount >= 2 && value.isConstant && value.type != 0 &&
        value.type == state.abc.booleanType) {
        ++state.junkCount;
        value.isJunk = true;
        return true;
    }
    return false;
}

// The register a getlocal at `offset` reads, or -1 when there is none.
std::int64_t registerReadAt(const BodyState& state, std::uint32_t offset) {
    int opcode = state.codeByte(offset);
    if (opcode >= 0xD0 && opcode <= 0xD3) {
        return opcode - 0xD0;
    }
    const OpcodeRow* row = opcode == 0x62 ? opcodeRow(0x62) : nullptr;
    Instruction read;
    if (!row || !decodeInstruction(state.body.code.data(), state.body.code.size(), offset, *row, read)) {
        return -1;
    }
    return read.index;
}

// Whether the read after a step belongs to the same expression: one is being
// built (a loop test, or values on the stack), and no block ends between the
// two, as the body of a loop ends before the test that a jump leads to.
bool readsStepAsValue(const BodyState& state) {
    const ControlBlock& innermost = state.blockStack.back();
    bool inLoopTest = innermost.kind == BlockKind::While && !innermost.started;
    // In a later part of a && or || (a condition, or a value whose right
    // side is being read) the step runs only when the parts before it let
    // it: it stays in its part.
    const bool inRightSide =
        !state.conditionPrefix.empty() ||
        (!state.openValueJoins.empty() && state.exprStack.size() + 1 == state.openValueJoins.back().stackDepth);
    if (!inLoopTest && state.exprStack.empty() && !inRightSide) {
        return false;
    }
    for (const ControlBlock& block : state.blockStack) {
        if (block.end == state.next || block.elseEnd == state.next) {
            return false;
        }
    }
    return !state.tryStartingAt(state.next) && !state.handlerStartingAt(state.next);
}

// inclocal and declocal. Read before, the old value stays on the stack: "i++"
// in its place. Read at once after, the new value is read: "++i" there.
// Otherwise a statement of its own.
void stepLocal(BodyState& state, const Instruction& instruction, int step) {
    ExprItem* item = state.registers[instruction.index];
    if (!item) {
        return;
    }
    const char* sign = step > 0 ? "++" : "--";
    if (!state.exprStack.empty() && state.exprStack.back() == item) {
        ExprItem* expression = state.make(item->type, item->text + sign);
        expression->hasEffect = true;
        state.exprStack.back() = expression;
        return;
    }
    if (readsStepAsValue(state) && registerReadAt(state, state.next) == instruction.index) {
        state.steppedRead = state.next;
        state.steppedReadSign = sign;
        return;
    }
    state.emit(item->text + sign + ";");
}

// The store of a value that a temporary keeps for reading ("c = (a += b) * 2",
// storesIntoLocalNext in steps.cpp): the assignment becomes that value, so it
// runs where the source wrote it, and prints no statement of its own.
bool assignsHeldValue(BodyState& state, ExprItem& value, std::uint32_t index) {
    const ExprItem* variable = state.registers[index];
    if (!variable || !variable->isVariable || value.isVariable || value.stepped ||
        value.scopeKind != ExprItem::Value || !state.conditionPrefix.empty() || state.innermost().iteration) {
        return false;
    }
    for (std::size_t reg = 0; reg < state.temporaries.size() && reg < kRegisterCount; ++reg) {
        if (reg != index && state.temporaries[reg] && state.registers[reg] == &value) {
            value.text = "(" + variable->text + " = " + value.text + ")";
            return true;
        }
    }
    return false;
}

}  // namespace

void getLocal(BodyState& state, const Instruction& instruction) {
    std::uint32_t index = registerOf(instruction, 0xD0);
    if (!state.registers[index]) {
        state.registers[index] = state.make(0, localName(state, index));
        state.registers[index]->isVariable = true;
    }
    ExprItem* item = state.registers[index];
    if (state.steppedRead == instruction.offset && state.steppedReadSign) {
        item = state.make(item->type, state.steppedReadSign + item->text);
        item->hasEffect = true;
        state.steppedReadSign = nullptr;
    }
    state.push(item);
    if (item->isJunk) {
        state.keepPreviousOpcode = true;
    }
}

void setLocal(BodyState& state, const Instruction& instruction) {
    std::uint32_t index = registerOf(instruction, 0xD4);
    ExprItem* value = state.pop();
    if (state.scan.hiddenStores.contains(instruction.offset)) {
        // A compiler's own bookkeeping (the way on after a finally): kept, never printed.
        if (index < kRegisterCount) {
            state.registers[index] = value;
        }
        return;
    }
    if (auto returned = state.scan.returnsThroughFinally.find(instruction.offset);
        returned != state.scan.returnsThroughFinally.end()) {
        // The register only carries the value across the finally's code.
        std::string valueText = state.conditionPrefix + value->text;
        state.conditionPrefix.clear();
        state.emit("return " + valueText + ";");
        // The returnvalue after the finally's code: printed here.
        state.accountFor(std::int64_t{returned->second} - 1, returned->second);
        follow(state, returned->second);
        return;
    }
    const ExprItem* stepTarget = state.registers[index];
    if ((stepTarget && foldStepIntoCopy(state, *value, stepTarget->text, stepTarget->type)) ||
        keepInTemporary(state, value, index)) {
        return;
    }
    // "s = s + 1" would join a string where "s++" counts.
    const ControlBlock& block = state.innermost();
    if (stepTarget && value->stepped && value->stepped->text == stepTarget->text && state.conditionPrefix.empty() &&
        !block.iteration) {
        state.emit(stepTarget->text + (value->step > 0 ? "++;" : "--;"));
        return;
    }
    if (assignsHeldValue(state, *value, index)) {
        return;
    }
    std::string name;
    bool declaration = false;
    bool copiesThis = false;
    ExprItem* held = state.registers[index];
    if (held && held->text == "this" && index != 0) {
        // A register that held a copy of "this" now gets a variable of its own.
        held = nullptr;
    }
    if (held && (held->scopeKind == ExprItem::CatchScope || held->text.empty() || held->text == "*")) {
        // A register a handler kept its catch scope in, used again (on
        // another path) for a variable: that variable is new.
        held = nullptr;
    }
    if (held) {
        name = held->text;
    } else {
        copiesThis = value->text == "this";
        name = copiesThis ? "this" : localName(state, index);
        declaration = true;
        // A copy of another variable gets an item of its own, so that naming
        // the new variable leaves the old one's name alone.
        ExprItem* variable = value->isVariable && !copiesThis ? state.context.itemPool.clone(*value) : value;
        variable->isVariable = true;
        state.registers[index] = variable;
    }
    if (state.innermost().iteration) {
        // The variable of a for-each loop: named in the loop's header.
        bool overNames = value->text == "__nextname";
        ExprItem* variable = state.registers[index];
        if (isIterationValue(*variable)) {
            variable->text = name;
        }
        storeLoopVariable(state, variable, overNames);
        return;
    }
    if (isHiddenStore(state, *value, index)) {
        return;
    }
    std::string valueText = state.conditionPrefix + value->text;
    state.conditionPrefix.clear();
    // A name read alone (a class, a package variable) is typed by that name
    // for what it makes; the value itself is not of that type (a conversion
    // since retypes it).
    const std::string ownName = value->type != 0 ? state.context.resolvedNameText(value->type) : std::string();
    const bool typedByItsName = value->scopeKind == ExprItem::FixedName && !ownName.empty() &&
                                (value->text == ownName || value->text.ends_with("::" + ownName));
    const std::uint32_t valueType = typedByItsName ? 0 : value->type;
    std::string statement =
        declaration ? fillTemplate("var %s:%s = %s;", {name, declaredLocalType(state, index, valueType), valueText})
                    : fillTemplate("%s = %s;", {name, valueText});
    bool inCatch = state.innermost().kind == BlockKind::Catch;
    // The first store of a catch that keeps the caught value: the header
    // names it. Any other value stored first is a statement of the catch.
    bool firstCatchStore = false;
    if (inCatch && !state.catchLocalStored) {
        const ExceptionInfo* entry = exceptionOf(state, state.innermost());
        const std::string caught =
            entry && entry->var_name != 0 ? state.context.resolvedNameText(entry->var_name) : std::string("e");
        firstCatchStore = value->text.empty() || value->text == caught;
    }
    if (!copiesThis && !firstCatchStore) {
        state.emit(std::move(statement));
    }
    if (inCatch) {
        state.catchLocalStored = true;
    }
    if (value->isVariable) {
        state.registers[index]->text = name;  // the value keeps the name of its own variable
    } else {
        value->text = name;
    }
}

void debugName(BodyState& state, const Instruction& instruction) {
    // A register used again for another variable is named anew before its
    // next declaration; the first names were given before the pass.
    constexpr std::uint8_t kDebugLocal = 1;
    std::uint32_t reg = instruction.second + 1;
    if (instruction.byte != kDebugLocal || reg >= kRegisterCount || state.registers[reg]) {
        return;
    }
    const std::string* text = state.abc.stringAt(instruction.index);
    auto known = state.names.locals.find(reg);
    if (!text || (known != state.names.locals.end() && known->second == *text) || !state.names.usableForLocal(*text)) {
        return;
    }
    state.names.taken.insert(*text);
    state.names.locals[reg] = *text;
}

void kill(BodyState& state, const Instruction& instruction) {
    state.pendingSwitchSubject = state.registers[instruction.index];
    state.registers[instruction.index] = nullptr;
}

void incLocal(BodyState& state, const Instruction& instruction) { stepLocal(state, instruction, 1); }

void decLocal(BodyState& state, const Instruction& instruction) { stepLocal(state, instruction, -1); }

}  // namespace tolvask::handlers
