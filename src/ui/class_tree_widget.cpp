/*
 * Keeps a flat list of entries beside the Qt items, one per item in tree order with its parent's
 * index, so filtering and key building are plain loops over parents before children. fill rebuilds
 * both from a node tree; refill wraps it, reading keys and ticks first and restoring them
 * afterwards. Changes to an item arrive through itemChanged, where a flag and a remembered box
 * state tell a click from the widget's own writes. Items and entries hold raw node pointers, so
 * the nodes must stay alive until the next fill.
 */
#include "ui/class_tree_widget.h"

#include <QStringMatcher>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "export/class_tree.h"
#include "export/printable_text.h"

namespace tolvask::ui {
namespace {

// The class of a class item, and the state of its box as last seen, so that
// a change of icon or text is not taken for a click on the box.
constexpr int kNodeRole = Qt::UserRole + 1;
constexpr int kLastCheckRole = Qt::UserRole + 2;

// Items in tree order, walked with a stack rather than by recursion.
void visit(QTreeWidgetItem* root, const std::function<void(QTreeWidgetItem*)>& action) {
    // Children go on last first: for A and B the stack gets B, then A, so A and all below it are
    // visited before B. The action runs before the children are read.
    std::vector<QTreeWidgetItem*> pending{root};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        action(item);
        for (int i = item->childCount(); i-- > 0;) {
            pending.push_back(item->child(i));
        }
    }
}

}  // namespace

ClassTreeWidget::ClassTreeWidget(QWidget* parent)
    : QTreeWidget(parent),
      classIcon_(QStringLiteral(":/icons/class.xpm")),
      functionIcon_(QStringLiteral(":/icons/function.xpm")),
      variableIcon_(QStringLiteral(":/icons/variable.xpm")),
      constantIcon_(QStringLiteral(":/icons/constant.xpm")),
      namespaceIcon_(QStringLiteral(":/icons/namespace.xpm")),
      closedFolderIcon_(QStringLiteral(":/icons/folder-closed.xpm")),
      openFolderIcon_(QStringLiteral(":/icons/folder-open.xpm")) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { boxChanged(item); });
    // Definitions keep the icon of their kind; only the other items swap folder icons. Setting an
    // icon raises itemChanged too, which boxChanged drops because the box state is unchanged.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!classNodeOf(item)) {
            item->setIcon(0, openFolderIcon_);
        }
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!classNodeOf(item)) {
            item->setIcon(0, closedFolderIcon_);
        }
    });
}

// Called for leaves only. A kind without an icon of its own gets the class icon.
const QIcon& ClassTreeWidget::definitionIcon(ClassTreeNode::Kind kind) const {
    switch (kind) {
    case ClassTreeNode::Kind::Function: return functionIcon_;
    case ClassTreeNode::Kind::Variable: return variableIcon_;
    case ClassTreeNode::Kind::Constant: return constantIcon_;
    case ClassTreeNode::Kind::Namespace: return namespaceIcon_;
    default: return classIcon_;
    }
}

QTreeWidgetItem* ClassTreeWidget::fill(const ClassTreeNode& root) {
    // clear() deletes the items that the entries point at, so the two are emptied together; an
    // entry left behind would dangle.
    clear();
    entries_.clear();
    auto* item = new QTreeWidgetItem(this);
    addChildren(item, root);
    // The document and its DoABC tags open, so the packages show at once.
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) {
        item->child(i)->setExpanded(true);
    }
    // New items are visible and their entries say hidden = false, so an empty filter needs no
    // pass.
    if (!filter_.isEmpty()) {
        applyFilter();
    }
    return item;
}

void ClassTreeWidget::addChildren(QTreeWidgetItem* top, const ClassTreeNode& root) {
    // Entries are made in tree order: the children of an item are pushed last first.
    std::vector<std::tuple<QTreeWidgetItem*, const ClassTreeNode*, std::ptrdiff_t>> pending{{top, &root, -1}};
    while (!pending.empty()) {
        // The tuple is copied out before the pop, since pushing children below may reallocate the
        // stack.
        auto [item, node, parent] = pending.back();
        pending.pop_back();
        // A name may hold line breaks or other controls: the label shows them escaped.
        std::string label = printableText(node->text);
        Entry& entry = entries_.emplace_back();
        entry.item = item;
        entry.parent = parent;
        entry.node = node;
        entry.label = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
        item->setText(0, entry.label);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The item is already in the tree, so this raises itemChanged before the remembered state
        // exists. The missing value reads as 0, which is Qt::Unchecked, so boxChanged sees no
        // change.
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kLastCheckRole, static_cast<int>(Qt::Unchecked));
        entry.leaf = node->isDefinition();
        if (entry.leaf) {
            std::string qualified = printableText(node->qualifiedName);
            entry.qualified = QString::fromUtf8(qualified.data(), static_cast<qsizetype>(qualified.size()));
            item->setIcon(0, definitionIcon(node->kind));
            // Only leaves get this role; its absence is how classNodeOf recognises every other
            // item.
            item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
            continue;
        }
        item->setIcon(0, closedFolderIcon_);
        // Taken before any child is added, while this item's entry is still the last one.
        auto self = static_cast<std::ptrdiff_t>(entries_.size() - 1);
        std::size_t first = pending.size();
        for (const auto& child : node->children) {
            pending.emplace_back(new QTreeWidgetItem(item), child.get(), self);
        }
        // The child items were created in display order; only their stack slots are turned round,
        // so A, B, C becomes C, B, A and A is popped next.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
}

const ClassTreeNode* ClassTreeWidget::classNodeOf(const QTreeWidgetItem* item) {
    if (!item) {
        return nullptr;
    }
    // An item without the role yields an invalid variant, whose value is 0, hence a null pointer.
    return reinterpret_cast<const ClassTreeNode*>(item->data(0, kNodeRole).value<quintptr>());
}

bool ClassTreeWidget::isTicked(const QTreeWidgetItem* item) { return item->checkState(0) == Qt::Checked; }

void ClassTreeWidget::propagateCheck(QTreeWidgetItem* item, Qt::CheckState state) {
    bool wasPropagating = propagating_;
    // Each setCheckState below raises itemChanged; without the flag each item would start a
    // propagation of its own. The old value is restored rather than cleared, so an inner call
    // cannot end the guard of an outer one.
    propagating_ = true;
    visit(item, [state](QTreeWidgetItem* each) {
        each->setCheckState(0, state);
        each->setData(0, kLastCheckRole, static_cast<int>(state));
    });
    propagating_ = wasPropagating;
}

void ClassTreeWidget::boxChanged(QTreeWidgetItem* item) {
    if (propagating_) {
        return;
    }
    Qt::CheckState state = item->checkState(0);
    // A click to Checked finds 2 in the box and 0 remembered, and goes on to the items below. An
    // icon change finds the two equal and stops here. Items above are not adjusted.
    if (item->data(0, kLastCheckRole).toInt() == static_cast<int>(state)) {
        return;  // something else of the item changed
    }
    propagateCheck(item, state);
}

// Changes this one box and nothing below it, so refill can tick a package without ticking a class
// that is new in it. The remembered state is written too, or the next icon change would pass for a
// click.
void ClassTreeWidget::setTick(QTreeWidgetItem* item, Qt::CheckState state) {
    bool wasPropagating = propagating_;
    propagating_ = true;
    item->setCheckState(0, state);
    item->setData(0, kLastCheckRole, static_cast<int>(state));
    propagating_ = wasPropagating;
}

void ClassTreeWidget::setFilter(const QString& text) {
    if (text == filter_) {
        return;
    }
    filter_ = text;
    applyFilter();
}

void ClassTreeWidget::applyFilter() {
    const bool all = filter_.isEmpty();
    // With a dot, as in "ui.Ma", leaves are matched by qualified name; without one, by label
    // alone.
    const bool qualified = filter_.contains(QLatin1Char('.'));
    const QStringMatcher matcher(filter_, Qt::CaseInsensitive);
    // Which items show: the matching leaves and every item above one,
    // found from the last entry back, as children follow their parents.
    shown_.assign(entries_.size(), 0);
    // Say entry 0 is the document, 1 a package in it, and 2 and 3 its leaves. If only 3 matches,
    // it marks 1, 2 stays unmarked, and 1 then marks 0. Each entry is final when reached, because
    // everything below it has a higher index.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const Entry& entry = entries_[i];
        if (all || entry.parent < 0 ||
            (entry.leaf && matcher.indexIn(qualified ? entry.qualified : entry.label) >= 0)) {
            shown_[i] = 1;
        }
        if (shown_[i] && entry.parent >= 0) {
            shown_[static_cast<std::size_t>(entry.parent)] = 1;
        }
    }
    // Only items whose parent shows are set: what lies below a hidden item
    // cannot be seen, and is set when its parent shows again.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.parent >= 0 && !shown_[static_cast<std::size_t>(entry.parent)]) {
            continue;
        }
        bool hide = !shown_[i];
        // entry.hidden mirrors the item's own state and changes only together with it, so Qt is
        // called just for items that really change, and skipped ones stay accurate.
        if (entry.hidden != hide) {
            entry.hidden = hide;
            entry.item->setHidden(hide);
        }
        // Folders are opened only while a filter is set; clearing it does not close them again.
        if (!all && !hide && !entry.leaf && !entry.item->isExpanded()) {
            entry.item->setExpanded(true);
        }
    }
    if (currentItem() && !currentItem()->isHidden()) {
        scrollToItem(currentItem());
    }
}

// Builds keys that survive a rebuild of the tree. A second class Main in package a.b gets the
// document's address, its kind, "a.b", "Main" and the number 1, the first having 0. Packages get
// no number, so those with the same path in one document share a key.
std::vector<std::string> ClassTreeWidget::entryKeys() const {
    std::vector<std::string> keys(entries_.size());
    std::vector<std::string> paths(entries_.size());  // dotted package path of each entry
    std::vector<std::string> documents(entries_.size());
    std::unordered_map<std::string, int> seen;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        const ClassTreeNode& node = *entry.node;
        // For a top entry, -1 wraps to a huge index, so this is used only after testing `top`.
        auto parent = static_cast<std::size_t>(entry.parent);
        bool top = entry.parent < 0;
        // A document starts a new scope: its path stays empty, so packages inside a nested
        // document count their path from there.
        if (node.kind == ClassTreeNode::Kind::Document) {
            documents[i] = std::to_string(reinterpret_cast<std::uintptr_t>(node.document));
            keys[i] = documents[i] + "\nD";
            continue;
        }
        documents[i] = top ? std::string() : documents[parent];
        std::string key = documents[i];
        if (node.kind == ClassTreeNode::Kind::Package) {
            paths[i] = top || paths[parent].empty() ? node.text : paths[parent] + "." + node.text;
            keys[i] = key + "\nP" + paths[i];
            continue;
        }
        // A tag leaves its path empty as well, so what lies below it has the same key with or
        // without the tag level.
        if (node.kind == ClassTreeNode::Kind::DoAbc) {
            key += "\nT" + node.text;
        } else {
            key += "\nL" + std::to_string(static_cast<int>(node.kind)) + (top ? std::string() : paths[parent]) +
                   "\n" + node.text;
        }
        // Items of equal key are told apart by their order, which both
        // layouts keep: tag by tag, then as in the tag.
        keys[i] = key + "\n" + std::to_string(seen[key]++);
    }
    return keys;
}

QTreeWidgetItem* ClassTreeWidget::refill(const ClassTreeNode& root) {
    // Must come before fill, which deletes the old items and entries.
    std::vector<std::string> oldKeys = entryKeys();
    std::unordered_map<std::string, bool> ticked;  // key -> every item of that key was ticked
    std::vector<std::string> currentKeys;          // of the current item, then of those above it
    std::unordered_map<const QTreeWidgetItem*, std::size_t> indexOf;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto [found, isNew] = ticked.try_emplace(oldKeys[i], true);
        // Two packages sharing a key, one ticked and one not, give true, then false: the key
        // counts as ticked only if all its items were.
        found->second = found->second && isTicked(entries_[i].item);
        indexOf.emplace(entries_[i].item, i);
    }
    for (QTreeWidgetItem* item = currentItem(); item; item = item->parent()) {
        auto found = indexOf.find(item);
        if (found != indexOf.end()) {
            currentKeys.push_back(oldKeys[found->second]);
        }
    }

    QTreeWidgetItem* document = fill(root);
    std::vector<std::string> newKeys = entryKeys();
    std::unordered_map<std::string, QTreeWidgetItem*> itemOf;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // emplace keeps the first item of a shared key, so the current item is restored to the
        // earliest one.
        itemOf.emplace(newKeys[i], entries_[i].item);
        auto found = ticked.find(newKeys[i]);
        if (found != ticked.end() && found->second) {
            setTick(entries_[i].item, Qt::Checked);
        }
    }
    // Keys run from the old current item upwards, so if the class is gone its nearest surviving
    // ancestor becomes current instead.
    for (const std::string& key : currentKeys) {
        auto found = itemOf.find(key);
        if (found == itemOf.end()) {
            continue;
        }
        for (QTreeWidgetItem* parent = found->second->parent(); parent; parent = parent->parent()) {
            parent->setExpanded(true);
        }
        setCurrentItem(found->second);
        scrollToItem(found->second);
        break;
    }
    return document;
}

// Compares exactly, case included, with the node's raw name rather than the escaped one that the
// filter uses.
QTreeWidgetItem* ClassTreeWidget::findClass(const QString& qualifiedName) const {
    const std::string wanted = qualifiedName.toStdString();
    for (QTreeWidgetItem* item : classItems(false)) {
        if (classNodeOf(item)->qualifiedName == wanted) {
            return item;
        }
    }
    return nullptr;
}

QList<QTreeWidgetItem*> ClassTreeWidget::classItems(bool tickedOnly) const {
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        visit(topLevelItem(i), [&](QTreeWidgetItem* item) {
            // Ticked packages and documents are not returned themselves; only the boxes of the
            // definitions count.
            if (classNodeOf(item) && (!tickedOnly || isTicked(item))) {
                items.append(item);
            }
        });
    }
    return items;
}

}  // namespace tolvask::ui
