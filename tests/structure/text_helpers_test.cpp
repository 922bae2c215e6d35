// Number texts, string literals and the bound on text length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "structure/number_text.h"
#include "structure/string_literal.h"
#include "structure/text_bound.h"

namespace tolvask {
namespace {

// Numbers take the ECMAScript form: plain digits from 1e-6 up to but not including 1e21, an
// exponent outside that range. So 1e20 is written out in full and 1e21 becomes "1e+21". Negative
// zero loses its sign.
TEST(structure_NumberText, AsActionScriptPrintsANumber) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1, "-1"},
        {0.5, "0.5"},
        {0.001, "0.001"},
        {123.456, "123.456"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {100, "100"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {-1e21, "-1e+21"},
        {0.000001, "0.000001"},
        {0.0000015, "0.0000015"},
        {1e-7, "1e-7"},
        {1.25e-7, "1.25e-7"},
        {123e-20, "1.23e-18"},
        {9007199254740992.0, "9007199254740992"},
        {4294967295.0, "4294967295"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(numberText(row.value), row.text);
    }
}

// The comparison is exact, so a text with too few digits fails. The values include both ends of
// the range, 5e-324 and the largest double.
TEST(structure_NumberText, EveryTextReadsBackAsTheSameNumber) {
    double values[] = {0.1, 1.0 / 3, 2.0 / 3, 1e-300, 6.02214076e23, 299792458, -1e-10, 1234.5678e-9, 5e-324,
                       1.7976931348623157e308, 0.7, 33.333333333333336};
    for (double value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(std::strtod(numberText(value).c_str(), nullptr), value);
    }
}

TEST(structure_StringLiteral, QuotesAndEscapes) {
    struct Row {
        // A std::string because one row is a single zero byte, which a char pointer would show as
        // an empty text.
        std::string bytes;
        std::string literal;
    };
    // Five control characters have short escapes; the others, and 0x7F, become \x with two
    // upper-case hex digits. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text whole, and
    // so does a pair like FF 80 that is not valid UTF-8.
    const Row rows[] = {
        {"", "\"\""},
        {"plain text", "\"plain text\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir", "\"C:\\\\dir\""},
        {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
        {std::string("\0", 1), "\"\\x00\""},
        {"\x01\x1B\x1F", "\"\\x01\\x1B\\x1F\""},
        {"\x0B", "\"\\x0B\""},
        {"del\x7F", "\"del\\x7F\""},
        {" ~", "\" ~\""},
        {"\xC3\xA9\xE2\x82\xAC", "\"\xC3\xA9\xE2\x82\xAC\""},
        {"\xFF\x80", "\"\xFF\x80\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.literal);
        EXPECT_EQ(quoteString(row.bytes), row.literal);
    }
}

// The bound is inclusive: a text of exactly kMaxTextLength bytes is neither cut nor marked.
TEST(structure_TextBound, TextsUpToTheBoundAreKept) {
    std::string empty;
    boundText(empty);
    EXPECT_EQ(empty, "");
    std::string full(kMaxTextLength, 'a');
    boundText(full);
    EXPECT_EQ(full, std::string(kMaxTextLength, 'a'));
}

// The marker counts towards the bound. A text one byte too long therefore loses the marker's
// length plus one of its own bytes, and the result is exactly kMaxTextLength long.
TEST(structure_TextBound, LongerTextsAreCutToTheBoundAndMarked) {
    const std::size_t marker = std::strlen(kTextCutMarker);
    for (std::size_t length : {kMaxTextLength + 1, 3 * kMaxTextLength}) {
        SCOPED_TRACE(length);
        std::string text(length, 'b');
        boundText(text);
        EXPECT_EQ(text.size(), kMaxTextLength);
        EXPECT_EQ(text.substr(kMaxTextLength - marker), kTextCutMarker);
        // The first byte that is not b must be where the marker starts, so everything before it is
        // kept text.
        EXPECT_EQ(text.find_first_not_of('b'), kMaxTextLength - marker);
    }
}

}  // namespace
}  // namespace tolvask
