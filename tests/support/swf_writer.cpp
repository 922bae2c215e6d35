/*
 * Turns tag contents into complete SWF files. Tag builders other than endTag go through tag(),
 * which adds the code and length; swfFile joins the tags behind a fixed movie header, and
 * swfFileWithPrefix puts the 8-byte file header before the result of compressedBody. The xz and
 * LZMA functions set up a stream and hand it to runEncoder, which finishes and frees it. Encoder
 * failures throw std::runtime_error.
 */
#include "support/swf_writer.h"

#include <lzma.h>
#include <stdexcept>
#include <zlib.h>

namespace tolvask::testing {

Bytes concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

Bytes tag(std::uint16_t code, const Bytes& body, bool longForm) {
    ByteWriter w;
    // The low 6 bits hold the length and 63 announces a 32-bit length instead, so the short form
    // ends at 62 bytes. Code 82 with 10 bytes gives 82 * 64 + 10 = 5258; codes must stay below
    // 1024 to fit the upper 10 bits.
    if (body.size() < 63 && !longForm) {
        w.u16(static_cast<std::uint16_t>((code << 6) | body.size()));
    } else {
        w.u16(static_cast<std::uint16_t>((code << 6) | 63)).u32(static_cast<std::uint32_t>(body.size()));
    }
    return w.raw(body).take();
}

Bytes doAbcTag(std::string_view name, const Bytes& abc, std::uint32_t flags) {
    ByteWriter body;
    body.u32(flags).raw(name).u8(0).raw(abc);
    return tag(82, body.bytes());
}

Bytes defineBinaryDataTag(std::uint16_t characterId, const Bytes& data) {
    ByteWriter body;
    body.u16(characterId).u32(0).raw(data);
    return tag(87, body.bytes());
}

Bytes endTag() { return {0, 0}; }

Bytes fileAttributesTag(std::uint32_t flags) { return tag(69, ByteWriter().u32(flags).take()); }

Bytes symbolClassTag(const std::vector<std::pair<std::uint16_t, std::string>>& links) {
    ByteWriter body;
    body.u16(static_cast<std::uint16_t>(links.size()));
    for (const auto& [id, name] : links) {
        body.u16(id).raw(name).u8(0);
    }
    return tag(76, body.bytes());
}

Bytes showFrameTag() { return tag(1, {}); }

Bytes compressedBody(const Bytes& afterHeader, Compression compression) {
    switch (compression) {
        case Compression::None:
            return afterHeader;
        case Compression::Zlib:
            return zlibCompress(afterHeader);
        case Compression::Lzma:
        case Compression::LzmaWithoutEndMarker: {
            RawLzma lzma = lzmaRawCompress(afterHeader, compression == Compression::Lzma);
            ByteWriter w;
            // The length counts only the compressed data, not the 5 property bytes after it.
            w.u32(static_cast<std::uint32_t>(lzma.data.size())).raw(lzma.properties).raw(lzma.data);
            return w.take();
        }
    }
    return {};
}

Bytes swfFileWithPrefix(const Bytes& afterHeader, Compression compression, std::uint8_t version) {
    const char* signature = compression == Compression::None ? "FWS" : compression == Compression::Zlib ? "CWS" : "ZWS";
    ByteWriter w;
    // The length is that of the uncompressed file, header included, whatever the compression: 100
    // bytes after the header give 108.
    w.raw(std::string_view(signature)).u8(version).u32(static_cast<std::uint32_t>(8 + afterHeader.size()));
    w.raw(compressedBody(afterHeader, compression));
    return w.take();
}

void patchU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        // Lowest byte first; at() throws std::out_of_range when the field passes the end.
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

Bytes swfFile(const std::vector<Bytes>& tags, Compression compression, std::uint8_t version) {
    // RECT with Nbits 15: 5 + 60 bits = 9 bytes (0x78 then 8 more), frame rate 24, 1 frame.
    ByteWriter body;
    body.u8(0x78).raw(Bytes(8, 0)).u16(24 << 8).u16(1);
    body.raw(concat(tags));
    return swfFileWithPrefix(body.bytes(), compression, version);
}

Bytes zlibCompress(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    // `size` goes in as the buffer's capacity and comes back as the bytes written.
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) {
        throw std::runtime_error("zlib compression failed");
    }
    out.resize(size);
    return out;
}

namespace {

Bytes runEncoder(lzma_stream& strm, const Bytes& data) {
    // One lzma_code call must finish the stream, so the buffer has room for data that grows when
    // encoded; if it filled up, the result would not be LZMA_STREAM_END and the function would
    // throw.
    Bytes out(data.size() + data.size() / 2 + 4096);
    strm.next_in = data.data();
    strm.avail_in = data.size();
    strm.next_out = out.data();
    strm.avail_out = out.size();
    lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
    std::size_t written = out.size() - strm.avail_out;
    // Comes before the check so that the encoder is freed on the failure path too.
    lzma_end(&strm);
    if (ret != LZMA_STREAM_END) {
        throw std::runtime_error("lzma compression failed");
    }
    out.resize(written);
    return out;
}

}  // namespace

namespace {

Bytes xzAtPreset(const Bytes& data, std::uint32_t preset) {
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_easy_encoder(&strm, preset, LZMA_CHECK_CRC64) != LZMA_OK) {
        throw std::runtime_error("xz encoder setup failed");
    }
    return runEncoder(strm, data);
}

}  // namespace

Bytes xzCompress(const Bytes& data) { return xzAtPreset(data, 6); }

Bytes xzCompressFast(const Bytes& data) { return xzAtPreset(data, 0); }

Bytes lzmaAloneCompress(const Bytes& data) {
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    // This format begins with a 13-byte header: properties byte, 4-byte dictionary size, 8-byte
    // uncompressed size.
    if (lzma_alone_encoder(&strm, &options) != LZMA_OK) {
        throw std::runtime_error("lzma encoder setup failed");
    }
    return runEncoder(strm, data);
}

RawLzma lzmaRawCompress(const Bytes& data, bool endMarker) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    // LZMA1 always ends in a marker; LZMA1EXT leaves it out when told the size.
    lzma_filter filters[2] = {{endMarker ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, &options},
                              {LZMA_VLI_UNKNOWN, nullptr}};
    // `filters` holds a pointer to `options`, so these fields still reach the encoder though set
    // after the array is built.
    if (!endMarker) {
        options.ext_flags = 0;
        options.ext_size_low = static_cast<std::uint32_t>(data.size());
        // The cast to 64 bits keeps the shift by 32 defined where size_t has 32 bits.
        options.ext_size_high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(data.size()) >> 32);
    }
    RawLzma out;
    out.properties.resize(5);
    if (lzma_properties_encode(filters, out.properties.data()) != LZMA_OK) {
        throw std::runtime_error("lzma properties cannot be written");
    }
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&strm, filters) != LZMA_OK) {
        throw std::runtime_error("raw lzma encoder setup failed");
    }
    // A raw encoder writes no header, so a decoder needs `properties` alongside the data.
    out.data = runEncoder(strm, data);
    return out;
}

}  // namespace tolvask::testing
