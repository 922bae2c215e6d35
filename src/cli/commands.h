// The commands of tolvask-cli. Each gets the arguments after its name and
// returns the exit status.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tolvask {

class SwfDocument;

int listCommand(const std::vector<std::string>& args);

// Opens and parses a SWF file for a command. On failure prints one line to
// standard error and returns null.
std::unique_ptr<SwfDocument> loadDocument(const std::string& path);

// Bytes for a one-line message: control and non-ASCII bytes as \xNN.
std::string printable(const std::string& bytes);

}  // namespace tolvask
