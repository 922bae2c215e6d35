// The main window: its menus, layout and editor, opening files, and showing
// the selected class as tolvask-cli show prints it.
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include "support/hostile_swf.h"
#include "support/swf_writer.h"
#include "ui/class_tree_widget.h"
#include "ui/source_editor.h"
#include "ui_fixture.h"

namespace tolvask {
namespace {

using namespace testing;
using ui::editorBytes;

// Drives the whole window through its actions, shortcuts and tree, and compares what the editor
// shows with the output of tolvask-cli show for the same file. The fixture's prompts object stands
// in for the dialogs: a test stores the answer before it triggers a command, then reads the
// counters and messages afterwards. A class's source arrives some time after its item is selected,
// so tests that read it go through showClass or waitForSource first. Each of the three save
// actions has its own condition, so their enabled states are checked after each kind of change.
class ui_MainWindow : public WindowTest {};

// A menu's entries as "text|shortcut", separators as "-".
QStringList entriesOf(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        // An entry without a shortcut ends in a bare bar, as in "Save all...|". The shortcut text
        // is Qt's portable form, so it does not change with the platform or language.
        entries.append(action->isSeparator() ? QStringLiteral("-")
                                             : action->text() + "|" + action->shortcut().toString());
    }
    return entries;
}

TEST_F(ui_MainWindow, MenusTitleAndTabAtStart) {
    QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(entriesOf(menus[0]->menu()),
              QStringList({"Open...|Ctrl+O", "-", "Save current...|Ctrl+S", "Save selected...|", "Save all...|", "-",
                           "Exit application|Alt+F4"}));
    EXPECT_EQ(menus[1]->text(), "&Edit");
    EXPECT_EQ(entriesOf(menus[1]->menu()),
              QStringList({"Find...|Ctrl+F", "Find Next|F3", "Find Previous|Shift+F3"}));
    EXPECT_EQ(menus[2]->text(), "&View");
    EXPECT_EQ(entriesOf(menus[2]->menu()), QStringList({"Group by DoABC tag|"}));
    EXPECT_TRUE(window->groupByDoAbcTagAction()->isCheckable());
    EXPECT_TRUE(window->groupByDoAbcTagAction()->isChecked());
    EXPECT_EQ(menus[3]->text(), "&Help");
    EXPECT_EQ(entriesOf(menus[3]->menu()), QStringList({"About...|"}));

    EXPECT_TRUE(window->openAction()->isEnabled());
    // With no file open there is nothing to save, so all three save actions start disabled.
    EXPECT_FALSE(window->saveCurrentAction()->isEnabled());
    EXPECT_FALSE(window->saveSelectedAction()->isEnabled());
    EXPECT_FALSE(window->saveAllAction()->isEnabled());
    EXPECT_TRUE(window->exitAction()->isEnabled());
    EXPECT_TRUE(window->aboutAction()->isEnabled());

    EXPECT_EQ(window->windowTitle(), "Tolvask");
    ASSERT_EQ(window->tabs()->count(), 1);
    EXPECT_EQ(window->tabs()->tabText(0), "Source code");
    EXPECT_EQ(window->classTree()->topLevelItemCount(), 0);
}

TEST_F(ui_MainWindow, ShortcutsRunTheirCommands) {
    std::string path = dir.write("sample.swf", sampleSwf());
    window->show();
    window->activateWindow();
    // Window shortcuts fire only in the active window, so the keys below would do nothing before
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // The command asks for its file while the key is being handled, so the answer has to be in
    // place before the key is sent.
    prompts.fileToOpen = fromBytes(path);
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompts.filesAsked, 1);
    ASSERT_NE(window->documentItem(), nullptr);
    EXPECT_EQ(window->documentItem()->text(0), "sample.swf");

    // Save current is disabled until a class is selected, and its shortcut with it.
    ASSERT_TRUE(window->selectClass("Top"));
    prompts.folder = fromBytes(folder("out"));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    // Top is in no package, so its file lies directly in the chosen folder.
    EXPECT_EQ(filesBelow(folder("out")), std::set<std::string>({"Top.as"}));

    QTest::keyClick(window.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ui_MainWindow, TreeAndItsFilterTakeTheLeftQuarterAndTheTabsTheRest) {
    struct Row {
        int width;
        int treeWidth;
        int tabsWidth;  // the tabs start where the tree ends
    };
    // Both widths are rounded down on their own. A width of 403 gives 403 / 4 = 100 and 403 * 3 /
    // 4 = 302, which leaves one pixel unused at the right; a width of 3 gives 0 and 2.
    const Row rows[] = {{403, 100, 302}, {400, 100, 300}, {1100, 275, 825}, {3, 0, 2}};
    // A hidden widget gets its resize events only when it is shown, so the geometry read in the
    // loop would be out of date without this.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        // Resizing the central widget and not the window makes the row's width exactly the width
        // that is divided.
        window->centralWidget()->resize(row.width, 300);
        QWidget* panel = window->classTree()->parentWidget();
        EXPECT_EQ(panel, window->filterField()->parentWidget());
        EXPECT_EQ(panel->geometry(), QRect(0, 0, row.treeWidth, 300));
        EXPECT_EQ(window->tabs()->geometry(), QRect(row.treeWidth, 0, row.tabsWidth, 300));
    }
    // The filter field is above the tree, which takes the rest of the height.
    window->centralWidget()->resize(1100, 300);
    QRect field = window->filterField()->geometry();
    QRect tree = window->classTree()->geometry();
    EXPECT_EQ(field.top(), 0);
    EXPECT_EQ(field.width(), 275);
    EXPECT_EQ(tree.width(), 275);
    EXPECT_GT(tree.top(), field.bottom());
    // QRect's bottom is top + height - 1, so 299 is the last pixel row of a panel 300 high.
    EXPECT_EQ(tree.bottom(), 299);
    EXPECT_EQ(window->filterField()->placeholderText(), "Filter classes");
}

TEST_F(ui_MainWindow, EditorIsReadOnlyWithColouredStylesAndALineNumberMargin) {
    QsciScintilla& editor = *window->sourceEditor();
    EXPECT_TRUE(editor.isReadOnly());
    EXPECT_TRUE(window->secondEditor()->isReadOnly());
    // The window has not been shown here, so isVisible would be false for any child; isHidden
    // tells that this editor itself was hidden.
    EXPECT_TRUE(window->secondEditor()->isHidden());
    EXPECT_EQ(editor.marginType(0), QsciScintilla::NumberMargin);
    EXPECT_EQ(editor.marginWidth(0), 40);
    // A width of 0 keeps the margin from being drawn, which leaves only the line numbers.
    EXPECT_EQ(editor.marginWidth(1), 0);

    QsciLexer* lexer = editor.lexer();
    ASSERT_NE(lexer, nullptr);
    // The strings are compared whole, so the order of the words counts, and so do the second
    // "final", "native" and "static" if the list repeats them.
    EXPECT_STREQ(lexer->keywords(1),
                 "as break case catch class const continue default delete do else extends false finally for function "
                 "if implements import in instanceof interface internal is native new null package private protected "
                 "public return super switch this throw to true try typeof use var void while with each get set "
                 "namespace include dynamic final native override static");
    struct StyleColour {
        int style;
        QColor colour;
    };
    const StyleColour colours[] = {
        {QsciLexerCPP::Comment, QColor(0x00, 0x80, 0x00)},
        {QsciLexerCPP::CommentLine, QColor(0x00, 0x80, 0x00)},
        {QsciLexerCPP::Number, QColor(0x00, 0x80, 0x80)},
        {QsciLexerCPP::Keyword, QColor(0x00, 0x00, 0xFF)},
        {QsciLexerCPP::DoubleQuotedString, QColor(0x80, 0x00, 0x80)},
    };
    for (const StyleColour& row : colours) {
        SCOPED_TRACE(row.style);
        EXPECT_EQ(lexer->color(row.style), row.colour);
        // What Scintilla itself draws with: blue in the high byte.
        long expected = row.colour.red() | row.colour.green() << 8 | row.colour.blue() << 16;
        // The lexer holds the colours, but the editor draws with Scintilla's own style table, so
        // both are asked. Keyword blue (0, 0, 255) becomes 255 << 16 = 0xFF0000.
        EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(row.style)),
                  expected);
    }
    QFont font = lexer->font(QsciLexerCPP::Keyword);
    EXPECT_EQ(font.pointSize(), 10);
    QString fixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // Either family passes, because the fonts installed differ from one machine to another.
    EXPECT_TRUE(font.family() == "Courier New" || font.family() == fixedFamily) << font.family().toStdString();

    // The text of a shown class is coloured: it starts with the keyword "package".
    std::string path = openBytes("sample.swf", sampleSwf());
    ASSERT_TRUE(showClass("a.b.Alpha"));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(editorBytes(editor).rfind("package", 0), 0u);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0UL), QsciLexerCPP::Keyword);
    EXPECT_TRUE(editor.isReadOnly());
}

TEST_F(ui_MainWindow, SelectingAClassShowsWhatShowPrints) {
    std::string path = openBytes("sample.swf", sampleSwf());
    // The names cover a package inside a package, a single package, no package at all, and a class
    // in the document nested in DefineBinaryData [7].
    for (const char* name : {"a.b.Alpha", "a.b.Zeta", "a.Delta", "Top", "inner.Hidden"}) {
        SCOPED_TRACE(name);
        QTreeWidgetItem* item = window->classTree()->findClass(name);
        ASSERT_NE(item, nullptr);
        window->classTree()->setCurrentItem(item);
        // Setting the current item only starts the work; without the wait the editor could be read
        // before the new source is in it.
        ASSERT_TRUE(waitForSource());
        CommandResult shown = cli("show " + shellQuote(path) + " " + name);
        ASSERT_EQ(shown.status, 0) << shown.errorText;
        EXPECT_EQ(editorBytes(*window->sourceEditor()), shown.output);
        EXPECT_TRUE(window->saveCurrentAction()->isEnabled());
        EXPECT_TRUE(window->sourceEditor()->isReadOnly());
        EXPECT_EQ(editorBytes(*window->secondEditor()), "");
    }
}

TEST_F(ui_MainWindow, SelectingAnItemThatIsNotAClassEmptiesTheEditor) {
    openBytes("sample.swf", sampleSwf());
    QTreeWidgetItem* document = window->documentItem();
    const QStringList notClasses[] = {
        {"DoABC [main]", "a"}, {"DoABC [main]", "a", "b"}, {"DoABC [main]"}, {}, {"DefineBinaryData [7]"},
    };
    for (const QStringList& texts : notClasses) {
        SCOPED_TRACE(texts.join('/').toStdString());
        // Each round shows a class first, so that the empty editor below is the result of the new
        // selection and not left from the round before.
        ASSERT_TRUE(showClass("a.Delta"));
        ASSERT_NE(editorBytes(*window->sourceEditor()), "");
        QTreeWidgetItem* item = itemAt(document, texts);
        ASSERT_NE(item, nullptr);
        window->classTree()->setCurrentItem(item);
        // There is no wait here: the editor must be empty as soon as setCurrentItem returns.
        EXPECT_EQ(editorBytes(*window->sourceEditor()), "");
        EXPECT_TRUE(window->sourceEditor()->isReadOnly());
        EXPECT_FALSE(window->saveCurrentAction()->isEnabled());
    }
}

TEST_F(ui_MainWindow, SelectClassOpensTheWayToTheClass) {
    openBytes("sample.swf", sampleSwf());
    QTreeWidgetItem* inner = itemAt(window->documentItem(), {"DefineBinaryData [7]", "DoABC [inner]", "inner"});
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->isExpanded());
    ASSERT_TRUE(window->selectClass("inner.Hidden"));
    EXPECT_EQ(window->classTree()->currentItem(), inner->child(0));
    // The loop climbs from the package through both DoABC items' levels to the document, whose
    // parent is null, so one closed folder on the way fails the test.
    for (QTreeWidgetItem* item = inner; item; item = item->parent()) {
        EXPECT_TRUE(item->isExpanded()) << item->text(0).toStdString();
    }
    // A name that is not in the tree returns false and leaves the current item where it was.
    EXPECT_FALSE(window->selectClass("inner.Missing"));
    EXPECT_EQ(window->classTree()->currentItem(), inner->child(0));
}

// A file read in part opens, and one warning tells what was left out: the
// first notes, and how many more.
TEST_F(ui_MainWindow, NotesOfAFileReadInPartAreShownInOneWarning) {
    struct Row {
        const char* name;
        Bytes file;
        std::vector<std::string> lines;  // after the first line
    };
    std::vector<std::string> countNotes;
    // The file nests 1031 documents and 1024 are read, which leaves 7 with a note each, ids 1025
    // to 1031. The warning lists the first five, up to 1029, and counts the other two in its last
    // line.
    for (int id = 1025; id <= 1029; ++id) {
        countNotes.push_back("DefineBinaryData [" + std::to_string(id) +
                             "]: not read: more than 1024 nested documents in one file");
    }
    countNotes.push_back("(and 2 more)");
    const Row rows[] = {
        {"cut.swf", cutShortSwf(60), {"the file is cut short: it ends inside tag 0 (code 82, 98 bytes)"}},
        {"siblings.swf", manyNestedSwf(1031), countNotes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log keeps growing across the rows, so it is cleared to let the count of one below
        // speak for this file alone.
        prompts.messages.clear();
        std::string path = folder(row.name);
        dir.write(row.name, row.file);
        EXPECT_TRUE(window->openFile(fromBytes(path)));
        ASSERT_EQ(prompts.messages.size(), 1u);
        const PromptLog::Message& message = prompts.messages[0];
        EXPECT_EQ(message.kind, "warning");
        EXPECT_EQ(message.caption, "Tolvask");
        QStringList expected = {fromBytes(path + ": parts of the file were not read.")};
        for (const std::string& line : row.lines) {
            expected.push_back(fromBytes(line));
        }
        // The whole text is compared, so an extra note, or a "more" line after the single note of
        // cut.swf, would fail.
        EXPECT_EQ(message.text, expected.join(QStringLiteral("\n")));
        // What could be read can still be saved.
        EXPECT_TRUE(window->saveAllAction()->isEnabled());
    }
}

TEST_F(ui_MainWindow, FilesThatGiveNoDocumentAreReported) {
    struct Row {
        const char* name;
        // Null and "" are different cases: "" writes a file of 0 bytes, which opens but is no SWF,
        // while null writes nothing, so that opening itself fails.
        const char* contents;  // null: no file at all
        const char* reason;
    };
    const Row rows[] = {
        {"notes.txt", "These are notes, not a movie.\n", "not a SWF file"},
        {"empty.swf", "", "not a SWF file: only 0 byte(s)"},
        {"missing.swf", nullptr, "cannot open"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A good file first, so that the failure has something to replace.
        openBytes("sample.swf", sampleSwf());
        ASSERT_TRUE(window->selectClass("a.Delta"));
        prompts.messages.clear();

        std::string path = folder(row.name);
        if (row.contents) {
            std::string text = row.contents;
            dir.write(row.name, Bytes(text.begin(), text.end()));
        }
        EXPECT_FALSE(window->openFile(fromBytes(path)));
        ASSERT_EQ(prompts.messages.size(), 1u);
        const PromptLog::Message& message = prompts.messages[0];
        EXPECT_EQ(message.kind, "warning");
        EXPECT_EQ(message.caption, "Tolvask");
        EXPECT_TRUE(message.text.contains(fromBytes(path))) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(row.reason)) << message.text.toStdString();

        // The failed file takes the place of the sample: one item with its name and no children,
        // so nothing of the old tree can be saved under it.
        ASSERT_EQ(window->classTree()->topLevelItemCount(), 1);
        EXPECT_EQ(window->documentItem(), window->classTree()->topLevelItem(0));
        EXPECT_EQ(window->documentItem()->text(0), row.name);
        EXPECT_EQ(window->documentItem()->childCount(), 0);
        EXPECT_EQ(editorBytes(*window->sourceEditor()), "");
        EXPECT_FALSE(window->saveCurrentAction()->isEnabled());
        EXPECT_FALSE(window->saveSelectedAction()->isEnabled());
        EXPECT_FALSE(window->saveAllAction()->isEnabled());
    }
}

TEST_F(ui_MainWindow, OpenAsksForAFileAndCancelLeavesEverythingAsItWas) {
    std::string path = dir.write("sample.swf", sampleSwf());
    prompts.fileToOpen = fromBytes(path);
    window->openAction()->trigger();
    EXPECT_EQ(prompts.filesAsked, 1);
    ASSERT_NE(window->documentItem(), nullptr);
    EXPECT_EQ(window->documentItem()->text(0), "sample.swf");
    EXPECT_TRUE(window->saveSelectedAction()->isEnabled());
    EXPECT_TRUE(window->saveAllAction()->isEnabled());
    // A document is enough for the other two save actions, but this one needs a selected class.
    EXPECT_FALSE(window->saveCurrentAction()->isEnabled());
    ASSERT_TRUE(showClass("Top"));
    std::string shown = editorBytes(*window->sourceEditor());

    // An empty path is how the prompt reports a cancel. The second request is still counted, but
    // the tree, the source and the save state must stay the same.
    prompts.fileToOpen.clear();
    window->openAction()->trigger();
    EXPECT_EQ(prompts.filesAsked, 2);
    EXPECT_EQ(treeText(window->documentItem()), cli("list " + shellQuote(path)).output);
    EXPECT_EQ(editorBytes(*window->sourceEditor()), shown);
    EXPECT_TRUE(window->saveCurrentAction()->isEnabled());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ui_MainWindow, OpeningAnotherFileReplacesTheTreeAndEmptiesTheEditor) {
    openBytes("sample.swf", sampleSwf());
    // Selecting a class in the first file gives the second one a selection to drop, which the
    // checks on the editor and Save current below rely on.
    ASSERT_TRUE(window->selectClass("a.b.Zeta"));
    AbcWriter abc;
    abc.addSimpleClass("other", "Only");
    std::string second = openBytes("second.swf", swfFile({doAbcTag("second", abc.build()), endTag()}));
    EXPECT_EQ(window->classTree()->topLevelItemCount(), 1);
    EXPECT_EQ(treeText(window->documentItem()),
              "second.swf\n"
              "  DoABC [second]\n"
              "    other\n"
              "      Only\n");
    EXPECT_EQ(editorBytes(*window->sourceEditor()), "");
    EXPECT_FALSE(window->saveCurrentAction()->isEnabled());
    EXPECT_TRUE(window->saveAllAction()->isEnabled());
    ASSERT_TRUE(showClass("other.Only"));
    // The source must come from the second file, so show is run on its path.
    EXPECT_EQ(editorBytes(*window->sourceEditor()), cli("show " + shellQuote(second) + " other.Only").output);
}

TEST_F(ui_MainWindow, AboutShowsTheProgramAndVersionAndCloses) {
    QStringList lines;
    QString buttonText;
    bool closed = false;
    // The box is modal: it is read and closed from inside its own loop.
    QTimer::singleShot(0, window.get(), [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "About");
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            lines.append(label->text());
        }
        QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        buttonText = buttons[0]->text();
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        closed = !dialog->isVisible();
    });
    window->aboutAction()->trigger();
    EXPECT_EQ(lines,
              QStringList({"Tolvask, an ActionScript 3 decompiler, by the Tolvask developers", "Version: 1.0.0.0"}));
    EXPECT_EQ(buttonText, "Close");
    EXPECT_TRUE(closed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ui_MainWindow, ExitClosesTheWindow) {
    window->show();
    // A window that was never shown is not visible either, so it must be on screen first for the
    // last check to mean that it was closed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->exitAction()->trigger();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace tolvask
