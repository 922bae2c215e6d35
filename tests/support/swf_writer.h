// Builds SWF files in memory: tags, headers, zlib, xz and lzma bodies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

enum class Compression { None, Zlib };

// A whole SWF file: header (FWS or CWS), a 5-byte RECT (Nbits 15 would be
// longer; this one is 0x78 ...), frame rate and count, the tags as given.
// Nothing is added after the tags: pass endTag() where wanted.
Bytes swfFile(const std::vector<Bytes>& tags, Compression compression = Compression::None,
              std::uint8_t version = 10);

// The same, with the header and RECT bytes given as they are (for odd headers).
Bytes swfFileWithPrefix(const Bytes& afterHeader, Compression compression, std::uint8_t version = 10);

Bytes zlibCompress(const Bytes& data);
Bytes xzCompress(const Bytes& data);
// xz at the fastest preset: for files that nest thousands of documents.
Bytes xzCompressFast(const Bytes& data);
Bytes lzmaAloneCompress(const Bytes& data);

Bytes concat(const std::vector<Bytes>& parts);

}  // namespace tolvask::testing
