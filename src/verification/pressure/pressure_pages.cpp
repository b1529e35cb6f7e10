/*
 * Links the test pages to their editor's controls and grids. A computation works on a text copy of
 * a grid, which is then written back, while the other helpers place buttons, lock controls,
 * restrict binding, tag labels and steer the Enter key.
 */
#include "pressure_pages.h"

#include "report_fields.h"
#include "verification_editor.h"

#include <QAbstractItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

PressurePages::PressurePages(VerificationEditor &editor, const QString &name)
    : TestPages(editor, name)
{
}

bool PressurePages::computeOnGrid(QTableWidget *grid,
                                  const std::function<gridtexts::Outcome(gridtexts::Grid *)> &compute)
{
    gridtexts::Grid cells = GridCells(grid);
    const gridtexts::Outcome outcome = compute(&cells);
    // Written back before the outcome is looked at, so rows finished before a stop reach the grid
    // even when the refusal is shown.
    WriteGridCells(grid, cells);
    if (!outcome.ok)
        showRefusal(outcome, grid);
    return outcome.ok;
}

QPushButton *PressurePages::addButtonBeside(const QString &column, const QString &caption, const char *objectName)
{
    auto *button = new QPushButton(caption, &editor());
    button->setObjectName(QLatin1String(objectName));
    // Keeps Enter in a dialog's other fields from pressing this button.
    button->setAutoDefault(false);
    placeBeside(column, button);
    return button;
}

void PressurePages::fixRangeAndKind()
{
    // A control that is missing or not a line edit is passed over.
    if (auto *range = qobject_cast<QLineEdit *>(editor().control(QStringLiteral("lc"))))
        range->setReadOnly(true);
    pressure::PickOnly(editor(), QStringLiteral("xmlx"));
}

void PressurePages::bindFromFieldListOnly(std::initializer_list<const char *> columns)
{
    QStringList names;
    for (const char *column : columns)
        names << QLatin1String(column);
    pressure::BindFromFieldListOnly(editor(), names);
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
                // With no current cell the row is -1 and nothing moves; in the last column the
                // cell stays current. The target is fixed now, and the queued call is dropped if
                // the grid is destroyed first.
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
