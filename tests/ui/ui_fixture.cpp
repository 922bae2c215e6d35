/*
 * Drives a real main window with no person at it and turns what it shows into plain strings and
 * sets that a test can compare. The window's prompts go to a fake, which answers from a log the
 * test fills beforehand and notes there what it was asked or told. Window trees and the command
 * line's JSON are flattened to the same indented outline, so one equality check covers both.
 * Sources arrive after the selection changes, so a test waits for them before it reads the editor.
 */
#include "ui_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>
#include <QTreeWidgetItem>
#include <filesystem>
#include <fstream>
#include <functional>

#include "export/class_tree.h"
#include "support/swf_writer.h"
#include "ui/class_tree_widget.h"

namespace tolvask::testing {

QString FakePrompts::swfFileToOpen(QWidget*) {
    ++log_.filesAsked;
    return log_.fileToOpen;
}

QString FakePrompts::outputFolder(QWidget*, const QString& start) {
    log_.folderStarts.append(start);
    return log_.folder;
}

void FakePrompts::information(QWidget*, const QString& caption, const QString& text) {
    log_.messages.push_back({QStringLiteral("information"), caption, text});
}

void FakePrompts::warning(QWidget*, const QString& caption, const QString& text) {
    log_.messages.push_back({QStringLiteral("warning"), caption, text});
}

WindowTest::WindowTest() {
    // Each test starts from the settings of a first run.
    QSettings().clear();
    // The settings must be cleared before this, since a new window takes its View choice from
    // them. The fake keeps a reference to prompts, which is declared before window and so outlives
    // it.
    window = std::make_unique<ui::MainWindow>(std::make_unique<FakePrompts>(prompts));
}

std::string WindowTest::openBytes(const std::string& name, const Bytes& bytes) {
    std::string path = dir.write(name, bytes);
    // A failed open is recorded but does not stop the helper, so the path is returned either way.
    EXPECT_TRUE(window->openFile(fromBytes(path))) << path;
    return path;
}

// qWaitFor keeps handling events while it polls. With nothing pending it returns true at once, so
// true alone does not prove that the editor has text.
bool WindowTest::waitForSource() {
    // Generous: the sanitizer builds print slowly.
    return QTest::qWaitFor([this] { return !window->sourcePending(); }, 120000);
}

bool WindowTest::showClass(const QString& qualifiedName) {
    return window->selectClass(qualifiedName) && waitForSource();
}

CommandResult cli(const std::string& arguments) {
    return runCommand(shellQuote(TOLVASK_CLI_PATH) + " " + arguments);
}

QString fromBytes(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

namespace {

using LineOf = std::function<std::string(const QTreeWidgetItem*)>;

void writeItems(const QTreeWidgetItem* item, int depth, const LineOf& lineOf, std::string& out) {
    out += std::string(2 * static_cast<std::size_t>(depth), ' ') + lineOf(item) + "\n";
    for (int i = 0; i < item->childCount(); ++i) {
        writeItems(item->child(i), depth + 1, lineOf, out);
    }
}

void writeJsonItems(const QJsonObject& node, int depth, std::string& out) {
    out += std::string(2 * static_cast<std::size_t>(depth), ' ') + node.value("text").toString().toStdString();
    // The key's presence decides, so the line matches treeOutline's, such as "    Same = app.Same"
    // at depth 2.
    if (node.contains(QStringLiteral("qualified"))) {  // a definition
        out += " = " + node.value("qualified").toString().toStdString();
    }
    out += "\n";
    for (const QJsonValue& child : node.value("children").toArray()) {
        writeJsonItems(child.toObject(), depth + 1, out);
    }
}

}  // namespace

std::string treeText(const QTreeWidgetItem* item) {
    std::string out;
    writeItems(
        item, 0, [](const QTreeWidgetItem* each) { return each->text(0).toStdString(); }, out);
    return out;
}

std::string treeOutline(const QTreeWidgetItem* item) {
    std::string out;
    writeItems(
        item, 0,
        [](const QTreeWidgetItem* each) {
            std::string line = each->text(0).toStdString();
            if (const ClassTreeNode* node = ui::ClassTreeWidget::classNodeOf(each)) {
                line += " = " + node->qualifiedName;
            }
            return line;
        },
        out);
    return out;
}

std::string jsonOutline(const std::string& json) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError) {
        // The parser's message takes the outline's place, so a failed comparison shows the reason.
        return "not JSON: " + error.errorString().toStdString();
    }
    std::string out;
    writeJsonItems(document.object(), 0, out);
    return out;
}

QTreeWidgetItem* itemAt(QTreeWidgetItem* item, const QStringList& texts) {
    for (const QString& text : texts) {
        QTreeWidgetItem* found = nullptr;
        // The first match wins: with two Same items under app, only the upper one can be reached.
        // Once a text is missing, item stays null for the remaining texts.
        for (int i = 0; item && i < item->childCount() && !found; ++i) {
            if (item->child(i)->text(0) == text) {
                found = item->child(i);
            }
        }
        item = found;
    }
    return item;
}

QStringList tickedTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    if (ui::ClassTreeWidget::isTicked(item)) {
        texts.append(item->text(0));
    }
    for (int i = 0; i < item->childCount(); ++i) {
        texts += tickedTexts(item->child(i));
    }
    return texts;
}

std::set<std::string> filesBelow(const std::string& folder) {
    std::set<std::string> files;
    std::error_code error;
    // With the error code, a folder that does not exist gives the end iterator and so an empty
    // set, not an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file()) {
            files.insert(std::filesystem::relative(it->path(), folder).generic_string());
        }
    }
    return files;
}

std::string readFile(const std::string& path) {
    // Binary mode keeps line ends as they were written. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes sampleSwf() {
    AbcWriter abc;
    // Zeta is added before Alpha, yet the tests expect Alpha first in the tree, so the order here
    // is not the order shown.
    abc.addSimpleClass("a.b", "Zeta");
    abc.addSimpleClass("a.b", "Alpha");
    abc.addSimpleClass("a", "Delta");
    abc.addSimpleClass("", "Top");
    AbcWriter inner;
    inner.addSimpleClass("inner", "Hidden");
    Bytes nested = swfFile({doAbcTag("inner", inner.build()), endTag()}, Compression::Zlib);
    return swfFile({doAbcTag("main", abc.build()), defineBinaryDataTag(7, xzCompress(nested)), endTag()},
                   Compression::Zlib);
}

}  // namespace tolvask::testing
