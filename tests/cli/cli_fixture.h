// A SWF file that holds one class name in several places, for the show and export tests.
#pragma once

#include <string>

#include "support/abc_writer.h"
#include "support/temp_file.h"

namespace tolvask::testing {

// Runs tolvask-cli with the arguments (already quoted for the shell).
CommandResult cli(const std::string& arguments);

// app.Main three times, each with an instance slot of its own name ("first",
// "second", "inner"): in DoABC [one], in DoABC [two], and in DoABC [inner] of
// the SWF file in DefineBinaryData [7]. DoABC [one] also has the top-level Top.
Bytes sharedNameSwf();

// The text of app.Main with a slot of the given name, as show prints it.
std::string mainClassText(const std::string& slotName);

}  // namespace tolvask::testing
