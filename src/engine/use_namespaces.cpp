/*
 * Scans a body's instructions for multinames whose namespace set holds a namespace the program
 * declares, and emits one "use namespace" statement for each. The scan only gathers the declaring
 * constants; printing waits until it ends, so the statements come out together in first-met order.
 */
#include "engine/use_namespaces.h"

#include <algorithm>
#include <vector>

#include "abc/abc_file.h"
#include "engine/decoding_table.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// The instructions whose first operand is a multiname a body uses by name.
constexpr std::uint8_t kNameOpcodes[] = {0x04, 0x05, 0x45, 0x46, 0x4A, 0x4C, 0x4E, 0x4F, 0x59,
                                         0x5D, 0x5E, 0x60, 0x61, 0x66, 0x68, 0x6A};

// A compiler puts a few dozen namespaces in a set; a damaged file may put thousands.
constexpr std::size_t kMaxSetNamespaces = 256;

}  // namespace

void printUseNamespaces(BodyState& state) {
    PrintContext& context = state.context;
    const auto& declared = context.namespacesDeclared();
    if (declared.empty()) {
        return;
    }
    std::vector<std::uint32_t> sets;  // namespace sets already looked at
    std::vector<std::uint32_t> opened;  // the declaring constants, in order
    const auto& code = state.body.code;
    Instruction instruction;
    for (std::uint32_t offset = 0; offset < code.size(); offset += instruction.length) {
        const OpcodeRow* row = opcodeRow(code[offset]);
        // Without a decoded length there is no next offset to step to, so the scan stops here;
        // what it gathered so far is still printed.
        if (!row || !decodeInstruction(code.data(), code.size(), offset, *row, instruction)) {
            break;
        }
        if (std::find(std::begin(kNameOpcodes), std::end(kNameOpcodes), instruction.opcode) == std::end(kNameOpcodes)) {
            continue;
        }
        const MultinameInfo* name = state.abc.multinameAt(instruction.index);
        // Only these four kinds carry a namespace set; a QName names a single namespace.
        if (!name || (name->kind != MultinameKind::Multiname && name->kind != MultinameKind::MultinameA &&
                      name->kind != MultinameKind::MultinameL && name->kind != MultinameKind::MultinameLA)) {
            continue;
        }
        if (std::find(sets.begin(), sets.end(), name->nsSet) != sets.end()) {
            continue;
        }
        // Marked before the lookup, so a set that is not found is not tried again either.
        sets.push_back(name->nsSet);
        const std::span<const std::uint32_t>* set = state.abc.nsSetAt(name->nsSet);
        // A missing set skips the loop; of 300 entries, only 0 to 255 are read.
        for (std::size_t k = 0; set && k < set->size() && k < kMaxSetNamespaces; ++k) {
            const NamespaceInfo* ns = state.abc.namespaceAt((*set)[k]);
            const std::string* uri = ns && ns->kind == NamespaceKind::Namespace ? state.abc.stringAt(ns->name) : nullptr;
            auto found = uri ? declared.find(*uri) : declared.end();
            // Sets overlap: with all declared, {a, b} then {b, c} opens a, b, c.
            if (found != declared.end() && std::find(opened.begin(), opened.end(), found->second) == opened.end()) {
                opened.push_back(found->second);
            }
        }
    }
    for (std::uint32_t constant : opened) {
        state.emit("use namespace " + context.resolvedNameText(constant) + ";");
    }
}

}  // namespace tolvask
