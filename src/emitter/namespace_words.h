// Namespaces a program declares itself ("namespace debugging;"): their
// declarations, and the word their members are declared with.
#pragma once

#include <cstdint>
#include <string>

#include "abc/traits.h"

namespace tolvask {

class AbcFile;
struct PrintContext;

// Whether a slot or const trait holds a namespace, which is how a compiler
// stores a namespace declaration.
bool declaresNamespace(const TraitSlotInfo& slot);

// "namespace NAME = "URI"" for such a trait, without access word or ';'.
std::string namespaceDeclarationText(PrintContext& context, const TraitSlotInfo& slot);

// The access word of a member whose name is in the namespace `namespaceIndex`
// of the current file, with a space after it: "internal ", "private ", the
// name of the declared namespace the member is in, and so on.
std::string memberAccessText(PrintContext& context, std::uint32_t multiname);

}  // namespace tolvask
