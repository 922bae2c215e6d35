// The main window: the class tree under its filter field on the left quarter,
// the source editor and its find bar in a tab on the rest, and the commands
// of the File, Edit, View and Help menus.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QTabWidget;
class QTimer;
class QTreeWidgetItem;
class QsciScintilla;

namespace tolvask {
class ClassPrinter;
class SlicedShow;
class SwfDocument;
struct ClassTreeNode;
}  // namespace tolvask

namespace tolvask::ui {

class ClassTreeWidget;
class EditorView;
class FindBar;
class ProgressDialog;
class UserPrompts;
class ViewPrinter;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(std::unique_ptr<UserPrompts> prompts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the file as the Open command does after its dialog. False when
    // the file gave no document (the user has been told why).
    bool openFile(const QString& path);
    // Selects the class item of that qualified name; false when there is none.
    // Its text shows once printed: see sourcePending and sourceShown.
    bool selectClass(const QString& qualifiedName);
    // True while the selected definition is being printed for the editor, or
    // its text put into it.
    bool sourcePending() const;

    // The parts tests and the program's options reach.
    ClassTreeWidget* classTree() const { return tree_; }
    QTreeWidgetItem* documentItem() const { return documentItem_; }
    QsciScintilla* sourceEditor() const { return sourceEditor_; }
    QsciScintilla* secondEditor() const { return secondEditor_; }
    QTabWidget* tabs() const { return tabs_; }
    QAction* openAction() const { return openAction_; }
    QAction* saveCurrentAction() const { return saveCurrentAction_; }
    QAction* saveSelectedAction() const { return saveSelectedAction_; }
    QAction* saveAllAction() const { return saveAllAction_; }
    QAction* exitAction() const { return exitAction_; }
    QAction* aboutAction() const { return aboutAction_; }
    QAction* findAction() const { return findAction_; }
    QAction* findNextAction() const { return findNextAction_; }
    QAction* findPreviousAction() const { return findPreviousAction_; }
    QAction* groupByDoAbcTagAction() const { return groupByDoAbcTagAction_; }
    QLineEdit* filterField() const { return filterField_; }
    FindBar* findBar() const { return findBar_; }
    // Told each progress dialog before it shows.
    void setProgressDialogHook(std::function<void(ProgressDialog&)> hook) { progressHook_ = std::move(hook); }

public slots:
    void openCommand();
    void saveCurrentCommand();
    void saveSelectedCommand();
    void saveAllCommand();
    void aboutCommand();
    void findCommand();
    void findNextCommand();
    void findPreviousCommand();
    // Lists the open document grouped by DoABC tag or merged, keeping the
    // ticks and the selection; the choice is remembered for the next run.
    void setGroupByDoAbcTag(bool grouped);

signals:
    // The selected definition's text has been put into the editor.
    void sourceShown();

protected:
    // Escape in the filter field clears it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildTreePanel();
    void selectionChanged(QTreeWidgetItem* item);
    void sourcePrinted(const std::string& text);
    void showNextSlice();
    // The editor shows the busy cursor while the selection prints.
    void showPrinting(bool printing);
    // Stops the source view's print for work on this thread that reads the
    // document; true when one was under way (resumeSourcePrint starts it again).
    bool pauseSourcePrint();
    void resumeSourcePrint(bool paused);
    void runBatchSaveCommand(bool tickedOnly);
    void closeDocument();
    QString askOutputFolder();
    void reportFailures(const QString& what, int failed, const std::vector<std::string>& lines);

    std::unique_ptr<UserPrompts> prompts_;
    ClassTreeWidget* tree_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QsciScintilla* sourceEditor_ = nullptr;
    QsciScintilla* secondEditor_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveCurrentAction_ = nullptr;
    QAction* saveSelectedAction_ = nullptr;
    QAction* saveAllAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* findNextAction_ = nullptr;
    QAction* findPreviousAction_ = nullptr;
    QAction* groupByDoAbcTagAction_ = nullptr;
    QLineEdit* filterField_ = nullptr;
    QTimer* filterTimer_ = nullptr;
    FindBar* findBar_ = nullptr;

    // The open document, what the tree lists of it, and the printer of its
    // classes that saving uses. The source view prints with a printer of its
    // own on its thread, which shares the document until it is done with it.
    std::shared_ptr<SwfDocument> document_;
    std::unique_ptr<ClassTreeNode> classes_;
    std::unique_ptr<ClassPrinter> printer_;
    std::unique_ptr<ViewPrinter> viewPrinter_;
    // A big printed text goes into the editor a slice per turn of the event loop.
    std::unique_ptr<EditorView> sourceView_;
    std::unique_ptr<EditorView> secondView_;
    std::unique_ptr<SlicedShow> showing_;
    QTimer* showTimer_ = nullptr;
    QTreeWidgetItem* documentItem_ = nullptr;
    QTreeWidgetItem* selectedItem_ = nullptr;
    QString lastFolder_;
    std::function<void(ProgressDialog&)> progressHook_;
};

}  // namespace tolvask::ui
