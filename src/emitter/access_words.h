// The access words that a declaration takes from the kind of its name's namespace.
#pragma once

#include <cstdint>

#include "abc/constant_pool.h"

namespace tolvask {

// Fields and methods: private, protected, internal, or public for every other kind.
inline const char* memberAccessWord(std::uint32_t namespaceKind) {
    switch (namespaceKind) {
    case NamespaceKind::PrivateNs: return "private ";
    case NamespaceKind::ProtectedNamespace: return "protected ";
    case NamespaceKind::PackageInternalNs: return "internal ";
    default: return "public ";
    }
}

// Classes and interfaces: a class in a private namespace is visible in its file
// only, which ActionScript says with "internal".
inline const char* classAccessWord(std::uint32_t namespaceKind) {
    switch (namespaceKind) {
    case NamespaceKind::PrivateNs: return "internal ";
    case NamespaceKind::ProtectedNamespace: return "protected ";
    default: return "public ";
    }
}

}  // namespace tolvask
