// Exporting every class of the real and generated SWF files, as a user runs
// it. Skips when the corpus is not beside the repository.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "export/class_tree.h"
#include "export/save_class.h"
#include "structure/text_bound.h"
#include "support/corpus.h"
#include "support/temp_file.h"
#include "swf/swf_document.h"

namespace tolvask {
namespace {

namespace fs = std::filesystem;
using testing::swfFilesIn;
using testing::CommandResult;
using testing::runCommand;
using testing::shellQuote;
using testing::TempDir;

const fs::path kCorpus = TOLVASK_CORPUS_DIR;

void collectFiles(const ClassTreeNode& node, std::set<std::string>& files) {
    if (node.isDefinition()) {
        // Several nodes may give the same path, and the set keeps it once. The walk goes on below
        // a definition too.
        files.insert(definitionFilePath(*node.abc, *node.file));
    }
    for (const auto& child : node.children) {
        collectFiles(*child, files);
    }
}

// The files an export should write: one per listed definition (definitions of
// the same name in several documents share one file, and a class kept outside
// its file's package block is written with that file).
std::set<std::string> expectedFiles(const fs::path& swf) {
    SwfDocument document(swf.string());
    // The callback drops the text parse passes to it; just the resulting tree is of interest here.
    document.parse({[](const std::string&) {}});
    std::set<std::string> files;
    collectFiles(*buildClassTree(document), files);
    return files;
}

std::set<std::string> writtenFiles(const fs::path& folder) {
    std::set<std::string> files;
    // The iterator throws on a folder that does not exist, so a missing folder counts as one with
    // no files.
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.insert(fs::relative(entry.path(), folder).string());
            }
        }
    }
    return files;
}

std::string contentOf(const fs::path& file) {
    // Binary mode keeps the bytes as they are on disk, which the CRLF and byte for byte checks
    // need. A file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether (), [] and {} pair up outside string literals and comments.
bool bracketsBalance(const std::string& text, std::string& problem) {
    // The opening brackets not yet closed, used as a stack with the innermost last.
    std::string open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops on the line feed, or at the end of the text when find returns npos, the
            // largest value.
            i = std::min(text.find('\n', i), text.size());
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '"' || c == '\'') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != c) {
                // A backslash takes the next character with it, so in "a\"b" the middle quote does
                // not end the string. j may pass the end of the text by one, which the loop
                // conditions allow for.
                j += text[j] == '\\' ? 2 : 1;
            }
            i = j;
        } else if (c == '(' || c == '[' || c == '{') {
            open += c;
        } else if (c == ')' || c == ']' || c == '}') {
            char expected = c == ')' ? '(' : c == ']' ? '[' : '{';
            // The innermost open bracket must match, not just some earlier one: in "([)]" the ")"
            // meets "[" and is reported at byte 2.
            if (open.empty() || open.back() != expected) {
                problem = std::string("unmatched ") + c + " at byte " + std::to_string(i);
                return false;
            }
            open.pop_back();
        }
    }
    if (!open.empty()) {
        problem = "unclosed " + open;
        return false;
    }
    return true;
}

CommandResult exportAll(const fs::path& swf, const std::string& folder) {
    // When the time is up, timeout ends the program and returns 124, which the status checks in
    // the tests below do not accept, so a hang shows as a failure.
    return runCommand("timeout 300 " + shellQuote(TOLVASK_CLI_PATH) + " export " + shellQuote(swf.string()) +
                      " -o " + shellQuote(folder));
}

TEST(cli_CorpusExport, EveryListedClassIsWrittenWhole) {
    std::vector<fs::path> files = swfFilesIn(kCorpus / "third-party");
    for (const fs::path& file : swfFilesIn(kCorpus / "generated")) {
        files.push_back(file);
    }
    if (files.empty()) {
        GTEST_SKIP() << "no corpus at " << kCorpus;
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        TempDir out;
        CommandResult result = exportAll(file, out.path());
        EXPECT_EQ(result.status, 0) << result.errorText;
        std::set<std::string> written = writtenFiles(out.path());
        // Comparing the sets finds missing files as well as unexpected ones.
        EXPECT_EQ(written, expectedFiles(file));
        for (const std::string& name : written) {
            std::string text = contentOf(fs::path(out.path()) / name);
            EXPECT_FALSE(text.empty()) << name;
            // The checks from here on are for text that stops early: the cut marker, a last line
            // without its end, or a bracket left open.
            EXPECT_EQ(text.find(kTextCutMarker), std::string::npos) << name;
            EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
            std::string problem;
            EXPECT_TRUE(bracketsBalance(text, problem)) << name << ": " << problem;
        }
    }
}

// The same movie stored three ways exports the same files, byte for byte.
TEST(cli_CorpusExport, CompressedFilesExportWhatThePlainFileDoes) {
    // The uncompressed file is the reference for the two compressed ones.
    const fs::path plain = kCorpus / "generated" / "basics-fws.swf";
    if (!fs::exists(plain)) {
        GTEST_SKIP() << "no corpus at " << kCorpus;
    }
    TempDir plainOut;
    CommandResult plainResult = exportAll(plain, plainOut.path());
    ASSERT_EQ(plainResult.status, 0);
    const std::set<std::string> plainFiles = writtenFiles(plainOut.path());
    // Without this, exports that wrote nothing at all would count as equal.
    ASSERT_FALSE(plainFiles.empty());
    for (const char* name : {"basics.swf", "basics-zws.swf"}) {
        SCOPED_TRACE(name);
        TempDir out;
        CommandResult result = exportAll(kCorpus / "generated" / name, out.path());
        EXPECT_EQ(result.status, 0) << result.errorText;
        EXPECT_EQ(result.errorText, plainResult.errorText);  // no notes
        // The names must match before the contents are compared, as the loop opens each reference
        // name in both folders.
        ASSERT_EQ(writtenFiles(out.path()), plainFiles);
        for (const std::string& file : plainFiles) {
            EXPECT_EQ(contentOf(fs::path(out.path()) / file), contentOf(fs::path(plainOut.path()) / file)) << file;
        }
    }
}

TEST(cli_CorpusExport, DamagedFilesFinish) {
    std::vector<fs::path> files = swfFilesIn(kCorpus / "generated" / "damaged");
    if (files.empty()) {
        GTEST_SKIP() << "no corpus at " << kCorpus;
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        TempDir out;
        CommandResult result = exportAll(file, out.path());
        // A damaged file may still export something (0) or be refused as no SWF file (1). Other
        // values, such as those of a crash or of timeout, fail.
        EXPECT_TRUE(result.status == 0 || result.status == 1) << "status " << result.status;
        if (result.status == 1) {
            EXPECT_NE(result.errorText.find("not a SWF file"), std::string::npos) << result.errorText;
        }
        // What was written from a damaged file is not compared with a list, but its brackets still
        // have to pair up.
        for (const std::string& name : writtenFiles(out.path())) {
            std::string problem;
            EXPECT_TRUE(bracketsBalance(contentOf(fs::path(out.path()) / name), problem)) << name << ": " << problem;
        }
    }
}

}  // namespace
}  // namespace tolvask
