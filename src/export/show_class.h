// Showing one printed class in a source editor.
#pragma once

#include <cstddef>
#include <string>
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
    // Told, once empty, how many bytes will be appended.
    virtual void reserve(std::size_t bytes) { (void)bytes; }
    // Colours the text again (an editor may colour what lies past the view
    // later, as the program waits for input).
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

// showText a slice at a time, so that a big text does not hold up a
// program's event loop: made, it empties the editors; each step() adds up to
// `sliceBytes` of the text, and the last one leaves the editors as showText
// does. The views must outlive it.
class SlicedShow {
public:
    SlicedShow(SourceView& editor, SourceView* secondEditor, std::string text, std::size_t sliceBytes);
    // Adds the next slice; true once the whole text is shown.
    bool step();
    bool done() const { return done_; }

private:
    SourceView& editor_;
    SourceView* secondEditor_;
    std::string text_;
    std::size_t sliceBytes_;
    std::size_t shown_ = 0;
    bool done_ = false;
};

}  // namespace tolvask
