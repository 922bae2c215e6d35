// The commands of tolvask-cli. Each gets the arguments after its name and
// returns the exit status.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/class_lookup.h"
#include "export/class_tree.h"
#include "swf/swf_document.h"

namespace tolvask {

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

// The class a command of the form `COMMAND FILE.swf CLASS` names, and what
// keeps it alive.
struct NamedClass {
    std::unique_ptr<SwfDocument> document;
    std::unique_ptr<ClassTreeNode> tree;
    const ClassEntry* entry = nullptr;  // the first of that name in tree order
    std::vector<ClassEntry> classes;
};

// Reads the operands FILE.swf CLASS (no options), opens the file and finds the
// class; when several have its name, says on standard error which is taken.
// Returns 0, or the exit status after a message on standard error.
int openNamedClass(const char* command, const std::vector<std::string>& args, NamedClass& out);

}  // namespace tolvask
