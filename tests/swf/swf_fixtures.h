// Small fixtures shared by the SWF loading tests: bytes, documents and pipes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/abc_writer.h"
#include "support/swf_writer.h"
#include "swf/fd.h"
#include "swf/swf_document.h"

namespace tolvask {
class AbcFile;
}

namespace tolvask::testing {

// SetBackgroundColor: no reader claims it, so the walk skips its body.
inline constexpr std::uint16_t kSkippedTagCode = 9;

// Deterministic bytes with no structure a compressor could use. The same seed
// gives the same leading bytes whatever the size.
Bytes noise(std::size_t size, std::uint32_t seed = 1);

// Bytes that read as a run of DefineButton tag headers of length 0. A tag body
// made of them logs extra DefineButton lines if it is ever walked as tags.
Bytes decoys(std::size_t size);

// An ABC block with one class per name, each in the top-level package.
Bytes abcWithClasses(const std::vector<std::string>& names);

// The local names of the classes of an ABC block, in order.
std::vector<std::string> classNames(const AbcFile& abc);

// A document as indented lines: "[tag name] Class ..." for every ABC block, then
// every nested document's display name with its own lines two spaces deeper.
std::vector<std::string> outline(const SwfDocument& document);

// The DoABC tag names of a document's own ABC blocks, in order.
std::vector<std::string> abcTagNames(const SwfDocument& document);

// Finds bytes whose compressed form is exactly `target` bytes long. `build`
// makes the bytes around a skipped tag of noise, whose size is searched.
// Empty when no padding size lands on the target.
Bytes fitCompressedSize(std::size_t target, const std::function<Bytes(const Bytes& paddingTag)>& build,
                        const std::function<Bytes(const Bytes&)>& compress);

// An in-memory file holding `bytes`, positioned at its start.
UniqueFd memoryFile(const Bytes& bytes);

// Everything that arrives on `fd` until its writer closes it.
Bytes readToEnd(int fd);

// Writes bytes into a pipe in pieces, on a thread of its own, then closes the
// write end. Each piece goes in only once the reader has taken the one before,
// so every read sees at most one piece. SIGPIPE is blocked on that thread, so a
// reader that closes early shows as `finish() == false` instead of ending the
// test process.
class PipeFeeder {
public:
    PipeFeeder(Bytes bytes, std::size_t pieceSize);
    ~PipeFeeder();
    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;

    UniqueFd takeReadEnd() { return std::move(readEnd_); }
    // Waits for the writer; true when every byte went into the pipe.
    bool finish();

private:
    Bytes bytes_;
    UniqueFd readEnd_;
    bool allWritten_ = false;
    std::thread writer_;
};

// Reads every DefineButton line a parse writes.
struct TagLines {
    std::vector<std::string> lines;
    TagLog log() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// "Fws", "Cws", "Zws" or "ZwsWithoutEndMarker", for test names.
inline std::string fileKind(Compression compression) {
    switch (compression) {
        case Compression::None:
            return "Fws";
        case Compression::Zlib:
            return "Cws";
        case Compression::Lzma:
            return "Zws";
        case Compression::LzmaWithoutEndMarker:
            return "ZwsWithoutEndMarker";
    }
    return "Unknown";
}

// Every way a file may be stored.
inline constexpr Compression kAllCompressions[] = {Compression::None, Compression::Zlib, Compression::Lzma,
                                                   Compression::LzmaWithoutEndMarker};

// Names the cases of a (compression, piece size) test.
inline std::string piecesCaseName(const ::testing::TestParamInfo<std::tuple<Compression, std::size_t>>& info) {
    return fileKind(std::get<0>(info.param)) + "InPiecesOf" + std::to_string(std::get<1>(info.param));
}

// The DefineButton line for a tag index and a tag length.
std::string buttonLine(std::uint32_t tagIndex, std::uint32_t length);

}  // namespace tolvask::testing
