// The SWF corpus that lives beside the repository (absent in a user's clone).
#pragma once

#include <filesystem>
#include <vector>

namespace tolvask::testing {

// The .swf files directly in `folder`, sorted; none when it does not exist.
std::vector<std::filesystem::path> swfFilesIn(const std::filesystem::path& folder);

}  // namespace tolvask::testing
