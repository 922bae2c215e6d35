#include "ui/batch_save.h"

#include <QMetaObject>
#include <QTreeWidgetItem>
#include <chrono>
#include <thread>

#include "emitter/class_printer.h"
#include "export/class_tree.h"
#include "ui/class_tree_widget.h"
#include "ui/progress_dialog.h"

namespace tolvask::ui {
namespace {

// Runs `work` on the thread of `context` (the main thread) and waits for it.
template <typename Work>
void onMainThread(QObject* context, Work&& work) {
    QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

// What the worker needs to know of a tree item, read on the main thread.
struct ItemFacts {
    const ClassTreeNode* classNode = nullptr;
    bool ticked = false;
    QString label;
    std::vector<QTreeWidgetItem*> children;
};

ItemFacts factsOf(const QTreeWidgetItem* item) {
    ItemFacts facts;
    facts.classNode = ClassTreeWidget::classNodeOf(item);
    facts.ticked = ClassTreeWidget::isTicked(item);
    if (facts.classNode) {
        facts.label = classLabel(item);
    }
    for (int i = 0; i < item->childCount(); ++i) {
        facts.children.push_back(item->child(i));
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
            if (now - lastMethodShown_ < std::chrono::milliseconds(40)) {
                return;
            }
            lastMethodShown_ = now;
            QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
            onMainThread(&dialog_, [this, text] { dialog_.showMethod(text); });
        };
        walk(request_.documentItem);
        context.methodProgress = nullptr;
        onMainThread(&dialog_, [this] {
            result_.aborted = dialog_.abortRequested() && result_.started < result_.total;
            dialog_.finish();
        });
    }

    BatchSaveResult takeResult() { return std::move(result_); }

private:
    void walk(QTreeWidgetItem* item) {
        bool abort = false;
        ItemFacts facts;
        onMainThread(&dialog_, [&] {
            abort = dialog_.abortRequested();
            if (!abort) {
                facts = factsOf(item);
            }
        });
        if (abort) {
            return;
        }
        if (!facts.classNode) {
            for (QTreeWidgetItem* child : facts.children) {
                walk(child);
            }
            return;
        }
        if (request_.tickedOnly && !facts.ticked) {
            return;
        }
        ++result_.started;
        int percent = result_.total == 0 ? 0 : static_cast<int>(result_.started * 100LL / result_.total);
        onMainThread(&dialog_, [&] { dialog_.showClass(percent, facts.label); });
        TraitClassInfo& trait = *facts.classNode->classTrait;
        SaveResult saved = saveClass(*request_.printer, request_.folder, trait);
        // Each class is written once: its lines need not stay in memory.
        request_.printer->forget(trait);
        if (!saved.ok) {
            result_.failures.push_back(std::move(saved));
        }
    }

    const BatchSaveRequest& request_;
    ProgressDialog& dialog_;
    BatchSaveResult result_;
    std::chrono::steady_clock::time_point lastMethodShown_{};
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
    std::string label = node->packageName + "." + node->text;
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
