/*
 * Cuts overlong text in place to exactly kMaxTextLength bytes, the marker included.
 */
#include "structure/text_bound.h"

#include <cstring>

namespace tolvask {

void boundText(std::string& text) {
    if (text.size() > kMaxTextLength) {
        text.resize(kMaxTextLength - std::strlen(kTextCutMarker));
        text += kTextCutMarker;
    }
}

}  // namespace tolvask
