// The SWF header and the walk over the tags.
#include <cstdio>
#include <string>

#include "swf/byte_stream.h"
#include "swf/swf_file.h"
#include "swf/tag_readers.h"

namespace tolvask {
namespace {

namespace TagCode {
constexpr std::uint32_t DefineButton = 7;
constexpr std::uint32_t DefineButton2 = 34;
constexpr std::uint32_t PlainDoAbc = 72;
constexpr std::uint32_t DoAbc = 82;
constexpr std::uint32_t DefineBinaryData = 87;
}  // namespace TagCode

std::uint64_t logDefineButton(const TagContext& tag) {
    std::string line = "\tTag index: " + std::to_string(tag.tagIndex) +
                       ", DefineButton, length: " + std::to_string(tag.header.length) + "\n";
    if (tag.options.tagLog) {
        tag.options.tagLog(line);
    } else {
        std::fputs(line.c_str(), stdout);
    }
    // Nothing was consumed, so handleTag skips the whole body.
    return 0;
}

struct TagReaderRow {
    std::uint32_t code;
    std::uint64_t (*read)(const TagContext&);
};

// FileAttributes has no reader: its flags are not used, so it is skipped.
constexpr TagReaderRow kTagReaders[] = {
    {TagCode::DefineButton, logDefineButton},
    {TagCode::DefineButton2, logDefineButton},
    {TagCode::PlainDoAbc, readPlainDoAbcTag},
    {TagCode::DoAbc, readDoAbcTag},
    {TagCode::DefineBinaryData, readDefineBinaryData},
};

// Returns false when the stream ended before the end of the tag.
bool handleTag(const TagContext& tag) {
    // Stays 0 for a code with no row in the table, which makes the skip below pass over the entire
    // tag.
    std::uint64_t consumed = 0;
    for (const TagReaderRow& row : kTagReaders) {
        if (row.code == tag.header.code) {
            consumed = row.read(tag);
            break;
        }
    }
    if (consumed < tag.header.length) {
        consumed += tag.stream.skip(tag.header.length - consumed);
    }
    return consumed >= tag.header.length;
}

// Goes from the last byte down, so 34 12 gives 0x1234. At most 4 bytes fit the result.
std::uint32_t littleEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

}  // namespace

// Runs on the parsing thread while the copier fills the pipe. It goes on until the stream ends; no
// tag code stops it, not even code 0.
std::string SwfFile::walkTags(ByteStream& stream, const ParseOptions& options) {
    std::uint8_t bytes[8];
    std::size_t n;
    stream.readBlock(bytes, 8, n);  // signature, version, file length
    // A header cut short gives 0, which turns off the length check at the end.
    const std::uint32_t declaredLength = n == 8 ? littleEndian(bytes + 4, 4) : 0;
    std::uint8_t rect = 0;
    stream.readBlock(&rect, 1, n);
    if (n == 1) {
        // The stage RECT: 5 bits of Nbits, then four Nbits-wide fields, padded to bytes.
        unsigned nbits = rect >> 3;
        // The first byte already held 3 bits of the fields, so 4 * nbits - 3 bits remain, rounded
        // up to bytes. With nbits 15 that is 57 bits: (60 + 4) / 8 = 8 more bytes.
        stream.skip(nbits == 0 ? 0 : (4 * nbits + 4) / 8);
    }
    stream.readBlock(bytes, 4, n);  // frame rate, frame count

    std::uint32_t tagIndex = 0;
    for (;;) {
        bool complete = stream.readBlock(bytes, 2, n);
        // No byte at all is a clean end between two tags; a single byte goes on to the note below.
        if (n == 0) {
            break;
        }
        TagHeader header;
        if (complete) {
            std::uint32_t word = littleEndian(bytes, 2);
            // The upper 10 bits are the code and the lower 6 the length, where 63 means that a
            // 32-bit length follows. Bytes BF 14 make 0x14BF: code 82, long form.
            header.code = word >> 6;
            header.length = word & 63;
            if (header.length == 63) {
                complete = stream.readBlock(bytes, 4, n);
                header.length = littleEndian(bytes, 4);
            }
        }
        if (!complete || n == 0) {
            return "it ends inside the header of tag " + std::to_string(tagIndex);
        }
        // The context lives only for this call and holds references, so a reader must be done with
        // it, threads included, before it returns.
        if (!handleTag({*this, stream, options, tagIndex, header})) {
            return "it ends inside tag " + std::to_string(tagIndex) + " (code " + std::to_string(header.code) +
                   ", " + std::to_string(header.length) + " bytes)";
        }
        ++tagIndex;
    }
    // A stream cut exactly between two tags looks whole to the loop; only the declared length
    // gives it away. Bytes beyond that length are not reported.
    if (stream.delivered() < declaredLength) {
        return "it ends after " + std::to_string(stream.delivered()) + " of the " + std::to_string(declaredLength) +
               " bytes its header declares";
    }
    return {};
}

}  // namespace tolvask
