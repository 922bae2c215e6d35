#include "ui/batch_save.h"

#include <QMetaObject>
#include <QTreeWidgetItem>
#include <chrono>
#include <thread>
#include <unordered_set>

#include "emitter/class_printer.h"
#include "export/class_tree.h"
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

// What the worker needs to know of a tree item, read on the main thread.
struct ItemFacts {
    QTreeWidgetItem* item = nullptr;
    const ClassTreeNode* classNode = nullptr;
    bool ticked = false;
    QString label;
};

ItemFacts factsOf(QTreeWidgetItem* item) {
    ItemFacts facts;
    facts.item = item;
    facts.classNode = ClassTreeWidget::classNodeOf(item);
    facts.ticked = ClassTreeWidget::isTicked(item);
    if (facts.classNode) {
        facts.label = classLabel(item);
    }
    return facts;
}

// The walk of the worker thread.
class BatchWorker {
public:
    BatchWorker(const BatchSaveRequest& request, ProgressDialog& dialog) : request_(request), dialog_(dialog) {}

    void run() {
        onMainThread(&dialog_, [this] {
            result_.total = countClasses(request_.documentItem, request_.tickedOnly);
            dialog_.showClass(0, QString());
        });
        // Method names come often: the dialog hears of one at most every few
        // hundredths of a second.
        PrintContext& context = request_.printer->context();
        context.methodProgress = [this](const std::string& name) {
            auto now = std::chrono::steady_clock::now();
            if (now - lastMethodShown_ < kShowEvery) {
                return;
            }
            lastMethodShown_ = now;
            std::string shown = printableText(name);
            QString text = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
            onMainThread(&dialog_, [this, &text] { dialog_.showMethod(text); });
        };
        ItemFacts document;
        onMainThread(&dialog_, [&] { document = factsOf(request_.documentItem); });
        walk(document);
        context.methodProgress = nullptr;
        onMainThread(&dialog_, [this] {
            result_.aborted = dialog_.abortRequested() && result_.started < result_.total;
            dialog_.finish();
        });
    }

    BatchSaveResult takeResult() { return std::move(result_); }

private:
    // Saves the qualifying classes at or below the item. The children of an
    // item are read in one call to the main thread; the Abort flag is read
    // before each item.
    void walk(const ItemFacts& facts) {
        if (facts.classNode) {
            save(facts);
            return;
        }
        if (dialog_.abortRequested()) {
            return;
        }
        std::vector<ItemFacts> children;
        onMainThread(&dialog_, [&] {
            for (int i = 0; i < facts.item->childCount(); ++i) {
                children.push_back(factsOf(facts.item->child(i)));
            }
        });
        for (const ItemFacts& child : children) {
            walk(child);
        }
    }

    void save(const ItemFacts& facts) {
        if (request_.tickedOnly && !facts.ticked) {
            return;
        }
        if (dialog_.abortRequested()) {
            return;
        }
        ++result_.started;
        int percent = result_.total == 0 ? 0 : static_cast<int>(result_.started * 100LL / result_.total);
        showProgress(percent, facts.label);
        const ClassTreeNode& node = *facts.classNode;
        // A class its file keeps outside the package block is saved with
        // that file, once.
        if (!savedFiles_.insert(node.file).second) {
            return;
        }
        SaveResult saved = saveDefinition(*request_.printer, request_.folder, *node.abc, *node.file);
        // Each file is written once: its lines need not stay in memory.
        request_.printer->forget(*node.file);
        if (!saved.ok) {
            result_.failures.push_back(std::move(saved));
        }
    }

    // Waiting for the main thread costs a thread switch each time, as much as
    // writing a small class: the worker waits for the dialog to show a class
    // at most every few hundredths of a second and queues the others, in
    // order, so the dialog is never further behind than that.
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
    std::unordered_set<const TraitsInfo*> savedFiles_;
    std::chrono::steady_clock::time_point lastMethodShown_{};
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
