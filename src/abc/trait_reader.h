#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "abc/traits.h"

namespace tolvask {

class AbcFile;
class AbcReader;

// Reads one trait into the arena of `owner`. A kind the format does not
// define (7 to 15) gives null: the caller ends the trait list there.
TraitsInfo* readTrait(AbcReader& reader, AbcFile& owner);

// A count, then that many traits; stops at an undefined kind or the end of
// the data. The list is gathered in `scratch`, then kept in the arena.
void readTraitList(AbcReader& reader, AbcFile& owner, TraitList& traits, std::vector<TraitPtr>& scratch);
void readTraitList(AbcReader& reader, AbcFile& owner, TraitList& traits);

}  // namespace tolvask
