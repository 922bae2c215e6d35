// Decoders for the numbers inside a method body's code, held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvask {

// A u30 at `position`. Returns the bytes used (1 to 5), or 0 when the number
// runs past `end`; `value` then holds the bits that were there.
std::size_t decodeU30(const std::uint8_t* position, const std::uint8_t* end, std::uint32_t& value);

// A little-endian signed 24-bit number. Returns 3, or 0 when fewer than 3 bytes
// are left before `end` (value 0).
std::size_t decodeS24(const std::uint8_t* position, const std::uint8_t* end, std::int32_t& value);

}  // namespace tolvask
