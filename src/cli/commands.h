// The commands of tolvask-cli. Each gets the arguments after its name and
// returns the exit status.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tolvask {

class SwfDocument;
struct ClassEntry;

int listCommand(const std::vector<std::string>& args);
int showCommand(const std::vector<std::string>& args);
int exportCommand(const std::vector<std::string>& args);
int bytecodeCommand(const std::vector<std::string>& args);

// Opens and parses a SWF file for a command. On failure prints one line to
// standard error and returns null.
std::unique_ptr<SwfDocument> loadDocument(const std::string& path);

// "COMMAND: no class NAME in PATH", with the classes of that own name in other
// packages as a hint, and a line ending.
std::string notFoundMessage(const char* command, const std::string& name, const std::string& path,
                            const std::vector<ClassEntry>& classes);

}  // namespace tolvask
