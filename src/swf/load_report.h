// Why a document came out the way it did. The core stays quiet about bad
// input (an unreadable file is simply an empty document); the programs on top
// read this to tell the user.
#pragma once

#include <string>
#include <vector>

namespace tolvask {

struct LoadReport {
    enum class Outcome {
        Read,        // an "FWS", "CWS" or "ZWS" file was read (possibly damaged)
        CannotOpen,  // the source could not be opened; `reason` says why
        TooShort,    // fewer than 8 header bytes; `headerBytes` tells how many
        NotSwf,      // the signature is not "FWS", "CWS" or "ZWS"; see `signature`
    };
    Outcome outcome = Outcome::Read;
    std::string reason;
    std::string signature;  // the first three bytes found, as stored
    std::size_t headerBytes = 0;
    bool compressedBodyIncomplete = false;  // zlib or LZMA data cut short or damaged
    // One line for each thing left out and why ("the file is cut short: ...",
    // "DoABC [name]: reading stopped at ..."). Names from the file are escaped
    // with printableBytes. A nested document's notes are also in its parent's,
    // after the nested document's name, so the outermost report holds them all.
    std::vector<std::string> notes;
};

// One line telling why the file at `path` gave no document ("cannot open
// PATH: reason", "PATH: not a SWF file: ..."); empty when it was read.
std::string loadProblem(const LoadReport& report, const std::string& path);

// The bytes with every byte outside printable ASCII written as \xHH.
std::string printableBytes(const std::string& bytes);

}  // namespace tolvask
