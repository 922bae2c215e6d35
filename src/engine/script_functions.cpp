/*
 * Looks ahead from the pass's current position for a fixed run of opcodes, then matches the slot
 * number in the last of them against the current script's traits.
 */
#include "engine/script_functions.h"

#include "abc/abc_file.h"
#include "engine/decoding_table.h"
#include "engine/opcodes.h"
#include "names/script_definitions.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// Moves `offset` past the instruction only on success; at the end of the code or on an undecodable
// byte it stays where it was.
bool decodeNext(const BodyState& state, std::uint32_t& offset, Instruction& instruction) {
    const auto& code = state.body.code;
    const OpcodeRow* row = offset < code.size() ? opcodeRow(code[offset]) : nullptr;
    if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
        return false;
    }
    offset += instruction.length;
    return true;
}

}  // namespace

const TraitSlotInfo* declaredFunctionSlot(BodyState& state) {
    const ScriptInfo* script = state.context.currentScript;
    if (!state.initialisesScript() || !script || script->init != state.methodIndex) {
        return nullptr;
    }
    // A copy: the lookahead must leave `state.next` alone.
    std::uint32_t offset = state.next;
    Instruction instruction;
    for (std::uint8_t expected : {kGetGlobalScope, kSwap, kSetSlot}) {
        if (!decodeNext(state, offset, instruction) || instruction.opcode != expected) {
            return nullptr;
        }
    }
    // `instruction` still holds the setslot, the last one decoded, so its index is the slot number
    // sought.
    for (const auto& trait : script->traits) {
        if (trait->baseKind() != TraitKind::Slot) {
            continue;
        }
        const auto& slot = static_cast<const TraitSlotInfo&>(*trait);
        if (slot.slot_id == instruction.index) {
            // The first slot with that number decides; later traits are not tried.
            return slot.type_name == 0 && isFilePrivate(state.abc, slot) ? &slot : nullptr;
        }
    }
    return nullptr;
}

}  // namespace tolvask
