// Which package of a file defines a name. A compiler writes a name used in a
// body with the set of namespaces open where the source used it; the import
// the source had is the package of that set which defines the name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvask {

class AbcFile;

struct PackageDefinitions {
    struct Package {
        std::uint32_t namespaceIndex = 0;
        std::uint32_t nameIndex = 0;  // string index of the package's name
        std::string text;             // the package's name as stored
    };
    // Local name as stored -> the distinct packages whose scripts define it
    // (a class, function, variable or namespace), in the order first met.
    std::unordered_map<std::string, std::vector<Package>> byName;
};

// Read from the traits of the file's scripts; names of the top-level package count too.
PackageDefinitions packageDefinitions(const AbcFile& abc);

// The package that defines what `multiname` names: for a qualified name its
// own package, for a name with a namespace set the first package of the set,
// when the file defines the name there. None for every other name.
std::optional<PackageDefinitions::Package> definingPackage(const AbcFile& abc, const PackageDefinitions& definitions,
                                                           std::uint32_t multiname);

// The string indices of the packages in the namespace set of `multiname`
// (none for a name without a set): what the source had open where it used a
// name the file does not define, such as a function of the player's API.
std::vector<std::uint32_t> packagesOfSet(const AbcFile& abc, std::uint32_t multiname);

// Whether two packages of the file define a class or other definition of this name.
bool isSharedName(const PackageDefinitions& definitions, std::string_view name);

}  // namespace tolvask
