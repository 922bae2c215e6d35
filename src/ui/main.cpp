// tolvask: the desktop program. With a file given it opens it at start, and
// with a class name too it shows that class.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "ui/main_window.h"
#include "ui/user_prompts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Where the settings live: ~/.config/Tolvask/Tolvask.conf.
    QApplication::setOrganizationName(QStringLiteral("Tolvask"));
    QApplication::setApplicationName(QStringLiteral("Tolvask"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tolvask.xpm")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tolvask, an ActionScript 3 decompiler"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The SWF file to open, and the class to show (pkg.Name)."),
                                 QStringLiteral("[FILE.swf [CLASS]]"));
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save a picture of the window to PNG once it shows, then quit."),
                                  QStringLiteral("PNG"));
    parser.addOption(screenshot);
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();

    tolvask::ui::MainWindow window(tolvask::ui::makeDialogPrompts());
    window.resize(1100, 700);
    window.show();
    // The window shows first; the file opens under a busy cursor.
    QTimer::singleShot(0, &window, [&] {
        if (!arguments.isEmpty() && window.openFile(arguments[0]) && arguments.size() > 1 &&
            !window.selectClass(arguments[1])) {
            qWarning("tolvask: no class %s in %s", qPrintable(arguments[1]), qPrintable(arguments[0]));
        }
        if (parser.isSet(screenshot)) {
            QTimer::singleShot(500, &window, [&] {
                bool saved = window.grab().save(parser.value(screenshot), "PNG");
                QApplication::exit(saved ? 0 : 1);
            });
        }
    });
    return app.exec();
}
