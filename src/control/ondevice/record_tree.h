#pragma once
// Parts shared by the on-device record windows: tree nodes that carry their Tbglb (id,
// parent id, level, caption) and read their children when first opened, the chosen node,
// and the export of a grid whose query is read as it scrolls.
#include "item_record.h"

#include <QStyle>

class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// A node; one that may have children shows the opener before they are read.
QTreeWidgetItem *MakeRecordNode(const Tbglb &record, QStyle::StandardPixmap icon, bool mayHaveChildren);
Tbglb RecordNode(const QTreeWidgetItem *item);
// True once per node: the caller reads its children now.
bool TakeChildrenToLoad(QTreeWidgetItem *item);
// After reading: a node without children loses its opener.
void ChildrenLoaded(QTreeWidgetItem *item);
// The chosen node of the tree, or none.
QTreeWidgetItem *SelectedNode(const QTreeWidget *tree);
// Exports the grid under the wait popup (the export reads the rows the grid has not yet).
void ExportWholeGrid(QTableView *grid);
