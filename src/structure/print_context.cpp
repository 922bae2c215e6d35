#include "structure/print_context.h"

#include "abc/abc_file.h"
#include "abc/constant_pool.h"

#include "names/multiname_text.h"
#include "names/obfuscated_names.h"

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
    recordImport(multiname, text);
    ResolvedName name{text.kind, std::move(text.namespaceText), std::move(text.nameText), text.namespaceKind};
    std::size_t bytes = name.namespaceText.size() + name.nameText.size() + sizeof(CachedName);
    if (typeName && renderedNameBytes_ + bytes <= kMaxRenderedNameBytes) {
        renderedNameBytes_ += bytes;
        renderedNames_.emplace(key, CachedName{name, text.namespaceNameIndex});
    }
    return name;
}

namespace {

void collectDeclarations(const TraitList& traits, const AbcFile& abc,
                         std::unordered_map<std::string, std::uint32_t>& found) {
    for (const auto& trait : traits) {
        std::uint8_t kind = trait->baseKind();
        if (kind != TraitKind::Slot && kind != TraitKind::Const) {
            continue;
        }
        const auto& slot = static_cast<const TraitSlotInfo&>(*trait);
        if (slot.vkind != NamespaceKind::Namespace) {
            continue;
        }
        const NamespaceInfo* ns = abc.namespaceAt(slot.vindex);
        const std::string* uri = ns ? abc.stringAt(ns->name) : nullptr;
        if (uri) {
            found.emplace(*uri, slot.name);  // the first declaration of a URI names it
        }
    }
}

}  // namespace

const std::unordered_map<std::string, std::uint32_t>& PrintContext::namespacesDeclared() {
    const AbcFile& abc = *currentAbc;
    if (declaredNamespacesOf != &abc) {
        declaredNamespaces.clear();
        for (const ClassInfo& cls : abc.classes) {
            collectDeclarations(cls.traits, abc, declaredNamespaces);
        }
        for (const ScriptInfo& script : abc.scripts) {
            collectDeclarations(script.traits, abc, declaredNamespaces);
        }
        declaredNamespacesOf = &abc;
    }
    return declaredNamespaces;
}

std::string PrintContext::namespaceQualifier(std::uint32_t multiname) {
    const MultinameInfo* info = currentAbc->multinameAt(multiname);
    if (!info || (info->kind != MultinameKind::QName && info->kind != MultinameKind::QNameA)) {
        return {};
    }
    const NamespaceInfo* ns = currentAbc->namespaceAt(info->ns);
    // ASC writes a member of a namespace declared without a URI in a
    // package-internal namespace of the URI it made up.
    if (!ns || (ns->kind != NamespaceKind::Namespace && ns->kind != NamespaceKind::PackageInternalNs)) {
        return {};
    }
    const std::string* uri = currentAbc->stringAt(ns->name);
    const auto& declared = namespacesDeclared();
    auto found = uri ? declared.find(*uri) : declared.end();
    if (found == declared.end() || found->second == multiname) {
        return {};
    }
    return resolvedNameText(found->second) + "::";
}

void PrintContext::recordImport(std::uint32_t multiname, MultinameText& text) {
    if (definitionsOf_ != currentAbc) {
        definitions_ = packageDefinitions(*currentAbc);
        definitionsOf_ = currentAbc;
    }
    if (auto package = definingPackage(*currentAbc, definitions_, multiname)) {
        std::string packageText = package->text;
        sanitizeNamespaceName(*currentAbc, packageText, package->namespaceIndex, package->nameIndex);
        // Imported as a whole, the two packages would make the simple name
        // ambiguous: the class is imported alone and written with its package.
        const MultinameInfo* info = currentAbc->multinameAt(multiname);
        const std::string* stored = info ? currentAbc->stringAt(info->name) : nullptr;
        if (!packageText.empty() && stored && isSharedName(definitions_, *stored)) {
            text.nameText = packageText + "." + text.nameText;
            classImports.insert(text.nameText);
            return;
        }
        importSet.insert(package->nameIndex);
        return;
    }
    if (text.kind == MultinameKind::Multiname || text.kind == MultinameKind::MultinameA) {
        for (std::uint32_t package : packagesOfSet(*currentAbc, multiname)) {
            importSet.insert(package);
        }
        return;
    }
    // A private namespace is named after its file or class ("Test.as$1"): no package.
    if (text.namespaceKind != NamespaceKind::PrivateNs) {
        importSet.insert(text.namespaceNameIndex);
    }
}

}  // namespace tolvask
