// Saving on several threads: the files and bytes of one thread, results in
// the order of the list, and Abort.
#include "export/parallel_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "abc/abc_file.h"
#include "emitter/class_printer.h"
#include "export/class_tree.h"
#include "export_fixture.h"
#include "support/parse_bytes.h"
#include "support/script_fixtures.h"
#include "support/swf_writer.h"
#include "support/temp_file.h"

namespace tolvask {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Three packages of eight classes, each with a method that reads a name from
// one of two namespaces that share an unreadable name (which of the two
// names the namespace depends on which is rendered first); and one script as
// asc compiles Test.as with a package function beside it: the class Test,
// the function util.twice, and Helper outside the package block.
Bytes manyDefinitionsSwf() {
    AbcWriter abc;
    std::uint32_t first = abc.addNamespace(0x16,
                                           "\xC2\xA7"
                                           "a\xC2\xA7");
    std::uint32_t second = abc.addNamespace(0x16,
                                            "\xC2\xA7"
                                            "a\xC2\xA7");
    std::uint32_t names[] = {abc.addQName(first, "x"), abc.addQName(second, "y")};
    int n = 0;
    for (const char* package : {"game", "game.ui", "net"}) {
        for (int i = 0; i < 8; ++i, ++n) {
            std::uint32_t method = abc.addMethod({});
            // getlocal0, pushscope, getlex name, pop, returnvoid
            BodySpec body = bodyFor(method, {0xD0, 0x30, 0x60, static_cast<std::uint8_t>(names[n % 2]), 0x29, 0x47});
            body.maxStack = 2;
            abc.addBody(body);
            std::string name = "C" + std::to_string(n);
            abc.addNamedClass(abc.qualifiedName(package, name), {methodTrait(abc.qualifiedName("", "run"), method)});
        }
    }
    addScriptWithFileCode(abc);
    return swfFile({doAbcTag("main", abc.build()), endTag()});
}

// A parsed document and the files it writes, one per definition, in tree order.
struct Document {
    explicit Document(const Bytes& bytes) : document(parseBytes(bytes)), tree(buildClassTree(*document)) {
        std::set<const TraitsInfo*> seen;
        std::vector<const ClassTreeNode*> pending{tree.get()};
        while (!pending.empty()) {
            const ClassTreeNode* node = pending.back();
            pending.pop_back();
            if (node->isDefinition() && seen.insert(node->file).second) {
                definitions.push_back({node->abc, node->file});
            }
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
                pending.push_back(it->get());
            }
        }
    }

    std::unique_ptr<SwfDocument> document;
    std::unique_ptr<ClassTreeNode> tree;
    std::vector<DefinitionToSave> definitions;
};

// Every file below `root` and its bytes.
std::map<std::string, std::string> treeOfFiles(const std::string& root) {
    std::map<std::string, std::string> files;
    if (!fs::exists(root)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            files[fs::relative(entry.path(), root).string()] = fileText(entry.path().string());
        }
    }
    return files;
}

struct SaveRun {
    std::size_t begun = 0;
    std::vector<std::size_t> told;  // the indices `saved` heard, in order
    std::map<std::string, std::string> files;
};

SaveRun saveAll(const Bytes& bytes, unsigned jobs, const std::string& folder,
                const std::function<void(ParallelSaveOptions&)>& adjust = nullptr) {
    Document document(bytes);
    SaveRun run;
    ParallelSaveOptions options;
    options.folder = folder;
    options.jobs = jobs;
    options.saved = [&](std::size_t index, SaveResult& result) {
        EXPECT_TRUE(result.ok) << result.error;
        run.told.push_back(index);
    };
    if (adjust) {
        adjust(options);
    }
    run.begun = saveDefinitions(*document.document, document.definitions, options);
    run.files = treeOfFiles(folder);
    return run;
}

std::vector<std::size_t> upTo(std::size_t count) {
    std::vector<std::size_t> indices(count);
    for (std::size_t i = 0; i < count; ++i) {
        indices[i] = i;
    }
    return indices;
}

TEST(export_ParallelSave, AnyNumberOfThreadsWritesTheFilesAndBytesOfOne) {
    Bytes bytes = manyDefinitionsSwf();
    TempDir dir;
    SaveRun one = saveAll(bytes, 1, dir.path() + "/one");
    ASSERT_EQ(one.files.size(), 26u);  // 24 classes, Test.as with Helper, util/twice.as
    EXPECT_EQ(one.begun, 26u);
    EXPECT_EQ(one.told, upTo(26));
    EXPECT_NE(one.files["Test.as"].find("class Helper"), std::string::npos);
    EXPECT_NE(one.files["util/twice.as"].find("function twice()"), std::string::npos);
    EXPECT_NE(one.files["net/C23.as"].find("obfuscated.namespace"), std::string::npos) << one.files["net/C23.as"];
    for (unsigned jobs : {2u, 4u, 64u}) {
        SCOPED_TRACE(jobs);
        SaveRun many = saveAll(bytes, jobs, dir.path() + "/jobs" + std::to_string(jobs));
        EXPECT_EQ(many.begun, 26u);
        EXPECT_EQ(many.told, upTo(26));
        EXPECT_EQ(many.files, one.files);
    }
}

TEST(export_ParallelSave, ADefinitionPrintedFirstIsPrintedAsInTheWholeRun) {
    // A thread may print any definition first: what it prints must not
    // depend on what the same printer printed before.
    Bytes bytes = manyDefinitionsSwf();
    TempDir dir;
    SaveRun whole = saveAll(bytes, 1, dir.path() + "/whole");
    for (const char* file : {"game/C1.as", "net/C23.as", "Test.as"}) {
        SCOPED_TRACE(file);
        Document document(bytes);
        std::vector<DefinitionToSave> alone;
        for (const DefinitionToSave& definition : document.definitions) {
            if (definitionFilePath(*definition.abc, *definition.definition) == file) {
                alone.push_back(definition);
            }
        }
        ASSERT_EQ(alone.size(), 1u);
        std::string folder = dir.path() + "/alone";
        fs::remove_all(folder);
        ParallelSaveOptions options;
        options.folder = folder;
        EXPECT_EQ(saveDefinitions(*document.document, alone, options), 1u);
        EXPECT_EQ(treeOfFiles(folder), (std::map<std::string, std::string>{{file, whole.files[file]}}));
    }
}

TEST(export_ParallelSave, AbortBeginsNothingMoreAndLeavesOnlyWholeFiles) {
    Bytes bytes = manyDefinitionsSwf();
    TempDir dir;
    SaveRun reference = saveAll(bytes, 1, dir.path() + "/reference");
    std::vector<std::string> order;  // the files in the order of the list
    {
        Document document(bytes);
        for (const DefinitionToSave& definition : document.definitions) {
            order.push_back(definitionFilePath(*definition.abc, *definition.definition));
        }
    }
    struct Row {
        const char* how;
        bool whileBeginning;  // else from a printing thread, at its first method
    };
    for (const Row& row : {Row{"set while the sixth is begun", true}, Row{"set by a printing thread", false}}) {
        SCOPED_TRACE(row.how);
        std::atomic<bool> abort{false};
        std::string folder = dir.path() + "/" + (row.whileBeginning ? "beginning" : "printing");
        SaveRun run = saveAll(bytes, 4, folder, [&](ParallelSaveOptions& options) {
            options.abort = &abort;
            if (row.whileBeginning) {
                options.beginning = [&](std::size_t index) {
                    if (index == 5) {
                        abort = true;
                    }
                    return true;
                };
            } else {
                options.printerMade = [&](ClassPrinter& printer) {
                    printer.context().methodProgress = [&](const std::string&) { abort = true; };
                };
            }
        });
        if (row.whileBeginning) {
            EXPECT_EQ(run.begun, 6u);
        }
        EXPECT_LT(run.begun, order.size());
        EXPECT_EQ(run.told, upTo(run.begun));
        // The files begun, the first of the list, each whole; nothing else,
        // no temporary file left behind.
        std::map<std::string, std::string> expected;
        for (std::size_t i = 0; i < run.begun; ++i) {
            expected[order[i]] = reference.files[order[i]];
        }
        EXPECT_EQ(run.files, expected);
    }
}

TEST(export_ParallelSave, BeginningSaysStopAndNothingMoreIsBegun) {
    Bytes bytes = manyDefinitionsSwf();
    TempDir dir;
    std::mutex mutex;
    std::vector<std::size_t> asked;
    SaveRun run = saveAll(bytes, 3, dir.path() + "/out", [&](ParallelSaveOptions& options) {
        options.beginning = [&](std::size_t index) {
            std::lock_guard lock(mutex);
            asked.push_back(index);
            return index < 3;
        };
    });
    EXPECT_EQ(asked, upTo(4));  // asked in order, and not again once told to stop
    EXPECT_EQ(run.begun, 3u);
    EXPECT_EQ(run.told, upTo(3));
    EXPECT_EQ(run.files.size(), 3u);
}

TEST(export_ParallelSave, AnEmptyListBeginsNothing) {
    Bytes bytes = manyDefinitionsSwf();
    Document document(bytes);
    TempDir dir;
    ParallelSaveOptions options;
    options.folder = dir.path() + "/out";
    options.jobs = 4;
    EXPECT_EQ(saveDefinitions(*document.document, {}, options), 0u);
    EXPECT_FALSE(fs::exists(options.folder));
    EXPECT_GE(defaultJobCount(), 1u);
}

}  // namespace
}  // namespace tolvask
