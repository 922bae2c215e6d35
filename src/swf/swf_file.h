// The reader of one SWF file and what it found: its ABC blocks and nested documents.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "swf/fd.h"
#include "swf/load_limits.h"
#include "swf/load_report.h"

namespace tolvask {

class AbcFile;
class ByteStream;
class SwfDocument;

struct TagHeader {
    std::uint32_t code = 0;
    std::uint32_t length = 0;
};

// Receives informational lines about tags (the DefineButton line).
using TagLog = std::function<void(const std::string& line)>;

struct ParseOptions {
    TagLog tagLog;  // empty: lines go to standard output
};

class SwfFile {
public:
    explicit SwfFile(UniqueFd source);
    ~SwfFile();
    SwfFile(const SwfFile&) = delete;
    SwfFile& operator=(const SwfFile&) = delete;

    // Reads the whole stream: header, then every tag. Runs once.
    void parse(const ParseOptions& options);

    // Destroyed in reverse order: nested documents go before the ABC blocks.
    std::vector<std::unique_ptr<AbcFile>> abcFiles;
    std::vector<std::unique_ptr<SwfDocument>> nestedDocuments;
    LoadReport report;

    // The limits of the file the user opened: made by `parse` for that file,
    // handed down to the documents nested in it (before their `parse`).
    std::shared_ptr<LoadLimits> limits;
    unsigned depth = 0;  // 0 for the file the user opened

private:
    // Returns a note when the stream ends inside a tag or before the length
    // the header declares; empty otherwise.
    std::string walkTags(ByteStream& stream, const ParseOptions& options);

    UniqueFd source_;
};

}  // namespace tolvask
