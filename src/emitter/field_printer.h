// Slot and const traits as declaration lines, and the initializer texts of constants.
#pragma once

#include <cstdint>
#include <string>

#include "abc/traits.h"

namespace tolvask {

class AbcFile;
struct PrintContext;

// " = " and the value of a constant reference (a constant kind and a pool
// index) as ActionScript writes it. An index outside its pool gives
// " = undefined"; a kind that is no constant gives a marker the reader sees.
std::string constantText(const AbcFile& abc, std::uint8_t kind, std::uint32_t index);

// The declaration of one slot or const trait, ending in ';', after `accessWord`
// (the member's access word, or nothing outside a package block).
std::string fieldDeclaration(PrintContext& context, const TraitSlotInfo& slot, bool isStatic, std::string accessWord);

// Appends one declaration line per slot or const trait of `traits`, in list
// order, at `indent`; returns whether it appended any.
bool printFields(PrintContext& context, int indent, const TraitList& traits, bool isStatic);

}  // namespace tolvask
