// What printing a class shares between the printers and the instruction engine.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "abc/traits.h"
#include "engine/expr_item.h"
#include "names/package_definitions.h"
#include "names/script_definitions.h"
#include "structure/class_work.h"
#include "structure/output_lines.h"

namespace tolvask {

class AbcFile;
struct ClassInfo;
struct ScriptInfo;

struct MultinameText;

struct ResolvedName {
    std::uint8_t kind = 0;        // the multiname's kind byte
    std::string namespaceText;
    std::string nameText;
    std::uint32_t namespaceKind = 0;
};

// One per opened top-level document: the state of the class being printed and
// the lines of every class printed so far (a class is printed once).
struct PrintContext {
    AbcFile* currentAbc = nullptr;
    LineList* currentLines = nullptr;
    std::string currentClassName;
    ClassInfo* currentClassInfo = nullptr;
    // The script whose code is being printed (a class's, a package-level
    // definition's): its variables are the slots of the global object.
    const ScriptInfo* currentScript = nullptr;
    // Functions a script declares at file level, which its initializer makes
    // and stores into a variable of their name: the variables, which print as
    // the functions, and where the functions print.
    std::unordered_set<const TraitsInfo*> functionSlots;
    LineList* scriptFunctions = nullptr;
    // The declarations an initializer's leading stores give their values: the
    // statics of the class being printed, or the variables of a script.
    const TraitList* initialValueTraits = nullptr;
    // String indices of the namespace names met while printing the class.
    std::set<std::uint32_t> importSet;
    // Packages the printed code needs that no name of the file stands for
    // (the functions that domain-memory instructions print as).
    std::set<std::string> packageImports;
    // Classes imported by their full name ("pkg.Name"): a name two packages
    // of the file define, which the code writes qualified.
    std::set<std::string> classImports;
    // Scope objects of the body being decompiled; kept across nested bodies.
    std::vector<ExprItem*> scopeList;
    ItemPool itemPool;
    // The printed file of each definition (a class, or a package-level
    // function, variable, constant or namespace).
    std::unordered_map<const TraitsInfo*, LineList> printedLines;
    // What a script prints after the package block of its first listed
    // definition: the imports, its file-private definitions and its own
    // statements. Printed once, before any definition of the script, since
    // its stores give the script's variables their values, and kept.
    std::unordered_map<const ScriptInfo*, LineList> scriptTails;
    // Which script defines each trait, made once per file, and what each
    // script defines, made once per script: a script may define thousands.
    std::unordered_map<const AbcFile*, ScriptIndex> scriptIndexes;
    std::unordered_map<const ScriptInfo*, ScriptDefinitions> scriptDefinitionsOf;
    // Initial values of static variables, taken from the static initializer
    // as it is decompiled; printed in place of the stored default.
    std::unordered_map<const TraitSlotInfo*, std::string> slotValues;
    // The namespaces `declaredNamespacesOf` declares, by URI: the multiname of
    // the constant that declares each (emitter/namespace_words.cpp).
    const AbcFile* declaredNamespacesOf = nullptr;
    std::unordered_map<std::string, std::uint32_t> declaredNamespaces;
    // Activation slots whose declaration has been printed, and the order
    // they were declared in (a body printed again forgets its own).
    std::unordered_set<const TraitSlotInfo*> declaredSlots;
    std::vector<const TraitSlotInfo*> declaredSlotOrder;

    // Records the declaration of `slot`; false when it was declared before.
    bool declareSlot(const TraitSlotInfo* slot) {
        if (!declaredSlots.insert(slot).second) {
            return false;
        }
        declaredSlotOrder.push_back(slot);
        return true;
    }
    // Forgets the slots declared after the first `count`.
    void forgetDeclaredSlots(std::size_t count) {
        while (declaredSlotOrder.size() > count) {
            declaredSlots.erase(declaredSlotOrder.back());
            declaredSlotOrder.pop_back();
        }
    }
    // Methods whose bodies are being decompiled, outermost first (closures nest).
    std::vector<std::uint32_t> activeMethods;
    // The work of the class being printed, closures included.
    ClassWork work;
    // The text the body being decompiled may make; a closure printed inside
    // it may make as much, since the bodies share one item pool.
    std::size_t bodyTextBound = kMaxBodyTextBytes;
    // The text of the class being printed stops growing past this.
    std::size_t classTextBound = kMaxClassTextBytes;

    // Told the name of every method whose header is printed (batch-save progress).
    std::function<void(const std::string& methodName)> methodProgress;
    // Prints a nested function (a closure met by the engine) at `indent`:
    // declared by its name, or, with `asValue`, as a function expression
    // stored in a variable of that name where it is made.
    std::function<void(int indent, std::uint32_t className, std::uint32_t method, const std::string& name,
                       bool isStatic, bool isInitializer, bool asValue)>
        printNestedFunction;

    // Renders a multiname of `currentAbc` and records its namespace name for the imports.
    ResolvedName resolveName(std::uint32_t multiname);
    // The name text alone ("*" for 0), recording the namespace likewise.
    std::string resolvedNameText(std::uint32_t multiname) { return resolveName(multiname).nameText; }

    // The namespaces `currentAbc` declares (in its scripts and classes), by
    // URI: the multiname of the constant that declares each, the first one
    // for a URI declared twice. Read once per file.
    const std::unordered_map<std::string, std::uint32_t>& namespacesDeclared();
    // "ns::" for a qualified name in a namespace the file declares (a member
    // the source wrote ns::name), recording its import; empty otherwise.
    std::string namespaceQualifier(std::uint32_t multiname);

private:
    // Records what a use of `multiname` needs imported; a name two packages
    // define is qualified with its package.
    void recordImport(std::uint32_t multiname, MultinameText& text);

    // Type names rendered before, by file and multiname: a type name may nest
    // a thousand parts, and a hostile method may name it for every one of tens
    // of thousands of parameters. Rendering does not change once done.
    struct CachedName {
        ResolvedName name;
        std::uint32_t namespaceNameIndex = 0;
    };
    struct NameKey {
        const AbcFile* abc;
        std::uint32_t multiname;
        bool operator==(const NameKey&) const = default;
    };
    struct NameKeyHash {
        std::size_t operator()(const NameKey& key) const {
            return std::hash<const void*>()(key.abc) ^ (std::size_t{key.multiname} * 0x9E3779B97F4A7C15ULL);
        }
    };
    std::unordered_map<NameKey, CachedName, NameKeyHash> renderedNames_;
    std::size_t renderedNameBytes_ = 0;
    // What the scripts of `definitionsOf_` define, read once per file.
    const AbcFile* definitionsOf_ = nullptr;
    PackageDefinitions definitions_;
};

}  // namespace tolvask
