// Builds SWF files in memory: tags, headers, zlib, xz and lzma bodies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/abc_writer.h"

namespace tolvask::testing {

// A tag: short header when the body is under 63 bytes, unless `longForm`.
Bytes tag(std::uint16_t code, const Bytes& body, bool longForm = false);
// DoABC (code 82): flags, zero-terminated name, ABC block.
Bytes doAbcTag(std::string_view name, const Bytes& abc, std::uint32_t flags = 1);
// DefineBinaryData (code 87): character id, reserved word, data.
Bytes defineBinaryDataTag(std::uint16_t characterId, const Bytes& data);
Bytes endTag();
// FileAttributes (code 69): the flags word; 0x08 says the file holds ActionScript 3.
Bytes fileAttributesTag(std::uint32_t flags = 0x08);
// SymbolClass (code 76): character ids and the classes linked to them; 0 is the document class.
Bytes symbolClassTag(const std::vector<std::pair<std::uint16_t, std::string>>& links);
// ShowFrame (code 1).
Bytes showFrameTag();

// FWS, CWS, or ZWS with its LZMA data ending in an end marker or not (both
// are found in files: the marker is optional when the size is known).
enum class Compression { None, Zlib, Lzma, LzmaWithoutEndMarker };

// A whole SWF file: header (FWS, CWS or ZWS), a 9-byte RECT (Nbits 15: 0x78
// then 8 more), frame rate and count, the tags as given.
// Nothing is added after the tags: pass endTag() where wanted.
Bytes swfFile(const std::vector<Bytes>& tags, Compression compression = Compression::None,
              std::uint8_t version = 10);

// The same, with the header and RECT bytes given as they are (for odd headers).
Bytes swfFileWithPrefix(const Bytes& afterHeader, Compression compression, std::uint8_t version = 10);

// What follows the first 8 bytes of a file whose body is `afterHeader`: the
// body itself, zlib data, or the rest of the ZWS header and the LZMA data.
Bytes compressedBody(const Bytes& afterHeader, Compression compression);

// Where a ZWS file keeps, after its first 8 bytes, the length of its LZMA data
// (u32), the lc/lp/pb byte and the dictionary size (u32), and the data itself.
inline constexpr std::size_t kZwsDataLengthOffset = 8;
inline constexpr std::size_t kZwsPropertiesOffset = 12;
inline constexpr std::size_t kZwsDictionaryOffset = 13;
inline constexpr std::size_t kZwsDataOffset = 17;

Bytes zlibCompress(const Bytes& data);
Bytes xzCompress(const Bytes& data);
// xz at the fastest preset: for files that nest thousands of documents.
Bytes xzCompressFast(const Bytes& data);
Bytes lzmaAloneCompress(const Bytes& data);
// Raw LZMA data (no header) and its 5 property bytes.
struct RawLzma {
    Bytes properties;
    Bytes data;
};
RawLzma lzmaRawCompress(const Bytes& data, bool endMarker);

// Writes `value` little-endian over the 4 bytes at `offset`.
void patchU32(Bytes& bytes, std::size_t offset, std::uint32_t value);

Bytes concat(const std::vector<Bytes>& parts);

}  // namespace tolvask::testing
