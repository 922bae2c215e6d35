/*
 * Builds a modal dialog on the stack with one centred label per text line and a Close button, then
 * blocks in its event loop until it is dismissed.
 */
#include "ui/about_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvask::ui {

void showAboutDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("About"));
    // The dialog owns the layout and widgets, so they go with it on return.
    auto* layout = new QVBoxLayout(&dialog);
    for (const char* line : {kCreditLine, kVersionLine}) {
        auto* label = new QLabel(QString::fromUtf8(line), &dialog);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    auto* close = new QPushButton(QStringLiteral("Close"), &dialog);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignCenter);
    dialog.exec();
}

}  // namespace tolvask::ui
