// The source editor: QScintilla, read-only, ActionScript keywords and
// literals coloured, a line-number margin; and the view of it that showing
// a class writes into.
#pragma once

#include "export/show_class.h"

class QWidget;
class QsciScintilla;

namespace tolvask::ui {

// The words the editor shows as keywords.
extern const char* const kActionScriptKeywords;

// A read-only editor styled for ActionScript source.
QsciScintilla* makeSourceEditor(QWidget* parent);

// The editor's text as bytes, as it holds them.
std::string editorBytes(QsciScintilla& editor);

// Writes into an editor byte for byte.
class EditorView : public SourceView {
public:
    explicit EditorView(QsciScintilla& editor) : editor_(editor) {}
    void setReadOnly(bool readOnly) override;
    void clear() override;
    void appendText(std::string_view text) override;
    void reserve(std::size_t bytes) override;
    void colourise() override;

private:
    QsciScintilla& editor_;
};

// Empties an editor and leaves it read-only.
void emptyEditor(QsciScintilla& editor);

}  // namespace tolvask::ui
