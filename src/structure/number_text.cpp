/*
 * Turns a double into decimal text by taking its shortest digits from to_chars and placing the
 * point by ECMAScript's rules. NaN, the infinities and zero are settled first, so the digit code
 * sees only finite values other than zero.
 */
#include "structure/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tolvask {

std::string numberText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    if (value == 0) {
        return "0";  // also -0, as ActionScript prints it
    }
    // Shortest round-trip digits in scientific form: d[.ddd]e±x.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string scientific(buffer, result.ptr);
    std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.') {
            digits += scientific[i];
        }
    }
    // 1234.5 is "1.2345e+03" in scientific form: the digits are "12345", k is 5 and n is 4, so the
    // point goes after the 4.
    const int k = static_cast<int>(digits.size());
    const int n = std::atoi(scientific.c_str() + e + 1) + 1;  // the point stands after n digits

    std::string out = value < 0 ? "-" : "";
    // 1500 has the digits "15" and n = 4, so two zeros are added.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // 0.001 has n = -2 and gets two zeros after the point; 1e-7 has n = -6 and takes the
        // exponent form.
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += n - 1 >= 0 ? "+" : "-";
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

std::string numberLiteral(double value) {
    return value == 0 && std::signbit(value) ? "-0" : numberText(value);
}

}  // namespace tolvask
