#include "engine/decompile_body.h"

namespace tolvask {

void decompileBody(PrintContext&, int, bool, std::uint32_t, std::uint32_t, bool, bool) {}

}  // namespace tolvask
