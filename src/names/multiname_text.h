// A multiname index rendered as printable namespace and name texts.
#pragma once

#include <cstdint>
#include <string>

namespace tolvask {

class AbcFile;

struct MultinameText {
    std::uint8_t kind = 0;               // the multiname's kind byte; 0 for index 0
    std::string namespaceText;           // for package-level names: the package
    std::string nameText;
    std::uint32_t namespaceKind = 0;     // the namespace's kind byte
    std::uint32_t namespaceNameIndex = 0;  // string index of the namespace's name
};

// Renders a multiname. Unreadable names are replaced by generated ones on the
// way (and remembered, so a name renders the same every time). Index 0 is "*";
// an index outside a table renders as empty text. The name text is cut to
// kMaxTextLength (structure/text_bound.h), like every other text.
MultinameText multinameText(AbcFile& abc, std::uint32_t index);

}  // namespace tolvask
