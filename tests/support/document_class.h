// A document class a player can run, laid out as asc.jar lays one out: a
// class in the top-level package extending flash.display.Sprite, built by its
// script's initializer on the chain of Sprite's superclasses, and a file whose
// SymbolClass tag links character 0 to it. The constructor and the methods
// are the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/abc_writer.h"

namespace tolvask::testing {

// The scope depth asc gives at the start of the class's instance methods (the
// constructor too) and of its static methods: the global object, Sprite's six
// superclasses and Sprite, the class, and for instance methods one more.
inline constexpr std::uint32_t kDocumentInstanceScope = 9;
inline constexpr std::uint32_t kDocumentStaticScope = 8;

// The names the class and its code use.
struct DocumentNames {
    std::uint32_t className = 0;    // QName, public namespace of the top-level package
    std::uint32_t protectedNs = 0;  // the class's protected namespace
    std::uint32_t openSet = 0;      // the namespaces asc opens in the class's code
};

// Adds the namespaces and the class name.
DocumentNames documentNames(AbcWriter& abc, std::string_view className = "Test");

// A name as asc writes a reference in the class's code: a multiname over the open namespaces.
std::uint32_t openName(AbcWriter& abc, const DocumentNames& names, std::string_view name);

struct DocumentClass {
    std::uint32_t constructor = 0;  // a method index; the caller adds its body
    std::vector<TraitSpec> instanceTraits;
    std::vector<TraitSpec> classTraits;
};

// Adds the class, an empty class initializer, and the script whose
// initializer builds the class (the script's only trait, slot 1). Returns the
// class index.
std::uint32_t addDocumentClass(AbcWriter& abc, const DocumentNames& names, const DocumentClass& cls);

// The file: FileAttributes (ActionScript 3), one DoABC (lazy, no name),
// SymbolClass 0 -> className, ShowFrame, End; SWF 10, 550 x 400, 24 fps.
Bytes documentSwf(const Bytes& abc, std::string_view className = "Test");

}  // namespace tolvask::testing
