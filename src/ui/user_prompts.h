// What the desktop program asks of the user and tells the user: the file and
// folder dialogs and the message boxes, behind one interface so that tests
// can answer in their place.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace tolvask::ui {

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // A SWF file to open; empty when the user cancels.
    virtual QString swfFileToOpen(QWidget* parent) = 0;
    // The folder to save into, the dialog starting at `start`; empty when cancelled.
    virtual QString outputFolder(QWidget* parent, const QString& start) = 0;
    virtual void information(QWidget* parent, const QString& caption, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& caption, const QString& text) = 0;
};

// The platform's file dialogs and message boxes.
std::unique_ptr<UserPrompts> makeDialogPrompts();

}  // namespace tolvask::ui
