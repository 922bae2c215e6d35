/*
 * Sorts the traits of a script by whether their names are in a private namespace, and picks the
 * listed trait whose file takes the private ones. scriptDefinitions compares the local names of
 * the listed traits with the file name that privateFileName cuts out of the first private trait's
 * namespace. The lists hold bare pointers to the script's traits, and ScriptIndex keeps the
 * addresses of traits and scripts, so both are usable only while those objects stay in place.
 */
#include "names/script_definitions.h"

#include <string_view>

#include "abc/abc_file.h"

namespace tolvask {
namespace {

// The view refers to the string that stringAt found and is no copy; a missing name or string gives
// an empty view.
std::string_view localName(const AbcFile& abc, const TraitsInfo& trait) {
    const MultinameInfo* name = abc.multinameAt(trait.name);
    const std::string* text = name ? abc.stringAt(name->name) : nullptr;
    return text ? std::string_view(*text) : std::string_view();
}

// "Test" for a trait in the private namespace "Test.as$1" (or "pkg/Test.as$1"):
// the file the compiler named it after.
std::string_view privateFileName(const AbcFile& abc, const TraitsInfo& trait) {
    const MultinameInfo* name = abc.multinameAt(trait.name);
    const NamespaceInfo* ns = name && name->kind == MultinameKind::QName ? abc.namespaceAt(name->ns) : nullptr;
    const std::string* text = ns ? abc.stringAt(ns->name) : nullptr;
    if (!text) {
        return {};
    }
    std::string_view file(*text);
    std::size_t suffix = file.rfind(".as$");
    if (suffix == std::string_view::npos) {
        return {};
    }
    // "pkg/Test.as$1" first loses ".as$1", then everything up to the slash, which leaves "Test".
    file = file.substr(0, suffix);
    std::size_t slash = file.find_last_of("/\\");
    return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

}  // namespace

bool isFilePrivate(const AbcFile& abc, const TraitsInfo& trait) {
    const MultinameInfo* name = abc.multinameAt(trait.name);
    if (!name || name->kind != MultinameKind::QName) {
        return false;
    }
    const NamespaceInfo* ns = abc.namespaceAt(name->ns);
    return ns && ns->kind == NamespaceKind::PrivateNs;
}

ScriptDefinitions scriptDefinitions(const AbcFile& abc, const ScriptInfo& script) {
    ScriptDefinitions definitions;
    for (const auto& trait : script.traits) {
        (isFilePrivate(abc, *trait) ? definitions.filePrivate : definitions.listed).push_back(trait.get());
    }
    // The promoted definition leaves filePrivate, so a script with one private trait has no file
    // name to compare below and that trait becomes the holder.
    if (definitions.listed.empty() && !definitions.filePrivate.empty()) {
        definitions.listed.push_back(definitions.filePrivate.front());
        definitions.filePrivate.erase(definitions.filePrivate.begin());
    }
    if (definitions.listed.empty()) {
        return definitions;
    }
    definitions.holder = definitions.listed.back();
    std::string_view file =
        definitions.filePrivate.empty() ? std::string_view() : privateFileName(abc, *definitions.filePrivate.front());
    for (TraitsInfo* trait : definitions.listed) {
        // Without the test for an empty file name, a trait whose own name cannot be read would
        // match it.
        if (!file.empty() && localName(abc, *trait) == file) {
            definitions.holder = trait;
            break;
        }
    }
    return definitions;
}

MultinameText definitionName(AbcFile& abc, const TraitsInfo& definition) {
    if (definition.baseKind() != TraitKind::Class) {
        return multinameText(abc, definition.name);
    }
    const InstanceInfo* instance = abc.instanceAt(static_cast<const TraitClassInfo&>(definition).classi);
    return instance ? multinameText(abc, instance->name) : MultinameText();
}

ScriptIndex::ScriptIndex(const AbcFile& abc) {
    for (const ScriptInfo& script : abc.scripts) {
        for (const auto& trait : script.traits) {
            scriptOf_.emplace(trait.get(), &script);
        }
    }
}

const ScriptInfo* ScriptIndex::scriptOf(const TraitsInfo& trait) const {
    auto found = scriptOf_.find(&trait);
    return found == scriptOf_.end() ? nullptr : found->second;
}

}  // namespace tolvask
