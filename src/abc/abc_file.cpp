/*
 * Answers lookups on a parsed ABC block: table entries by index, the body of a method, slot traits
 * and QNames by their text. Plain lookups are bounds checks that return a pointer into the table.
 * The body and QName searches each build an index on their first call, under a once_flag, and
 * later calls only read it. The tables must therefore be complete before the first such search and
 * stay unchanged after it. The built-in type indices are filled separately, in one pass over the
 * multinames.
 */
#include "abc/abc_file.h"

namespace tolvask {
namespace {

template <typename T>
const T* entryAt(const std::vector<T>& table, std::uint32_t index) {
    return index < table.size() ? &table[index] : nullptr;
}

// The length in front keeps the border between the two names: "a" with "bc" gives "1:abc", "ab"
// with "c" gives "2:abc".
std::string qnameKey(std::string_view namespaceName, std::string_view localName) {
    std::string key = std::to_string(namespaceName.size());
    key += ':';
    key += namespaceName;
    key += localName;
    return key;
}

}  // namespace

AbcFile::AbcFile() = default;
AbcFile::~AbcFile() = default;

const std::string* AbcFile::stringAt(std::uint32_t index) const { return entryAt(strings, index); }
const NamespaceInfo* AbcFile::namespaceAt(std::uint32_t index) const { return entryAt(namespaces, index); }
const std::vector<std::uint32_t>* AbcFile::nsSetAt(std::uint32_t index) const { return entryAt(nsSets, index); }
const MultinameInfo* AbcFile::multinameAt(std::uint32_t index) const { return entryAt(multinames, index); }
const MethodInfo* AbcFile::methodAt(std::uint32_t index) const { return entryAt(methods, index); }
const InstanceInfo* AbcFile::instanceAt(std::uint32_t index) const { return entryAt(instances, index); }
const ClassInfo* AbcFile::classAt(std::uint32_t index) const { return entryAt(classes, index); }

const MethodBodyInfo* AbcFile::findMethodBody(std::uint32_t methodIndex) const {
    std::call_once(bodyIndexBuilt_, [this] {
        bodyByMethod_.assign(methods.size(), 0);
        for (std::size_t i = 0; i < methodBodies.size(); ++i) {
            std::uint32_t method = methodBodies[i].method;
            if (method < bodyByMethod_.size() && bodyByMethod_[method] == 0) {
                // Stored plus one so that 0 can mean no body: body 0 of method 7 puts 1 in slot 7.
                // The zero test above keeps the first of several bodies.
                bodyByMethod_[method] = static_cast<std::uint32_t>(i + 1);
            }
        }
    });
    if (methodIndex < bodyByMethod_.size() && bodyByMethod_[methodIndex] != 0) {
        return &methodBodies[bodyByMethod_[methodIndex] - 1];
    }
    // A body may name a method index that has no signature; keep the first match.
    if (methodIndex >= bodyByMethod_.size()) {
        for (const MethodBodyInfo& body : methodBodies) {
            if (body.method == methodIndex) {
                return &body;
            }
        }
    }
    return nullptr;
}

TraitSlotInfo* AbcFile::findSlotTrait(const MethodBodyInfo& body, std::uint32_t slotId) {
    for (const auto& trait : body.traits) {
        if (trait->kind == TraitKind::Slot || trait->kind == TraitKind::Const) {
            // The cast relies on the kind test above: both kinds are held as TraitSlotInfo.
            auto* slot = static_cast<TraitSlotInfo*>(trait.get());
            if (slot->slot_id == slotId) {
                return slot;
            }
        }
    }
    return nullptr;
}

std::uint32_t AbcFile::findQName(std::string_view namespaceName, std::string_view localName) const {
    std::call_once(qnameIndexBuilt_, [this] {
        // Visits size − 1 down to 1. Entry 0 is left out because 0 is the answer for not found,
        // and an empty table ends the loop at once.
        for (std::size_t i = multinames.size(); i-- > 1;) {
            const MultinameInfo& m = multinames[i];
            if (m.kind != MultinameKind::QName) {
                continue;
            }
            const NamespaceInfo* ns = namespaceAt(m.ns);
            const std::string* nsName = ns ? stringAt(ns->name) : nullptr;
            const std::string* name = stringAt(m.name);
            if (nsName && name) {
                // Walking backwards lets the first match win.
                qnameIndex_[qnameKey(*nsName, *name)] = static_cast<std::uint32_t>(i);
            }
        }
    });
    auto found = qnameIndex_.find(qnameKey(namespaceName, localName));
    return found == qnameIndex_.end() ? 0 : found->second;
}

void AbcFile::computeBuiltinTypes() {
    struct Builtin {
        std::string_view name;
        std::uint32_t* member;
    };
    const Builtin builtins[] = {
        {"undefined", &undefinedType}, {"null", &nullType},       {"Boolean", &booleanType},
        {"Number", &numberType},       {"int", &intType},         {"uint", &uintType},
        {"String", &stringType},       {"Function", &functionType}, {"XML", &xmlType},
        {"XMLList", &xmlListType},     {"Object", &objectType},
    };
    // One pass over the table; the first match of each name wins.
    for (std::size_t i = 1; i < multinames.size(); ++i) {
        const MultinameInfo& m = multinames[i];
        if (m.kind != MultinameKind::QName) {
            continue;
        }
        const NamespaceInfo* ns = namespaceAt(m.ns);
        const std::string* nsName = ns ? stringAt(ns->name) : nullptr;
        const std::string* name = stringAt(m.name);
        // Only the namespace's text counts here, not its kind. String index 0 reads as empty text,
        // so a namespace named by it qualifies.
        if (!nsName || !name || !nsName->empty()) {
            continue;
        }
        for (const Builtin& builtin : builtins) {
            // A member still at 0 has not been found yet, which is what lets the lowest index win.
            if (*builtin.member == 0 && *name == builtin.name) {
                *builtin.member = static_cast<std::uint32_t>(i);
            }
        }
    }
}

std::string anonymousFunctionName(std::uint32_t methodIndex) {
    // The cast to signed makes large indices print as negative numbers: 0xFFFFFFFF gives
    // "_func_-1".
    return "_func_" + std::to_string(static_cast<std::int32_t>(methodIndex));
}

}  // namespace tolvask
