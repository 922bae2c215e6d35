#include "names/obfuscated_names.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "abc/abc_file.h"
#include "names/multiname_text.h"

namespace tolvask {
namespace {

// A file whose string table has `count` entries, entry i holding "s<i>".
void fillStrings(AbcFile& abc, std::uint32_t count) {
    abc.strings.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        abc.strings.push_back("s" + std::to_string(i));
    }
}

struct NameCase {
    std::string text;
    std::string expected;  // the text after the check
    bool renamed;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class LocalName : public ::testing::TestWithParam<NameCase> {};

TEST_P(LocalName, KeptOrReplacedByTheGeneratedName) {
    const NameCase& c = GetParam();
    AbcFile abc;
    fillStrings(abc, 0x20);
    abc.strings[0x1F] = c.text;
    std::string text = c.text;
    sanitizeLocalName(abc, text, 0x1F, 0x1F);
    EXPECT_EQ(text, c.expected);
    if (c.renamed) {
        ASSERT_EQ(abc.renamedNames.size(), 1u);
        EXPECT_EQ(abc.renamedNames.at(0x1F), c.expected);
    } else {
        EXPECT_TRUE(abc.renamedNames.empty());
    }
    EXPECT_TRUE(abc.renamedNamespaces.empty());
    // The string table keeps the stored text either way.
    EXPECT_EQ(abc.strings[0x1F], c.text);
}

const std::string kGenerated = "obfuscatedName001F";

// clang-format off
const NameCase kLocalNames[] = {
    {"Sprite", "Sprite", false},
    {"a1_$", "a1_$", false},
    {"$init", "$init", false},
    {"_private", "_private", false},
    {"ifx", "ifx", false},
    {"If", "If", false},
    {"void", "void", false},  // the void return type is a QName named void
    {"", "", false},
    {"name ", "name", false},  // one trailing blank is dropped, not recorded
    {" ", "", false},
    {"obfuscatedName0001", "obfuscatedName0001", false},  // a generated name passes itself
    {"1abc", kGenerated, true},
    {std::string("\xC2\xA7") + "ab", kGenerated, true},
    {std::string("ab") + "\xC2\xA7", kGenerated, true},
    {"_-0a", kGenerated, true},
    {"a-b", kGenerated, true},
    {"a.b", kGenerated, true},
    {std::string("a\0b", 3), kGenerated, true},
    {"if", kGenerated, true},
    {"if ", kGenerated, true},
    {"a  ", kGenerated, true},
    {" a", kGenerated, true},
    {"include", kGenerated, true},
    {"each", "each", false},  // Haxe and ASC read it as a member's name
    {"get", "get", false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(names, LocalName, ::testing::ValuesIn(kLocalNames));

class NamespaceName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamespaceName, KeptOrReplacedByTheGeneratedName) {
    const NameCase& c = GetParam();
    AbcFile abc;
    fillStrings(abc, 8);
    abc.strings[7] = c.text;
    std::string text = c.text;
    sanitizeNamespaceName(abc, text, 0x1234, 7);
    EXPECT_EQ(text, c.expected);
    if (c.renamed) {
        ASSERT_EQ(abc.renamedNamespaces.size(), 1u);
        EXPECT_EQ(abc.renamedNamespaces.at(7), c.expected);
    } else {
        EXPECT_TRUE(abc.renamedNamespaces.empty());
    }
    EXPECT_TRUE(abc.renamedNames.empty());
    EXPECT_EQ(abc.strings[7], c.text);
}

const std::string kGeneratedNs = "obfuscated.namespace1234";

// clang-format off
const NameCase kNamespaceNames[] = {
    {"", "", false},
    {"flash.events", "flash.events", false},
    {"a", "a", false},
    {"e", "e", false},
    {"mx", "mx", false},
    {"__AS3__.vec", "__AS3__.vec", false},
    {"$p.x_1", "$p.x_1", false},
    {"Void", "Void", false},
    {"in", kGeneratedNs, true},
    {"do", kGeneratedNs, true},
    {"void", kGeneratedNs, true},
    {"each", kGeneratedNs, true},
    {"basics.with", kGeneratedNs, true},
    {"with.basics", kGeneratedNs, true},
    {"1a.b", kGeneratedNs, true},
    {"a..b", kGeneratedNs, true},
    {"a.", kGeneratedNs, true},
    {".a", kGeneratedNs, true},
    {"a.b-c", kGeneratedNs, true},
    {"\xC2\xA7", kGeneratedNs, true},
    {"pkg ", kGeneratedNs, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(names, NamespaceName, ::testing::ValuesIn(kNamespaceNames));

// The reserved words of ActionScript 3, as a name and as a package segment.
const std::vector<std::string> kKeywords = {
    "as",      "break",   "case",       "catch",     "class",    "const",   "continue", "default",  "delete",
    "do",      "else",    "extends",    "false",     "finally",  "for",     "function", "if",       "implements",
    "import",  "in",      "instanceof", "interface", "internal", "is",      "native",   "new",      "null",
    "package", "private", "protected",  "public",    "return",   "super",   "switch",   "this",     "throw",
    "to",      "true",    "try",        "typeof",    "use",      "var",     "void",     "while",    "with",
    "each",    "get",     "set",        "namespace", "include",  "dynamic", "final",    "override", "static",
};

// The keywords that still name a member: the compiler and the syntax check
// both read them as names where a member's name stands ("namespace" is the
// XML method, `x.namespace()`).
bool namesAMember(const std::string& keyword) {
    for (const char* word : {"void", "get", "set", "each", "to", "static", "dynamic", "final", "override", "native", "namespace"}) {
        if (keyword == word) {
            return true;
        }
    }
    return false;
}

TEST(names_Keywords, KeywordsAreReplacedAsANameUnlessTheyNameAMember) {
    for (const std::string& keyword : kKeywords) {
        SCOPED_TRACE(keyword);
        EXPECT_TRUE(isPackageKeyword(keyword));
        EXPECT_EQ(isNameKeyword(keyword), !namesAMember(keyword));

        AbcFile abc;
        fillStrings(abc, 3);
        std::string name = keyword;
        sanitizeLocalName(abc, name, 2, 2);
        EXPECT_EQ(name, namesAMember(keyword) ? keyword : "obfuscatedName0002");
        EXPECT_EQ(abc.renamedNames.count(2), namesAMember(keyword) ? 0u : 1u);
        std::string package = "flash." + keyword;
        sanitizeNamespaceName(abc, package, 1, 1);
        EXPECT_EQ(package, "obfuscated.namespace0001");
    }
}

TEST(names_Keywords, MemberWordsStayReservedAsVariablesWhereTheCompilerSaysSo) {
    struct Row {
        const char* word;
        bool member;    // may name a member
        bool variable;  // may name a local or parameter
    };
    // clang-format off
    const Row rows[] = {
        {"get", true, true},        {"set", true, true},         {"each", true, true},
        {"to", true, true},         {"static", true, true},      {"native", true, true},
        {"namespace", true, true},  {"include", false, false},   {"in", false, false},
        {"void", true, false},      {"class", false, false},     {"getter", true, true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(!isNameKeyword(row.word), row.member);
        EXPECT_EQ(!isVariableKeyword(row.word), row.variable);
    }
}

TEST(names_Keywords, OnlyWholeWordsCount) {
    for (std::string text : {"ins", "doo", "a", "ca", "ex", "as break", "nul", "Null", "IF"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(isPackageKeyword(text));
        EXPECT_FALSE(isNameKeyword(text));
    }
}

TEST(names_Identifiers, LettersDigitsUnderscoreAndDollar) {
    for (const char* text : {"a", "Z", "_", "$", "a9", "_0_$", "$init", "ABCxyz"}) {
        EXPECT_TRUE(isValidIdentifier(text)) << text;
    }
    for (std::string text : {"", "9a", "-a", "a-b", "a b", "a.b", "\xC3\xA9t\xC3\xA9", "t\xC3\xA9", "a\x7F"}) {
        EXPECT_FALSE(isValidIdentifier(text)) << text;
    }
    EXPECT_FALSE(isValidIdentifier(std::string("a\0", 2)));
}

TEST(names_GeneratedNames, UpperCaseHexWithAtLeastFourDigits) {
    struct Row {
        std::uint32_t index;
        const char* name;
        const char* ns;
    };
    for (Row row : {Row{0, "obfuscatedName0000", "obfuscated.namespace0000"},
                    Row{5, "obfuscatedName0005", "obfuscated.namespace0005"},
                    Row{0xABC, "obfuscatedName0ABC", "obfuscated.namespace0ABC"},
                    Row{0xFFFF, "obfuscatedNameFFFF", "obfuscated.namespaceFFFF"},
                    Row{0x12345, "obfuscatedName12345", "obfuscated.namespace12345"},
                    Row{0xFFFFFFFF, "obfuscatedNameFFFFFFFF", "obfuscated.namespaceFFFFFFFF"}}) {
        SCOPED_TRACE(row.index);
        AbcFile abc;
        std::string name = "1";
        sanitizeLocalName(abc, name, row.index, 0);
        EXPECT_EQ(name, row.name);
        std::string ns = "1";
        sanitizeNamespaceName(abc, ns, row.index, 0);
        EXPECT_EQ(ns, row.ns);
    }
}

TEST(names_GeneratedNames, NameTakesTheSuffixIndexAndIsRecordedUnderTheStringIndex) {
    AbcFile abc;
    fillStrings(abc, 10);
    std::string name = "9lives";
    sanitizeLocalName(abc, name, 3, 9);
    EXPECT_EQ(name, "obfuscatedName0003");
    EXPECT_EQ(abc.renamedNames.count(3), 0u);
    EXPECT_EQ(abc.renamedNames.at(9), "obfuscatedName0003");
    EXPECT_EQ(nameString(abc, 9), "obfuscatedName0003");
    EXPECT_EQ(nameString(abc, 3), "s3");

    std::string ns = "in";
    sanitizeNamespaceName(abc, ns, 0x40, 5);
    EXPECT_EQ(ns, "obfuscated.namespace0040");
    EXPECT_EQ(namespaceString(abc, 5), "obfuscated.namespace0040");
    EXPECT_EQ(nameString(abc, 5), "s5");
}

TEST(names_StoredTexts, RenamedTablesAreSeparateAndIndicesOutsideTheTableAreEmpty) {
    AbcFile abc;
    fillStrings(abc, 4);
    abc.renamedNames[1] = "obfuscatedName0001";
    abc.renamedNamespaces[2] = "obfuscated.namespace0009";
    EXPECT_EQ(nameString(abc, 1), "obfuscatedName0001");
    EXPECT_EQ(namespaceString(abc, 1), "s1");
    EXPECT_EQ(nameString(abc, 2), "s2");
    EXPECT_EQ(namespaceString(abc, 2), "obfuscated.namespace0009");
    EXPECT_EQ(nameString(abc, 4), "");
    EXPECT_EQ(namespaceString(abc, 0xFFFFFFFFu), "");
}

}  // namespace
}  // namespace tolvask

namespace tolvask {
namespace {

// strings: 1 "good.pkg", 2 "§bad§" (the name of namespaces 2 and 3), 3 "b a d"
// (a QName's name), 4 "class" (a parameter's name), 5 "rt name" (only an
// RTQName's name); namespace 1 "good.pkg"; multiname 1 QName 3::"b a d",
// multiname 2 RTQName "rt name".
void fillNamedTables(AbcFile& abc) {
    abc.strings = {"", "good.pkg", "\xC2\xA7" "bad\xC2\xA7", "b a d", "class", "rt name"};
    abc.namespaces = {{}, {0x16, 1}, {0x08, 2}, {0x16, 2}};
    abc.multinames.resize(3);
    abc.multinames[1].kind = 0x07;
    abc.multinames[1].ns = 3;
    abc.multinames[1].name = 3;
    abc.multinames[2].kind = 0x0F;
    abc.multinames[2].name = 5;
    abc.methods.resize(1);
    static constexpr std::uint32_t kParamNames[] = {4, 99};
    abc.methods[0].param_names = kParamNames;
}

TEST(names_RenameAll, EveryUnreadableNameIsRenamedOnceInTableOrder) {
    AbcFile abc;
    fillNamedTables(abc);
    renameUnreadableNames(abc);
    // The first namespace of a shared name gives it its replacement.
    EXPECT_EQ(abc.renamedNamespaces, (std::unordered_map<std::uint32_t, std::string>{{2, "obfuscated.namespace0002"}}));
    // A name only an RTQName uses is used as stored, as rendering does.
    EXPECT_EQ(abc.renamedNames,
              (std::unordered_map<std::uint32_t, std::string>{{3, "obfuscatedName0003"}, {4, "obfuscatedName0004"}}));

    // Afterwards rendering finds every replacement made and makes none.
    auto namespaces = abc.renamedNamespaces;
    auto names = abc.renamedNames;
    MultinameText text = multinameText(abc, 1);
    EXPECT_EQ(text.namespaceText, "obfuscated.namespace0002");
    EXPECT_EQ(text.nameText, "obfuscatedName0003");
    EXPECT_EQ(multinameText(abc, 2).nameText, "rt name");
    EXPECT_EQ(abc.renamedNamespaces, namespaces);
    EXPECT_EQ(abc.renamedNames, names);
}

TEST(names_RenameAll, AReplacementMadeBeforeStaysAndASecondCallChangesNothing) {
    AbcFile abc;
    fillNamedTables(abc);
    // Rendered before, through namespace 3 (the class tree does this).
    EXPECT_EQ(multinameText(abc, 1).namespaceText, "obfuscated.namespace0003");
    renameUnreadableNames(abc);
    EXPECT_EQ(abc.renamedNamespaces.at(2), "obfuscated.namespace0003");
    auto namespaces = abc.renamedNamespaces;
    auto names = abc.renamedNames;
    renameUnreadableNames(abc);
    EXPECT_EQ(abc.renamedNamespaces, namespaces);
    EXPECT_EQ(abc.renamedNames, names);
}

}  // namespace
}  // namespace tolvask
