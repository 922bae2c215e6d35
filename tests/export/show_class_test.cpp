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
    RecordingView(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    void setReadOnly(bool readOnly) override { log_.push_back(name_ + (readOnly ? " read-only" : " writable")); }
    void clear() override {
        text.clear();
        log_.push_back(name_ + " clear");
    }
    void appendText(std::string_view bytes) override {
        text += bytes;
        if (log_.empty() || log_.back() != name_ + " append") {
            log_.push_back(name_ + " append");
        }
    }
    void colourise() override { log_.push_back(name_ + " colourise"); }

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
    showClass(document.printer(), editor, nullptr, document.classNamed("app.Main"));
    EXPECT_EQ(editor.text, mainText);
}

TEST(export_show_class, TextPrintedBeforeShowsAsShowingTheClassDoes) {
    ExportDocument document(twoClasses());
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

}  // namespace
}  // namespace tolvask
