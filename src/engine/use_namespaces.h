// "use namespace ns;": a body that names members without a qualifier while a
// namespace the program declares is open. The compiler writes such names with
// a namespace set that holds it; the body opens it again at its top.
#pragma once

#include "engine/instruction.h"

namespace tolvask {

// Prints "use namespace ns;" for each namespace the file declares that is
// open in a name the body uses, in the order first met.
void printUseNamespaces(BodyState& state);

}  // namespace tolvask
