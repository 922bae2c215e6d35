// Showing one printed class in a source editor.
#pragma once

#include <string_view>

namespace tolvask {

class AbcFile;
class ClassPrinter;
struct TraitClassInfo;
struct TraitsInfo;

// What showing a class needs of an editor; the desktop program puts its
// editing component behind it.
class SourceView {
public:
    virtual ~SourceView() = default;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void clear() = 0;
    // Adds bytes at the end of the text.
    virtual void appendText(std::string_view text) = 0;
    // Colours the whole text again.
    virtual void colourise() = 0;
};

// Prints the class (once per printer) and puts its text into `editor`, byte
// for byte as saveClass writes it, leaving the editor read-only and coloured.
// `secondEditor`, when given, is emptied alongside and left read-only.
void showClass(ClassPrinter& printer, SourceView& editor, SourceView* secondEditor, TraitClassInfo& trait);
// The same for any definition a script of `abc` lists.
void showDefinition(ClassPrinter& printer, SourceView& editor, SourceView* secondEditor, AbcFile& abc,
                    TraitsInfo& definition);
// Puts text printed before (writeLines of a definition's lines, perhaps on
// another thread) into `editor` as showDefinition does.
void showText(SourceView& editor, SourceView* secondEditor, std::string_view text);

}  // namespace tolvask
