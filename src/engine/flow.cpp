// Branches, jumps, switch, exception handlers and iteration, decoded without
// rebuilding control structures yet: a forward jump is followed, a branch or
// switch takes its operands and decoding goes on after it.
#include "abc/abc_file.h"
#include "engine/handlers.h"
#include "structure/print_context.h"

namespace tolvask::handlers {

void jump(BodyState& state, const Instruction& instruction) {
    std::int64_t target = std::int64_t{instruction.offset} + instruction.length + instruction.offsetOperand;
    if (target > instruction.offset && target <= static_cast<std::int64_t>(state.body.code.size())) {
        state.next = static_cast<std::uint32_t>(target);
    }
}

void conditionalBranch(BodyState& state, const Instruction& instruction) {
    state.pop();
    if (instruction.opcode != 0x11 && instruction.opcode != 0x12) {  // iftrue and iffalse test one value
        state.pop();
    }
    state.conditionPrefix.clear();
}

void lookupSwitch(BodyState& state, const Instruction&) { state.pop(); }

void newCatch(BodyState& state, const Instruction& instruction) {
    std::string variable;
    if (instruction.index < state.body.exception.size()) {
        variable = state.context.resolvedNameText(state.body.exception[instruction.index].var_name);
    }
    state.push(state.make(0, variable));
    ExprItem* scope = state.make(0, "");
    scope->scopeKind = ExprItem::CatchScope;
    scope->value = static_cast<int>(instruction.index);
    state.push(scope);
}

void hasNext2(BodyState& state, const Instruction&) { state.push(state.make(state.abc.booleanType, "<to complete>")); }

void nextName(BodyState& state, const Instruction&) {
    state.pop();
    state.pop();
    state.push(state.make(state.abc.objectType, "__nextname"));
}

void nextValue(BodyState& state, const Instruction&) {
    state.pop();
    state.pop();
    state.push(state.make(state.abc.objectType, "__nextvalue"));
}

}  // namespace tolvask::handlers
