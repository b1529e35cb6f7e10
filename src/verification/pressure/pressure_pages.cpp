#include "pressure_pages.h"

#include "point_cells.h"
#include "publicfun.h"
#include "record_store.h"
#include "report_fields.h"
#include "verification_editor.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace pressure {

void ShowRefusal(VerificationEditor &editor, const gridtexts::Outcome &outcome, QTableWidget *grid)
{
    ShowInfo(outcome.message);
    if (outcome.firstPage)
        editor.pages()->setCurrentIndex(0);
    if (!outcome.field.isEmpty()) {
        if (QWidget *control = editor.control(outcome.field))
            control->setFocus();
    }
    if (grid && outcome.row >= 0 && outcome.column >= 0) {
        editor.pages()->setCurrentWidget(grid->parentWidget());
        grid->setCurrentCell(outcome.row, outcome.column);
    }
}

void ReadGridRows(const QTableWidget *grid, int firstRow, const QStringList &columns, int storedAsNumber,
                  MemoryTable *rows)
{
    rows->clearRows();
    for (int r = firstRow; r < grid->rowCount(); ++r) {
        if (IsBlank(GridText(grid, r, 0)))
            continue;
        const int row = rows->appendRow();
        for (int c = 0; c < columns.size(); ++c) {
            const QString text = GridText(grid, r, c);
            rows->setValue(row, columns.at(c), c == storedAsNumber ? StoredNumberText(text) : text);
        }
    }
}

} // namespace pressure

PressurePages::PressurePages(VerificationEditor &editor, const QString &name)
    : TestPages(editor, name)
{
}

void PressurePages::refuse(const gridtexts::Outcome &outcome, QTableWidget *grid)
{
    pressure::ShowRefusal(editor(), outcome, grid);
}

bool PressurePages::computeOnGrid(QTableWidget *grid,
                                  const std::function<gridtexts::Outcome(gridtexts::Grid *)> &compute)
{
    gridtexts::Grid cells = GridCells(grid);
    const gridtexts::Outcome outcome = compute(&cells);
    WriteGridCells(grid, cells);
    if (!outcome.ok)
        refuse(outcome, grid);
    return outcome.ok;
}

QPushButton *PressurePages::addButtonBeside(const QString &column, const QString &caption, const char *objectName)
{
    auto *button = new QPushButton(caption, &editor());
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    placeBeside(column, button);
    return button;
}

void PressurePages::fixRangeAndKind()
{
    if (auto *range = qobject_cast<QLineEdit *>(editor().control(QStringLiteral("lc"))))
        range->setReadOnly(true);
    if (auto *kind = qobject_cast<QComboBox *>(editor().control(QStringLiteral("xmlx"))); kind && kind->lineEdit())
        kind->lineEdit()->setReadOnly(true);
}

void PressurePages::bindFromFieldListOnly(std::initializer_list<const char *> columns)
{
    for (const char *column : columns)
        if (QWidget *control = editor().control(QLatin1String(column)))
            control->setProperty(reportfields::kNoControlPickProperty, true);
    for (const char *name : {"RzDBButtonEdit5", "RzDBEdit44", "RzDBEdit45", "RzDBEdit46", "RzDBEdit47", "RzDBEdit48"})
        if (auto *unitField = editor().findChild<QWidget *>(QLatin1String(name)))
            unitField->setProperty(reportfields::kNoControlPickProperty, true);
}

void PressurePages::moveRightOnEnter(QTableWidget *grid)
{
    // The delegate closes its editor with SubmitModelCache on Enter (Tab asks for the next
    // item itself); the move waits until the view has finished closing it.
    connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, grid,
            [grid](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (hint != QAbstractItemDelegate::SubmitModelCache)
                    return;
                const int row = grid->currentRow();
                const int next = grid->currentColumn() + 1;
                if (row >= 0 && next < grid->columnCount())
                    QMetaObject::invokeMethod(grid, [grid, row, next] { grid->setCurrentCell(row, next); },
                                              Qt::QueuedConnection);
            });
}

QLabel *PressurePages::fieldLabel(const EditorField &field, QWidget *parent)
{
    auto *label = new QLabel(field.label, parent);
    label->setProperty(reportfields::kTagProperty, field.tag);
    return label;
}
