#pragma once

#include <cstddef>
#include <string>

namespace tolvask {

class AbcFile;
struct MethodInfo;

// The name of parameter `index` (from 0) of a method: its stored name when the
// method carries one (replaced like any other name when it is unreadable),
// otherwise "param%d" with its position from 1.
std::string parameterName(AbcFile& abc, const MethodInfo& method, std::size_t index);
// The stored name alone, replaced like any other name when it is unreadable;
// empty when the method carries none for `index`.
std::string storedParameterName(AbcFile& abc, const MethodInfo& method, std::size_t index);

}  // namespace tolvask
