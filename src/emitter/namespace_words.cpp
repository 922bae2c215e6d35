#include "emitter/namespace_words.h"

#include "abc/abc_file.h"
#include "emitter/access_words.h"
#include "names/multiname_text.h"
#include "structure/print_context.h"
#include "structure/string_literal.h"

namespace tolvask {
namespace {

// The constant kinds that hold a namespace: the namespace kinds.
bool isNamespaceKind(std::uint8_t kind) {
    switch (kind) {
    case NamespaceKind::Namespace:
    case NamespaceKind::PackageNamespace:
    case NamespaceKind::PackageInternalNs:
    case NamespaceKind::ProtectedNamespace:
    case NamespaceKind::ExplicitNamespace:
    case NamespaceKind::StaticProtectedNs:
    case NamespaceKind::PrivateNs: return true;
    default: return false;
    }
}

const NamespaceInfo* namespaceOfName(const AbcFile& abc, std::uint32_t multiname) {
    const MultinameInfo* info = abc.multinameAt(multiname);
    if (!info || (info->kind != MultinameKind::QName && info->kind != MultinameKind::QNameA)) {
        return nullptr;
    }
    return abc.namespaceAt(info->ns);
}

}  // namespace

bool declaresNamespace(const TraitSlotInfo& slot) { return isNamespaceKind(slot.vkind); }

std::string namespaceDeclarationText(PrintContext& context, const TraitSlotInfo& slot) {
    std::string text = "namespace " + context.resolvedNameText(slot.name);
    const NamespaceInfo* ns = context.currentAbc->namespaceAt(slot.vindex);
    const std::string* uri = ns ? context.currentAbc->stringAt(ns->name) : nullptr;
    if (uri && slot.vkind == NamespaceKind::Namespace) {
        text += " = " + quoteString(*uri);
    }
    return text;
}

std::string memberAccessText(PrintContext& context, std::uint32_t multiname) {
    const NamespaceInfo* ns = namespaceOfName(*context.currentAbc, multiname);
    if (!ns) {
        return memberAccessWord(multinameText(*context.currentAbc, multiname).namespaceKind);
    }
    // ASC writes a member of a namespace declared without a URI in a
    // package-internal namespace of the URI it made up.
    if (ns->kind == NamespaceKind::Namespace || ns->kind == NamespaceKind::PackageInternalNs) {
        const std::string* uri = context.currentAbc->stringAt(ns->name);
        const auto& declared = context.namespacesDeclared();
        auto found = uri ? declared.find(*uri) : declared.end();
        if (found != declared.end()) {
            // Resolved through the context, so that a namespace of another package is imported.
            return context.resolvedNameText(found->second) + " ";
        }
    }
    return memberAccessWord(ns->kind);
}

}  // namespace tolvask
