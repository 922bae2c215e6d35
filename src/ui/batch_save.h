// Save selected and Save all: every class of the tree, or the ticked ones,
// written by a pool of threads under a modal progress dialog.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "export/save_class.h"

class QTreeWidgetItem;
class QWidget;

namespace tolvask {
class SwfDocument;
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
    // The document of the tree: each thread of the run prints it with a
    // printer of its own.
    SwfDocument* document = nullptr;
    unsigned jobs = 0;  // threads that print; 0 for one per core
    std::string folder;
    bool tickedOnly = false;
    QWidget* parent = nullptr;
    // Told the dialog before it shows (tests press Abort through it).
    std::function<void(ProgressDialog&)> dialogShown;
};

// The number of class items at or below `item` that the run would save.
int countClasses(const QTreeWidgetItem* item, bool tickedOnly);

// Runs the save and returns when it has ended. A worker thread reads the
// classes to save from the tree in one call that the main thread runs while
// it waits, and saves them with the pool of saveDefinitions; the dialog is
// updated only on the main thread. Abort lets the files begun finish.
BatchSaveResult runBatchSave(const BatchSaveRequest& request);

// "package.Name" as the progress dialog shows it.
QString classLabel(const QTreeWidgetItem* item);

}  // namespace tolvask::ui
