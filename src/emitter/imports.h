// The import lines of a printed class.
#pragma once

#include <string>
#include <vector>

namespace tolvask {

struct PrintContext;

// The namespace URI of the AS3 namespace that the AVM2 platform defines.
inline constexpr const char* kAs3NamespaceUri = "http://adobe.com/AS3/2006/builtin";

// Turns the namespaces recorded in `context.importSet` while the class printed
// into "import pkg.*;" lines, sorted, inserted after the package line and its
// brace at `indent` + 1, with an empty line after them. Namespaces that are no
// package to import (empty, the AS3 namespace, "_-" names, names with a colon,
// the class's own name and package) are left out.
void emitImports(PrintContext& context, int indent, const std::string& packageText);

// What emitImports imports ("pkg.*", "pkg.Name"), sorted, for code in the
// package `packageText`, or, when null, for code outside every package block,
// which imports its file's own package too.
std::vector<std::string> importNames(PrintContext& context, const std::string* packageText);

}  // namespace tolvask
