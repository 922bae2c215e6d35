// The progress line that export draws on a terminal.
#pragma once

#include <cstddef>
#include <string>

namespace tolvask {

// One redraw of the progress line: carriage return, a bar of `barWidth`
// cells, "done/total", the current item, and erase-to-end-of-line; the whole
// line fits in `columns` characters (the item is cut at the end).
std::string progressLine(std::size_t done, std::size_t total, const std::string& item, std::size_t columns,
                         std::size_t barWidth = 24);

// Erases the progress line.
inline constexpr const char* kClearProgressLine = "\r\x1b[K";

// The width of the terminal on `fd`, or 80 when it does not say.
std::size_t terminalColumns(int fd);

}  // namespace tolvask
