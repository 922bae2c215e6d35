#include "names/obfuscated_names.h"

#include <cstdio>
#include <unordered_map>

#include "abc/abc_file.h"

namespace tolvask {
namespace {

// The words of ActionScript that cannot be a package segment. A member may
// still be called "void": the format names the void return type that way.
constexpr std::string_view kPackageKeywords[] = {
    "as", "break", "case", "catch", "class", "const", "continue", "default", "delete", "do", "else",
    "extends", "false", "finally", "for", "function", "if", "implements", "import", "in", "instanceof",
    "interface", "internal", "is", "native", "new", "null", "package", "private", "protected", "public",
    "return", "super", "switch", "this", "throw", "to", "true", "try", "typeof", "use", "var", "void",
    "while", "with", "each", "get", "set", "namespace", "include", "dynamic", "final", "override", "static",
};

// The words the compiler will not read as a variable name. Words that only
// mean something in their place ("get", "each", "namespace", "static", "to")
// may name one, and debug builds do name parameters "to" or "from".
constexpr std::string_view kReservedWords[] = {
    "as", "break", "case", "catch", "class", "const", "continue", "default", "delete", "do", "else",
    "extends", "false", "finally", "for", "function", "if", "implements", "import", "in", "include",
    "instanceof", "interface", "internal", "is", "new", "null", "package", "private", "protected", "public",
    "return", "super", "switch", "this", "throw", "true", "try", "typeof", "use", "var", "void", "while", "with",
};

// Keywords asc.jar and the syntax check both read as a member's name, declared
// and used (`this.get`, `o.get`, `get(k)`, `get = 1;`): Haxe's maps name their
// methods so. "namespace" is kept for the XML method (`x.namespace("p")`),
// though a bare use does not parse; "include" is refused everywhere.
constexpr std::string_view kMemberWords[] = {
    "dynamic", "each", "final", "get", "namespace", "native", "override", "set", "static", "to",
};

bool isMemberWord(std::string_view text) {
    for (std::string_view word : kMemberWords) {
        if (word == text) {
            return true;
        }
    }
    return false;
}

bool isIdentifierStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
}

bool isIdentifierPart(unsigned char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

bool isReadablePackage(std::string_view text) {
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = text.find('.', start);
        std::string_view segment = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!isValidIdentifier(segment) || isPackageKeyword(segment)) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

std::string generatedName(const char* prefix, std::uint32_t index) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%04X", index);
    return prefix + std::string(suffix);
}

std::string renamedOrStored(const AbcFile& abc, const std::unordered_map<std::uint32_t, std::string>& renamed,
                            std::uint32_t index) {
    auto found = renamed.find(index);
    if (found != renamed.end()) {
        return found->second;
    }
    const std::string* stored = abc.stringAt(index);
    return stored ? *stored : std::string();
}

}  // namespace

bool isValidIdentifier(std::string_view text) {
    if (text.empty() || !isIdentifierStart(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (char c : text.substr(1)) {
        if (!isIdentifierPart(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

bool isPackageKeyword(std::string_view text) {
    // Every keyword is 2 to 10 lower-case letters, from "as" to "with".
    if (text.size() < 2 || text.size() > 10 || text[0] < 'a' || text[0] > 'w') {
        return false;
    }
    for (std::string_view keyword : kPackageKeywords) {
        if (keyword == text) {
            return true;
        }
    }
    return false;
}

bool isVariableKeyword(std::string_view text) {
    for (std::string_view word : kReservedWords) {
        if (word == text) {
            return true;
        }
    }
    return false;
}

bool isNameKeyword(std::string_view text) {
    return text != "void" && isPackageKeyword(text) && !isMemberWord(text);
}

std::string nameString(const AbcFile& abc, std::uint32_t index) {
    return renamedOrStored(abc, abc.renamedNames, index);
}

std::string namespaceString(const AbcFile& abc, std::uint32_t index) {
    return renamedOrStored(abc, abc.renamedNamespaces, index);
}

void sanitizeNamespaceName(AbcFile& abc, std::string& text, std::uint32_t namespaceIndex, std::uint32_t stringIndex) {
    if (text.empty() || isReadablePackage(text)) {
        return;
    }
    text = generatedName("obfuscated.namespace", namespaceIndex);
    abc.renamedNamespaces[stringIndex] = text;
}

void sanitizeLocalName(AbcFile& abc, std::string& text, std::uint32_t suffixIndex, std::uint32_t stringIndex) {
    if (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    if (text.empty() || (isValidIdentifier(text) && !isNameKeyword(text))) {
        return;
    }
    text = generatedName("obfuscatedName", suffixIndex);
    abc.renamedNames[stringIndex] = text;
}

void renameUnreadableNames(AbcFile& abc) {
    for (std::size_t i = 1; i < abc.namespaces.size(); ++i) {
        std::uint32_t stringIndex = abc.namespaces[i].name;
        std::string text = namespaceString(abc, stringIndex);
        sanitizeNamespaceName(abc, text, static_cast<std::uint32_t>(i), stringIndex);
    }
    auto renameName = [&abc](std::uint32_t stringIndex) {
        std::string text = nameString(abc, stringIndex);
        sanitizeLocalName(abc, text, stringIndex, stringIndex);
    };
    for (const MultinameInfo& multiname : abc.multinames) {
        switch (multiname.kind) {
        case MultinameKind::QName:
        case MultinameKind::QNameA:
        case MultinameKind::Multiname:
        case MultinameKind::MultinameA:
            renameName(multiname.name);
            break;
        default:
            break;
        }
    }
    for (const MethodInfo& method : abc.methods) {
        for (std::uint32_t stringIndex : method.param_names) {
            const std::string* stored = stringIndex != 0 ? abc.stringAt(stringIndex) : nullptr;
            // A parameter may be named by a word no member may be ("to", "each").
            if (stored && !(isValidIdentifier(*stored) && !isVariableKeyword(*stored))) {
                renameName(stringIndex);
            }
        }
    }
}

}  // namespace tolvask
