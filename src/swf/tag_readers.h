// The readers of the tags the tag walk does not skip.
#pragma once

#include <cstdint>

#include "swf/swf_file.h"

namespace tolvask {

class ByteStream;

// Everything a tag reader gets. A reader consumes at most `header.length`
// bytes and returns how many it consumed; the walk skips what it left.
struct TagContext {
    SwfFile& file;
    ByteStream& stream;
    const ParseOptions& options;
    std::uint32_t tagIndex;
    TagHeader header;
};

std::uint64_t readDoAbcTag(const TagContext& tag);
// DoABC of code 72: the ABC block with no flags and no name before it.
std::uint64_t readPlainDoAbcTag(const TagContext& tag);
std::uint64_t readDefineBinaryData(const TagContext& tag);

}  // namespace tolvask
