// Showing a class in an editor: the same bytes as a saved file, and the editor's states.
#include "export/show_class.h"

#include <gtest/gtest.h>

#include "export/save_class.h"
#include "export_fixture.h"
#include "support/temp_file.h"

namespace tolvask {
namespace {

using namespace testing;

// Records what is done to it, in one log shared by both editors.
class RecordingView : public SourceView {
public:
    // The log is held by reference and must outlive the view. Sharing one log between two views
    // records the order of calls across both, which separate logs would lose.
    RecordingView(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    void setReadOnly(bool readOnly) override { log_.push_back(name_ + (readOnly ? " read-only" : " writable")); }
    void clear() override {
        text.clear();
        log_.push_back(name_ + " clear");
    }
    void appendText(std::string_view bytes) override {
        text += bytes;
        // Appends in a row to the same editor give one entry. The log then shows the order of
        // states and not the number of pieces, so a text shown in slices can have the same log as
        // one shown at once.
        if (log_.empty() || log_.back() != name_ + " append") {
            log_.push_back(name_ + " append");
        }
    }
    void colourise() override { log_.push_back(name_ + " colourise"); }

    // Public, so that a test can put in old text without leaving an entry in the log.
    std::string text;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

AbcWriter twoClasses() {
    AbcWriter abc;
    abc.addSimpleClass("app", "Main");
    abc.addSimpleClass("app", "Other");
    return abc;
}

TEST(export_show_class, EditorGetsTheBytesOfTheSavedFileAndEndsReadOnlyAndColoured) {
    ExportDocument document(twoClasses());
    std::vector<std::string> log;
    RecordingView editor("editor", log);
    RecordingView second("second", log);
    editor.text = "text of the class shown before";

    showClass(document.printer(), editor, &second, document.classNamed("app.Main"));

    TempDir dir;
    SaveResult saved = saveClass(document.printer(), dir.path(), document.classNamed("app.Main"));
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(editor.text, fileText(saved.path));
    EXPECT_EQ(editor.text.substr(0, 16), "package app\r\n{\r\n");
    EXPECT_EQ(second.text, "");
    // Both editors must be writable before either is cleared, and the text goes in before the
    // editor is locked again. Colouring follows the lock, and the second editor is locked last.
    EXPECT_EQ(log,
              (std::vector<std::string>{"editor writable", "second writable", "editor clear", "second clear",
                                        "editor append", "editor read-only", "editor colourise", "second read-only"}));
}

TEST(export_show_class, ShowingAnotherClassReplacesTheTextAndASecondEditorIsOptional) {
    ExportDocument document(twoClasses());
    std::vector<std::string> log;
    RecordingView editor("editor", log);
    showClass(document.printer(), editor, nullptr, document.classNamed("app.Main"));
    std::string mainText = editor.text;
    showClass(document.printer(), editor, nullptr, document.classNamed("app.Other"));
    EXPECT_EQ(editor.text, writeLines(document.printer().printClass(document.classNamed("app.Other"))));
    // Going back to the first class must give its first text again, with nothing left over from
    // the class shown between.
    showClass(document.printer(), editor, nullptr, document.classNamed("app.Main"));
    EXPECT_EQ(editor.text, mainText);
}

TEST(export_show_class, TextPrintedBeforeShowsAsShowingTheClassDoes) {
    ExportDocument document(twoClasses());
    // Its own log, but the same editor names as below, so that the two logs can be compared entry
    // by entry.
    std::vector<std::string> shownLog;
    RecordingView shown("editor", shownLog);
    RecordingView shownSecond("second", shownLog);
    showClass(document.printer(), shown, &shownSecond, document.classNamed("app.Main"));

    std::vector<std::string> log;
    RecordingView editor("editor", log);
    RecordingView second("second", log);
    editor.text = "text of the class shown before";
    second.text = "left in the second editor";
    showText(editor, &second, writeLines(document.printer().printClass(document.classNamed("app.Main"))));
    EXPECT_EQ(editor.text, shown.text);
    EXPECT_EQ(second.text, "");
    EXPECT_EQ(log, shownLog);

    // Empty text (a print that failed) empties the editor the same way.
    showText(editor, nullptr, "");
    EXPECT_EQ(editor.text, "");
}

TEST(export_show_class, ASlicedShowAddsASliceAStepAndEndsAsShowText) {
    struct Row {
        std::string text;
        std::size_t slice;
        // Total length shown after each step; the number of entries is also the number of steps
        // expected.
        std::vector<std::size_t> shownAfterEachStep;
    };
    // Ten bytes in slices of 3 need four steps, the last adding one byte. In slices of 5 the
    // second step is already the last, with no empty step after it. An empty text still takes one
    // step, which brings the editors to their final state.
    const Row rows[] = {
        {"0123456789", 3, {3, 6, 9, 10}},
        {"0123456789", 5, {5, 10}},
        {"0123456789", 100, {10}},
        {"", 4, {0}},
        {"ab", 0, {1, 2}},  // a slice of nothing would never end: one byte at least
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text + " by " + std::to_string(row.slice));
        std::vector<std::string> expectedLog;
        RecordingView expected("editor", expectedLog);
        RecordingView expectedSecond("second", expectedLog);
        showText(expected, &expectedSecond, row.text);

        std::vector<std::string> log;
        RecordingView editor("editor", log);
        RecordingView second("second", log);
        editor.text = "text of the class shown before";
        second.text = "left in the second editor";
        SlicedShow show(editor, &second, row.text, row.slice);
        // Construction alone removes the old text from both editors, before the first step.
        EXPECT_EQ(editor.text, "");
        EXPECT_EQ(second.text, "");
        for (std::size_t i = 0; i < row.shownAfterEachStep.size(); ++i) {
            bool last = i + 1 == row.shownAfterEachStep.size();
            // step() returns true from the step that finishes the show, so a caller can loop until
            // it does.
            EXPECT_EQ(show.step(), last);
            EXPECT_EQ(editor.text, row.text.substr(0, row.shownAfterEachStep[i]));
            // Locking the second editor is the final action, so this entry may stand at the end
            // only after the last step, and not while text is still to come.
            EXPECT_EQ(log.back() == "second read-only", last);
        }
        EXPECT_TRUE(show.done());
        EXPECT_TRUE(show.step());  // nothing more happens
        // Compared after the additional step, so it also shows that a finished show touches
        // neither editor again.
        EXPECT_EQ(log, expectedLog);
        EXPECT_EQ(editor.text, row.text);
    }
}

}  // namespace
}  // namespace tolvask
