// The class tree: the document, its DoABC tags, packages and definitions, each
// with a check box; ticking or clearing a box does the same below it.
#pragma once

#include <QIcon>
#include <QString>
#include <QTreeWidget>
#include <cstddef>
#include <string>
#include <vector>

#include "export/class_tree.h"

namespace tolvask::ui {

class ClassTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit ClassTreeWidget(QWidget* parent = nullptr);

    // Replaces every item with the items of `root` (a document and what it
    // holds, nested documents included); returns the document's item. The
    // filter stays and applies to the new items.
    QTreeWidgetItem* fill(const ClassTreeNode& root);
    // The same, keeping the ticks and the current item where the new tree has
    // them: a class by its package and name (the n-th of that name stays the
    // n-th), a package by its dotted path, a document by itself. A package of
    // the new tree is ticked when every item of its path in the old one was.
    // The items of the old tree are still read: its nodes must be alive.
    QTreeWidgetItem* refill(const ClassTreeNode& root);

    // Shows only the leaf items (classes and the like) whose label holds
    // `text`, ignoring case, or whose qualified name does when `text` has a
    // dot, with the items above them, opened. Documents at the top always
    // show. An empty text shows every item again. Boxes and the current item
    // are left as they are.
    void setFilter(const QString& text);
    const QString& filter() const { return filter_; }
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
    // One item, in tree order, with what filtering and refilling read of it.
    struct Entry {
        QTreeWidgetItem* item = nullptr;
        std::ptrdiff_t parent = -1;  // index of the parent's entry; -1 at the top
        const ClassTreeNode* node = nullptr;
        bool leaf = false;
        bool hidden = false;
        QString label;      // as shown
        QString qualified;  // leaves: the qualified name as shown
    };

    void addChildren(QTreeWidgetItem* item, const ClassTreeNode& node);
    void boxChanged(QTreeWidgetItem* item);
    const QIcon& definitionIcon(ClassTreeNode::Kind kind) const;
    void applyFilter();
    void setTick(QTreeWidgetItem* item, Qt::CheckState state);
    // The key of each entry that refill matches items by.
    std::vector<std::string> entryKeys() const;

    std::vector<Entry> entries_;
    std::vector<char> shown_;  // kept between filter runs, so a keystroke allocates nothing
    QString filter_;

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
