#include "ui/main_window.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTabWidget>

#include "emitter/class_printer.h"
#include "export/class_tree.h"
#include "export/printable_text.h"
#include "export/save_class.h"
#include "export/show_class.h"
#include "swf/swf_document.h"
#include "ui/about_dialog.h"
#include "ui/batch_save.h"
#include "ui/class_tree_widget.h"
#include "ui/source_editor.h"
#include "ui/user_prompts.h"

// The icons are built into the library; a static library has to ask for them.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace tolvask::ui {
namespace {

const QString kTitle = QStringLiteral("Tolvask");
// Failed files named in a message; the rest are counted.
constexpr std::size_t kFailuresNamed = 5;

// The tree on the left quarter, the tabs on the rest, laid out again at every
// size (quarters rounded down).
class QuarterSplit : public QWidget {
public:
    QuarterSplit(QWidget* left, QWidget* right) : left_(left), right_(right) {
        left_->setParent(this);
        right_->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        int width = event->size().width();
        int height = event->size().height();
        left_->setGeometry(0, 0, width / 4, height);
        right_->setGeometry(width / 4, 0, 3 * width / 4, height);
    }

private:
    QWidget* left_;
    QWidget* right_;
};

QString fromBytes(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

MainWindow::MainWindow(std::unique_ptr<UserPrompts> prompts, QWidget* parent)
    : QMainWindow(parent), prompts_(std::move(prompts)) {
    initResources();
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/icons/tolvask.xpm")));

    tree_ = new ClassTreeWidget;
    tabs_ = new QTabWidget;
    auto* page = new QWidget;
    sourceEditor_ = makeSourceEditor(page);
    // The second editor is never shown; showing a class empties it.
    secondEditor_ = makeSourceEditor(page);
    secondEditor_->hide();
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(sourceEditor_);
    tabs_->addTab(page, QStringLiteral("Source code"));
    setCentralWidget(new QuarterSplit(tree_, tabs_));

    buildMenus();
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { selectionChanged(current); });
}

MainWindow::~MainWindow() { closeDocument(); }

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    openAction_ = file->addAction(QStringLiteral("Open..."), this, &MainWindow::openCommand);
    openAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    file->addSeparator();
    saveCurrentAction_ = file->addAction(QStringLiteral("Save current..."), this, &MainWindow::saveCurrentCommand);
    saveCurrentAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    saveSelectedAction_ = file->addAction(QStringLiteral("Save selected..."), this, &MainWindow::saveSelectedCommand);
    saveAllAction_ = file->addAction(QStringLiteral("Save all..."), this, &MainWindow::saveAllCommand);
    file->addSeparator();
    exitAction_ = file->addAction(QStringLiteral("Exit application"), this, &QWidget::close);
    exitAction_->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    for (QAction* save : {saveCurrentAction_, saveSelectedAction_, saveAllAction_}) {
        save->setEnabled(false);
    }
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    aboutAction_ = help->addAction(QStringLiteral("About..."), this, &MainWindow::aboutCommand);
}

void MainWindow::closeDocument() {
    // The items point into the class tree, the printer into the document.
    tree_->clear();
    documentItem_ = nullptr;
    selectedItem_ = nullptr;
    printer_.reset();
    classes_.reset();
    document_.reset();
}

void MainWindow::openCommand() {
    QString path = prompts_->swfFileToOpen(this);
    if (!path.isEmpty()) {
        openFile(path);
    }
}

bool MainWindow::openFile(const QString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    closeDocument();
    std::string bytesPath = QFile::encodeName(path).toStdString();
    document_ = std::make_unique<SwfDocument>(bytesPath);
    ParseOptions options;
    options.tagLog = [](const std::string&) {};
    document_->parse(options);
    classes_ = buildClassTree(*document_);
    printer_ = std::make_unique<ClassPrinter>(*document_);
    documentItem_ = tree_->fill(*classes_);
    emptyEditor(*sourceEditor_);
    emptyEditor(*secondEditor_);
    saveCurrentAction_->setEnabled(false);
    std::string problem = loadProblem(document_->report(), bytesPath);
    saveSelectedAction_->setEnabled(problem.empty());
    saveAllAction_->setEnabled(problem.empty());
    QApplication::restoreOverrideCursor();
    if (!problem.empty()) {
        prompts_->warning(this, kTitle, fromBytes(problem));
        return false;
    }
    // The document was read, but not all of it: say what was left out and why.
    const std::vector<std::string>& notes = document_->report().notes;
    if (!notes.empty()) {
        reportFailures(fromBytes(bytesPath) + QStringLiteral(": parts of the file were not read."),
                       static_cast<int>(notes.size()), notes);
    }
    return true;
}

bool MainWindow::selectClass(const QString& qualifiedName) {
    QTreeWidgetItem* item = tree_->findClass(qualifiedName);
    if (!item) {
        return false;
    }
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) {
        parent->setExpanded(true);
    }
    tree_->setCurrentItem(item);
    tree_->scrollToItem(item);
    return true;
}

void MainWindow::selectionChanged(QTreeWidgetItem* item) {
    const ClassTreeNode* node = ClassTreeWidget::classNodeOf(item);
    if (!node || !printer_) {
        selectedItem_ = nullptr;
        emptyEditor(*sourceEditor_);
        emptyEditor(*secondEditor_);
        saveCurrentAction_->setEnabled(false);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EditorView editor(*sourceEditor_);
    EditorView second(*secondEditor_);
    showDefinition(*printer_, editor, &second, *node->abc, *node->file);
    QApplication::restoreOverrideCursor();
    selectedItem_ = item;
    saveCurrentAction_->setEnabled(true);
}

QString MainWindow::askOutputFolder() {
    QString folder = prompts_->outputFolder(this, lastFolder_);
    if (!folder.isEmpty()) {
        lastFolder_ = folder;
    }
    return folder;
}

void MainWindow::saveCurrentCommand() {
    const ClassTreeNode* node = ClassTreeWidget::classNodeOf(selectedItem_);
    if (!node || !printer_) {
        return;
    }
    QString folder = askOutputFolder();
    if (folder.isEmpty()) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveResult result =
        saveDefinition(*printer_, QFile::encodeName(folder).toStdString(), *node->abc, *node->file);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        reportFailures(QStringLiteral("The class could not be written."), 1,
                       {printableText(result.path + ": " + result.error)});
    }
}

void MainWindow::saveSelectedCommand() { runBatchSaveCommand(true); }

void MainWindow::saveAllCommand() { runBatchSaveCommand(false); }

void MainWindow::runBatchSaveCommand(bool tickedOnly) {
    if (!documentItem_ || !printer_) {
        return;
    }
    if (tickedOnly && countClasses(documentItem_, true) == 0) {
        prompts_->information(this, QStringLiteral("Information"), QStringLiteral("Nothing selected"));
        return;
    }
    QString folder = askOutputFolder();
    if (folder.isEmpty()) {
        return;
    }
    BatchSaveRequest request;
    request.documentItem = documentItem_;
    request.printer = printer_.get();
    request.folder = QFile::encodeName(folder).toStdString();
    request.tickedOnly = tickedOnly;
    request.parent = this;
    request.dialogShown = progressHook_;
    BatchSaveResult result = runBatchSave(request);
    if (!result.failures.empty()) {
        std::vector<std::string> lines;
        for (const SaveResult& failure : result.failures) {
            lines.push_back(printableText(failure.path + ": " + failure.error));
        }
        reportFailures(QStringLiteral("%1 of %2 classes could not be written.")
                           .arg(result.failures.size())
                           .arg(result.started),
                       static_cast<int>(result.failures.size()), lines);
    }
}

void MainWindow::reportFailures(const QString& what, int failed, const std::vector<std::string>& lines) {
    QString text = what;
    for (std::size_t i = 0; i < lines.size() && i < kFailuresNamed; ++i) {
        text += QStringLiteral("\n") + fromBytes(lines[i]);
    }
    if (static_cast<std::size_t>(failed) > kFailuresNamed) {
        text += QStringLiteral("\n(and %1 more)").arg(static_cast<std::size_t>(failed) - kFailuresNamed);
    }
    prompts_->warning(this, kTitle, text);
}

void MainWindow::aboutCommand() { showAboutDialog(this); }

}  // namespace tolvask::ui
