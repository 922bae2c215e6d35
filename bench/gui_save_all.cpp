// Times the desktop program's Open and Save all on a SWF file, on Qt's
// offscreen platform, to set against `tolvask-cli export` of the same file:
// the batch save reads the tree and updates its dialog through calls the
// main thread serves while the worker waits, and this shows what they cost.
//
//   gui_save_all FILE.swf OUTPUT_FOLDER
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>

#include "ui/main_window.h"
#include "ui/user_prompts.h"

namespace {

// Answers the folder dialog with the output folder and prints the messages.
class FixedPrompts : public tolvask::ui::UserPrompts {
public:
    explicit FixedPrompts(QString folder) : folder_(std::move(folder)) {}
    QString swfFileToOpen(QWidget*) override { return {}; }
    QString outputFolder(QWidget*, const QString&) override { return folder_; }
    void information(QWidget*, const QString&, const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    void warning(QWidget*, const QString&, const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }

private:
    QString folder_;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gui_save_all FILE.swf OUTPUT_FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tolvask::ui::MainWindow window(std::make_unique<FixedPrompts>(QString::fromLocal8Bit(argv[2])));
    window.resize(1100, 700);
    window.show();

    auto start = std::chrono::steady_clock::now();
    if (!window.openFile(QString::fromLocal8Bit(argv[1]))) {
        return 1;
    }
    double openSeconds = secondsSince(start);
    start = std::chrono::steady_clock::now();
    window.saveAllCommand();
    double saveSeconds = secondsSince(start);
    std::printf("open %.3f s, save all %.3f s\n", openSeconds, saveSeconds);
    return 0;
}
