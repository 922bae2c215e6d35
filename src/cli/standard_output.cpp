/*
 * Writes through stdio and keeps the first error in error_, which stops later writes and decides
 * what finish() returns.
 */
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tolvask {

void StandardOutput::write(std::string_view bytes) {
    if (error_ != 0 || bytes.empty()) {
        return;
    }
    // Cleared so that an older errno is not reported; EIO stands in when none is set, keeping
    // error_ nonzero.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        error_ = errno != 0 ? errno : EIO;
    }
}

int StandardOutput::finish() {
    if (error_ == 0) {
        errno = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            error_ = errno != 0 ? errno : EIO;
        }
    }
    if (error_ == 0) {
        return 0;
    }
    // A reader that went away (`| head`) is no news to the user.
    if (error_ != EPIPE) {
        std::fprintf(stderr, "tolvask-cli: cannot write to standard output: %s\n", std::strerror(error_));
    }
    return 1;
}

}  // namespace tolvask
