// One ABC block: the ActionScript 3 bytecode of a DoABC tag.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "abc/code_arena.h"
#include "abc/constant_pool.h"
#include "abc/records.h"
#include "abc/traits.h"

namespace tolvask {

class AbcReader;

class AbcFile {
public:
    AbcFile();
    ~AbcFile();
    AbcFile(const AbcFile&) = delete;
    AbcFile& operator=(const AbcFile&) = delete;

    // Reads one ABC block; returns the bytes consumed.
    std::uint64_t parse(AbcReader& reader);

    std::string tagName;  // the DoABC tag's name

    // Multiname indices of the built-in types (QNames in the empty namespace), 0 when absent.
    std::uint32_t undefinedType = 0;
    std::uint32_t nullType = 0;
    std::uint32_t booleanType = 0;
    std::uint32_t numberType = 0;
    std::uint32_t intType = 0;
    std::uint32_t uintType = 0;
    std::uint32_t stringType = 0;
    std::uint32_t functionType = 0;
    std::uint32_t xmlType = 0;
    std::uint32_t xmlListType = 0;
    std::uint32_t objectType = 0;

    // The constant pool. Every table has an entry 0 that is not in the file.
    std::vector<std::int32_t> ints;
    std::vector<std::uint32_t> uints;
    std::vector<double> doubles;
    std::vector<std::string> strings;  // as stored: whole, zero bytes included
    std::vector<NamespaceInfo> namespaces;
    std::vector<std::vector<std::uint32_t>> nsSets;
    std::vector<MultinameInfo> multinames;

    std::vector<MethodInfo> methods;
    std::vector<MetadataInfo> metadata;
    std::vector<InstanceInfo> instances;
    std::vector<ClassInfo> classes;
    std::vector<ScriptInfo> scripts;
    std::vector<MethodBodyInfo> methodBodies;
    CodeArena codeArena;  // the code of every body

    // Generated names that replace unreadable ones, by string index: one table
    // for names, one for namespace names. Every rendering of a name consults
    // them; string constants used as values keep the text as stored.
    std::unordered_map<std::uint32_t, std::string> renamedNames;
    std::unordered_map<std::uint32_t, std::string> renamedNamespaces;

    // Checked access: an index outside its table gives null (or empty text).
    const std::string* stringAt(std::uint32_t index) const;
    const NamespaceInfo* namespaceAt(std::uint32_t index) const;
    const std::vector<std::uint32_t>* nsSetAt(std::uint32_t index) const;
    const MultinameInfo* multinameAt(std::uint32_t index) const;
    const MethodInfo* methodAt(std::uint32_t index) const;
    const InstanceInfo* instanceAt(std::uint32_t index) const;
    const ClassInfo* classAt(std::uint32_t index) const;

    // The first body whose `method` is the index, or null.
    const MethodBodyInfo* findMethodBody(std::uint32_t methodIndex) const;
    // The first slot or const trait without attributes with that slot id, or null.
    static TraitSlotInfo* findSlotTrait(const MethodBodyInfo& body, std::uint32_t slotId);
    // The first QName (kind 0x07 exactly) with these namespace and local names, or 0.
    std::uint32_t findQName(std::string_view namespaceName, std::string_view localName) const;

private:
    void computeBuiltinTypes();

    // Built once, on first use, from the tables as parsed; several printers
    // may ask at the same time.
    mutable std::vector<std::uint32_t> bodyByMethod_;  // body index + 1, 0 for none
    mutable std::once_flag bodyIndexBuilt_;
    mutable std::unordered_map<std::string, std::uint32_t> qnameIndex_;
    mutable std::once_flag qnameIndexBuilt_;
};

// "_func_%d" with the method index.
std::string anonymousFunctionName(std::uint32_t methodIndex);

}  // namespace tolvask
