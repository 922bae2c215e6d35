// Find in the source view: Ctrl+F opens the find bar, Enter and F3 find the
// next match, Shift+F3 the previous, wrapping around; a miss says so and
// leaves the text where it was.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cctype>

#include "ui/find_bar.h"
#include "ui/source_editor.h"
#include "ui_fixture.h"

namespace tolvask {
namespace {

using namespace testing;

class ui_FindBar : public WindowTest {
protected:
    // Opens the sample file on a shown, active window and shows a.b.Alpha.
    void SetUp() override {
        openBytes("sample.swf", sampleSwf());
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(showClass("a.b.Alpha"));
        text = ui::editorBytes(editor());
    }

    QsciScintilla& editor() const { return *window->sourceEditor(); }
    ui::FindBar& bar() const { return *window->findBar(); }

    // Where a needle stands in the editor's text, ignoring ASCII case.
    std::vector<long> matchesOf(const std::string& needle) const {
        auto lower = [](std::string bytes) {
            std::transform(bytes.begin(), bytes.end(), bytes.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return bytes;
        };
        std::string haystack = lower(text);
        std::vector<long> found;
        for (auto at = haystack.find(lower(needle)); at != std::string::npos; at = haystack.find(lower(needle), at + 1)) {
            found.push_back(static_cast<long>(at));
        }
        return found;
    }

    long selectionStart() const { return editor().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART); }
    long selectionEnd() const { return editor().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND); }

    // Opens the bar with Ctrl+F and types the needle.
    void startFind(const QString& needle) {
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar().isVisible());
        ASSERT_TRUE(bar().field()->hasFocus());
        QTest::keyClicks(bar().field(), needle);
    }

    std::string text;
};

TEST_F(ui_FindBar, CtrlFOpensTheBarWithItsFieldFocusedAndEscapeClosesIt) {
    EXPECT_FALSE(bar().isVisible());
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_TRUE(bar().field()->hasFocus());
    // The bar is under the editor, as wide as it.
    EXPECT_GE(bar().geometry().top(), editor().geometry().bottom());
    EXPECT_EQ(bar().width(), editor().width());
    QTest::keyClick(bar().field(), Qt::Key_Escape);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(editor().hasFocus());
    // From the editor too.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar().isVisible());
    editor().setFocus();
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_FALSE(bar().isVisible());
}

TEST_F(ui_FindBar, EnterAndF3FindTheNextMatchShiftF3ThePreviousWrappingAround) {
    const std::string needle = "PUBLIC";
    const std::vector<long> matches = matchesOf(needle);
    ASSERT_GE(matches.size(), 2u) << text;
    startFind(QString::fromStdString(needle));
    auto selected = [&] { return std::make_pair(selectionStart(), selectionEnd()); };
    auto match = [&](std::size_t i) {
        return std::make_pair(matches[i], matches[i] + static_cast<long>(needle.size()));
    };

    QTest::keyClick(bar().field(), Qt::Key_Return);
    EXPECT_EQ(selected(), match(0));
    // F3 works from the field and from the editor alike.
    for (std::size_t i = 1; i < matches.size(); ++i) {
        QTest::keyClick(i % 2 ? static_cast<QWidget*>(bar().field()) : &editor(), Qt::Key_F3);
        EXPECT_EQ(selected(), match(i)) << i;
    }
    // Past the last, the first again.
    QTest::keyClick(bar().field(), Qt::Key_F3);
    EXPECT_EQ(selected(), match(0));
    // Back from the first, the last; then the one before it.
    QTest::keyClick(bar().field(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selected(), match(matches.size() - 1));
    QTest::keyClick(bar().field(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selected(), match(matches.size() - 2));
    EXPECT_EQ(bar().message(), "");
    // The editor still holds the text it showed.
    EXPECT_EQ(ui::editorBytes(editor()), text);
}

TEST_F(ui_FindBar, TheMenuEntriesFindLikeTheirKeys) {
    const std::vector<long> matches = matchesOf("class");
    ASSERT_GE(matches.size(), 1u) << text;
    window->findAction()->trigger();
    EXPECT_TRUE(bar().isVisible());
    bar().field()->setText(QStringLiteral("class"));
    window->findNextAction()->trigger();
    EXPECT_EQ(selectionStart(), matches.front());
    window->findPreviousAction()->trigger();
    EXPECT_EQ(selectionStart(), matches.back());
    // Closed, the bar still remembers its text: F3 looks for it again and shows the bar.
    QTest::keyClick(bar().field(), Qt::Key_Escape);
    ASSERT_FALSE(bar().isVisible());
    window->findNextAction()->trigger();
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(selectionStart(), matches.size() > 1 ? matches[0] : matches.back());
}

TEST_F(ui_FindBar, AMissSaysSoAndLeavesTheTextWhereItWas) {
    // Something selected and the view, a few lines high, scrolled a little.
    window->resize(900, 160);
    editor().setSelection(1, 0, 1, 3);
    editor().setFirstVisibleLine(2);
    int firstLine = editor().firstVisibleLine();
    ASSERT_EQ(firstLine, 2) << text;
    long start = selectionStart();
    long end = selectionEnd();
    startFind(QStringLiteral("no such words"));
    QTest::keyClick(bar().field(), Qt::Key_Return);
    EXPECT_EQ(bar().message(), "Not found");
    EXPECT_EQ(selectionStart(), start);
    EXPECT_EQ(selectionEnd(), end);
    EXPECT_EQ(editor().firstVisibleLine(), firstLine);
    QTest::keyClick(bar().field(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(bar().message(), "Not found");
    EXPECT_EQ(selectionStart(), start);
    EXPECT_NE(bar().field()->palette().color(QPalette::Base), window->filterField()->palette().color(QPalette::Base));
    // A new text has not been looked for yet.
    QTest::keyClick(bar().field(), Qt::Key_Backspace);
    EXPECT_EQ(bar().message(), "");
    EXPECT_EQ(bar().field()->palette().color(QPalette::Base), window->filterField()->palette().color(QPalette::Base));
}

TEST_F(ui_FindBar, FindNextWithNothingToFindOpensTheBar) {
    QTest::keyClick(window.get(), Qt::Key_F3);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_TRUE(bar().field()->hasFocus());
    EXPECT_EQ(bar().message(), "");
}

}  // namespace
}  // namespace tolvask
