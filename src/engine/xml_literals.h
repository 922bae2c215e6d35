// XML literals. A compiler writes `<a id={n}>{text}</a>` as `new XML(...)` of
// a string joined from the literal's pieces and its expressions, each escaped
// by esc_xattr or esc_xelem. Printed as that call, the escaping is lost; the
// joins are followed instead and the literal printed as the source wrote it.
#pragma once

#include "engine/instruction.h"

namespace tolvask {

// Called with the item a construct pushed: when the constructor is XML or
// XMLList read by name (the literal's shape; `new XML(s)` is a constructprop)
// and its one argument a string the joins made, or a constant that can be
// one, the item shows the literal.
void showXmlLiteral(BodyState& state, ExprItem* constructed, const ExprItem& constructor, const ExprItem* argument);

}  // namespace tolvask
