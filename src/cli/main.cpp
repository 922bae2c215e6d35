// tolvask-cli: the decompiler for scripts and servers.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

// Turns the process arguments into one call of a command function, whose result becomes the exit
// status. The arguments are copied into a vector, searched for a help flag and then split: the
// first word picks the command, and the rest is handed to it unparsed. The usage text goes to
// standard error with status 2 when there are no arguments, and to standard output with status 0
// when help is asked for.
const char kUsage[] =
    "Usage: tolvask-cli COMMAND [OPTIONS] FILE.swf [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  list [--json] [--merged] FILE.swf\n"
    "                           print the class tree: the file, its DoABC tags,\n"
    "                           packages and classes, and the SWF files hidden in\n"
    "                           its DefineBinaryData tags, indented two spaces a level\n"
    "  show FILE.swf CLASS      print one class as ActionScript source, byte for\n"
    "                           byte as export writes it; CLASS is pkg.Name, or\n"
    "                           Name in the top-level package\n"
    "  export FILE.swf -o DIR [CLASS...]\n"
    "                           write every class (or the ones named) to\n"
    "                           DIR/pkg/Name.as, making the folders; the last line\n"
    "                           on standard error says how many were written\n"
    "  export FILE.swf FILE.swf... -o DIR\n"
    "                           export several files, each into a folder of DIR\n"
    "                           named after it without \".swf\" (a name taken by an\n"
    "                           earlier file gets \"-2\", \"-3\", ..., said on\n"
    "                           standard error); a file that cannot be read is\n"
    "                           told and the others are still exported. After the\n"
    "                           first file, an operand ending in \".swf\" is a file\n"
    "                           and any other a class name; class names go with\n"
    "                           one file only\n"
    "  bytecode FILE.swf CLASS  print the instructions of the class's methods and\n"
    "                           of the functions they make, offset by offset\n"
    "\n"
    "Options:\n"
    "  --json                   print the tree as JSON: objects with \"kind\"\n"
    "                           (document, doabc, package, class), \"text\",\n"
    "                           \"children\", and \"qualified\" for classes\n"
    "  --merged                 list each file's packages once, those of all its\n"
    "                           DoABC tags merged, without DoABC items\n"
    "  -o, --output DIR         the folder export writes into\n"
    "  -j, --jobs N             threads export prints with (default: one per\n"
    "                           core); the files are the same for any N, and\n"
    "                           --jobs 1 prints one class after the other\n"
    "  -h, --help               show this help\n"
    "\n"
    "When several DoABC tags or nested files hold a class of the same name, show\n"
    "and export take the first in the order of list, and say so on standard error.\n"
    "\n"
    "Exit status: 0 on success; 1 when a file cannot be read or is not a SWF\n"
    "file, when a class named is not in it, or when a file could not be written;\n"
    "2 on a usage error.\n";

}  // namespace

// With SIGPIPE ignored, a write to a closed pipe fails with EPIPE instead of ending the process,
// and StandardOutput turns that into status 1 without a message.
int main(int argc, char** argv) {
    // A closed standard output (say, `| head`) must end us quietly, not kill us mid-write.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    // Must return on an empty list, since front() and erase() below need an element.
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // A help flag wins at any position, even where an option's value would stand: `export a.swf -o
    // --help` prints the usage and exports nothing.
    for (const std::string& arg : args) {
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // A copy, not a reference: after the erase, a reference to the front would no longer name the
    // command.
    std::string command = args.front();
    args.erase(args.begin());
    if (command == "list") {
        return tolvask::listCommand(args);
    }
    if (command == "show") {
        return tolvask::showCommand(args);
    }
    if (command == "bytecode") {
        return tolvask::bytecodeCommand(args);
    }
    if (command == "export") {
        return tolvask::exportCommand(args);
    }
    // An option placed before the command also ends here: `--json list a.swf` takes `--json` for
    // the command.
    std::fprintf(stderr, "tolvask-cli: unknown command '%s' (see tolvask-cli --help)\n", command.c_str());
    return 2;
}
