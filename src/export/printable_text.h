// Names from a file, made safe to show on a terminal or in a label.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvask {

// Whether the byte continues a UTF-8 sequence rather than starting a character:
// text is cut only before such a start.
inline bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence of a non-ASCII character at `i`
// (shortest form, no surrogates, at most U+10FFFF), or 0 when none starts there.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

// The bytes of `text` as one line that shows what they are and does nothing
// else: a name from a hostile file must not start a line of its own, move the
// cursor or clear the screen. Line feed, tab and carriage return become "\n",
// "\t" and "\r", a backslash "\\" (so that an escape cannot be forged), and
// every other control character - below 0x20, DEL, the C1 controls U+0080 to
// U+009F, the bidirectional overrides and isolates that reorder what follows -
// and every byte outside valid UTF-8 becomes "\xHH" per byte. Other UTF-8,
// letters of any script, stays as it is.
std::string printableText(std::string_view text);

}  // namespace tolvask
