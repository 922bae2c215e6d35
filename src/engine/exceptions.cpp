// Try blocks and their catch and finally handlers.
#include <algorithm>
#include <vector>

#include "abc/abc_file.h"
#include "engine/control_flow.h"
#include "engine/decoding_table.h"
#include "engine/handlers.h"
#include "structure/operators.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// The name a handler without newcatch gives the exception it receives.
constexpr const char* kImplicitExceptionName = "e";

// Whether the handler at `target` starts with the scope set-up a compiler
// puts before newcatch, then newcatch.
bool startsWithNewCatch(const BodyState& state, std::uint32_t target) {
    std::span<const std::uint8_t> code = state.body.code;
    std::uint32_t offset = target;
    Instruction instruction;
    for (int steps = 0; steps < 32 && offset < code.size(); ++steps) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            return false;
        }
        if (isDebugOpcode(instruction.opcode)) {
            offset += instruction.length;
            continue;
        }
        switch (instruction.opcode) {
        case 0x5A:  // newcatch
            return true;
        case 0x30:  // pushscope
        case 0x62:  // getlocal
        case 0xD0: case 0xD1: case 0xD2: case 0xD3:
        case 0x65:  // getscopeobject
        case 0x02:  // nop
        case 0x09:  // label
            offset += instruction.length;
            break;
        default:
            return false;
        }
    }
    return false;
}

}  // namespace

std::int64_t skipDebugInstructions(BodyState& state, std::int64_t offset) {
    std::span<const std::uint8_t> code = state.body.code;
    Instruction instruction;
    while (offset >= 0 && offset < static_cast<std::int64_t>(code.size())) {
        std::uint8_t opcode = code[static_cast<std::size_t>(offset)];
        if (!isDebugOpcode(opcode)) {
            return offset;
        }
        if (!decodeInstruction(code.data(), code.size(), static_cast<std::uint32_t>(offset), *opcodeRow(opcode),
                               instruction)) {
            return -1;
        }
        offset += instruction.length;
        state.spend(1);
    }
    return -1;
}

void openHandlerAt(BodyState& state, std::uint32_t offset) {
    // Entries sharing a handler share its code: the first one decides.
    const ExceptionInfo* entry = state.handlerStartingAt(offset);
    if (!entry) {
        return;
    }
    // A handler starts with the body's scopes gone and pushes them again:
    // its getscopeobject counts from there, so the catch's scope is told
    // apart from the activation below it by where it stands.
    std::vector<ExprItem*>& scopes = state.context.scopeList;
    scopes.resize(std::min(scopes.size(), state.scopeBase));
    if (startsWithNewCatch(state, offset)) {
        return;
    }
    if (state.scan.selectorFinallies.contains(state.indexOf(*entry))) {
        // ASC 2.0's finally: the exception arrives on the stack and is kept
        // for the rethrow alone; the handler runs on into the finally's code.
        state.push(state.make(0, ""));
        openBlock(state, ControlBlock(BlockKind::Catch, state.indexOf(*entry)), "finally");
        state.catchLocalStored = true;
        state.catchSlotCaptured = true;
        return;
    }
    // The exception arrives on the stack; the handler's first store keeps it
    // in a local, and is printed, since the header names it otherwise.
    std::string variable = entry->var_name != 0 ? state.context.resolvedNameText(entry->var_name)
                                                : std::string(kImplicitExceptionName);
    std::string type = state.context.resolvedNameText(entry->exc_type);
    state.push(state.make(entry->exc_type, variable));
    ControlBlock block(BlockKind::Catch, state.indexOf(*entry));
    block.implicitCatch = true;
    openBlock(state, std::move(block), fillTemplate("catch(%s:%s)", {variable, type}));
    state.catchLocalStored = true;
    state.catchSlotCaptured = false;
}

void openTryAt(BodyState& state, std::uint32_t offset) {
    // One try per range: the handlers of a range share it, and ranges that
    // start together but end apart are trys nested in one another.
    for (std::uint32_t index : state.rangesStartingAt(offset)) {
        if (index < state.scan.rethrowOnly.size() && state.scan.rethrowOnly[index]) {
            continue;
        }
        openBlock(state, ControlBlock(BlockKind::Try, index), "try");
    }
}

namespace handlers {

void newCatch(BodyState& state, const Instruction& instruction) {
    if (instruction.index >= state.body.exception.size()) {
        state.rejected = true;
        return;
    }
    const ExceptionInfo& entry = state.body.exception[instruction.index];
    std::string variable = state.context.resolvedNameText(entry.var_name);
    std::string type = state.context.resolvedNameText(entry.exc_type);
    state.push(state.make(0, variable));
    ExprItem* scope = state.make(0, "");
    scope->scopeKind = ExprItem::CatchScope;
    scope->value = static_cast<int>(instruction.index);
    state.push(scope);
    std::string header =
        entry.var_name != 0 || entry.exc_type != 0 ? fillTemplate("catch(%s:%s)", {variable, type}) : "finally";
    openBlock(state, ControlBlock(BlockKind::Catch, instruction.index), std::move(header));
    state.catchLocalStored = false;
    // A finally keeps no variable in its scope: its first store into a slot
    // is the finally's own code, never held back as the caught value.
    const bool finally = isFinallyEntry(entry);
    state.catchSlotCaptured = finally;
    state.catchSlotId = 0;
    state.catchSlotItem = nullptr;
}

}  // namespace handlers
}  // namespace tolvask
