#include "ui/source_editor.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>

namespace tolvask::ui {

const char* const kActionScriptKeywords =
    "as break case catch class const continue default delete do else extends false finally for function if "
    "implements import in instanceof interface internal is native new null package private protected public "
    "return super switch this throw to true try typeof use var void while with each get set namespace include "
    "dynamic final native override static";

namespace {

// The C++ lexer of Scintilla, with ActionScript's keywords as its first set.
class ActionScriptLexer : public QsciLexerCPP {
public:
    explicit ActionScriptLexer(QObject* parent) : QsciLexerCPP(parent) {}
    const char* keywords(int set) const override { return set == 1 ? kActionScriptKeywords : nullptr; }
};

// "Courier New" at 10 points where it is installed, else the system's fixed font at that size.
QFont editorFont() {
    QFont font(QStringLiteral("Courier New"), 10);
    if (QFontInfo(font).family() != font.family()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
    }
    return font;
}

constexpr int kLineNumberMargin = 0;
// Bytes of a shown text coloured before it shows: some thousand lines.
constexpr long kColouredAtOnce = 64 * 1024;
constexpr int kLineNumberMarginWidth = 40;  // pixels

}  // namespace

QsciScintilla* makeSourceEditor(QWidget* parent) {
    auto* editor = new QsciScintilla(parent);
    editor->setUtf8(true);
    auto* lexer = new ActionScriptLexer(editor);
    QFont font = editorFont();
    lexer->setDefaultFont(font);
    lexer->setFont(font, -1);  // every style
    lexer->setColor(QColor(0x00, 0x80, 0x00), QsciLexerCPP::Comment);
    lexer->setColor(QColor(0x00, 0x80, 0x00), QsciLexerCPP::CommentLine);
    lexer->setColor(QColor(0x00, 0x80, 0x80), QsciLexerCPP::Number);
    lexer->setColor(QColor(0x00, 0x00, 0xFF), QsciLexerCPP::Keyword);
    lexer->setColor(QColor(0x80, 0x00, 0x80), QsciLexerCPP::DoubleQuotedString);
    editor->setLexer(lexer);
    editor->setMarginType(kLineNumberMargin, QsciScintilla::NumberMargin);
    editor->setMarginWidth(kLineNumberMargin, kLineNumberMarginWidth);
    editor->setMarginLineNumbers(kLineNumberMargin, true);
    editor->setMarginWidth(1, 0);
    editor->setTabWidth(4);
    editor->setReadOnly(true);
    // Nothing is edited: keeping what was replaced, to undo it, would only
    // double the cost of showing a big class.
    editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    return editor;
}

std::string editorBytes(QsciScintilla& editor) {
    long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    std::string bytes(static_cast<std::size_t>(length) + 1, '\0');
    editor.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

void EditorView::setReadOnly(bool readOnly) { editor_.setReadOnly(readOnly); }

void EditorView::clear() { editor_.SendScintilla(QsciScintillaBase::SCI_CLEARALL); }

void EditorView::appendText(std::string_view text) {
    editor_.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
}

// Room for the whole text at once, rather than the buffer growing (and
// being copied) many times as slices come.
void EditorView::reserve(std::size_t bytes) {
    editor_.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(bytes) + 1);
}

void EditorView::colourise() {
    // Styled again from the start, at once as far as a window shows and some
    // way past it; the rest as it comes into view. (Styling it while idle
    // would hold the window up to a tenth of a second at a time.)
    editor_.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
    long length = editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    editor_.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, std::min(length, kColouredAtOnce));
}

void emptyEditor(QsciScintilla& editor) {
    EditorView view(editor);
    view.setReadOnly(false);
    view.clear();
    view.setReadOnly(true);
}

}  // namespace tolvask::ui
