// Real and generated SWF files in the window, against tolvask-cli: the tree
// is what list prints, and each class shows as show prints it. Skips when the
// corpus is not beside the repository.
#include "support/corpus.h"

#include <QTreeWidgetItem>
#include <cctype>
#include <filesystem>
#include <set>

#include "export/class_tree.h"
#include "ui/class_tree_widget.h"
#include "ui/source_editor.h"
#include "ui_fixture.h"

namespace tolvask {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const fs::path kCorpus = TOLVASK_CORPUS_DIR;

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {"generated", "generated/damaged", "third-party"}) {
        for (const fs::path& file : swfFilesIn(kCorpus / folder)) {
            files.push_back(file);
        }
    }
    if (files.empty()) {
        files.push_back({});  // one case that skips
    }
    return files;
}

std::string caseName(const ::testing::TestParamInfo<fs::path>& info) {
    if (info.param.empty()) {
        return "CorpusAbsent";
    }
    std::string name;
    for (char c : info.param.stem().string()) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return info.param.parent_path().filename() == "damaged" ? "damaged_" + name : name;
}

class ui_CorpusFile : public WindowTest, public ::testing::WithParamInterface<fs::path> {
protected:
    void SetUp() override {
        if (GetParam().empty()) {
            GTEST_SKIP() << "no SWF corpus at " << kCorpus;
        }
        path = GetParam().string();
        opened = window->openFile(fromBytes(path));
    }

    std::string path;
    bool opened = false;
};

TEST_P(ui_CorpusFile, TreeIsWhatListPrints) {
    CommandResult listed = cli("list " + shellQuote(path));
    if (!opened) {
        // The window tells what the command-line program tells.
        EXPECT_NE(listed.status, 0);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].kind, "warning");
        EXPECT_TRUE(fromBytes(listed.errorText).contains(prompts.messages[0].text))
            << listed.errorText << "\n"
            << prompts.messages[0].text.toStdString();
        EXPECT_EQ(treeText(window->documentItem()), GetParam().filename().string() + "\n");
        return;
    }
    ASSERT_EQ(listed.status, 0) << listed.errorText;
    // A file read in part: the window warns once, with the notes the command prints.
    const std::string notePrefix = path + ": note: ";
    if (listed.errorText.find(notePrefix) == std::string::npos) {
        EXPECT_TRUE(prompts.messages.empty());
    } else {
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].kind, "warning");
        for (std::size_t at = listed.errorText.find(notePrefix); at != std::string::npos;
             at = listed.errorText.find(notePrefix, at + 1)) {
            std::size_t start = at + notePrefix.size();
            std::string note = listed.errorText.substr(start, listed.errorText.find('\n', start) - start);
            EXPECT_TRUE(prompts.messages[0].text.contains(fromBytes(note))) << note;
        }
    }
    ASSERT_EQ(window->classTree()->topLevelItemCount(), 1);
    EXPECT_EQ(treeText(window->documentItem()), listed.output);
    EXPECT_EQ(treeOutline(window->documentItem()), jsonOutline(cli("list --json " + shellQuote(path)).output));
}

TEST_P(ui_CorpusFile, EveryClassShowsAsShowPrintsIt) {
    // Where several classes share a name, the first in tree order is shown,
    // as show does.
    std::set<QString> names;
    for (QTreeWidgetItem* item : window->classTree()->classItems(false)) {
        names.insert(fromBytes(ui::ClassTreeWidget::classNodeOf(item)->qualifiedName));
    }
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(showClass(name));
        CommandResult shown = cli("show " + shellQuote(path) + " " + shellQuote(name.toStdString()));
        ASSERT_EQ(shown.status, 0) << shown.errorText;
        EXPECT_EQ(ui::editorBytes(*window->sourceEditor()), shown.output);
    }
}

INSTANTIATE_TEST_SUITE_P(ui_Corpus, ui_CorpusFile, ::testing::ValuesIn(corpusFiles()), caseName);

class ui_NestedDocuments : public WindowTest {};

TEST_F(ui_NestedDocuments, FollowTheDoAbcItemsOfTheirParent) {
    fs::path file = kCorpus / "generated" / "nested.swf";
    if (!fs::exists(file)) {
        GTEST_SKIP() << "no " << file;
    }
    ASSERT_TRUE(window->openFile(fromBytes(file.string())));
    QTreeWidgetItem* document = window->documentItem();
    QStringList children;
    for (int i = 0; i < document->childCount(); ++i) {
        children.append(document->child(i)->text(0));
    }
    // Data id 3 is an uncompressed SWF stored as it is: it is not opened.
    EXPECT_EQ(children, QStringList({"DoABC [boot_1126]", "DefineBinaryData [5]", "DefineBinaryData [4]",
                                     "DefineBinaryData [2]", "DefineBinaryData [1]"}));
    // Id 4 is text: a document without classes.
    EXPECT_EQ(itemAt(document, {"DefineBinaryData [4]"})->childCount(), 0);
    // Id 5 holds a document of its own, after its DoABC item.
    QTreeWidgetItem* five = itemAt(document, {"DefineBinaryData [5]"});
    ASSERT_EQ(five->childCount(), 2);
    EXPECT_TRUE(five->child(0)->text(0).startsWith("DoABC ["));
    EXPECT_EQ(five->child(1)->text(0), "DefineBinaryData [1]");
    for (const char* package : {"alpha", "beta", "delta", "epsilon"}) {
        bool found = false;
        for (QTreeWidgetItem* item : window->classTree()->classItems(false)) {
            found = found || ui::ClassTreeWidget::classNodeOf(item)->packageName == std::string("inner.") + package;
        }
        EXPECT_TRUE(found) << package;
    }
}

}  // namespace
}  // namespace tolvask
