#include "export/show_class.h"

#include <algorithm>
#include <functional>
#include <string>

#include "emitter/class_printer.h"

namespace tolvask {
namespace {

// Empties both editors and lets text in, before a text is shown.
void beginShowing(SourceView& editor, SourceView* secondEditor) {
    editor.setReadOnly(false);
    if (secondEditor) {
        secondEditor->setReadOnly(false);
    }
    editor.clear();
    if (secondEditor) {
        secondEditor->clear();
    }
}

// Once the whole text is in: read-only again, and coloured.
void endShowing(SourceView& editor, SourceView* secondEditor) {
    editor.setReadOnly(true);
    editor.colourise();
    if (secondEditor) {
        secondEditor->setReadOnly(true);
    }
}

void showLines(SourceView& editor, SourceView* secondEditor, const std::function<const LineList&()>& print) {
    beginShowing(editor, secondEditor);
    const LineList& lines = print();
    // The same bytes as writeLines gives, handed over a line at a time.
    std::string tabs;
    for (const OutputLine& line : lines.lines()) {
        if (!line.text.empty()) {
            if (line.indent > 0) {
                tabs.assign(static_cast<std::size_t>(line.indent), '\t');
                editor.appendText(tabs);
            }
            editor.appendText(line.text);
        }
        editor.appendText("\r\n");
    }
    endShowing(editor, secondEditor);
}

}  // namespace

SlicedShow::SlicedShow(SourceView& editor, SourceView* secondEditor, std::string text, std::size_t sliceBytes)
    : editor_(editor),
      secondEditor_(secondEditor),
      text_(std::move(text)),
      sliceBytes_(sliceBytes == 0 ? 1 : sliceBytes) {
    beginShowing(editor_, secondEditor_);
    editor_.reserve(text_.size());
}

bool SlicedShow::step() {
    if (done_) {
        return true;
    }
    std::size_t length = std::min(sliceBytes_, text_.size() - shown_);
    if (length > 0) {
        editor_.appendText(std::string_view(text_).substr(shown_, length));
        shown_ += length;
    }
    if (shown_ < text_.size()) {
        return false;
    }
    done_ = true;
    endShowing(editor_, secondEditor_);
    return true;
}

void showText(SourceView& editor, SourceView* secondEditor, std::string_view text) {
    SlicedShow(editor, secondEditor, std::string(text), text.size()).step();
}

void showClass(ClassPrinter& printer, SourceView& editor, SourceView* secondEditor, TraitClassInfo& trait) {
    showLines(editor, secondEditor, [&]() -> const LineList& { return printer.printClass(trait); });
}

void showDefinition(ClassPrinter& printer, SourceView& editor, SourceView* secondEditor, AbcFile& abc,
                    TraitsInfo& definition) {
    showLines(editor, secondEditor, [&]() -> const LineList& { return printer.printDefinition(abc, definition); });
}

}  // namespace tolvask
