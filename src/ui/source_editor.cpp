#include "ui/source_editor.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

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

void EditorView::colourise() { editor_.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L); }

void emptyEditor(QsciScintilla& editor) {
    EditorView view(editor);
    view.setReadOnly(false);
    view.clear();
    view.setReadOnly(true);
}

}  // namespace tolvask::ui
