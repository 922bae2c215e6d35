// The find bar under the source editor: a field whose text is looked for in
// the editor, forward or back, wrapping around at the ends.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QsciScintilla;

namespace tolvask::ui {

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QsciScintilla& editor, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    // What the bar says of the last search: empty, or that nothing was found.
    QString message() const;

    // Shows the bar and puts the cursor in its field, the text selected.
    void openBar();
    // Hides the bar and gives the editor the focus (Escape in the field or
    // the editor).
    void closeBar();
    // Selects the next match after the selection (the previous one before
    // it), wrapping around, and scrolls to it. When there is none, the bar
    // says so and the editor is left as it was; false then.
    bool findNext();
    bool findPrevious();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool find(bool forward);
    void showMissed(bool missed);

    QsciScintilla& editor_;
    QLineEdit* field_ = nullptr;
    QLabel* message_ = nullptr;
};

}  // namespace tolvask::ui
