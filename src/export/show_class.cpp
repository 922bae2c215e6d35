#include "export/show_class.h"

#include <string>

#include "emitter/class_printer.h"

namespace tolvask {

void showClass(ClassPrinter& printer, SourceView& editor, SourceView* secondEditor, TraitClassInfo& trait) {
    editor.setReadOnly(false);
    if (secondEditor) {
        secondEditor->setReadOnly(false);
    }
    editor.clear();
    if (secondEditor) {
        secondEditor->clear();
    }
    const LineList& lines = printer.printClass(trait);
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

}  // namespace tolvask
