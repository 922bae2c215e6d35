// Names from a hostile file, as a terminal or a label shows them.
#include "export/printable_text.h"

#include <gtest/gtest.h>

namespace tolvask {
namespace {

struct PrintableCase {
    const char* what;
    // A std::string rather than a C string, because one row holds a NUL: its explicit length of 5
    // keeps a, NUL, b, 0x01 and 0x1F together.
    std::string name;
    std::string shown;
};

TEST(export_printable_text, ControlsAndBrokenUtf8AreShownEscapedAndLettersStay) {
    // Line feed, carriage return and tab get a letter, a backslash is doubled, and the other
    // escaped bytes become \x and two upper-case hex digits. A broken or refused sequence is
    // escaped byte by byte, so E5 90 left at the end of "ok" gives ok\xE5\x90.
    const PrintableCase cases[] = {
        {"plain name", "com.example.Main", "com.example.Main"},
        {"empty", "", ""},
        {"line feed forging an item", "Evil\n  com.evil.Backdoor", "Evil\\n  com.evil.Backdoor"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"clear screen", "\x1b[2J", "\\x1B[2J"},
        {"NUL and other C0 bytes", std::string("a\0b\x01\x1f", 5), "a\\x00b\\x01\\x1F"},
        {"DEL", "a\x7f", "a\\x7F"},
        {"backslash, so that no escape can be forged", "a\\nb", "a\\\\nb"},
        {"letters of other scripts", "\xC3\x9C" "ber\xE5\x90\x8D\xF0\x9F\x98\x80", "\xC3\x9C" "ber\xE5\x90\x8D\xF0\x9F\x98\x80"},
        {"lone continuation and invalid lead bytes", "a\x80\xFF\xFE", "a\\x80\\xFF\\xFE"},
        {"overlong encoding of '/'", "\xC0\xAF", "\\xC0\\xAF"},
        {"UTF-8 cut at the end", "ok\xE5\x90", "ok\\xE5\\x90"},
        {"encoded surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"C1 control sequence introducer", "\xC2\x9B" "2J", "\\xC2\\x9B2J"},
        {"right-to-left override", "exe\xE2\x80\xAEgpj", "exe\\xE2\\x80\\xAEgpj"},
        {"first strong isolate", "\xE2\x81\xA8x", "\\xE2\\x81\\xA8x"},
        {"no-break space stays", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
    };
    for (const PrintableCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printableText(c.name), c.shown);
    }
}

TEST(export_printable_text, NoByteOfTheResultIsAControl) {
    std::string every;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int c = 0; c < 256; ++c) {
        every += static_cast<char>(c);
    }
    // Read as unsigned char: where char is signed, bytes from 0x80 up would be negative and fail
    // the comparison with 0x20.
    for (unsigned char c : printableText(every)) {
        EXPECT_TRUE(c >= 0x20 && c != 0x7F) << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace tolvask
