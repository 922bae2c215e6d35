// tolvask-cli export: classes as .as files in the folders of their packages.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "cli/class_lookup.h"
#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "emitter/class_printer.h"
#include "export/printable_text.h"
#include "export/save_class.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

// Failed files told one by one for each cause; the rest are only counted.
constexpr std::size_t kFailuresShownPerReason = 5;

struct ExportArguments {
    std::string path;
    std::string folder;
    bool hasFolder = false;
    std::vector<std::string> classNames;
};

// Returns 0 when the arguments are usable, otherwise the exit status (after the message).
int parseArguments(const std::vector<std::string>& args, ExportArguments& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o" || arg == "--output") {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, "export: %s needs a folder (see tolvask-cli --help)\n", arg.c_str());
                return 2;
            }
            out.folder = args[++i];
            out.hasFolder = true;
        } else if (arg.rfind("--output=", 0) == 0) {
            out.folder = arg.substr(9);
            out.hasFolder = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::fprintf(stderr, "export: unexpected option '%s' (see tolvask-cli --help)\n", arg.c_str());
            return 2;
        } else if (out.path.empty()) {
            out.path = arg;
        } else {
            out.classNames.push_back(arg);
        }
    }
    if (out.path.empty()) {
        std::fprintf(stderr, "export: no SWF file given (see tolvask-cli --help)\n");
        return 2;
    }
    if (!out.hasFolder || out.folder.empty()) {
        std::fprintf(stderr, "export: no output folder given: -o DIR (see tolvask-cli --help)\n");
        return 2;
    }
    return 0;
}

}  // namespace

int exportCommand(const std::vector<std::string>& args) {
    ExportArguments arguments;
    if (int status = parseArguments(args, arguments)) {
        return status;
    }
    std::unique_ptr<SwfDocument> document = loadDocument(arguments.path);
    if (!document) {
        return 1;
    }
    std::unique_ptr<ClassTreeNode> tree = buildClassTree(*document);
    std::vector<ClassEntry> classes = classesInTreeOrder(*tree);

    // A misspelt name stops the export before anything is written.
    std::set<std::string> wanted(arguments.classNames.begin(), arguments.classNames.end());
    bool missing = false;
    for (const std::string& name : arguments.classNames) {
        bool found = false;
        for (const ClassEntry& entry : classes) {
            found = found || entry.node->qualifiedName == name;
        }
        if (!found) {
            std::fputs(notFoundMessage("export", name, arguments.path, classes).c_str(), stderr);
            missing = true;
        }
    }
    if (missing) {
        return 1;
    }

    // Classes that go to one file (the same class in several DoABC tags or
    // documents): the first in tree order is written, as `show` prints it.
    std::vector<const ClassEntry*> selected;
    std::map<std::string, const ClassEntry*> byFile;
    for (const ClassEntry& entry : classes) {
        if (!wanted.empty() && !wanted.count(entry.node->qualifiedName)) {
            continue;
        }
        std::string file = definitionFilePath(*entry.node->abc, *entry.node->file);
        auto [earlier, isNew] = byFile.emplace(file, &entry);
        if (!isNew && earlier->second->node->file == entry.node->file) {
            continue;  // a class its file keeps outside the package block, written with the file
        }
        if (!isNew) {
            std::fprintf(stderr, "export: note: %s in %s left out: %s is written from %s\n",
                         printableText(entry.node->qualifiedName).c_str(), printableText(entry.location).c_str(),
                         printableText(file).c_str(), printableText(earlier->second->location).c_str());
            continue;
        }
        selected.push_back(&entry);
    }

    bool showProgress = ::isatty(STDERR_FILENO);
    ClassPrinter printer(*document);
    std::size_t written = 0;
    std::size_t failed = 0;
    std::map<std::string, std::size_t> failuresByReason;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const ClassTreeNode& node = *selected[i]->node;
        if (showProgress) {
            std::string line =
                progressLine(i, selected.size(), printableText(node.qualifiedName), terminalColumns(STDERR_FILENO));
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
        }
        SaveResult result = saveDefinition(printer, arguments.folder, *node.abc, *node.file);
        // Each file is written once: its lines need not stay in memory.
        printer.forget(*node.file);
        if (result.ok) {
            ++written;
            continue;
        }
        ++failed;
        // A full disk fails every file after it alike: the first few say so,
        // the rest are counted.
        if (++failuresByReason[result.reason] > kFailuresShownPerReason) {
            continue;
        }
        if (showProgress) {
            std::fputs(kClearProgressLine, stderr);
        }
        std::fprintf(stderr, "export: %s: %s\n", printableText(result.path).c_str(), printableText(result.error).c_str());
    }
    if (showProgress) {
        std::fputs(kClearProgressLine, stderr);
    }
    for (const auto& [reason, count] : failuresByReason) {
        if (count > kFailuresShownPerReason) {
            std::fprintf(stderr, "export: %zu more files not written: %s\n", count - kFailuresShownPerReason,
                         printableText(reason).c_str());
        }
    }
    std::fprintf(stderr, "%zu classes written, %zu failed\n", written, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace tolvask
