#pragma once

#include <string>
#include <string_view>

namespace tolvask {

// A JSON string literal, quotes included. Names are stored bytes that need not
// be UTF-8: valid sequences pass unchanged, every other byte becomes U+FFFD.
std::string jsonString(std::string_view bytes);

}  // namespace tolvask
