#pragma once

#include <string>
#include <string_view>

namespace tolvask {

// An ActionScript string literal for stored bytes: quotes and backslashes are
// escaped, as are \b \t \n \f \r; other control bytes become \xHH; every other
// byte is kept as it is.
std::string quoteString(std::string_view bytes);

}  // namespace tolvask
