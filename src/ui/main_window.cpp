#include "ui/main_window.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "emitter/class_printer.h"
#include "export/class_tree.h"
#include "export/parallel_save.h"
#include "export/printable_text.h"
#include "export/save_class.h"
#include "export/show_class.h"
#include "swf/swf_document.h"
#include "ui/about_dialog.h"
#include "ui/batch_save.h"
#include "ui/class_tree_widget.h"
#include "ui/find_bar.h"
#include "ui/source_editor.h"
#include "ui/user_prompts.h"
#include "ui/view_printer.h"

// The icons are built into the library; a static library has to ask for them.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace tolvask::ui {
namespace {

const QString kTitle = QStringLiteral("Tolvask");
// Failed files named in a message; the rest are counted.
constexpr std::size_t kFailuresNamed = 5;
// The setting that remembers View > Group by DoABC tag.
const QString kGroupByDoAbcTagKey = QStringLiteral("view/groupByDoAbcTag");
// Typing in the filter field filters once it pauses this long.
constexpr int kFilterDelayMs = 150;
// A printed text goes into the editor this much per turn of the event loop:
// a few milliseconds' work.
constexpr std::size_t kShownSliceBytes = 256 * 1024;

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

    QWidget* treePanel = buildTreePanel();
    tabs_ = new QTabWidget;
    auto* page = new QWidget;
    sourceEditor_ = makeSourceEditor(page);
    // The second editor is never shown; showing a class empties it.
    secondEditor_ = makeSourceEditor(page);
    secondEditor_->hide();
    findBar_ = new FindBar(*sourceEditor_, page);
    findBar_->hide();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(sourceEditor_, 1);
    pageLayout->addWidget(findBar_);
    tabs_->addTab(page, QStringLiteral("Source code"));
    setCentralWidget(new QuarterSplit(treePanel, tabs_));

    buildMenus();
    viewPrinter_ = std::make_unique<ViewPrinter>();
    connect(viewPrinter_.get(), &ViewPrinter::printed, this, &MainWindow::sourcePrinted);
    sourceView_ = std::make_unique<EditorView>(*sourceEditor_);
    secondView_ = std::make_unique<EditorView>(*secondEditor_);
    showTimer_ = new QTimer(this);
    showTimer_->setInterval(0);
    connect(showTimer_, &QTimer::timeout, this, &MainWindow::showNextSlice);
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { selectionChanged(current); });
}

MainWindow::~MainWindow() {
    closeDocument();
    // The view's printer goes before the tree: no selection may reach it.
    tree_->disconnect(this);
}

QWidget* MainWindow::buildTreePanel() {
    auto* panel = new QWidget;
    filterField_ = new QLineEdit(panel);
    filterField_->setPlaceholderText(QStringLiteral("Filter classes"));
    filterField_->setClearButtonEnabled(true);
    filterField_->installEventFilter(this);
    tree_ = new ClassTreeWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(filterField_);
    layout->addWidget(tree_, 1);
    // A tree of tens of thousands of classes is filtered once typing pauses,
    // not at every key.
    filterTimer_ = new QTimer(this);
    filterTimer_->setSingleShot(true);
    filterTimer_->setInterval(kFilterDelayMs);
    connect(filterTimer_, &QTimer::timeout, this, [this] { tree_->setFilter(filterField_->text()); });
    connect(filterField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            // Cleared (the clear button, Escape): everything shows at once.
            filterTimer_->stop();
            tree_->setFilter(text);
        } else {
            filterTimer_->start();
        }
    });
    return panel;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filterField_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        filterField_->clear();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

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

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    findAction_ = edit->addAction(QStringLiteral("Find..."), this, &MainWindow::findCommand);
    findAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    findNextAction_ = edit->addAction(QStringLiteral("Find Next"), this, &MainWindow::findNextCommand);
    findNextAction_->setShortcut(QKeySequence(QStringLiteral("F3")));
    findPreviousAction_ = edit->addAction(QStringLiteral("Find Previous"), this, &MainWindow::findPreviousCommand);
    findPreviousAction_->setShortcut(QKeySequence(QStringLiteral("Shift+F3")));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    groupByDoAbcTagAction_ = view->addAction(QStringLiteral("Group by DoABC tag"));
    groupByDoAbcTagAction_->setCheckable(true);
    groupByDoAbcTagAction_->setChecked(QSettings().value(kGroupByDoAbcTagKey, true).toBool());
    connect(groupByDoAbcTagAction_, &QAction::toggled, this, &MainWindow::setGroupByDoAbcTag);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    aboutAction_ = help->addAction(QStringLiteral("About..."), this, &MainWindow::aboutCommand);
}

void MainWindow::closeDocument() {
    // The items point into the class tree, the printer into the document.
    tree_->clear();
    documentItem_ = nullptr;
    selectedItem_ = nullptr;
    // The view's thread lets go of the document once its print stops.
    viewPrinter_->release();
    showTimer_->stop();
    showing_.reset();
    showPrinting(false);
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
    document_ = std::make_shared<SwfDocument>(bytesPath);
    ParseOptions options;
    options.tagLog = [](const std::string&) {};
    document_->parse(options);
    classes_ = buildClassTree(*document_, groupByDoAbcTagAction_->isChecked() ? ClassTreeLayout::ByDoAbcTag
                                                                              : ClassTreeLayout::Merged);
    // Before anything prints: afterwards printing only reads the document, so
    // a batch save's threads and the source view may print it at once.
    prepareForPrinting(*document_);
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

bool MainWindow::sourcePending() const {
    return viewPrinter_->pending() || showing_;
}

void MainWindow::selectionChanged(QTreeWidgetItem* item) {
    const ClassTreeNode* node = ClassTreeWidget::classNodeOf(item);
    // Whatever was printing for the selection before is not shown.
    viewPrinter_->cancel();
    showTimer_->stop();
    showing_.reset();
    emptyEditor(*sourceEditor_);
    emptyEditor(*secondEditor_);
    if (!node || !printer_) {
        showPrinting(false);
        selectedItem_ = nullptr;
        saveCurrentAction_->setEnabled(false);
        return;
    }
    selectedItem_ = item;
    saveCurrentAction_->setEnabled(true);
    showPrinting(true);
    viewPrinter_->print(document_, *node->abc, *node->file);
}

void MainWindow::sourcePrinted(const std::string& text) {
    showing_ = std::make_unique<SlicedShow>(*sourceView_, secondView_.get(), text, kShownSliceBytes);
    showNextSlice();
}

void MainWindow::showNextSlice() {
    if (!showing_) {
        showTimer_->stop();
        return;
    }
    if (!showing_->step()) {
        showTimer_->start();
        return;
    }
    showTimer_->stop();
    showing_.reset();
    showPrinting(false);
    emit sourceShown();
}

void MainWindow::showPrinting(bool printing) {
    sourceEditor_->SendScintilla(QsciScintillaBase::SCI_SETCURSOR,
                                 printing ? QsciScintillaBase::SC_CURSORWAIT : QsciScintillaBase::SC_CURSORNORMAL);
}

bool MainWindow::pauseSourcePrint() {
    // A text still going into the editor needs nothing of the document.
    bool pending = viewPrinter_->pending();
    viewPrinter_->cancelAndWait();
    if (pending) {
        showPrinting(false);
    }
    return pending;
}

void MainWindow::resumeSourcePrint(bool paused) {
    if (paused) {
        selectionChanged(tree_->currentItem());
    }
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
    bool paused = pauseSourcePrint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveResult result =
        saveDefinition(*printer_, QFile::encodeName(folder).toStdString(), *node->abc, *node->file);
    QApplication::restoreOverrideCursor();
    resumeSourcePrint(paused);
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
    request.document = document_.get();
    request.folder = QFile::encodeName(folder).toStdString();
    request.tickedOnly = tickedOnly;
    request.parent = this;
    request.dialogShown = progressHook_;
    bool paused = pauseSourcePrint();
    BatchSaveResult result = runBatchSave(request);
    resumeSourcePrint(paused);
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

void MainWindow::findCommand() { findBar_->openBar(); }

// With nothing to look for the bar opens to ask; else the last text is
// looked for again, the bar showing, even when it had been closed.
void MainWindow::findNextCommand() {
    if (findBar_->field()->text().isEmpty()) {
        findBar_->openBar();
        return;
    }
    findBar_->show();
    findBar_->findNext();
}

void MainWindow::findPreviousCommand() {
    if (findBar_->field()->text().isEmpty()) {
        findBar_->openBar();
        return;
    }
    findBar_->show();
    findBar_->findPrevious();
}

void MainWindow::setGroupByDoAbcTag(bool grouped) {
    if (groupByDoAbcTagAction_->isChecked() != grouped) {
        groupByDoAbcTagAction_->setChecked(grouped);  // comes back here through toggled
        return;
    }
    QSettings().setValue(kGroupByDoAbcTagKey, grouped);
    if (!document_) {
        return;
    }
    // Listing renders names, which may rename unreadable ones in the file:
    // the view's print stops first. The refilled tree selects again.
    pauseSourcePrint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<ClassTreeNode> classes =
        buildClassTree(*document_, grouped ? ClassTreeLayout::ByDoAbcTag : ClassTreeLayout::Merged);
    // The items of the old tree point into the old nodes, which refill still
    // reads; the selection is set again, or given up, by refill.
    selectedItem_ = nullptr;
    documentItem_ = tree_->refill(*classes);
    classes_ = std::move(classes);
    if (!tree_->currentItem()) {
        selectionChanged(nullptr);
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace tolvask::ui
