#include "names/package_definitions.h"

#include <algorithm>

#include "abc/abc_file.h"

namespace tolvask {
namespace {

// Compilers put a few dozen namespaces in a set; a damaged file may put
// thousands there, and every use of a name would walk them.
constexpr std::size_t kMaxSetNamespaces = 256;

const std::span<const std::uint32_t>* setOf(const AbcFile& abc, const MultinameInfo& info) {
    if (info.kind != MultinameKind::Multiname && info.kind != MultinameKind::MultinameA) {
        return nullptr;
    }
    return abc.nsSetAt(info.nsSet);
}

}  // namespace

PackageDefinitions packageDefinitions(const AbcFile& abc) {
    PackageDefinitions definitions;
    for (const ScriptInfo& script : abc.scripts) {
        for (const auto& trait : script.traits) {
            const MultinameInfo* name = abc.multinameAt(trait->name);
            if (!name || name->kind != MultinameKind::QName) {
                continue;
            }
            const NamespaceInfo* ns = abc.namespaceAt(name->ns);
            const std::string* local = abc.stringAt(name->name);
            const std::string* package = ns ? abc.stringAt(ns->name) : nullptr;
            if (!ns || ns->kind != NamespaceKind::PackageNamespace || !local || !package) {
                continue;
            }
            auto& packages = definitions.byName[*local];
            bool known = std::any_of(packages.begin(), packages.end(),
                                     [&](const PackageDefinitions::Package& p) { return p.text == *package; });
            if (!known) {
                packages.push_back({name->ns, ns->name, *package});
            }
        }
    }
    return definitions;
}

std::optional<PackageDefinitions::Package> definingPackage(const AbcFile& abc, const PackageDefinitions& definitions,
                                                           std::uint32_t multiname) {
    const MultinameInfo* info = abc.multinameAt(multiname);
    const std::string* local = info ? abc.stringAt(info->name) : nullptr;
    if (!local || (info->kind != MultinameKind::QName && setOf(abc, *info) == nullptr)) {
        return std::nullopt;
    }
    auto found = definitions.byName.find(*local);
    if (found == definitions.byName.end()) {
        return std::nullopt;
    }
    auto definedIn = [&](std::uint32_t namespaceIndex) -> std::optional<PackageDefinitions::Package> {
        const NamespaceInfo* ns = abc.namespaceAt(namespaceIndex);
        const std::string* text = ns ? abc.stringAt(ns->name) : nullptr;
        if (!text || ns->kind != NamespaceKind::PackageNamespace) {
            return std::nullopt;
        }
        for (const PackageDefinitions::Package& package : found->second) {
            if (package.text == *text) {
                return package;
            }
        }
        return std::nullopt;
    };
    if (info->kind == MultinameKind::QName) {
        return definedIn(info->ns);
    }
    std::span<const std::uint32_t> set = *setOf(abc, *info);
    for (std::size_t k = 0; k < set.size() && k < kMaxSetNamespaces; ++k) {
        if (auto package = definedIn(set[k])) {
            return package;
        }
    }
    return std::nullopt;
}

std::vector<std::uint32_t> packagesOfSet(const AbcFile& abc, std::uint32_t multiname) {
    std::vector<std::uint32_t> packages;
    const MultinameInfo* info = abc.multinameAt(multiname);
    const std::span<const std::uint32_t>* set = info ? setOf(abc, *info) : nullptr;
    if (!set) {
        return packages;
    }
    for (std::size_t k = 0; k < set->size() && k < kMaxSetNamespaces; ++k) {
        const NamespaceInfo* ns = abc.namespaceAt((*set)[k]);
        if (ns && ns->kind == NamespaceKind::PackageNamespace) {
            packages.push_back(ns->name);
        }
    }
    return packages;
}

bool isSharedName(const PackageDefinitions& definitions, std::string_view name) {
    auto found = definitions.byName.find(std::string(name));
    return found != definitions.byName.end() && found->second.size() > 1;
}

}  // namespace tolvask
