// The one bound on the length of an expression text.
#pragma once

#include <cstddef>
#include <string>

namespace tolvask {

// Long enough for every literal a real program holds; a hostile body that
// doubles a text at every instruction stops growing here.
inline constexpr std::size_t kMaxTextLength = std::size_t{1} << 20;

// What ends a text that was cut at the bound.
inline constexpr const char* kTextCutMarker = " /* text cut */";

// Cuts `text` to the bound, ending it with the marker, when it is longer.
void boundText(std::string& text);

}  // namespace tolvask
