// File names for classes and packages, whose names come from the file being read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvask {

// The longest file name the usual Linux file systems take.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// A name usable as one component of a path below a chosen folder, that cannot
// leave it: "/" and NUL become "_"; "", "." and ".." become "_empty", "_dot"
// and "_dotdot"; a name longer than `maxBytes` is cut and ends in "~" and
// eight hex digits of a hash of the whole name, so that long names that begin
// alike stay apart. Every other name is kept byte for byte.
std::string safePathComponent(std::string_view name, std::size_t maxBytes = kMaxFileNameBytes);

// The folders of a package below the output folder, one per dotted segment,
// each made safe; none for the top-level package.
std::vector<std::string> packageFolders(std::string_view packageText);

// The file name of a class: its safe name and ".as".
std::string classFileName(std::string_view className);

// The longest path of a class file below the output folder. Half of the
// usual PATH_MAX (4096), so that the folder the user chose fits before it and
// other programs can still open the file by its whole path.
inline constexpr std::size_t kMaxRelativePathBytes = 2048;

// Where a class goes below the output folder.
struct ClassFileLocation {
    std::vector<std::string> folders;  // one per package segment, made safe
    std::string fileName;              // see classFileName
};

// The folders of the package and the file name of the class. When the folders
// would make the path longer than `maxPathBytes`, the segments that do not
// fit go together, dotted, into one last folder made safe (and so cut, with
// "~" and a hash, when long): "a/b/.../x.y.z~1A2B3C4D/Name.as".
ClassFileLocation classFileLocation(std::string_view packageText, std::string_view className,
                                    std::size_t maxPathBytes = kMaxRelativePathBytes);

}  // namespace tolvask
