/*
 * Turns the variable-length and 24-bit numbers of in-memory code into integers, comparing with the
 * end pointer before touching a byte so that a cut-off body yields 0.
 */
#include "abc/code_decoders.h"

namespace tolvask {

std::size_t decodeU30(const std::uint8_t* position, const std::uint8_t* end, std::uint32_t& value) {
    value = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (position + i >= end) {
            return 0;
        }
        std::uint8_t byte = position[i];
        value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            return i + 1;
        }
    }
    return 5;
}

std::size_t decodeS24(const std::uint8_t* position, const std::uint8_t* end, std::int32_t& value) {
    value = 0;
    if (end - position < 3) {
        return 0;
    }
    std::uint32_t bits = position[0] | (position[1] << 8) | (static_cast<std::uint32_t>(position[2]) << 16);
    // Bit 23 is the sign: the bytes FE FF FF give 0xFFFFFE, which widens to 0xFFFFFFFE, that is
    // -2.
    if (bits & 0x800000) {
        bits |= 0xFF000000u;
    }
    value = static_cast<std::int32_t>(bits);
    return 3;
}

}  // namespace tolvask
