/*
 * Chooses the names a method's registers may carry. One walk over the body's instructions gathers
 * candidate names and the names to keep clear of; then the parameters, the rest parameter and the
 * other registers pick in that order. Each pick goes into `taken`, so a later candidate with the
 * same text is turned down. The walk has to finish before the first pick, because `usable` reads
 * the sets it fills.
 */
#include "engine/body_names.h"

#include <algorithm>
#include <unordered_set>

#include "abc/abc_file.h"
#include "engine/decoding_table.h"
#include "engine/opcodes.h"
#include "names/multiname_text.h"
#include "names/obfuscated_names.h"
#include "names/parameter_names.h"

namespace tolvask {
namespace {

// debug_type of a `debug` instruction that names a register.
constexpr std::uint8_t kDebugLocal = 1;

bool isScopeLookup(std::uint8_t opcode) { return opcode == 0x5D || opcode == 0x5E || opcode == 0x60; }

// The register a getlocal reads, or -1.
std::int64_t readRegister(const Instruction& instruction) {
    // These four opcodes carry the register in themselves, so 0xD2 reads register 2; 0x62 has it
    // as an operand.
    if (instruction.opcode >= 0xD0 && instruction.opcode <= 0xD3) {
        return instruction.opcode - 0xD0;
    }
    return instruction.opcode == 0x62 ? std::int64_t{instruction.index} : -1;
}

}  // namespace

// The answer changes over time: `lookedUp` is final only once scanBody has removed the slot names
// at its end, and `taken` grows with each name given.
bool BodyNames::usable(std::string_view name) const {
    return isValidIdentifier(name) && !isVariableKeyword(name) && !lookedUp.contains(std::string(name)) &&
           !taken.contains(std::string(name));
}

namespace {

void scanBody(AbcFile& abc, const MethodBodyInfo& body, BodyNames& names) {
    std::span<const std::uint8_t> code = body.code;
    Instruction instruction;
    std::uint32_t offset = 0;
    // The copy reads the activation with getscopeobject, then the parameter.
    std::int64_t lastRead = -1;
    bool scopeBeforeRead = false;
    bool lastWasScope = false;
    // A slot counts only at its first store. The insert runs before the tests of `lastRead` and
    // `scopeBeforeRead`, so a slot first filled with something else is never taken for a
    // parameter's copy later on.
    std::unordered_set<std::uint32_t> storedSlots;
    while (offset < code.size()) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        // Without a length there is no next offset to go to. What was gathered so far stays, and
        // the traits below are still read.
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            break;
        }
        if (instruction.opcode == 0xEF && instruction.byte == kDebugLocal) {
            // The operand counts from the first parameter: register 0 is never described.
            std::uint32_t reg = instruction.second + 1;
            if (reg < kRegisterCount) {
                names.debugNames.emplace(reg, instruction.index);
            }
        } else if (isScopeLookup(instruction.opcode)) {
            names.lookedUp.insert(multinameText(abc, instruction.index).nameText);
        } else if (instruction.opcode == kSetSlot && storedSlots.insert(instruction.index).second && lastRead > 0 &&
                   scopeBeforeRead) {
            // ASC keeps a parameter a closure sees in the activation, copied there first.
            const TraitSlotInfo* slot = AbcFile::findSlotTrait(body, instruction.index);
            // A parameter copied into two slots keeps the name of the first.
            if (slot && !names.slotCopies.contains(static_cast<std::uint32_t>(lastRead))) {
                names.slotCopies.emplace(static_cast<std::uint32_t>(lastRead), multinameText(abc, slot->name).nameText);
            }
        }
        // Updated after the tests above, so that they see the instruction before. For
        // getscopeobject, getlocal1, setslot: the second step sets lastRead to 1 and finds
        // lastWasScope still true, so the store sees a copy of register 1. Setting lastWasScope
        // before scopeBeforeRead would lose that.
        lastRead = readRegister(instruction);
        scopeBeforeRead = lastRead >= 0 && lastWasScope;
        lastWasScope = instruction.opcode == kGetScopeObject;
        offset += instruction.length;
    }
    // The activation's own slots are found through the scopes too: they are
    // this body's variables, a parameter's copy among them (`var e = e;`
    // still reads the parameter), so only the locals keep off their names.
    for (const auto& trait : body.traits) {
        std::string slot = multinameText(abc, trait->name).nameText;
        names.lookedUp.erase(slot);
        names.slots.insert(std::move(slot));
    }
}

// Reserves the name as well as returning it. Empty means that the register has no debug name, its
// string index finds nothing, or the name is not usable; the caller then falls back.
std::string takeDebugName(const AbcFile& abc, BodyNames& names, std::uint32_t reg) {
    auto found = names.debugNames.find(reg);
    if (found == names.debugNames.end() || !abc.stringAt(found->second)) {
        return {};
    }
    std::string name = *abc.stringAt(found->second);
    if (!names.usable(name)) {
        return {};
    }
    names.taken.insert(name);
    return name;
}

}  // namespace

BodyNames variableNames(AbcFile& abc, std::uint32_t methodIndex) {
    BodyNames names;
    // Held back from the start, so that no stored or debug name of a parameter can claim them.
    names.taken.insert({"arguments", "restArguments"});
    if (const MethodBodyInfo* body = abc.findMethodBody(methodIndex)) {
        scanBody(abc, *body, names);
    }
    const MethodInfo* method = abc.methodAt(methodIndex);
    if (!method) {
        return names;
    }
    // Parameters start at register 1, after `this`, which leaves one register fewer for them than
    // there are.
    std::size_t count = std::min(method->param_type.size(), kRegisterCount - 1);
    for (std::size_t j = 0; j < count; ++j) {
        auto reg = static_cast<std::uint32_t>(j + 1);
        std::string name = storedParameterName(abc, *method, j);
        if (name.empty() || !names.usable(name)) {
            name = takeDebugName(abc, names, reg);
        }
        // `usable` and not `usableForLocal`: the name is a slot's by definition, and the stricter
        // test would turn down every copy.
        if (auto copy = names.slotCopies.find(reg); name.empty() && copy != names.slotCopies.end() &&
                                                    names.usable(copy->second)) {
            name = copy->second;
        }
        if (name.empty()) {
            name = "param" + std::to_string(reg);
        }
        names.taken.insert(name);
        names.parameters.push_back(std::move(name));
    }
    // The rest array sits right behind the last parameter: with two parameters it is register 3. A
    // method that needs `arguments` gets no rest name here.
    if ((method->flags & MethodFlag::NeedRest) && !(method->flags & MethodFlag::NeedArguments) &&
        count + 1 < kRegisterCount) {
        // Released first, or a debug name of exactly "restArguments" would be refused as taken.
        // The name finally chosen goes back in below.
        names.taken.erase("restArguments");
        std::string name = takeDebugName(abc, names, static_cast<std::uint32_t>(count) + 1);
        names.rest = name.empty() ? "restArguments" : name;
        names.taken.insert(names.rest);
    }
    // In register order, so that of two registers given one name the first keeps it.
    for (auto reg = static_cast<std::uint32_t>(count) + 1; reg < kRegisterCount; ++reg) {
        // The rest register passes here too, but a debug name it took above is in `taken` by now,
        // so it gets no second entry as a local.
        auto found = names.debugNames.find(reg);
        const std::string* text = found == names.debugNames.end() ? nullptr : abc.stringAt(found->second);
        if (text && names.usableForLocal(*text)) {
            names.taken.insert(*text);
            names.locals[reg] = *text;
        }
    }
    return names;
}

std::string parameterNameOf(AbcFile& abc, const BodyNames& names, std::uint32_t methodIndex, std::size_t index) {
    // Parameters beyond the registers, or a method that was not found, have no entry in the list;
    // without a method, index 4 gives "param5".
    if (index < names.parameters.size()) {
        return names.parameters[index];
    }
    const MethodInfo* method = abc.methodAt(methodIndex);
    return method ? parameterName(abc, *method, index) : "param" + std::to_string(index + 1);
}

}  // namespace tolvask
