#include <cstdio>

#include "cli/commands.h"
#include "swf/swf_document.h"

namespace tolvask {

std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

std::unique_ptr<SwfDocument> loadDocument(const std::string& path) {
    auto document = std::make_unique<SwfDocument>(path);
    ParseOptions options;
    // Standard output carries the command's data; tag notes go with the diagnostics.
    options.tagLog = [](const std::string& line) { std::fputs(line.c_str(), stderr); };
    document->parse(options);

    const LoadReport& report = document->report();
    switch (report.outcome) {
    case LoadReport::Outcome::Read:
        return document;
    case LoadReport::Outcome::CannotOpen:
        std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), report.reason.c_str());
        break;
    case LoadReport::Outcome::TooShort:
        std::fprintf(stderr, "%s: not a SWF file: only %zu byte(s), a SWF header has 8\n", path.c_str(),
                     report.headerBytes);
        break;
    case LoadReport::Outcome::NotSwf:
        std::fprintf(stderr, "%s: not a SWF file: signature \"%s\" (expected \"FWS\" or \"CWS\")\n", path.c_str(),
                     printable(report.signature).c_str());
        break;
    }
    return nullptr;
}

}  // namespace tolvask
