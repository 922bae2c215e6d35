// Standard output for the commands that print, with every write checked: a
// full disk or a closed pipe must not pass for a complete listing.
#pragma once

#include <string_view>

namespace tolvask {

class StandardOutput {
public:
    // Writes nothing more once a write has failed.
    void write(std::string_view bytes);
    // Flushes; on failure says why on standard error (once) and returns 1, else 0.
    int finish();

private:
    int error_ = 0;
};

}  // namespace tolvask
