// Vector literals. A compiler writes `new <int>[1, 2]` as `new Vector.<int>(2)`
// and then, on a copy of the new vector each time, a store at 0, 1, ...; the
// stores are taken back into the literal instead of printing as statements on
// a second vector.
#pragma once

#include <string>

#include "engine/instruction.h"

namespace tolvask {

// Called with the item a construct pushed: starts a literal when the
// constructor is a Vector type application and its one argument a whole
// number above zero.
void startVectorLiteral(BodyState& state, ExprItem* constructed, const std::string& constructorText,
                        const ExprItem* length);

// A store of `value` at `index` of `object`: true when it fills the next
// element of a literal being filled, which then shows it.
bool fillVectorLiteral(BodyState& state, ExprItem* object, const ExprItem* index, const ExprItem& value);

}  // namespace tolvask
