/*
 * Maps package and class names to relative paths whose components are each cleaned and bounded in
 * length. The location is first built with one folder per package segment and measured. If it is
 * too long, the folders are rebuilt from the front until the room runs out, and the remaining
 * package text becomes a single component.
 */
#include "export/safe_path.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "export/printable_text.h"

namespace tolvask {
namespace {

// 64-bit FNV-1a, wrapping on overflow; it has no seed, so a name gets the same suffix in every
// run.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace

std::string safePathComponent(std::string_view name, std::size_t maxBytes) {
    if (name.empty()) {
        return "_empty";
    }
    if (name == ".") {
        return "_dot";
    }
    if (name == "..") {
        return "_dotdot";
    }
    std::string safe(name);
    for (char& c : safe) {
        if (c == '/' || c == '\0') {
            c = '_';
        }
    }
    // The suffix takes 9 bytes, so `maxBytes` must be at least 9; 255 leaves 246 for the name. The
    // hash reads the original name, before the replacements above.
    if (safe.size() > maxBytes) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "~%08X", static_cast<unsigned>(fnv1a(name) & 0xFFFFFFFFu));
        std::size_t keep = maxBytes - std::char_traits<char>::length(suffix);
        // Not inside a UTF-8 sequence, so that the name stays readable text.
        while (keep > 0 && isUtf8Continuation(safe[keep])) {
            --keep;
        }
        safe.resize(keep);
        safe += suffix;
    }
    return safe;
}

std::vector<std::string> packageFolders(std::string_view packageText) {
    std::vector<std::string> folders;
    if (packageText.empty()) {
        return folders;
    }
    // Empty segments count too: "a..b" gives "a", "_empty", "b".
    for (;;) {
        std::size_t dot = packageText.find('.');
        folders.push_back(safePathComponent(packageText.substr(0, dot)));
        if (dot == std::string_view::npos) {
            return folders;
        }
        packageText.remove_prefix(dot + 1);
    }
}

std::string classFileName(std::string_view className) {
    // The 3 bytes held back are for ".as", added after any cut so the extension survives.
    return safePathComponent(className, kMaxFileNameBytes - 3) + ".as";
}

ClassFileLocation classFileLocation(std::string_view packageText, std::string_view className,
                                    std::size_t maxPathBytes) {
    ClassFileLocation location;
    location.fileName = classFileName(className);
    location.folders = packageFolders(packageText);
    std::size_t total = location.fileName.size();
    // The extra byte per folder is its slash.
    for (const std::string& folder : location.folders) {
        total += folder.size() + 1;
    }
    if (total <= maxPathBytes) {
        return location;
    }
    location.folders.clear();
    // Room for the file name and for one last folder of the longest safe name.
    std::size_t reserved = location.fileName.size() + 1 + kMaxFileNameBytes;
    // With the default limit and "Name.as", 7 + 1 + 255 are reserved and 1785 remain. A limit
    // below the reserve leaves no room, and the whole package becomes one folder.
    std::size_t room = maxPathBytes > reserved ? maxPathBytes - reserved : 0;
    std::size_t used = 0;
    while (!packageText.empty()) {
        std::size_t dot = packageText.find('.');
        std::string folder = safePathComponent(packageText.substr(0, dot));
        // `packageText` is advanced only after a segment is accepted, so here it still starts with
        // the one being tested.
        if (used + folder.size() + 1 > room) {
            // The rest, the segment that did not fit included, is one folder.
            location.folders.push_back(safePathComponent(packageText));
            return location;
        }
        used += folder.size() + 1;
        location.folders.push_back(std::move(folder));
        if (dot == std::string_view::npos) {
            break;
        }
        packageText.remove_prefix(dot + 1);
    }
    return location;
}

}  // namespace tolvask
