#pragma once
// What the pages of the typed pressure modules (gas reducer, pressure generator) share beyond
// the test-page skeleton: their own labelled fields placed on a test page, the fields the
// common pressure set has but a module does not show, the controls the report designer must
// not pick by a double-click.
#include "grid_texts.h"
#include "verification_config.h"

#include <QStringList>

#include <functional>

class MemoryTable;
class QTableWidget;
class QWidget;
class VerificationEditor;

namespace pressure {

// "分辨力" (scz2, RzDBComboBox12): the number format of the module's readings, typed or picked.
EditorField ResolutionField();

// The fields without those columns.
QList<EditorField> WithoutColumns(const QList<EditorField> &fields, const QStringList &columns);
// The fields with those columns moved to no page (a test page creates their controls).
QList<EditorField> OnTestPages(const QList<EditorField> &fields, const QStringList &columns);

// A block of labelled edits for the columns, `perRow` pairs a row, each bound to the editor
// under its field's component name and Tag (the label carries the same Tag). The block is
// added to `page`'s layout at `at` (-1: at the end).
QWidget *AddPageFields(VerificationEditor &editor, QWidget *page, const QStringList &columns, int at = -1,
                       int perRow = 3);

// Controls of those columns, and the verifying organisation's fields, are bound from the
// designer's field list only, never by a double-click on the control.
void BindFromFieldListOnly(VerificationEditor &editor, const QStringList &columns);

// Rows of a memory table drawn into a grid from `firstRow` on, grid column k from the memory
// column columns[k] through `shown` (grid column, stored text); every data cell of the grid
// gets an item to type into.
void DrawRows(QTableWidget *grid, int firstRow, const MemoryTable &rows, const QStringList &columns,
              const std::function<QString(int column, const QString &stored)> &shown);
// The grid's data rows back into the memory table, emptied first: every row from `firstRow`
// (everyRow) or those whose column 0 is not blank, the cells as they stand; the grid column
// numberColumn (-1: none), which the table keeps as a number, in its shortest decimal form.
void ReadRows(const QTableWidget *grid, int firstRow, const QStringList &columns, bool everyRow, int numberColumn,
              MemoryTable *rows);

// Draws the data cells of a grid (from `firstRow`) again through `shown` (grid column, text)
// after a change of the number format. Each cell keeps the text it had when it was typed,
// computed or drawn from the record, and is drawn from that text, so a format on the way to
// another (typing "0.000" passes "0") rounds nothing away for good.
void ReformatCells(QTableWidget *grid, int firstRow, const std::function<QString(int column, const QString &text)> &shown);

// A combo box whose stored text shows as it is but which the operator can only pick from.
void PickOnly(VerificationEditor &editor, const QString &column);

} // namespace pressure
