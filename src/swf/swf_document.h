// One SWF file: the file the user opened, or one found inside another.
#pragma once

#include <memory>
#include <string>

#include "swf/fd.h"
#include "swf/swf_file.h"

namespace tolvask {

class SwfDocument {
public:
    // Opens the file at `path`; nothing is read yet. A path that cannot be
    // opened gives a document that parses to nothing (see `report`).
    explicit SwfDocument(const std::string& path);
    // A document read from an open descriptor, such as the read end of a pipe.
    SwfDocument(UniqueFd source, std::string displayName);
    ~SwfDocument();
    SwfDocument(const SwfDocument&) = delete;
    SwfDocument& operator=(const SwfDocument&) = delete;

    // Reads the document to its end, nested documents included. Runs once.
    void parse(const ParseOptions& options = {});

    const LoadReport& report() const { return swfFile->report; }

    // The path, or "DefineBinaryData [id]" for a nested document.
    std::string displayName;
    std::unique_ptr<SwfFile> swfFile;
};

// The last component of a display name, as the class tree shows it.
std::string lastPathComponent(const std::string& displayName);

}  // namespace tolvask
