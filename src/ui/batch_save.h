// Save selected and Save all: every class of the tree, or the ticked ones,
// written by a worker thread under a modal progress dialog.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "export/save_class.h"

class QTreeWidgetItem;
class QWidget;

namespace tolvask {
class ClassPrinter;
}

namespace tolvask::ui {

class ProgressDialog;

struct BatchSaveResult {
    int total = 0;    // classes the run was to save
    int started = 0;  // classes begun (all of them unless aborted)
    std::vector<SaveResult> failures;
    bool aborted = false;
};

struct BatchSaveRequest {
    QTreeWidgetItem* documentItem = nullptr;
    ClassPrinter* printer = nullptr;
    std::string folder;
    bool tickedOnly = false;
    QWidget* parent = nullptr;
    // Told the dialog before it shows (tests press Abort through it).
    std::function<void(ProgressDialog&)> dialogShown;
};

// The number of class items at or below `item` that the run would save.
int countClasses(const QTreeWidgetItem* item, bool tickedOnly);

// Runs the save and returns when it has ended. The worker prints and writes;
// it reads the tree and updates the dialog only through calls that the main
// thread runs while the worker waits, so nothing is printed by two threads.
BatchSaveResult runBatchSave(const BatchSaveRequest& request);

// "package.Name" as the progress dialog shows it.
QString classLabel(const QTreeWidgetItem* item);

}  // namespace tolvask::ui
