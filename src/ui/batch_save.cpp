#include "ui/batch_save.h"

#include <QMetaObject>
#include <QTreeWidgetItem>
#include <chrono>
#include <thread>
#include <unordered_set>

#include "emitter/class_printer.h"
#include "export/class_tree.h"
#include "export/parallel_save.h"
#include "export/printable_text.h"
#include "ui/class_tree_widget.h"
#include "ui/progress_dialog.h"

namespace tolvask::ui {
namespace {

// Runs `work` on the thread of `context` (the main thread) and waits for it:
// how the worker reads the tree.
template <typename Work>
void onMainThread(QObject* context, Work&& work) {
    QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

// Queues `work` for the main thread, in order, without waiting: how the
// worker shows its progress. What `work` shows is copied into it.
template <typename Work>
void postToMainThread(QObject* context, Work&& work) {
    QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::QueuedConnection);
}

// The classes the run saves, in tree order, read on the main thread.
struct ClassToSave {
    const ClassTreeNode* node = nullptr;
    QString label;
};

std::vector<ClassToSave> classesToSave(QTreeWidgetItem* root, bool tickedOnly) {
    std::vector<ClassToSave> classes;
    // Walked with a list, not by recursion: nested documents may nest deep.
    std::vector<QTreeWidgetItem*> pending{root};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        if (const ClassTreeNode* node = ClassTreeWidget::classNodeOf(item)) {
            if (!tickedOnly || ClassTreeWidget::isTicked(item)) {
                classes.push_back({node, classLabel(item)});
            }
            continue;
        }
        for (int i = item->childCount(); i-- > 0;) {
            pending.push_back(item->child(i));
        }
    }
    return classes;
}

// One file the run writes, and how far along the classes of the tree the
// run is once it is begun: a class its file keeps outside the package block
// is saved with that file, and counts as begun with the file before it.
struct FileToSave {
    DefinitionToSave definition;
    QString label;
    int classesBegun = 0;
};

// The walk of the worker thread.
class BatchWorker {
public:
    BatchWorker(const BatchSaveRequest& request, ProgressDialog& dialog) : request_(request), dialog_(dialog) {}

    void run() {
        std::vector<ClassToSave> classes;
        onMainThread(&dialog_, [&] {
            classes = request_.documentItem ? classesToSave(request_.documentItem, request_.tickedOnly)
                                            : std::vector<ClassToSave>();
            dialog_.showClass(0, QString());
        });
        result_.total = static_cast<int>(classes.size());
        std::vector<FileToSave> files;
        std::unordered_set<const TraitsInfo*> seen;
        for (const ClassToSave& item : classes) {
            if (seen.insert(item.node->file).second) {
                files.push_back({{item.node->abc, item.node->file}, item.label, 0});
            }
            ++files.back().classesBegun;
        }
        for (std::size_t i = 1; i < files.size(); ++i) {
            files[i].classesBegun += files[i - 1].classesBegun;
        }
        std::vector<DefinitionToSave> definitions;
        for (const FileToSave& file : files) {
            definitions.push_back(file.definition);
        }

        ParallelSaveOptions options;
        options.folder = request_.folder;
        options.jobs = request_.jobs;
        // Asked one at a time, in order: the dialog shows the classes in
        // tree order, and once Abort is seen nothing more is begun.
        options.beginning = [&](std::size_t index) {
            if (dialog_.abortRequested()) {
                return false;
            }
            result_.started = files[index].classesBegun;
            int percent = result_.total == 0 ? 0 : static_cast<int>(result_.started * 100LL / result_.total);
            showProgress(percent, files[index].label);
            return true;
        };
        // Method names come often: the dialog hears of one at most every few
        // hundredths of a second from each thread.
        options.printerMade = [this](ClassPrinter& printer) {
            printer.context().methodProgress =
                [this, lastShown = std::chrono::steady_clock::time_point{}](const std::string& name) mutable {
                    auto now = std::chrono::steady_clock::now();
                    if (now - lastShown < kShowEvery) {
                        return;
                    }
                    lastShown = now;
                    std::string shown = printableText(name);
                    QString text = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
                    onMainThread(&dialog_, [this, &text] { dialog_.showMethod(text); });
                };
        };
        options.saved = [this](std::size_t, SaveResult& saved) {
            if (!saved.ok) {
                result_.failures.push_back(std::move(saved));
            }
        };
        if (request_.document && !definitions.empty()) {
            saveDefinitions(*request_.document, definitions, options);
        }
        onMainThread(&dialog_, [this] {
            result_.aborted = dialog_.abortRequested() && result_.started < result_.total;
            dialog_.finish();
        });
    }

    BatchSaveResult takeResult() { return std::move(result_); }

private:
    // Waiting for the main thread costs a thread switch each time, as much as
    // writing a small class: the run waits for the dialog to show a class at
    // most every few hundredths of a second and queues the others, in order,
    // so the dialog is never further behind than that.
    void showProgress(int percent, const QString& label) {
        auto now = std::chrono::steady_clock::now();
        if (now - lastClassWaitedFor_ >= kShowEvery) {
            lastClassWaitedFor_ = now;
            onMainThread(&dialog_, [&] { dialog_.showClass(percent, label); });
        } else {
            postToMainThread(&dialog_, [this, percent, label] { dialog_.showClass(percent, label); });
        }
    }

    static constexpr std::chrono::milliseconds kShowEvery{40};

    const BatchSaveRequest& request_;
    ProgressDialog& dialog_;
    BatchSaveResult result_;
    std::chrono::steady_clock::time_point lastClassWaitedFor_{};
};

}  // namespace

int countClasses(const QTreeWidgetItem* item, bool tickedOnly) {
    if (!item) {
        return 0;
    }
    if (ClassTreeWidget::classNodeOf(item)) {
        return !tickedOnly || ClassTreeWidget::isTicked(item) ? 1 : 0;
    }
    int count = 0;
    for (int i = 0; i < item->childCount(); ++i) {
        count += countClasses(item->child(i), tickedOnly);
    }
    return count;
}

QString classLabel(const QTreeWidgetItem* item) {
    const ClassTreeNode* node = ClassTreeWidget::classNodeOf(item);
    if (!node) {
        return {};
    }
    std::string label = printableText(node->packageName + "." + node->text);
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

BatchSaveResult runBatchSave(const BatchSaveRequest& request) {
    ProgressDialog dialog(request.parent);
    if (request.dialogShown) {
        request.dialogShown(dialog);
    }
    BatchWorker worker(request, dialog);
    // The worker starts once the dialog's event loop runs, which serves its calls.
    std::thread thread;
    QMetaObject::invokeMethod(&dialog, [&] { thread = std::thread([&worker] { worker.run(); }); },
                              Qt::QueuedConnection);
    dialog.exec();
    thread.join();
    return worker.takeResult();
}

}  // namespace tolvask::ui
