/*
 * Collects the .swf files of one folder for tests, without descending into subfolders.
 */
#include "support/corpus.h"

#include <algorithm>

namespace tolvask::testing {

std::vector<std::filesystem::path> swfFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".swf") {
                files.push_back(entry.path());
            }
        }
    }
    // directory_iterator returns entries in no specified order, so the sort gives repeatable runs.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tolvask::testing
