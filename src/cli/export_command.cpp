// tolvask-cli export: classes as .as files in the folders of their packages,
// of one SWF file or of several, each into a folder of its own.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "cli/class_lookup.h"
#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "export/parallel_save.h"
#include "export/printable_text.h"
#include "export/safe_path.h"
#include "export/save_class.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

// Failed files told one by one for each cause; the rest are only counted.
constexpr std::size_t kFailuresShownPerReason = 5;

// More threads than this are not asked for by any sensible --jobs.
constexpr unsigned long kMaxJobs = 1024;

struct ExportArguments {
    std::vector<std::string> paths;
    std::string folder;
    bool hasFolder = false;
    std::vector<std::string> classNames;
    unsigned jobs = 0;  // 0: one per core
};

bool endsWithSwf(const std::string& text) {
    if (text.size() < 4) {
        return false;
    }
    std::string end = text.substr(text.size() - 4);
    for (char& c : end) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return end == ".swf";
}

// Returns false (after the message) when `text` is no count of threads.
bool parseJobs(const std::string& option, const std::string& text, unsigned& jobs) {
    char* end = nullptr;
    errno = 0;
    unsigned long value = text.empty() || text[0] < '0' || text[0] > '9' ? 0 : std::strtoul(text.c_str(), &end, 10);
    if (value == 0 || errno != 0 || !end || *end != '\0' || value > kMaxJobs) {
        std::fprintf(stderr, "export: %s needs a number of threads from 1 to %lu (see tolvask-cli --help)\n",
                     option.c_str(), kMaxJobs);
        return false;
    }
    jobs = static_cast<unsigned>(value);
    return true;
}

// Returns 0 when the arguments are usable, otherwise the exit status (after
// the message). The first operand is a SWF file; a later one is a SWF file
// too when it ends in ".swf", and a class name otherwise. Class names go
// with one SWF file only.
int parseArguments(const std::vector<std::string>& args, ExportArguments& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o" || arg == "--output" || arg == "-j" || arg == "--jobs") {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, "export: %s needs %s (see tolvask-cli --help)\n", arg.c_str(),
                             arg == "-o" || arg == "--output" ? "a folder" : "a number");
                return 2;
            }
            const std::string& value = args[++i];
            if (arg == "-o" || arg == "--output") {
                out.folder = value;
                out.hasFolder = true;
            } else if (!parseJobs(arg, value, out.jobs)) {
                return 2;
            }
        } else if (arg.rfind("--output=", 0) == 0) {
            out.folder = arg.substr(9);
            out.hasFolder = true;
        } else if (arg.rfind("--jobs=", 0) == 0) {
            if (!parseJobs("--jobs", arg.substr(7), out.jobs)) {
                return 2;
            }
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::fprintf(stderr, "export: unexpected option '%s' (see tolvask-cli --help)\n", arg.c_str());
            return 2;
        } else if (out.paths.empty() || endsWithSwf(arg)) {
            out.paths.push_back(arg);
        } else {
            out.classNames.push_back(arg);
        }
    }
    if (out.paths.empty()) {
        std::fprintf(stderr, "export: no SWF file given (see tolvask-cli --help)\n");
        return 2;
    }
    if (!out.hasFolder || out.folder.empty()) {
        std::fprintf(stderr, "export: no output folder given: -o DIR (see tolvask-cli --help)\n");
        return 2;
    }
    if (out.paths.size() > 1 && !out.classNames.empty()) {
        std::fprintf(stderr,
                     "export: class names go with one SWF file only, not with %zu: '%s' (see tolvask-cli --help)\n",
                     out.paths.size(), printableText(out.classNames.front()).c_str());
        return 2;
    }
    return 0;
}

// The folder of each input below `folder` when there are several: named
// after the file without its directory and ".swf", made safe; a name taken
// by an earlier input gets "-2", "-3", ... (and a note on standard error).
std::vector<std::string> inputFolders(const std::vector<std::string>& paths, const std::string& folder) {
    if (paths.size() == 1) {
        return {folder};
    }
    std::vector<std::string> folders;
    std::map<std::string, std::string> takenBy;  // subfolder -> the input written into it
    for (const std::string& path : paths) {
        std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        if (endsWithSwf(base)) {
            base.resize(base.size() - 4);
        }
        std::string name = safePathComponent(base);
        auto earlier = takenBy.find(name);
        if (earlier != takenBy.end()) {
            std::string taken = name;
            for (unsigned n = 2; takenBy.count(name); ++n) {
                name = safePathComponent(base + "-" + std::to_string(n));
            }
            std::fprintf(stderr, "export: note: %s is written into %s/%s, as %s/%s holds %s\n",
                         printableText(path).c_str(), printableText(folder).c_str(), printableText(name).c_str(),
                         printableText(folder).c_str(), printableText(taken).c_str(),
                         printableText(earlier->second).c_str());
        }
        takenBy.emplace(name, path);
        folders.push_back(folder + "/" + name);
    }
    return folders;
}

struct ExportCounts {
    std::size_t written = 0;
    std::size_t failed = 0;
};

// What the run has said of failed files, across its inputs.
struct FailureReport {
    bool showProgress = false;
    std::map<std::string, std::size_t> byReason;

    void add(const SaveResult& result) {
        // A full disk fails every file after it alike: the first few say so,
        // the rest are counted.
        if (++byReason[result.reason] > kFailuresShownPerReason) {
            return;
        }
        if (showProgress) {
            std::fputs(kClearProgressLine, stderr);
        }
        std::fprintf(stderr, "export: %s: %s\n", printableText(result.path).c_str(),
                     printableText(result.error).c_str());
    }

    void summarise() const {
        for (const auto& [reason, count] : byReason) {
            if (count > kFailuresShownPerReason) {
                std::fprintf(stderr, "export: %zu more files not written: %s\n", count - kFailuresShownPerReason,
                             printableText(reason).c_str());
            }
        }
    }
};

// Exports one input into `folder`. Returns 0, or 1 when the file could not
// be read or a class named is not in it (nothing is written then).
int exportDocument(const std::string& path, const std::string& folder, const ExportArguments& arguments,
                   FailureReport& failures, ExportCounts& counts) {
    std::unique_ptr<SwfDocument> document = loadDocument(path);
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
            std::fputs(notFoundMessage("export", name, path, classes).c_str(), stderr);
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

    std::vector<DefinitionToSave> definitions;
    definitions.reserve(selected.size());
    for (const ClassEntry* entry : selected) {
        definitions.push_back({entry->node->abc, entry->node->file});
    }
    // Only this thread writes to the terminal: the progress line names the
    // first class not yet written, and failures come in the order of the list.
    std::size_t columns = failures.showProgress ? terminalColumns(STDERR_FILENO) : 0;
    auto drawProgress = [&](std::size_t done) {
        if (failures.showProgress && done < selected.size()) {
            std::string name = printableText(selected[done]->node->qualifiedName);
            std::fputs(progressLine(done, selected.size(), name, columns).c_str(), stderr);
            std::fflush(stderr);
        }
    };
    ParallelSaveOptions options;
    options.folder = folder;
    options.jobs = arguments.jobs;
    options.saved = [&](std::size_t index, SaveResult& result) {
        if (result.ok) {
            ++counts.written;
        } else {
            ++counts.failed;
            failures.add(result);
        }
        drawProgress(index + 1);
    };
    drawProgress(0);
    saveDefinitions(*document, definitions, options);
    if (failures.showProgress) {
        std::fputs(kClearProgressLine, stderr);
    }
    return 0;
}

}  // namespace

int exportCommand(const std::vector<std::string>& args) {
    ExportArguments arguments;
    if (int status = parseArguments(args, arguments)) {
        return status;
    }
    std::vector<std::string> folders = inputFolders(arguments.paths, arguments.folder);
    FailureReport failures;
    failures.showProgress = ::isatty(STDERR_FILENO);
    ExportCounts total;
    std::size_t unread = 0;
    for (std::size_t i = 0; i < arguments.paths.size(); ++i) {
        ExportCounts counts;
        if (exportDocument(arguments.paths[i], folders[i], arguments, failures, counts) != 0) {
            if (arguments.paths.size() == 1) {
                return 1;  // said why; nothing was written
            }
            ++unread;
            continue;
        }
        if (arguments.paths.size() > 1) {
            std::fprintf(stderr, "export: %s: %zu classes written, %zu failed\n",
                         printableText(arguments.paths[i]).c_str(), counts.written, counts.failed);
        }
        total.written += counts.written;
        total.failed += counts.failed;
    }
    failures.summarise();
    if (arguments.paths.size() > 1 && unread > 0) {
        std::fprintf(stderr, "export: %zu of %zu files could not be exported\n", unread, arguments.paths.size());
    }
    std::fprintf(stderr, "%zu classes written, %zu failed\n", total.written, total.failed);
    return total.failed == 0 && unread == 0 ? 0 : 1;
}

}  // namespace tolvask
