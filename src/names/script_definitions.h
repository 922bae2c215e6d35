// What a script defines. A script holds one source file, or several that a
// compiler joined: the definitions it makes public (or internal to their
// package) are each listed and saved as a file of their own; the ones in a
// file's private namespace, and the script's own statements, print in the
// file of the listed definition that holds them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "names/multiname_text.h"

namespace tolvask {

class AbcFile;
struct ScriptInfo;
struct TraitsInfo;

struct ScriptDefinitions {
    // In trait order. A script that makes nothing visible outside its file
    // still lists its first definition, so that none of its code goes unlisted.
    std::vector<TraitsInfo*> listed;
    std::vector<TraitsInfo*> filePrivate;
    // The listed definition whose file the file-private ones and the
    // statements print in: the one the private namespace is named after
    // ("Test" for "Test.as$1"), else the last listed one (a compiler that
    // joins files puts the main file last); null when nothing is listed.
    TraitsInfo* holder = nullptr;
};

// Whether the trait's name is in a private namespace: a definition outside
// the package block of its file ("Test.as$1").
bool isFilePrivate(const AbcFile& abc, const TraitsInfo& trait);

ScriptDefinitions scriptDefinitions(const AbcFile& abc, const ScriptInfo& script);

// The name a definition is listed and saved by: a class's instance name, the
// trait's name for every other definition.
MultinameText definitionName(AbcFile& abc, const TraitsInfo& definition);

// Which script of a file defines each trait of the scripts' trait lists, made
// once per file.
class ScriptIndex {
public:
    explicit ScriptIndex(const AbcFile& abc);

    // The script whose trait list holds `trait`, or null.
    const ScriptInfo* scriptOf(const TraitsInfo& trait) const;

private:
    std::unordered_map<const TraitsInfo*, const ScriptInfo*> scriptOf_;
};

}  // namespace tolvask
