// Save current, Save selected and Save all: the files they write, the folder
// dialog, the progress dialog and its Abort, and the report of failed writes.
#include "ui/batch_save.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/swf_writer.h"
#include "ui/class_tree_widget.h"
#include "ui/progress_dialog.h"
#include "ui_fixture.h"

namespace tolvask {
namespace {

using namespace testing;
using ui::ProgressDialog;

// The files Save all writes of sampleSwf().
const std::set<std::string> kSampleFiles = {"a/b/Alpha.as", "a/b/Zeta.as", "a/Delta.as", "Top.as", "inner/Hidden.as"};

// many.C01 to many.C20.
Bytes manySwf() {
    AbcWriter abc;
    for (int i = 1; i <= 20; ++i) {
        char name[8];
        // The zero padding makes alphabetical and numeric order agree: C02 sorts before C11, where
        // C2 would not.
        std::snprintf(name, sizeof name, "C%02d", i);
        abc.addSimpleClass("many", name);
    }
    return swfFile({doAbcTag("many", abc.build()), endTag()});
}

// Records what the progress dialogs show while a save runs. SetUp() puts a hook on the window that
// connects each new dialog to `progress`, and the tests compare that record after trigger()
// returns. A test that has to act while the dialog is open sets onDialog.
class ui_BatchSave : public WindowTest {
protected:
    // What the progress dialogs showed.
    struct Progress {
        int dialogs = 0;
        std::vector<int> percents;  // each value the bar took
        QStringList labels;         // the class label at each of them
        // Starts true and is only ever turned off, so one bar move outside the modal state is
        // remembered to the end. It also stays true if the bar never moves.
        bool modal = true;          // the dialog was the modal window whenever the bar moved
        QString lastMethod;         // the method label when the dialog closed
        // A QPointer turns null when its dialog is destroyed, so a test can check for that without
        // touching a dead object.
        QPointer<ProgressDialog> last;
    };

    void SetUp() override {
        window->setProgressDialogHook([this](ProgressDialog& dialog) {
            ++progress.dialogs;
            progress.last = &dialog;
            // With a range of 0 to 100 the recorded bar values can be read as percentages.
            EXPECT_EQ(dialog.bar()->minimum(), 0);
            EXPECT_EQ(dialog.bar()->maximum(), 100);
            // The dialog is told the class before the bar moves.
            QObject::connect(dialog.bar(), &QProgressBar::valueChanged, &dialog, [this, &dialog](int value) {
                // QProgressBar emits valueChanged only for a value that differs from the one
                // before, so a repeated value adds no entry here.
                progress.percents.push_back(value);
                progress.labels.append(dialog.classLabel()->text());
                progress.modal = progress.modal && dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
            });
            // The label is read in the finished signal because the dialog may be gone by the time
            // trigger() returns.
            QObject::connect(&dialog, &QDialog::finished, &dialog,
                             [this, &dialog] { progress.lastMethod = dialog.methodLabel()->text(); });
            // Runs after the recording handlers are connected. Qt calls slots in the order of
            // connection, so a step is recorded before a handler from onDialog reacts to it, for
            // example by aborting.
            if (onDialog) {
                onDialog(dialog);
            }
        });
    }

    // A missing class is reported by name, but null is still returned and tick() dereferences it,
    // so pass only names that the open file holds.
    QTreeWidgetItem* classItem(const char* name) {
        QTreeWidgetItem* item = window->classTree()->findClass(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    void tick(const char* name) { classItem(name)->setCheckState(0, Qt::Checked); }

    Progress progress;
    std::function<void(ProgressDialog&)> onDialog;
};

TEST_F(ui_BatchSave, SaveSelectedWritesExactlyTheTickedClasses) {
    std::string path = openBytes("many.swf", manySwf());
    for (const char* name : {"many.C02", "many.C05", "many.C11", "many.C16", "many.C20"}) {
        tick(name);
    }
    // This is the answer the folder dialog will give; an empty string stands for cancelling. The
    // test does not create the folder, so the save has to.
    prompts.folder = fromBytes(folder("out"));
    window->saveSelectedAction()->trigger();

    // Comparing the whole set also catches a file written for a class that was not ticked.
    EXPECT_EQ(filesBelow(folder("out")),
              std::set<std::string>({"many/C02.as", "many/C05.as", "many/C11.as", "many/C16.as", "many/C20.as"}));
    // The expected text comes from the command line's output for the same file and class, so both
    // ways of getting the source have to agree.
    EXPECT_EQ(readFile(folder("out/many/C11.as")), cli("show " + shellQuote(path) + " many.C11").output);
    EXPECT_EQ(prompts.folderStarts.size(), 1u);
    EXPECT_EQ(progress.dialogs, 1);
    // The bar counts the classes being saved, not those in the file: 5 of 20 are ticked, so each
    // one is worth 100 / 5 = 20.
    EXPECT_EQ(progress.percents, std::vector<int>({20, 40, 60, 80, 100}));
    EXPECT_EQ(progress.labels, QStringList({"many.C02", "many.C05", "many.C11", "many.C16", "many.C20"}));
    EXPECT_TRUE(progress.modal);
    EXPECT_TRUE(progress.last.isNull());  // closed and gone
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ui_BatchSave, SaveSelectedTakesTickedClassesOfNestedDocumentsToo) {
    openBytes("sample.swf", sampleSwf());
    tick("Top");
    // Ticking the nested document's own item carries down to its class, inner.Hidden, which is
    // then saved beside the classes of the outer document.
    itemAt(window->documentItem(), {"DefineBinaryData [7]"})->setCheckState(0, Qt::Checked);
    prompts.folder = fromBytes(folder("out"));
    window->saveSelectedAction()->trigger();
    EXPECT_EQ(filesBelow(folder("out")), std::set<std::string>({"Top.as", "inner/Hidden.as"}));
    EXPECT_EQ(progress.percents, std::vector<int>({50, 100}));
    // A class of the top-level package is labelled with a leading dot.
    EXPECT_EQ(progress.labels, QStringList({".Top", "inner.Hidden"}));
}

TEST_F(ui_BatchSave, NothingSelectedIsToldAndNoFolderIsAskedFor) {
    struct Row {
        const char* what;
        bool tick;
        QStringList item;  // ticked, and then each class below it cleared
    };
    // The rows share one window and ticks carry over, so the row that needs an untouched tree
    // comes first.
    const Row rows[] = {
        {"no box ticked", false, {}},
        {"a package ticked without its classes", true, {"DoABC [main]", "a"}},
        {"the document ticked without any class", true, {}},
    };
    openBytes("sample.swf", sampleSwf());
    prompts.folder = fromBytes(folder("out"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The messages are cleared for each row because exactly one is expected. The folder starts
        // and the dialog count are not, so they must stay empty and zero through all the rows.
        prompts.messages.clear();
        if (row.tick) {
            // Ticking carries down to the classes; clearing each class
            // leaves the boxes above them ticked.
            QTreeWidgetItem* item = itemAt(window->documentItem(), row.item);
            item->setCheckState(0, Qt::Checked);
            for (QTreeWidgetItem* each : window->classTree()->classItems(true)) {
                each->setCheckState(0, Qt::Unchecked);
            }
            // Makes sure that the box is still ticked with its classes cleared; otherwise this row
            // would only repeat the first one.
            EXPECT_TRUE(ui::ClassTreeWidget::isTicked(item));
        }
        // An ASSERT, because the message below proves nothing if some class is still ticked.
        ASSERT_EQ(ui::countClasses(window->documentItem(), true), 0);
        window->saveSelectedAction()->trigger();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].kind, "information");
        EXPECT_EQ(prompts.messages[0].caption, "Information");
        EXPECT_EQ(prompts.messages[0].text, "Nothing selected");
        EXPECT_TRUE(prompts.folderStarts.isEmpty());
        EXPECT_EQ(progress.dialogs, 0);
        EXPECT_FALSE(std::filesystem::exists(folder("out")));
    }
}

TEST_F(ui_BatchSave, SaveAllWritesEveryClassWhateverIsTicked) {
    std::string path = openBytes("sample.swf", sampleSwf());
    // One tick is enough to tell the two commands apart: a save that followed the ticks would
    // write a/Delta.as alone.
    tick("a.Delta");
    prompts.folder = fromBytes(folder("out"));
    window->saveAllAction()->trigger();
    EXPECT_EQ(filesBelow(folder("out")), kSampleFiles);
    // One class of the outer document and one of the nested document are compared in full.
    for (const auto& [file, name] :
         {std::pair{"a/b/Alpha.as", "a.b.Alpha"}, std::pair{"inner/Hidden.as", "inner.Hidden"}}) {
        EXPECT_EQ(readFile(folder("out/") + file), cli("show " + shellQuote(path) + " " + name).output) << file;
    }
    EXPECT_EQ(progress.dialogs, 1);
    EXPECT_EQ(progress.percents, std::vector<int>({20, 40, 60, 80, 100}));
    // The order is part of the check: a.b comes before a, the top-level package after both, and
    // the nested document last. The abort test relies on a.b.Alpha being first.
    EXPECT_EQ(progress.labels, QStringList({"a.b.Alpha", "a.b.Zeta", "a.Delta", ".Top", "inner.Hidden"}));
    EXPECT_TRUE(prompts.messages.empty());

    // Again into the same folder: the files are replaced, nothing is added.
    std::filesystem::resize_file(folder("out/a/Delta.as"), 0);
    window->saveAllAction()->trigger();
    EXPECT_EQ(filesBelow(folder("out")), kSampleFiles);
    // The file was cut to zero bytes above, so full text here shows that it was written again and
    // not passed over because it existed.
    EXPECT_EQ(readFile(folder("out/a/Delta.as")), cli("show " + shellQuote(path) + " a.Delta").output);
}

TEST_F(ui_BatchSave, SaveCurrentWritesTheSelectedClassWithoutAProgressDialog) {
    std::string path = openBytes("sample.swf", sampleSwf());
    // The ticked class and the selected class differ on purpose: Top.as in the output would mean
    // that the ticks were used.
    tick("Top");
    ASSERT_TRUE(window->selectClass("a.b.Zeta"));
    prompts.folder = fromBytes(folder("out"));
    window->saveCurrentAction()->trigger();
    EXPECT_EQ(filesBelow(folder("out")), std::set<std::string>({"a/b/Zeta.as"}));
    EXPECT_EQ(readFile(folder("out/a/b/Zeta.as")), cli("show " + shellQuote(path) + " a.b.Zeta").output);
    EXPECT_EQ(progress.dialogs, 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ui_BatchSave, TheFolderDialogStartsAtTheFolderChosenLast) {
    openBytes("sample.swf", sampleSwf());
    tick("Top");
    // Selecting one class and ticking another gives Save current and Save selected different
    // files, so the contents of the second folder show that both ran.
    ASSERT_TRUE(window->selectClass("a.Delta"));
    const QString first = fromBytes(folder("first"));
    const QString second = fromBytes(folder("second"));

    prompts.folder = first;
    window->saveAllAction()->trigger();
    prompts.folder.clear();  // cancelled: nothing is written, the last folder stays
    window->saveSelectedAction()->trigger();
    prompts.folder = second;
    window->saveCurrentAction()->trigger();
    window->saveSelectedAction()->trigger();

    // One start for each of the four saves: none chosen yet, then first, then first again because
    // cancelling changed nothing, then second.
    EXPECT_EQ(prompts.folderStarts, QStringList({QString(), first, first, second}));
    EXPECT_EQ(filesBelow(folder("first")), kSampleFiles);
    EXPECT_EQ(filesBelow(folder("second")), std::set<std::string>({"a/Delta.as", "Top.as"}));
    // Save all and the last Save selected show a dialog; the cancelled save and Save current do
    // not.
    EXPECT_EQ(progress.dialogs, 2);
}

TEST_F(ui_BatchSave, AbortFinishesTheCurrentFileAndStops) {
    struct Row {
        const char* how;
        std::function<void(ProgressDialog&)> abort;
    };
    const Row rows[] = {
        {"Abort clicked", [](ProgressDialog& dialog) { QTest::mouseClick(dialog.abortButton(), Qt::LeftButton); }},
        {"Abort pressed", [](ProgressDialog& dialog) { dialog.abortButton()->click(); }},
        {"Escape", [](ProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"window closed", [](ProgressDialog& dialog) { dialog.close(); }},
    };
    openBytes("sample.swf", sampleSwf());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    int run = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        std::string out = folder("out" + std::to_string(++run));
        prompts.folder = fromBytes(out);
        // Starts the record afresh for each row, so the count of 2 at the end stands for the
        // aborted run and the full run after it.
        progress = {};
        // Abort as soon as the first class is announced.
        bool stillShownAfterAbort = false;
        // The handlers hold references to this iteration's locals. That works because the dialog
        // opens and goes away inside trigger(), and onDialog is reset before the next run.
        onDialog = [&](ProgressDialog& dialog) {
            QObject::connect(dialog.bar(), &QProgressBar::valueChanged, &dialog, [&](int value) {
                // The test for a value above 0 leaves out a reset of the bar, and the test of
                // abortRequested() keeps a later step from aborting twice.
                if (value > 0 && !dialog.abortRequested()) {
                    row.abort(dialog);
                    stillShownAfterAbort = dialog.isVisible();
                }
            });
        };
        window->saveAllAction()->trigger();

        // The bar moves to 1 of 5, or 20, when Alpha is announced and before its file is complete.
        // Abort arrives at that moment, so Alpha.as is still written and the other four are not.
        EXPECT_EQ(filesBelow(out), std::set<std::string>({"a/b/Alpha.as"}));
        EXPECT_TRUE(stillShownAfterAbort);  // until the class being written is done
        EXPECT_EQ(progress.percents, std::vector<int>({20}));
        // The method label reached Alpha's constructor, so the dialog was still being told about
        // methods while the class was finished.
        EXPECT_EQ(progress.lastMethod, "Alpha");  // its constructor
        EXPECT_TRUE(progress.last.isNull());
        // A modal dialog left behind, or a window left disabled, would block the user after an
        // abort.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(prompts.messages.empty());

        // The window goes on working: the next run saves everything.
        onDialog = nullptr;
        window->saveAllAction()->trigger();
        EXPECT_EQ(filesBelow(out), kSampleFiles);
        EXPECT_EQ(progress.dialogs, 2);
    }
}

// A regular file where the save needs a folder: the one way to make a
// write fail that holds for root too.
void makeBlockingFile(const std::string& path) {
    // The output folder does not exist yet, so a blocker inside it, such as out2/a, needs its
    // parent made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // save starts. The tests read the "x" back to see that the save left the file alone.
    std::ofstream(path) << "x";
}

TEST_F(ui_BatchSave, FailedWritesAreReportedInOneWarning) {
    struct Row {
        const char* what;
        std::string blocker;  // where the regular file goes inside the output folder; empty: the folder itself
        bool many;            // manySwf() in place of sampleSwf()
        QString head;
        int namedFiles;
        QString tail;
        std::set<std::string> written;  // in the output folder, besides the blocker
    };
    // clang-format off
    const Row rows[] = {
        {"output folder is a file", "", false, "5 of 5 classes could not be written.", 5, {}, {}},
        {"package folder is a file", "a", false, "3 of 5 classes could not be written.", 3, {},
         {"Top.as", "inner/Hidden.as"}},
        {"twenty failures", "", true, "20 of 20 classes could not be written.", 5, "(and 15 more)", {}},
    };
    // clang-format on
    int run = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string out = folder("out" + std::to_string(++run));
        // For the blocker "a" this is out2/a, so Alpha, Zeta and Delta fail while Top and Hidden
        // can be written. With an empty blocker the output folder itself is the file and nothing
        // can be written.
        std::string blocker = row.blocker.empty() ? out : out + "/" + row.blocker;
        makeBlockingFile(blocker);
        openBytes(row.many ? "many.swf" : "sample.swf", row.many ? manySwf() : sampleSwf());
        prompts.messages.clear();
        progress = {};
        prompts.folder = fromBytes(out);
        window->saveAllAction()->trigger();

        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].kind, "warning");
        EXPECT_EQ(prompts.messages[0].caption, "Tolvask");
        // The message is a head line, then one line for each named file, then a tail if some are
        // left out: 20 failures with 5 named leave "(and 15 more)". Head and tail are taken off
        // first, so that only the file lines are counted.
        QStringList lines = prompts.messages[0].text.split('\n');
        EXPECT_EQ(lines.takeFirst(), row.head);
        if (!row.tail.isEmpty()) {
            // takeLast() needs a list that is not empty, so the row stops here if the message has
            // only its head.
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.takeLast(), row.tail);
        }
        // Each named file is a class file in the blocked place, with the reason after it.
        EXPECT_EQ(lines.size(), row.namedFiles);
        for (const QString& line : lines) {
            EXPECT_TRUE(line.startsWith(fromBytes(blocker + "/"))) << line.toStdString();
            EXPECT_TRUE(line.contains(".as: ")) << line.toStdString();
        }
        if (row.blocker.empty()) {
            EXPECT_EQ(readFile(out), "x");
        } else {
            std::set<std::string> expected = row.written;
            // The blocker is a regular file inside the output folder, so filesBelow() lists it
            // with the saved files.
            expected.insert(row.blocker);
            EXPECT_EQ(filesBelow(out), expected);
        }
        // The run went on after each failure, to the last class.
        ASSERT_EQ(progress.percents.size(), row.many ? 20u : 5u);
        // Failed classes move the bar as well: with 20 classes each step is 5, and the last one
        // still ends at 100.
        EXPECT_EQ(progress.percents.back(), 100);
    }
}

TEST_F(ui_BatchSave, AFailedSaveCurrentIsReported) {
    openBytes("sample.swf", sampleSwf());
    ASSERT_TRUE(window->selectClass("a.b.Alpha"));
    std::string out = folder("out");
    makeBlockingFile(out);
    prompts.folder = fromBytes(out);
    window->saveCurrentAction()->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, "warning");
    QStringList lines = prompts.messages[0].text.split('\n');
    // One class needs no count and no tail, so the text is a fixed sentence and the line for the
    // file.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "The class could not be written.");
    // The line names the full path the class would have had, although `out` is a file here and
    // nothing can exist below it.
    EXPECT_TRUE(lines[1].startsWith(fromBytes(out + "/a/b/Alpha.as: "))) << lines[1].toStdString();
    EXPECT_EQ(readFile(out), "x");
}

}  // namespace
}  // namespace tolvask
