// Numbers as ActionScript prints them.
#pragma once

#include <string>

namespace tolvask {

// The shortest text that reads back as the same double, in the form
// Number.toString gives: 1, 0.5, 0.001, 1e+21, 1e-7, NaN, Infinity, -Infinity.
std::string numberText(double value);

// A number as a literal of the source: as numberText, but a negative zero
// keeps its sign ("-0"), which 1 / x and Math.atan2 tell apart.
std::string numberLiteral(double value);

}  // namespace tolvask
