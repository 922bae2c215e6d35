// The instruction engine's entry: one method body to ActionScript statements.
#pragma once

#include <cstdint>

namespace tolvask {

struct PrintContext;

// Prints the body of `methodIndex` into `context.currentLines`, its top-level
// statements at `baseIndent`. `className` is the multiname of the class (the
// type of register 0). A nested call (a closure's body) shares the scope list
// and the item pool with the body that contains it.
void decompileBody(PrintContext& context, int baseIndent, bool nested, std::uint32_t className,
                   std::uint32_t methodIndex, bool isStatic, bool isInitializer);

}  // namespace tolvask
