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
        QMessageBox::information(parent, caption, text);
    }
    void warning(QWidget* parent, const QString& caption, const QString& text) override {
        QMessageBox::warning(parent, caption, text);
    }
};

}  // namespace

std::unique_ptr<UserPrompts> makeDialogPrompts() { return std::make_unique<DialogPrompts>(); }

}  // namespace tolvask::ui
