/*
 * Gives the record windows a common tree node: an item that carries id, parent id, level and a
 * loaded flag in its data roles. The flag drives reading on demand: the expand handler calls
 * TakeChildrenToLoad, adds the children itself and ends with ChildrenLoaded.
 */
#include "record_tree.h"

#include "dblink.h"
#include "publicfun.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QTableView>
#include <QTreeWidget>

namespace {
constexpr int kIdRole = Qt::UserRole;
constexpr int kParentRole = Qt::UserRole + 1;
constexpr int kLevelRole = Qt::UserRole + 2;
constexpr int kLoadedRole = Qt::UserRole + 3;

// One icon per level shared by every node: a style's standard icon is a new QIcon on each
// call, and each copy loads and scales its pictures again when a row is laid out.
QIcon levelIcon(QStyle::StandardPixmap icon)
{
    // Lives as long as the program, so icons keep the look of the style in use when each was first
    // asked for.
    static QHash<int, QIcon> icons;
    auto it = icons.constFind(int(icon));
    if (it == icons.cend())
        it = icons.insert(int(icon), QApplication::style()->standardIcon(icon));
    return *it;
}
} // namespace

// The item has no parent yet; the caller must add it to a tree or another item, which then owns
// it.
QTreeWidgetItem *MakeRecordNode(const Tbglb &record, QStyle::StandardPixmap icon, bool mayHaveChildren)
{
    auto *item = new QTreeWidgetItem(QStringList{record.Caption});
    item->setData(0, kIdRole, record.Id);
    item->setData(0, kParentRole, record.ParentId);
    item->setData(0, kLevelRole, record.Level);
    // A leaf counts as loaded from the start, so opening it never leads to a read.
    item->setData(0, kLoadedRole, !mayHaveChildren);
    item->setIcon(0, levelIcon(icon));
    // Shows the expand arrow before the children are known; without it an unread node could not be
    // opened.
    if (mayHaveChildren)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

Tbglb RecordNode(const QTreeWidgetItem *item)
{
    Tbglb record;
    record.Id = item->data(0, kIdRole).toInt();
    record.ParentId = item->data(0, kParentRole).toInt();
    record.Level = item->data(0, kLevelRole).toInt();
    record.Caption = item->text(0);
    return record;
}

// The flag is set before the caller reads, so a read that finds nothing is not repeated until the
// tree is rebuilt.
bool TakeChildrenToLoad(QTreeWidgetItem *item)
{
    if (!item || item->data(0, kLoadedRole).toBool())
        return false;
    item->setData(0, kLoadedRole, true);
    return true;
}

void ChildrenLoaded(QTreeWidgetItem *item)
{
    // Takes the arrow away once the read has shown that the node is empty.
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Null when nothing is selected, which callers must test before RecordNode, as that reads the item
// unchecked.
QTreeWidgetItem *SelectedNode(const QTreeWidget *tree)
{
    const QList<QTreeWidgetItem *> items = tree->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void ExportWholeGrid(QTableView *grid)
{
    ShowWait();
    (void)dm->ExportGridToXls(grid);
    HideWait();
}
