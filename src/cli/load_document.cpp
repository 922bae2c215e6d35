#include <cstdio>

#include "cli/commands.h"
#include "swf/swf_document.h"

namespace tolvask {

std::unique_ptr<SwfDocument> loadDocument(const std::string& path) {
    auto document = std::make_unique<SwfDocument>(path);
    ParseOptions options;
    // Standard output carries the command's data; tag notes go with the diagnostics.
    options.tagLog = [](const std::string& line) { std::fputs(line.c_str(), stderr); };
    document->parse(options);
    std::string problem = loadProblem(document->report(), path);
    if (problem.empty()) {
        // What was left out of a document that was read: the command still runs.
        for (const std::string& note : document->report().notes) {
            std::fprintf(stderr, "%s: note: %s\n", path.c_str(), note.c_str());
        }
        return document;
    }
    std::fprintf(stderr, "%s\n", problem.c_str());
    return nullptr;
}

}  // namespace tolvask
