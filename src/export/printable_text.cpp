/*
 * Rewrites text as one line by walking it with a byte index. An ASCII byte is settled at once by a
 * switch. At any other byte the UTF-8 check returns a sequence length, which decides both how much
 * is taken and whether it is copied or escaped. Valid sequences pass one more test for controls
 * that show nothing themselves.
 */
#include "export/printable_text.h"

#include <cstdio>

namespace tolvask {
namespace {

// Valid UTF-8 that a terminal or a label still takes as a command: C1
// controls (some terminals read U+009B as the start of a control sequence)
// and the bidirectional controls, which can show a name in an order it is not.
bool isInvisibleControl(std::string_view sequence) {
    // Plain char may be signed, so without the cast 0xC2 could compare as a negative number.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(sequence[k]); };
    if (sequence.size() == 2) {
        return byte(0) == 0xC2 && byte(1) <= 0x9F;  // U+0080..U+009F
    }
    if (sequence.size() == 3 && byte(0) == 0xE2) {
        bool embedding = byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE;  // U+202A..U+202E
        bool isolate = byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;    // U+2066..U+2069
        return embedding || isolate;
    }
    return false;
}

void appendHex(std::string& out, std::string_view bytes) {
    for (unsigned char c : bytes) {
        char escaped[8];
        // Four characters and the terminator, five of the eight bytes.
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
    }
}

}  // namespace

// `i` must be below the size. An ASCII byte or a stray continuation byte at `i` gives 0.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t length;
    // Only the second byte has a narrower range after some leads: ED A0 80 would encode the
    // surrogate U+D800, so ED caps it at 0x9F.
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size()) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    appendHex(out, text.substr(i, 1));
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        std::size_t length = utf8SequenceLength(text, i);
        // An invalid lead consumes one byte, so the next is judged afresh: E2 41 becomes "\xE2A".
        std::string_view sequence = text.substr(i, length == 0 ? 1 : length);
        if (length == 0 || isInvisibleControl(sequence)) {
            appendHex(out, sequence);
        } else {
            out.append(sequence);
        }
        i += sequence.size();
    }
    return out;
}

}  // namespace tolvask
