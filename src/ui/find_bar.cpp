/*
 * Searches a Scintilla editor for the text of a one-line field. Key presses in both widgets pass
 * through one event filter, which closes the bar or calls find; find starts from the editor's
 * selection and hands the outcome to showMissed. The editor is held by reference and not owned, so
 * it must outlive any use of the bar.
 */
#include "ui/find_bar.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace tolvask::ui {
namespace {

const QColor kMissedColour(0xFF, 0xD0, 0xD0);

}  // namespace

FindBar::FindBar(QsciScintilla& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    field_ = new QLineEdit(this);
    field_->setPlaceholderText(QStringLiteral("Find in the source"));
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    // Escape in the editor closes the bar too.
    editor_.installEventFilter(this);
    message_ = new QLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("Find:"), this));
    layout->addWidget(field_, 1);
    layout->addWidget(message_);
    // A new text has not been looked for yet.
    connect(field_, &QLineEdit::textChanged, this, [this] { showMissed(false); });
}

QString FindBar::message() const { return message_->text(); }

void FindBar::openBar() {
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void FindBar::closeBar() {
    hide();
    showMissed(false);
    editor_.setFocus(Qt::OtherFocusReason);
}

bool FindBar::findNext() { return find(true); }

bool FindBar::findPrevious() { return find(false); }

bool FindBar::find(bool forward) {
    const QString text = field_->text();
    if (text.isEmpty()) {
        return false;
    }
    // Forward from the end of the selection, back from its start, so that
    // the match selected now is not found again.
    int lineFrom = -1;
    int indexFrom = -1;
    int lineTo = -1;
    int indexTo = -1;
    editor_.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // With columns 5 to 9 of a line selected, a forward search starts at 9 and a backward one at
    // 5.
    int line = forward ? lineTo : lineFrom;
    int index = forward ? indexTo : indexFrom;
    // Without a selection the positions are -1, and the search starts at the cursor.
    if (line < 0) {
        editor_.getCursorPosition(&line, &index);
    }
    // The text is taken literally, so a dot matches only a dot.
    bool found = editor_.findFirst(text, /*re=*/false, /*cs=*/false, /*wo=*/false, /*wrap=*/true, forward, line,
                                   index, /*show=*/true);
    showMissed(!found);
    return found;
}

void FindBar::showMissed(bool missed) {
    message_->setText(missed ? QStringLiteral("Not found") : QString());
    if (!missed) {
        field_->setPalette(QPalette());  // the inherited colours again
        return;
    }
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, kMissedColour);
    field_->setPalette(palette);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    // While the bar is hidden, Escape goes on to the editor as usual.
    if (watched == &editor_ && event->type() == QEvent::KeyPress && isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeBar();
        return true;
    }
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            closeBar();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter searches forward, Shift+Enter back. Returning true keeps the key from the
            // field itself.
            find(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tolvask::ui
