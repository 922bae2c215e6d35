// The class lists of real and generated SWF files, against the lists an
// independent lister made of them. Skips when the corpus is not beside the
// repository.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include "export/class_tree.h"
#include "support/corpus.h"
#include "support/temp_file.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

namespace fs = std::filesystem;
using testing::swfFilesIn;
using ClassesByDocument = std::map<std::string, std::vector<std::string>>;

const fs::path kCorpus = TOLVASK_CORPUS_DIR;

// Expected listings: "#" lines are headers; a "# DefineBinaryData [n]" header
// opens a nested document at its indent; other lines are classes of the
// document open at their indent. Documents are keyed by their path of names.
ClassesByDocument readExpected(const fs::path& file) {
    ClassesByDocument classes;
    std::vector<std::string> open = {""};
    classes[""];
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t spaces = line.find_first_not_of(' ');
        if (spaces == std::string::npos) {
            continue;
        }
        std::size_t depth = spaces / 2;
        std::string text = line.substr(spaces);
        const std::string nestedHeader = "# DefineBinaryData [";
        if (text.rfind(nestedHeader, 0) == 0) {
            std::string name = text.substr(2, text.find(']') - 1);
            open.resize(std::min(open.size(), depth));
            open.push_back(open.back() + "/" + name);
            classes[open.back()];
        } else if (text[0] != '#' && depth < open.size()) {
            classes[open[depth]].push_back(text);
        }
    }
    for (auto& [key, names] : classes) {
        std::sort(names.begin(), names.end());
    }
    return classes;
}

void collect(const ClassTreeNode& node, const std::string& documentKey, ClassesByDocument& out) {
    std::string key = documentKey;
    if (node.kind == ClassTreeNode::Kind::Document) {
        out[key];
    }
    for (const auto& child : node.children) {
        if (child->kind == ClassTreeNode::Kind::Document) {
            collect(*child, key + "/" + child->text, out);
        } else if (child->kind == ClassTreeNode::Kind::Class) {
            out[key].push_back(child->qualifiedName);
        } else {
            collect(*child, key, out);
        }
    }
}

ClassesByDocument listClasses(const fs::path& swf) {
    SwfDocument document(swf.string());
    document.parse({[](const std::string&) {}});
    ClassesByDocument classes;
    collect(*buildClassTree(document), "", classes);
    for (auto& [key, names] : classes) {
        std::sort(names.begin(), names.end());
    }
    return classes;
}

TEST(cli_CorpusList, EveryDocumentListsExactlyTheExpectedClasses) {
    std::vector<fs::path> files = swfFilesIn(kCorpus / "third-party");
    for (const fs::path& file : swfFilesIn(kCorpus / "generated")) {
        // Its names are replaced by generated ones: checked on its own below.
        if (file.filename() != "obfuscated.swf") {
            files.push_back(file);
        }
    }
    if (files.empty()) {
        GTEST_SKIP() << "no corpus at " << kCorpus;
    }
    // The expected listings of these files are those of an older lister, which
    // skipped DoABC tags of code 72 and did not read ZWS files: they hold the
    // classes of the plain file.
    const std::map<std::string, std::string> sameClassesAs = {{"basics-doabc72.swf", "basics-fws.swf"},
                                                              {"basics-zws.swf", "basics-fws.swf"}};
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto same = sameClassesAs.find(file.filename().string());
        const std::string listed = same != sameClassesAs.end() ? same->second : file.filename().string();
        fs::path expected = kCorpus / "expected" / (listed + ".classes.txt");
        ASSERT_TRUE(fs::exists(expected));
        EXPECT_EQ(listClasses(file), readExpected(expected));
    }
}

TEST(cli_CorpusList, UnreadableNamesAreReplacedByGeneratedOnes) {
    fs::path file = kCorpus / "generated" / "obfuscated.swf";
    if (!fs::exists(file)) {
        GTEST_SKIP() << "no corpus at " << kCorpus;
    }
    // The raw names, as the expected list shows them, and what each must become.
    const std::map<std::string, std::string> renamed = {
        {"basics.geom.shapes.5quare", "basics.geom.shapes.obfuscatedName00EB"},
        {"do.Widget", "obfuscated.namespace0015.Widget"},
        {"basics.geom.shapes.round.El-ipse", "basics.geom.shapes.round.obfuscatedName00ED"},
    };
    std::vector<std::string> expected = readExpected(kCorpus / "expected" / "obfuscated.swf.classes.txt")[""];
    std::vector<std::string> actual = listClasses(file)[""];
    ASSERT_EQ(actual.size(), expected.size());
    std::vector<std::string> wanted;
    for (const std::string& name : expected) {
        auto replacement = renamed.find(name);
        if (replacement != renamed.end()) {
            wanted.push_back(replacement->second);
        } else if (name != "basics.with.Args") {
            wanted.push_back(name);
        }
    }
    // "with" is a keyword: the whole package becomes a generated namespace name.
    const std::regex argsPattern(R"(obfuscated\.namespace[0-9A-F]{4,}\.Args)");
    auto args = std::find_if(actual.begin(), actual.end(),
                             [&](const std::string& name) { return std::regex_match(name, argsPattern); });
    ASSERT_NE(args, actual.end());
    actual.erase(args);
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(actual, wanted);
}

TEST(cli_CorpusList, DamagedFilesEndCleanly) {
    std::vector<fs::path> files = swfFilesIn(kCorpus / "generated" / "damaged");
    if (files.empty()) {
        GTEST_SKIP() << "no corpus at " << kCorpus;
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        listClasses(file);  // in this process, under the sanitizers where they are on
        testing::CommandResult result =
            testing::runCommand("timeout 120 " + testing::shellQuote(TOLVASK_CLI_PATH) + " list " +
                                testing::shellQuote(file.string()));
        EXPECT_TRUE(result.status == 0 || result.status == 1) << "status " << result.status;
        if (result.status == 1) {
            EXPECT_NE(result.errorText.find("not a SWF file"), std::string::npos) << result.errorText;
        }
    }
}

}  // namespace
}  // namespace tolvask
