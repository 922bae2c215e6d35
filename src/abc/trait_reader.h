#pragma once

#include <cstdint>
#include <memory>

#include "abc/traits.h"

namespace tolvask {

class AbcFile;
class AbcReader;

// Reads one trait. A kind the format does not define (7 to 15) gives null:
// the caller ends the trait list there.
std::unique_ptr<TraitsInfo> readTrait(AbcReader& reader, AbcFile& owner);

// A count, then that many traits; stops at an undefined kind or the end of the data.
void readTraitList(AbcReader& reader, AbcFile& owner, TraitList& traits);

}  // namespace tolvask
