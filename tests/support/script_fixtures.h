// Scripts as compilers write them, for tests that need code outside classes.
#pragma once

#include "support/abc_writer.h"

namespace tolvask::testing {

// Adds one script as asc compiles Test.as with a package function beside it:
// the class Test, the function util.twice, and the class Helper that the file
// keeps outside its package block (namespace "Test.as$1").
void addScriptWithFileCode(AbcWriter& abc);

}  // namespace tolvask::testing
