// tolvask-cli show: one class as ActionScript source, as it would be saved.
#include <cstdio>
#include <string>

#include "cli/class_lookup.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "emitter/class_printer.h"
#include "export/parallel_save.h"
#include "export/printable_text.h"
#include "swf/swf_document.h"

namespace tolvask {

// Finds one class by its qualified name and prints its source to standard output. openNamedClass
// checks the arguments, loads the document, builds the class tree and fills a NamedClass, which
// showCommand then prints from; a nonzero status from it ends the command at once. Messages start
// with the command name passed in, and a failed search ends in notFoundMessage, which adds similar
// names.
std::string notFoundMessage(const char* command, const std::string& name, const std::string& path,
                            const std::vector<ClassEntry>& classes) {
    std::string message = std::string(command) + ": no class " + printableText(name) + " in " + path;
    std::vector<std::string> similar = similarClassNames(classes, name);
    for (std::size_t i = 0; i < similar.size(); ++i) {
        message += (i == 0 ? " (did you mean " : ", ") + printableText(similar[i]);
    }
    // The parenthesis is opened by the first suggestion only, so it is closed only if there was
    // one: two suggestions give " (did you mean a.Foo, b.Foo?)".
    if (!similar.empty()) {
        message += "?)";
    }
    return message + "\n";
}

int openNamedClass(const char* command, const std::vector<std::string>& args, NamedClass& out) {
    std::vector<std::string> operands;
    for (const std::string& arg : args) {
        // A lone "-" and an empty argument count as operands, not as options.
        if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::fprintf(stderr, "%s: unexpected option '%s' (see tolvask-cli --help)\n", command, arg.c_str());
            return 2;
        }
        operands.push_back(arg);
    }
    if (operands.size() != 2) {
        std::fprintf(stderr, "%s: expected FILE.swf and CLASS (see tolvask-cli --help)\n", command);
        return 2;
    }
    const std::string& path = operands[0];
    const std::string& name = operands[1];

    out.document = loadDocument(path);
    if (!out.document) {
        return 1;
    }
    out.tree = buildClassTree(*out.document);
    // The names export prints with, whatever else it prints.
    prepareForPrinting(*out.document);
    out.classes = classesInTreeOrder(*out.tree);
    std::vector<const ClassEntry*> matches;
    for (const ClassEntry& entry : out.classes) {
        // The whole qualified name must match, so `Main` does not find `pkg.Main`.
        if (entry.node->qualifiedName == name) {
            matches.push_back(&entry);
        }
    }
    if (matches.empty()) {
        std::fputs(notFoundMessage(command, name, path, out.classes).c_str(), stderr);
        return 1;
    }
    // Matches stand in tree order and the first one wins. Three matches give one note naming the
    // first and two "also in" notes, and the status is still 0.
    if (matches.size() > 1) {
        std::fprintf(stderr, "%s: note: %zu classes are named %s; showing the one in %s\n", command, matches.size(),
                     printableText(name).c_str(), printableText(matches[0]->location).c_str());
        for (std::size_t i = 1; i < matches.size(); ++i) {
            std::fprintf(stderr, "%s: note: also in %s\n", command, printableText(matches[i]->location).c_str());
        }
    }
    // Points into out.classes, so that vector must stay unchanged while the entry is in use.
    out.entry = matches[0];
    return 0;
}

int showCommand(const std::vector<std::string>& args) {
    NamedClass named;
    if (int status = openNamedClass("show", args, named)) {
        return status;
    }
    // The printer keeps a reference to the document, so `named` has to outlive it.
    ClassPrinter printer(*named.document);
    const ClassTreeNode& node = *named.entry->node;
    std::string text = writeLines(printer.printDefinition(*node.abc, *node.file));
    StandardOutput out;
    out.write(text);
    return out.finish();
}

}  // namespace tolvask
