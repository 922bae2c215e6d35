#include "cli/progress_bar.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "export/printable_text.h"

namespace tolvask {

std::string progressLine(std::size_t done, std::size_t total, const std::string& item, std::size_t columns,
                         std::size_t barWidth) {
    std::size_t filled = total == 0 ? barWidth : done * barWidth / total;
    std::string line = "[";
    line.append(filled, '#');
    line.append(barWidth - filled, '-');
    line += "] " + std::to_string(done) + "/" + std::to_string(total);
    // One column is kept free: writing into the last one makes some terminals wrap.
    std::size_t room = columns > line.size() + 2 ? columns - line.size() - 2 : 0;
    if (room > 0 && !item.empty()) {
        line += ' ';
        std::size_t keep = std::min(item.size(), room);
        // Not inside a UTF-8 sequence: half a character shows as garbage.
        while (keep < item.size() && keep > 0 && isUtf8Continuation(item[keep])) {
            --keep;
        }
        line.append(item, 0, keep);
    }
    if (line.size() >= columns && columns > 0) {
        line.resize(columns - 1);
    }
    return "\r" + line + "\x1b[K";
}

std::size_t terminalColumns(int fd) {
    struct winsize size {};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

}  // namespace tolvask
