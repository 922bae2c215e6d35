/*
 * Shows a save's progress and turns requests to leave the dialog into a flag that the running save
 * has to poll. The flag is never cleared, so one dialog serves one run, and finish() is what
 * closes it.
 */
#include "ui/progress_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tolvask::ui {

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      classLabel_(new QLabel(this)),
      methodLabel_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      abortButton_(new QPushButton(QStringLiteral("Abort"), this)) {
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Decompiling and saving..."), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Class:"), this), 1, 0);
    layout->addWidget(classLabel_, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Method:"), this), 2, 0);
    layout->addWidget(methodLabel_, 2, 1);
    layout->addWidget(bar_, 3, 0, 1, 2);
    layout->addWidget(abortButton_, 4, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    // Names from the file are shown as text: a name that looks like markup
    // must not be rendered as such.
    classLabel_->setTextFormat(Qt::PlainText);
    methodLabel_->setTextFormat(Qt::PlainText);
    // Long names must not widen the dialog past the screen.
    classLabel_->setMinimumWidth(360);
    // Ignored makes the layout disregard the text's own width; the 360 pixels above hold the
    // column open for both labels.
    classLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    methodLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    connect(abortButton_, &QPushButton::clicked, this, [this] { abortRequested_ = true; });
}

// A percent outside 0 to 100 leaves the bar where it was.
void ProgressDialog::showClass(int percent, const QString& label) {
    classLabel_->setText(label);
    bar_->setValue(percent);
}

void ProgressDialog::showMethod(const QString& name) { methodLabel_->setText(name); }

// done() hides the dialog without going through reject(), so finishing does not set the abort
// flag.
void ProgressDialog::finish() { done(0); }

// The base reject() would hide the dialog; while it stays visible, QDialog ignores the close
// event.
void ProgressDialog::reject() { abortRequested_ = true; }

}  // namespace tolvask::ui
