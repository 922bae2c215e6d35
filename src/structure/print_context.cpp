#include "structure/print_context.h"

#include "names/multiname_text.h"

namespace tolvask {

ResolvedName PrintContext::resolveName(std::uint32_t multiname) {
    MultinameText text = multinameText(*currentAbc, multiname);
    importSet.insert(text.namespaceNameIndex);
    return {text.kind, std::move(text.namespaceText), std::move(text.nameText), text.namespaceKind};
}

}  // namespace tolvask
