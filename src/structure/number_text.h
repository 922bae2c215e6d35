// Numbers as ActionScript prints them.
#pragma once

#include <string>

namespace tolvask {

// The shortest text that reads back as the same double, in the form
// Number.toString gives: 1, 0.5, 0.001, 1e+21, 1e-7, NaN, Infinity, -Infinity.
std::string numberText(double value);

}  // namespace tolvask
