// Saving one printed definition (a class, or a package-level function,
// variable, constant or namespace) as an .as file in the folders of its package.
#pragma once

#include <string>

namespace tolvask {

class AbcFile;
class ClassPrinter;
struct TraitClassInfo;
struct TraitsInfo;

struct SaveResult {
    bool ok = false;
    std::string path;   // the file written, or the one that could not be
    std::string error;  // why not, when not ok
    // The cause alone, without a path ("No space left on device"), the same
    // for every file that failed alike, so that they can be counted together.
    std::string reason;
};

// Prints the definition (once per printer) and writes its lines, each ended by
// CR LF and indented by TABs, to `folder`/pkg/sub/Name.as, replacing a file of
// that name. The text goes to a new file in that folder, renamed over the old
// one when whole: a hard link planted there is replaced, never written
// through, and a failed write leaves nothing behind. The output folder is
// made when missing, with its parents, and so are the package folders. Names
// from the file are made safe to use as file names, and a package too deep
// for one path is folded (see safe_path.h); inside the output folder no
// symbolic link is followed, so nothing is written outside it.
SaveResult saveDefinition(ClassPrinter& printer, const std::string& folder, AbcFile& abc, TraitsInfo& definition);
// saveDefinition of a class of its own file.
SaveResult saveClass(ClassPrinter& printer, const std::string& folder, TraitClassInfo& trait);

// Where saveDefinition puts the definition, relative to the output folder:
// the safe package folders and file name joined by "/" ("pkg/sub/Name.as").
std::string definitionFilePath(AbcFile& abc, TraitsInfo& definition);
std::string classFilePath(TraitClassInfo& trait);

}  // namespace tolvask
