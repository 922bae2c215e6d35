#include "structure/print_context.h"

#include "abc/abc_file.h"
#include "abc/constant_pool.h"

#include "names/multiname_text.h"

namespace tolvask {

namespace {

// The most bytes of rendered names kept for reuse per document.
constexpr std::size_t kMaxRenderedNameBytes = std::size_t{32} << 20;

}  // namespace

ResolvedName PrintContext::resolveName(std::uint32_t multiname) {
    // Only a type name is worth keeping: other names render in a step or two.
    const MultinameInfo* info = currentAbc->multinameAt(multiname);
    const bool typeName = info && info->kind == MultinameKind::TypeName;
    NameKey key{currentAbc, multiname};
    if (typeName) {
        if (auto found = renderedNames_.find(key); found != renderedNames_.end()) {
            importSet.insert(found->second.namespaceNameIndex);
            return found->second.name;
        }
    }
    MultinameText text = multinameText(*currentAbc, multiname);
    importSet.insert(text.namespaceNameIndex);
    ResolvedName name{text.kind, std::move(text.namespaceText), std::move(text.nameText), text.namespaceKind};
    std::size_t bytes = name.namespaceText.size() + name.nameText.size() + sizeof(CachedName);
    if (typeName && renderedNameBytes_ + bytes <= kMaxRenderedNameBytes) {
        renderedNameBytes_ += bytes;
        renderedNames_.emplace(key, CachedName{name, text.namespaceNameIndex});
    }
    return name;
}

}  // namespace tolvask
