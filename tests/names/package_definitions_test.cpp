// Which package of a file defines a name, for the imports a class needs.
#include "names/package_definitions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "abc/abc_file.h"
#include "abc/read_abc.h"
#include "support/abc_writer.h"

namespace tolvask {
namespace {

using namespace testing;

// The package text `definingPackage` gives, or "-" for none.
std::string definedIn(const AbcFile& abc, std::uint32_t multiname) {
    std::optional<PackageDefinitions::Package> package = definingPackage(abc, packageDefinitions(abc), multiname);
    return package ? package->text : "-";
}

std::vector<std::string> setPackages(const AbcFile& abc, std::uint32_t multiname) {
    std::vector<std::string> texts;
    for (std::uint32_t index : packagesOfSet(abc, multiname)) {
        texts.push_back(*abc.stringAt(index));
    }
    return texts;
}

TEST(names_PackageDefinitions, TheSetsPackageThatDefinesTheName) {
    AbcWriter w;
    w.addSimpleClass("api", "IPriced");
    w.addSimpleClass("data", "Item");
    w.addSimpleClass("store", "Item");
    w.addSimpleClass("", "Main");
    std::uint32_t privateNs = w.addNamespace(NamespaceKind::PrivateNs, "Main.as$1");
    std::uint32_t top = w.addNamespace(NamespaceKind::PackageNamespace, "");
    std::uint32_t api = w.addNamespace(NamespaceKind::PackageNamespace, "api");
    std::uint32_t utils = w.addNamespace(NamespaceKind::PackageNamespace, "flash.utils");
    std::uint32_t store = w.addNamespace(NamespaceKind::PackageNamespace, "store");
    std::uint32_t internalApi = w.addNamespace(NamespaceKind::PackageInternalNs, "api");
    auto inSet = [&](const char* name, std::vector<std::uint32_t> set, std::uint8_t kind = MultinameKind::Multiname) {
        return w.addMultiname(w.addString(name), w.addNsSet(set), kind);
    };
    struct Row {
        const char* what;
        std::uint32_t multiname;
        const char* defined;
        std::vector<std::string> packages;  // of the set
    };
    const Row rows[] = {
        {"a qualified name of the file", w.qualifiedName("api", "IPriced"), "api", {}},
        {"a qualified name of a package that does not define it", w.qualifiedName("store", "IPriced"), "-", {}},
        {"a set holding the package", inSet("IPriced", {privateNs, top, api}), "api", {"", "api"}},
        {"an attribute name's set", inSet("IPriced", {api}, MultinameKind::MultinameA), "api", {"api"}},
        {"the first defining package of the set", inSet("Item", {top, store, api}), "store", {"", "store", "api"}},
        {"a set without it: the player's API", inSet("getTimer", {privateNs, top, utils}), "-", {"", "flash.utils"}},
        {"an internal namespace is no package to import", inSet("IPriced", {internalApi}), "-", {}},
        {"the top-level package", inSet("Main", {privateNs, top}), "", {""}},
        {"a generic type",
         w.addTypeName(w.qualifiedName("__AS3__.vec", "Vector"), {w.qualifiedName("api", "IPriced")}),
         "-",
         {}},
    };
    ParsedAbc parsed = parseAbc(w.build());
    const AbcFile& abc = *parsed.abc;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(definedIn(abc, row.multiname), row.defined);
        EXPECT_EQ(setPackages(abc, row.multiname), row.packages);
    }
}

TEST(names_PackageDefinitions, ANameIsSharedWhenTwoPackagesDefineIt) {
    AbcWriter w;
    w.addSimpleClass("data", "Item");
    w.addSimpleClass("store", "Item");
    w.addSimpleClass("store", "Shelf");
    // The same class listed twice (two scripts of one package) is no second definition.
    w.addSimpleClass("data", "Node");
    w.addSimpleClass("data", "Node");
    ParsedAbc parsed = parseAbc(w.build());
    PackageDefinitions definitions = packageDefinitions(*parsed.abc);
    EXPECT_TRUE(isSharedName(definitions, "Item"));
    EXPECT_FALSE(isSharedName(definitions, "Shelf"));
    EXPECT_FALSE(isSharedName(definitions, "Node"));
    EXPECT_FALSE(isSharedName(definitions, "Missing"));
}

TEST(names_PackageDefinitions, AHugeSetIsOnlyReadSoFar) {
    AbcWriter w;
    w.addSimpleClass("deep", "Far");
    std::vector<std::uint32_t> set;
    for (int i = 0; i < 300; ++i) {
        set.push_back(w.addNamespace(NamespaceKind::PackageNamespace, "p" + std::to_string(i)));
    }
    set.push_back(w.addNamespace(NamespaceKind::PackageNamespace, "deep"));
    std::uint32_t far = w.addMultiname(w.addString("Far"), w.addNsSet(set));
    ParsedAbc parsed = parseAbc(w.build());
    EXPECT_EQ(definedIn(*parsed.abc, far), "-");
    EXPECT_EQ(packagesOfSet(*parsed.abc, far).size(), 256u);
}

}  // namespace
}  // namespace tolvask
