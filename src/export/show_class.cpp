#include "export/show_class.h"

#include <functional>
#include <string>

#include "emitter/class_printer.h"

namespace tolvask {
namespace {

void showLines(SourceView& editor, SourceView* secondEditor, const std::function<const LineList&()>& print) {
    editor.setReadOnly(false);
    if (secondEditor) {
        secondEditor->setReadOnly(false);
    }
    editor.clear();
    if (secondEditor) {
        secondEditor->clear();
    }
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
    editor.setReadOnly(true);
    editor.colourise();
    if (secondEditor) {
        secondEditor->setReadOnly(true);
    }
}

}  // namespace

void showText(SourceView& editor, SourceView* secondEditor, std::string_view text) {
    editor.setReadOnly(false);
    if (secondEditor) {
        secondEditor->setReadOnly(false);
    }
    editor.clear();
    if (secondEditor) {
        secondEditor->clear();
    }
    editor.appendText(text);
    editor.setReadOnly(true);
    editor.colourise();
    if (secondEditor) {
        secondEditor->setReadOnly(true);
    }
}

void showClass(ClassPrinter& printer, SourceView& editor, SourceView* secondEditor, TraitClassInfo& trait) {
    showLines(editor, secondEditor, [&]() -> const LineList& { return printer.printClass(trait); });
}

void showDefinition(ClassPrinter& printer, SourceView& editor, SourceView* secondEditor, AbcFile& abc,
                    TraitsInfo& definition) {
    showLines(editor, secondEditor, [&]() -> const LineList& { return printer.printDefinition(abc, definition); });
}

}  // namespace tolvask
