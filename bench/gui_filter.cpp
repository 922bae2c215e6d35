// Times the desktop program's filter field and View > Group by DoABC tag on
// a SWF file, on Qt's offscreen platform: each keystroke of a few filters,
// typed one character at a time (the field's pause before filtering left
// out), with the tree laid out and painted after it, and each change of the
// grouping.
//
//   gui_filter FILE.swf
#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "ui/class_tree_widget.h"
#include "ui/main_window.h"
#include "ui/user_prompts.h"

namespace {

class SilentPrompts : public tolvask::ui::UserPrompts {
public:
    QString swfFileToOpen(QWidget*) override { return {}; }
    QString outputFolder(QWidget*, const QString&) override { return {}; }
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gui_filter FILE.swf\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings of this run only: the user's are neither read nor changed.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    tolvask::ui::MainWindow window(std::make_unique<SilentPrompts>());
    window.resize(1100, 700);
    window.show();
    if (!window.openFile(QString::fromLocal8Bit(argv[1]))) {
        return 1;
    }
    QApplication::processEvents();
    std::printf("classes %lld\n", static_cast<long long>(window.classTree()->classItems(false).size()));

    auto typeEach = [&](const char* label) {
        std::vector<double> times;
        for (const char* filter : {"e", "ev", "eve", "even", "event", "even", "eve", "ev", "e", "", "9", "99", "",
                                   "s.c", "s.cl", ""}) {
            auto start = std::chrono::steady_clock::now();
            window.classTree()->setFilter(QString::fromLatin1(filter));
            window.classTree()->viewport()->repaint();
            QApplication::processEvents();
            times.push_back(millisecondsSince(start));
        }
        std::sort(times.begin(), times.end());
        std::printf("%s: keystroke median %.1f ms, slowest %.1f ms\n", label, times[times.size() / 2], times.back());
    };
    typeEach("grouped by tag");
    auto start = std::chrono::steady_clock::now();
    window.groupByDoAbcTagAction()->trigger();
    QApplication::processEvents();
    std::printf("merge: %.1f ms\n", millisecondsSince(start));
    typeEach("merged");
    start = std::chrono::steady_clock::now();
    window.groupByDoAbcTagAction()->trigger();
    QApplication::processEvents();
    std::printf("group again: %.1f ms\n", millisecondsSince(start));
    return 0;
}
