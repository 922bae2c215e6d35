/*
 * Answers UserPrompts with Qt's own modal dialogs: both questions go to static QFileDialog
 * functions, and both kinds of message share one helper and differ only in the icon. The class
 * stays inside this file, so callers get it through makeDialogPrompts() and own the result.
 */
#include "ui/user_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tolvask::ui {
namespace {

class DialogPrompts : public UserPrompts {
public:
    QString swfFileToOpen(QWidget* parent) override {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(),
                                            QStringLiteral("Flash file (*.swf)"));
    }
    QString outputFolder(QWidget* parent, const QString& start) override {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("Save into folder"), start,
                                                 QFileDialog::ShowDirsOnly);
    }
    void information(QWidget* parent, const QString& caption, const QString& text) override {
        show(parent, QMessageBox::Information, caption, text);
    }
    void warning(QWidget* parent, const QString& caption, const QString& text) override {
        show(parent, QMessageBox::Warning, caption, text);
    }

private:
    // Plain text always: messages carry names from the file, and a name that
    // looks like markup must show as what it is.
    static void show(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
        QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
        // Qt's default, AutoText, guesses the format from the content: a name such as <b>x</b>
        // would be drawn as a bold x.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
};

}  // namespace

std::unique_ptr<UserPrompts> makeDialogPrompts() { return std::make_unique<DialogPrompts>(); }

}  // namespace tolvask::ui
