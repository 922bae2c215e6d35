// Times the desktop program's source view on Qt's offscreen platform: a file
// is opened afresh for each run, a class selected, and the time until its
// text is in the editor measured, while a timer on the window thread that
// should fire every 10 ms records how late it comes (how long the window
// would not have answered). Then the class is selected again and, 20 ms
// into its print, another class: how soon that one shows says how soon the
// first print gave way.
//
//   gui_first_source FILE.swf CLASS [RUNS]
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "export/class_tree.h"
#include "ui/class_tree_widget.h"
#include "ui/main_window.h"
#include "ui/user_prompts.h"

namespace {

using Clock = std::chrono::steady_clock;

class SilentPrompts : public tolvask::ui::UserPrompts {
public:
    QString swfFileToOpen(QWidget*) override { return {}; }
    QString outputFolder(QWidget*, const QString&) override { return {}; }
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
};

double millisecondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How late a 10 ms timer on the window thread comes while it runs.
class LatenessProbe {
public:
    static constexpr int kIntervalMs = 10;

    LatenessProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kIntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            Clock::time_point now = Clock::now();
            lateness_.push_back(std::max(0.0, millisecondsBetween(last_, now) - kIntervalMs));
            last_ = now;
        });
    }
    void start() {
        lateness_.clear();
        last_ = Clock::now();
        timer_.start();
    }
    // The lateness of the firings so far, and of the one still awaited.
    std::vector<double> stop() {
        timer_.stop();
        lateness_.push_back(std::max(0.0, millisecondsBetween(last_, Clock::now()) - kIntervalMs));
        return lateness_;
    }

private:
    QTimer timer_;
    Clock::time_point last_;
    std::vector<double> lateness_;
};

// Runs the event loop until the window shows a selection's text.
void waitForSource(tolvask::ui::MainWindow& window) {
    if (!window.sourcePending()) {
        return;
    }
    QEventLoop loop;
    QObject::connect(&window, &tolvask::ui::MainWindow::sourceShown, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: gui_first_source FILE.swf CLASS [RUNS]\n");
        return 2;
    }
    QString file = QString::fromLocal8Bit(argv[1]);
    QString className = QString::fromLocal8Bit(argv[2]);
    int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings of this run only: the user's are neither read nor changed.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    tolvask::ui::MainWindow window(std::make_unique<SilentPrompts>());
    window.resize(1100, 700);
    window.show();

    LatenessProbe probe;
    std::vector<double> shownTimes, allLateness;
    double worstLateness = 0;
    long textBytes = 0;
    for (int run = 0; run < runs; ++run) {
        if (!window.openFile(file)) {
            return 1;
        }
        QApplication::processEvents();
        probe.start();
        Clock::time_point start = Clock::now();
        if (!window.selectClass(className)) {
            std::fprintf(stderr, "no class %s in %s\n", argv[2], argv[1]);
            return 1;
        }
        waitForSource(window);
        shownTimes.push_back(millisecondsBetween(start, Clock::now()));
        std::vector<double> lateness = probe.stop();
        allLateness.insert(allLateness.end(), lateness.begin(), lateness.end());
        worstLateness = std::max(worstLateness, *std::max_element(lateness.begin(), lateness.end()));
        textBytes = window.sourceEditor()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    }
    std::printf("class %s: %ld bytes of source\n", argv[2], textBytes);
    std::printf("selection to source shown: median %.1f ms, slowest %.1f ms (%d runs, file opened afresh)\n",
                median(shownTimes), *std::max_element(shownTimes.begin(), shownTimes.end()), runs);
    std::printf("10 ms timer lateness meanwhile: median %.1f ms, max %.1f ms (%zu firings)\n", median(allLateness),
                worstLateness, allLateness.size());

    // Another class selected 20 ms into the print: how soon it shows.
    QString other;
    for (QTreeWidgetItem* item : window.classTree()->classItems(false)) {
        const tolvask::ClassTreeNode* node = tolvask::ui::ClassTreeWidget::classNodeOf(item);
        QString name = node ? QString::fromStdString(node->qualifiedName) : QString();
        if (!name.isEmpty() && name != className) {
            other = name;
            break;
        }
    }
    if (!other.isEmpty() && window.openFile(file)) {
        QApplication::processEvents();
        window.selectClass(className);
        QEventLoop pause;
        QTimer::singleShot(20, &pause, &QEventLoop::quit);
        pause.exec();
        bool stillPrinting = window.sourcePending();
        Clock::time_point start = Clock::now();
        window.selectClass(other);
        waitForSource(window);
        std::printf("%s selected 20 ms into the print (%s): shown after %.1f ms\n", qPrintable(other),
                    stillPrinting ? "still printing" : "already shown", millisecondsBetween(start, Clock::now()));
    }
    return 0;
}
