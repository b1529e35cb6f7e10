/*
 * Prepares the fields of a module's test pages and moves grid rows to and from a memory table.
 * WithoutColumns and OnTestPages adapt a field list, and AddPageFields looks fields up in the
 * editor's configuration and creates their controls. DrawRows and ReadRows are the two directions
 * between table and grid and need the same column order, while ReformatCells redraws a grid in
 * place. BindFromFieldListOnly and PickOnly change controls that already exist, so they must run
 * after those are created.
 */
#include "module_pages.h"

#include "point_cells.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_fields.h"
#include "test_pages.h"
#include "verification_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pressure {

EditorField ResolutionField()
{
    return ModuleField("scz2", "RzDBComboBox12", QStringLiteral("分辨力"), 301, FieldKind::Combo, FieldPage::Basic,
                       {"0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"});
}

QList<EditorField> WithoutColumns(const QList<EditorField> &fields, const QStringList &columns)
{
    QList<EditorField> kept;
    for (const EditorField &f : fields)
        if (!columns.contains(f.column))
            kept << f;
    return kept;
}

QList<EditorField> OnTestPages(const QList<EditorField> &fields, const QStringList &columns)
{
    // The fields stay in the list with only their page changed, so a lookup by column still finds
    // them.
    QList<EditorField> moved = fields;
    for (EditorField &f : moved)
        if (columns.contains(f.column))
            f.page = FieldPage::None;
    return moved;
}

QWidget *AddPageFields(VerificationEditor &editor, QWidget *page, const QStringList &columns, int at, int perRow)
{
    auto *block = new QWidget(page);
    auto *grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (const QString &column : columns) {
        // A column the configuration lacks is passed over without raising i, so it leaves no gap
        // in the block.
        const EditorField *field = FindField(editor.config(), column);
        if (!field)
            continue;
        // The label first: the designer takes a field's caption from the first component
        // carrying its Tag.
        auto *label = new QLabel(field->label, block);
        label->setProperty(reportfields::kTagProperty, field->tag);
        auto *edit = new QLineEdit(block);
        editor.bindControl(*field, edit);
        label->setBuddy(edit);
        // Each pair takes two grid columns: with perRow = 3, the fifth field (i = 4) has its label
        // at row 1, column 2 and its edit at column 3. perRow must not be 0.
        grid->addWidget(label, i / perRow, (i % perRow) * 2);
        grid->addWidget(edit, i / perRow, (i % perRow) * 2 + 1);
        ++i;
    }
    // Only a vertical box layout takes the block at a position; on a page with another layout it
    // stays a plain child, and the caller has to place it.
    if (auto *layout = qobject_cast<QVBoxLayout *>(page->layout()))
        layout->insertWidget(at, block);
    return block;
}

void DrawRows(QTableWidget *grid, int firstRow, const MemoryTable &rows, const QStringList &columns,
              const std::function<QString(int column, const QString &stored)> &shown)
{
    // The grid is not enlarged here, so the caller must give it enough rows first; table rows
    // beyond its end are not drawn.
    for (int i = 0; i < rows.rowCount() && firstRow + i < grid->rowCount(); ++i)
        for (int c = 0; c < columns.size() && c < grid->columnCount(); ++c)
            SetGridText(grid, firstRow + i, c, shown(c, rows.value(i, columns.at(c))));
    // This pass also covers rows and columns that the table did not fill.
    for (int r = firstRow; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            GridItem(grid, r, c);
}

void ReadRows(const QTableWidget *grid, int firstRow, const QStringList &columns, bool everyRow, int numberColumn,
              MemoryTable *rows)
{
    rows->clearRows();
    for (int r = firstRow; r < grid->rowCount(); ++r) {
        // Skipped rows close up: with firstRow 2 and row 3 blank in column 0, grid rows 2 and 4
        // become table rows 0 and 1. Table and grid row numbers then no longer match.
        if (!everyRow && IsBlank(GridText(grid, r, 0)))
            continue;
        const int row = rows->appendRow();
        for (int c = 0; c < columns.size(); ++c) {
            const QString text = GridText(grid, r, c);
            rows->setValue(row, columns.at(c), c == numberColumn ? StoredNumberText(text) : text);
        }
    }
}

namespace {
// The text a cell had before any format was applied, and the text the last format gave it: a
// cell showing something else has been typed or computed since.
constexpr int kUnformattedRole = Qt::UserRole + 41;
// Both roles belong to ReformatCells; other code storing data on the same items must use different
// ones.
constexpr int kFormattedRole = Qt::UserRole + 42;
} // namespace

void ReformatCells(QTableWidget *grid, int firstRow, const std::function<QString(int column, const QString &text)> &shown)
{
    for (int r = firstRow; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            QTableWidgetItem *item = grid->item(r, c);
            if (!item)
                continue;
            const QString text = item->text();
            QVariant original = item->data(kUnformattedRole);
            // A cell holding 1.256 shows 1 under the pattern "0" and, still worked from 1.256,
            // 1.26 under "0.00". If 2 is typed in between, the text differs from the last
            // formatted one and 2 becomes the new original.
            if (!original.isValid() || item->data(kFormattedRole).toString() != text)
                original = text;
            const QString formatted = shown(c, original.toString());
            item->setData(kUnformattedRole, original);
            item->setData(kFormattedRole, formatted);
            // Storing the roles and setting the text can each raise itemChanged, so a slot on that
            // signal may run during this loop unless signals are blocked.
            item->setText(formatted);
        }
    }
}

void BindFromFieldListOnly(VerificationEditor &editor, const QStringList &columns)
{
    for (const QString &column : columns)
        if (QWidget *control = editor.control(column))
            control->setProperty(reportfields::kNoControlPickProperty, true);
    // These controls are found by object name rather than by column, and a name the editor lacks
    // is skipped.
    for (const char *name : {"RzDBButtonEdit5", "RzDBEdit44", "RzDBEdit45", "RzDBEdit46", "RzDBEdit47", "RzDBEdit48"})
        if (auto *unitField = editor.findChild<QWidget *>(QLatin1String(name)))
            unitField->setProperty(reportfields::kNoControlPickProperty, true);
}

void PickOnly(VerificationEditor &editor, const QString &column)
{
    // Only an editable combo box has a line edit. Making that read-only stops typing, yet it can
    // still show a stored text that is not among the items.
    if (auto *box = qobject_cast<QComboBox *>(editor.control(column)); box && box->lineEdit())
        box->lineEdit()->setReadOnly(true);
}

} // namespace pressure
