// The desktop program under test: a real main window whose dialogs and
// message boxes are answered by a fake, plus the views of the tree, the
// output folder and tolvask-cli that the tests compare.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/abc_writer.h"
#include "support/temp_file.h"
#include "ui/main_window.h"
#include "ui/user_prompts.h"

class QTreeWidgetItem;

// Texts in test failures as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tolvask::testing {

// What the fake prompts answer, and what they were asked and told.
struct PromptLog {
    struct Message {
        QString kind;  // "information" or "warning"
        QString caption;
        QString text;
    };
    QString fileToOpen;  // answer to the Open dialog; empty cancels
    QString folder;      // answer to the output-folder dialog; empty cancels
    int filesAsked = 0;
    QStringList folderStarts;  // where each output-folder dialog was to start
    std::vector<Message> messages;
};

class FakePrompts : public ui::UserPrompts {
public:
    explicit FakePrompts(PromptLog& log) : log_(log) {}
    QString swfFileToOpen(QWidget* parent) override;
    QString outputFolder(QWidget* parent, const QString& start) override;
    void information(QWidget* parent, const QString& caption, const QString& text) override;
    void warning(QWidget* parent, const QString& caption, const QString& text) override;

private:
    PromptLog& log_;
};

// A main window with fake prompts and a temporary folder for the files the
// tests open and the classes they save.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();

    // Writes the SWF bytes into the temporary folder and opens them.
    std::string openBytes(const std::string& name, const Bytes& bytes);
    // Waits until the selection's text is in the editor (it is printed on a
    // thread of its own); false when it never came.
    bool waitForSource();
    // selectClass, then waitForSource.
    bool showClass(const QString& qualifiedName);
    // A folder path inside the temporary folder (not made).
    std::string folder(const std::string& name) const { return dir.path() + "/" + name; }

    PromptLog prompts;
    TempDir dir;
    std::unique_ptr<ui::MainWindow> window;
};

// tolvask-cli with the arguments (already quoted for the shell).
CommandResult cli(const std::string& arguments);

QString fromBytes(const std::string& bytes);

// The tree below `item` as tolvask-cli list prints it: one line per item,
// indented two spaces per level.
std::string treeText(const QTreeWidgetItem* item);
// The same with each class item followed by " = " and its qualified name.
std::string treeOutline(const QTreeWidgetItem* item);
// The outline of `tolvask-cli list --json` output, in the form of treeOutline.
std::string jsonOutline(const std::string& json);

// The tree item reached from `item` through the children with these texts;
// null when a text is missing.
QTreeWidgetItem* itemAt(QTreeWidgetItem* item, const QStringList& texts);
// The texts of the ticked items below and at `item`, in tree order.
QStringList tickedTexts(const QTreeWidgetItem* item);

// The regular files below a folder, as paths relative to it joined by "/".
std::set<std::string> filesBelow(const std::string& folder);
std::string readFile(const std::string& path);

// classes a.b.Zeta, a.b.Alpha, a.Delta and the top-level Top in DoABC [main],
// and inner.Hidden in DoABC [inner] of an SWF in DefineBinaryData [7].
Bytes sampleSwf();

}  // namespace tolvask::testing
