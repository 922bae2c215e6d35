#include "emitter/imports.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "abc/abc_file.h"
#include "names/obfuscated_names.h"
#include "structure/print_context.h"

namespace tolvask {
namespace {

// Tested on the name as stored: a protected or private namespace ("pkg:Class")
// is recognised by its colon, which a generated replacement no longer shows.
bool isImportable(std::string_view stored) {
    return !stored.empty() && stored != kAs3NamespaceUri && !stored.starts_with("_-") &&
           stored.find(':') == std::string_view::npos;
}

}  // namespace

std::vector<std::string> importNames(PrintContext& context, const std::string* packageText) {
    const AbcFile& abc = *context.currentAbc;
    std::vector<std::string> packages;
    for (std::uint32_t index : context.importSet) {
        const std::string* stored = abc.stringAt(index);
        if (!stored || !isImportable(*stored)) {
            continue;
        }
        // The text the class's names were printed with: a package whose name
        // was unreadable is imported under the name it was given.
        std::string text = namespaceString(abc, index);
        if (text == context.currentClassName || (packageText && text == *packageText)) {
            continue;
        }
        packages.push_back(std::move(text) + ".*");
    }
    for (const std::string& package : context.packageImports) {
        packages.push_back(package + ".*");
    }
    for (const std::string& name : context.classImports) {
        if (!packageText || name.substr(0, name.rfind('.')) != *packageText) {
            packages.push_back(name);
        }
    }
    std::sort(packages.begin(), packages.end());
    packages.erase(std::unique(packages.begin(), packages.end()), packages.end());
    return packages;
}

void emitImports(PrintContext& context, int indent, const std::string& packageText) {
    std::vector<std::string> packages = importNames(context, &packageText);
    LineList& lines = *context.currentLines;
    for (std::size_t k = 0; k < packages.size(); ++k) {
        lines.insertLine(k + 2, indent + 1, "import " + packages[k] + ";");
    }
    if (!packages.empty()) {
        lines.insertLine(packages.size() + 2, indent + 1, "");
    }
}

}  // namespace tolvask
