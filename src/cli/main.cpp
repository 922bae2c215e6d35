// tolvask-cli: the decompiler for scripts and servers.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

const char kUsage[] =
    "Usage: tolvask-cli COMMAND [OPTIONS] FILE.swf\n"
    "\n"
    "Commands:\n"
    "  list [--json] FILE.swf   print the class tree: the file, its DoABC tags,\n"
    "                           packages and classes, and the SWF files hidden in\n"
    "                           its DefineBinaryData tags, indented two spaces a level\n"
    "\n"
    "Options:\n"
    "  --json                   print the tree as JSON: objects with \"kind\"\n"
    "                           (document, doabc, package, class), \"text\",\n"
    "                           \"children\", and \"qualified\" for classes\n"
    "  -h, --help               show this help\n"
    "\n"
    "Exit status: 0 on success, 1 when the file cannot be read or is not a SWF\n"
    "file, 2 on a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
    // A closed standard output (say, `| head`) must end us quietly, not kill us mid-write.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (const std::string& arg : args) {
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    std::string command = args.front();
    args.erase(args.begin());
    if (command == "list") {
        return tolvask::listCommand(args);
    }
    std::fprintf(stderr, "tolvask-cli: unknown command '%s' (see tolvask-cli --help)\n", command.c_str());
    return 2;
}
