#include "ui/class_tree_widget.h"

#include <functional>
#include <string>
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
    clear();
    auto* item = new QTreeWidgetItem(this);
    addChildren(item, root);
    // The document and its DoABC tags open, so the packages show at once.
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) {
        item->child(i)->setExpanded(true);
    }
    return item;
}

void ClassTreeWidget::addChildren(QTreeWidgetItem* top, const ClassTreeNode& root) {
    std::vector<std::pair<QTreeWidgetItem*, const ClassTreeNode*>> pending{{top, &root}};
    while (!pending.empty()) {
        auto [item, node] = pending.back();
        pending.pop_back();
        // A name may hold line breaks or other controls: the label shows them escaped.
        std::string label = printableText(node->text);
        item->setText(0, QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kLastCheckRole, static_cast<int>(Qt::Unchecked));
        if (node->isDefinition()) {
            item->setIcon(0, definitionIcon(node->kind));
            item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
            continue;
        }
        item->setIcon(0, closedFolderIcon_);
        for (const auto& child : node->children) {
            pending.emplace_back(new QTreeWidgetItem(item), child.get());
        }
    }
}

const ClassTreeNode* ClassTreeWidget::classNodeOf(const QTreeWidgetItem* item) {
    if (!item) {
        return nullptr;
    }
    return reinterpret_cast<const ClassTreeNode*>(item->data(0, kNodeRole).value<quintptr>());
}

bool ClassTreeWidget::isTicked(const QTreeWidgetItem* item) { return item->checkState(0) == Qt::Checked; }

void ClassTreeWidget::propagateCheck(QTreeWidgetItem* item, Qt::CheckState state) {
    bool wasPropagating = propagating_;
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
    if (item->data(0, kLastCheckRole).toInt() == static_cast<int>(state)) {
        return;  // something else of the item changed
    }
    propagateCheck(item, state);
}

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
            if (classNodeOf(item) && (!tickedOnly || isTicked(item))) {
                items.append(item);
            }
        });
    }
    return items;
}

}  // namespace tolvask::ui
