// Names that obfuscators made unreadable, and the generated names that replace them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvask {

class AbcFile;

// [A-Za-z_$][A-Za-z0-9_$]*
bool isValidIdentifier(std::string_view text);
// One of the words that may not name a member. "void" may (the void return
// type), and so may the words read as a name in a member's place: "get",
// "set", "each", "to", "static", "dynamic", "final", "override", "native", and
// "namespace", the name of an XML method.
bool isNameKeyword(std::string_view text);
bool isPackageKeyword(std::string_view text);
// One of the words that may not name a parameter or local variable: fewer than
// the above ("to", "get", "static" may), and "void" among them.
bool isVariableKeyword(std::string_view text);

// The text of string `index` as a name (or as a namespace name): its generated
// replacement if it has one, otherwise as stored. Empty outside the table.
std::string nameString(const AbcFile& abc, std::uint32_t index);
std::string namespaceString(const AbcFile& abc, std::uint32_t index);

// Checks a namespace text: kept when empty or when every dot-separated segment
// is a valid identifier and no keyword; otherwise replaced by
// "obfuscated.namespace%04X" with the namespace index, recorded for `stringIndex`.
void sanitizeNamespaceName(AbcFile& abc, std::string& text, std::uint32_t namespaceIndex, std::uint32_t stringIndex);

// Checks a name text: one trailing blank is dropped; kept when empty or a valid
// identifier and no keyword; otherwise replaced by "obfuscatedName%04X" with
// `suffixIndex`, recorded for `stringIndex`.
void sanitizeLocalName(AbcFile& abc, std::string& text, std::uint32_t suffixIndex, std::uint32_t stringIndex);

// Gives every unreadable namespace name and name of the file its generated
// replacement now, as rendering would: the namespaces in table order (a name
// two namespaces share takes the first one's replacement, unless an earlier
// rendering gave it one), then the names of the qualified multinames and of
// the parameters. Afterwards rendering only reads the two tables, so printers
// on several threads may share the file, and what each prints does not
// depend on what was printed before.
void renameUnreadableNames(AbcFile& abc);

}  // namespace tolvask
