// The class tree: the document, its DoABC tags, packages and definitions, each
// with a check box; ticking or clearing a box does the same below it.
#pragma once

#include <QIcon>
#include <QTreeWidget>

#include "export/class_tree.h"

namespace tolvask::ui {

class ClassTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit ClassTreeWidget(QWidget* parent = nullptr);

    // Replaces every item with the items of `root` (a document and what it
    // holds, nested documents included); returns the document's item.
    QTreeWidgetItem* fill(const ClassTreeNode& root);
    // The class a class item stands for; null for any other item.
    static const ClassTreeNode* classNodeOf(const QTreeWidgetItem* item);
    static bool isTicked(const QTreeWidgetItem* item);
    // Sets the check box of the item and of everything below it.
    void propagateCheck(QTreeWidgetItem* item, Qt::CheckState state);

    // The class item with that qualified name, first in tree order; null if none.
    QTreeWidgetItem* findClass(const QString& qualifiedName) const;
    // The class items in tree order; only the ticked ones when `tickedOnly`.
    QList<QTreeWidgetItem*> classItems(bool tickedOnly) const;

private:
    void addChildren(QTreeWidgetItem* item, const ClassTreeNode& node);
    void boxChanged(QTreeWidgetItem* item);
    const QIcon& definitionIcon(ClassTreeNode::Kind kind) const;

    QIcon classIcon_;
    QIcon functionIcon_;
    QIcon variableIcon_;
    QIcon constantIcon_;
    QIcon namespaceIcon_;
    QIcon closedFolderIcon_;
    QIcon openFolderIcon_;
    bool propagating_ = false;
};

}  // namespace tolvask::ui
