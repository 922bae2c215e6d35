/*
 * Turns the outcome of a load into one line for the user, with bytes taken from the file escaped
 * before they are shown.
 */
#include "swf/load_report.h"

#include <cstdio>

namespace tolvask {

std::string printableBytes(const std::string& bytes) {
    std::string out;
    // Unsigned, so that a byte such as 0xE9 is 233 and prints as two hex digits; a negative char
    // would widen to eight.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

std::string loadProblem(const LoadReport& report, const std::string& path) {
    switch (report.outcome) {
    // Damaged files land here too; what they lack is told in the report's notes.
    case LoadReport::Outcome::Read:
        break;
    case LoadReport::Outcome::CannotOpen:
        return "cannot open " + path + ": " + report.reason;
    case LoadReport::Outcome::TooShort:
        return path + ": not a SWF file: only " + std::to_string(report.headerBytes) +
               " byte(s), a SWF header has 8";
    case LoadReport::Outcome::NotSwf:
        return path + ": not a SWF file: signature \"" + printableBytes(report.signature) +
               "\" (expected \"FWS\" or \"CWS\")";
    }
    return {};
}

}  // namespace tolvask
