// The dialog a batch save runs under: what is being decompiled, a bar, and
// Abort, which lets the class being written finish and stops.
#pragma once

#include <QDialog>
#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tolvask::ui {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    // Percent of the classes started, and the class now being saved (may be empty).
    void showClass(int percent, const QString& label);
    void showMethod(const QString& name);
    // Closes the dialog; only the run does this.
    void finish();

    bool abortRequested() const { return abortRequested_.load(); }
    QPushButton* abortButton() const { return abortButton_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* classLabel() const { return classLabel_; }
    QLabel* methodLabel() const { return methodLabel_; }

public slots:
    // Escape and the window's close button ask to abort, as the button does:
    // the dialog stays until the class being written is finished.
    void reject() override;

private:
    QLabel* classLabel_;
    QLabel* methodLabel_;
    QProgressBar* bar_;
    QPushButton* abortButton_;
    std::atomic<bool> abortRequested_{false};
};

}  // namespace tolvask::ui
