// The source view prints on a thread of its own: the text arrives after the
// selection, only the newest selection's text ever shows, the editor shows
// the busy cursor meanwhile, and the document may close under a print.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QTest>
#include <QTreeWidgetItem>
#include <map>

#include "export/class_tree.h"
#include "support/big_class.h"
#include "support/swf_writer.h"
#include "ui/class_tree_widget.h"
#include "ui/source_editor.h"
#include "ui_fixture.h"

namespace tolvask {
namespace {

using namespace testing;
using ui::editorBytes;

class ui_ViewPrinting : public WindowTest {
protected:
    // big.Huge is long enough to be still printing when the next selection comes.
    void SetUp() override {
        path = openBytes("big.swf", bigClassSwf(400, 40));
        // The editor's text each time a print is shown.
        QObject::connect(window.get(), &ui::MainWindow::sourceShown, window.get(),
                         [this] { shownTexts.push_back(editorBytes(*window->sourceEditor())); });
    }

    std::string showOutput(const std::string& name) {
        CommandResult shown = cli("show " + shellQuote(path) + " " + name);
        EXPECT_EQ(shown.status, 0) << shown.errorText;
        return shown.output;
    }

    long editorCursor() const { return window->sourceEditor()->SendScintilla(QsciScintillaBase::SCI_GETCURSOR); }

    std::string path;
    std::vector<std::string> shownTexts;
};

TEST_F(ui_ViewPrinting, TheTextArrivesAfterTheSelectionUnderTheBusyCursor) {
    for (const char* name : {"big.Huge", "small.Tiny"}) {
        SCOPED_TRACE(name);
        shownTexts.clear();
        ASSERT_TRUE(window->selectClass(name));
        // Nothing is printed on the window's thread: until the text comes the
        // editor is empty and busy, and Save current already works.
        EXPECT_TRUE(window->sourcePending());
        EXPECT_EQ(editorBytes(*window->sourceEditor()), "");
        EXPECT_EQ(editorCursor(), QsciScintillaBase::SC_CURSORWAIT);
        EXPECT_TRUE(window->saveCurrentAction()->isEnabled());

        ASSERT_TRUE(waitForSource());
        std::string expected = showOutput(name);
        EXPECT_EQ(shownTexts, std::vector<std::string>{expected});
        EXPECT_EQ(editorBytes(*window->sourceEditor()), expected);
        EXPECT_EQ(editorCursor(), QsciScintillaBase::SC_CURSORNORMAL);
        EXPECT_TRUE(window->sourceEditor()->isReadOnly());
        EXPECT_EQ(editorBytes(*window->secondEditor()), "");
    }
}

TEST_F(ui_ViewPrinting, OnlyTheNewestSelectionIsShown) {
    const std::map<std::string, std::string> texts = {{"big.Huge", showOutput("big.Huge")},
                                                      {"small.Tiny", showOutput("small.Tiny")}};
    // The selection and the editor's text each time a print is shown.
    std::vector<std::pair<std::string, std::string>> shown;
    QObject::connect(window.get(), &ui::MainWindow::sourceShown, window.get(), [&] {
        const ClassTreeNode* node = ui::ClassTreeWidget::classNodeOf(window->classTree()->currentItem());
        shown.emplace_back(node ? node->qualifiedName : "", editorBytes(*window->sourceEditor()));
    });
    // Each row is selected in turn without the window's thread running in
    // between: only the last one shows. Then again with the event loop
    // running briefly after each, so that an older print is under way on its
    // thread when the newer one comes: whatever shows is the text of what
    // was selected at the time, and the last one shows last.
    const std::vector<std::vector<const char*>> rows = {
        {"big.Huge", "small.Tiny"},
        {"small.Tiny", "big.Huge"},
        {"big.Huge", "small.Tiny", "big.Huge"},
    };
    for (bool letItStart : {false, true}) {
        for (const auto& names : rows) {
            SCOPED_TRACE(std::string(names.front()) + (letItStart ? " started" : ""));
            // From a package, which has nothing to print.
            window->classTree()->setCurrentItem(itemAt(window->documentItem(), {"DoABC [big]", "big"}));
            shown.clear();
            for (const char* name : names) {
                ASSERT_TRUE(window->selectClass(name));
                if (letItStart) {
                    QTest::qWait(5);
                }
            }
            ASSERT_TRUE(waitForSource());
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back().first, names.back());
            if (!letItStart) {
                EXPECT_EQ(shown.size(), 1u);
            }
            for (const auto& [name, text] : shown) {
                EXPECT_TRUE(text == texts.at(name)) << name << " shows another text";
            }
        }
    }
}

TEST_F(ui_ViewPrinting, AnItemThatIsNotAClassDropsThePrintAndTheBusyCursor) {
    ASSERT_TRUE(window->selectClass("big.Huge"));
    QTreeWidgetItem* package = itemAt(window->documentItem(), {"DoABC [big]", "big"});
    ASSERT_NE(package, nullptr);
    window->classTree()->setCurrentItem(package);
    EXPECT_FALSE(window->sourcePending());
    EXPECT_EQ(editorCursor(), QsciScintillaBase::SC_CURSORNORMAL);
    // Whatever the dropped print had queued is gone by the time a later one shows.
    ASSERT_TRUE(showClass("small.Tiny"));
    EXPECT_EQ(shownTexts, std::vector<std::string>{showOutput("small.Tiny")});
}

TEST_F(ui_ViewPrinting, OpeningAnotherFileDuringAPrintDropsIt) {
    ASSERT_TRUE(window->selectClass("big.Huge"));
    QTest::qWait(5);
    AbcWriter abc;
    abc.addSimpleClass("other", "Only");
    std::string second = openBytes("second.swf", swfFile({doAbcTag("second", abc.build()), endTag()}));
    EXPECT_FALSE(window->sourcePending());
    EXPECT_EQ(editorBytes(*window->sourceEditor()), "");
    EXPECT_EQ(editorCursor(), QsciScintillaBase::SC_CURSORNORMAL);
    ASSERT_TRUE(showClass("other.Only"));
    EXPECT_EQ(shownTexts, std::vector<std::string>{cli("show " + shellQuote(second) + " other.Only").output});
}

TEST_F(ui_ViewPrinting, ClosingTheWindowDuringAPrintIsSafe) {
    for (int wait : {0, 5}) {
        SCOPED_TRACE(wait);
        if (!window) {
            window = std::make_unique<ui::MainWindow>(std::make_unique<FakePrompts>(prompts));
            openBytes("big.swf", bigClassSwf(400, 40));
        }
        ASSERT_TRUE(window->selectClass("big.Huge"));
        QTest::qWait(wait);
        window.reset();
        // What the thread may have queued for the window is never run.
        QTest::qWait(20);
    }
}

TEST_F(ui_ViewPrinting, WorkOnTheDocumentDuringAPrintShowsTheTextAfterwards) {
    std::string huge = showOutput("big.Huge");
    // Save current writes the class and the view prints it again.
    ASSERT_TRUE(window->selectClass("big.Huge"));
    prompts.folder = fromBytes(folder("out"));
    window->saveCurrentAction()->trigger();
    EXPECT_EQ(readFile(folder("out") + "/big/Huge.as"), huge);
    ASSERT_TRUE(waitForSource());
    EXPECT_EQ(shownTexts, std::vector<std::string>{huge});

    // Regrouping the tree selects the class again, and it shows again.
    shownTexts.clear();
    ASSERT_TRUE(window->selectClass("small.Tiny"));
    ASSERT_TRUE(window->selectClass("big.Huge"));
    window->groupByDoAbcTagAction()->trigger();
    ASSERT_TRUE(waitForSource());
    EXPECT_EQ(ui::ClassTreeWidget::classNodeOf(window->classTree()->currentItem())->qualifiedName, "big.Huge");
    EXPECT_EQ(shownTexts, std::vector<std::string>{huge});
}

}  // namespace
}  // namespace tolvask
