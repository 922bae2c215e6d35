// Files and folders that tests make and remove again.
#pragma once

#include <string>

#include "support/abc_writer.h"

namespace tolvask::testing {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Writes `bytes` to `name` inside the folder and returns the file's path.
    std::string write(const std::string& name, const Bytes& bytes) const;

private:
    std::string path_;
};

// Runs a shell command; returns its exit status and what it printed on
// standard output (standard error goes to `errorText`).
struct CommandResult {
    int status = -1;
    std::string output;
    std::string errorText;
};
CommandResult runCommand(const std::string& command);

// A path quoted for the shell.
std::string shellQuote(const std::string& text);

}  // namespace tolvask::testing
