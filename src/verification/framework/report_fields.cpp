/*
 * Turns the widgets of an editor into the names, texts and titles that report bindings refer to.
 * Each lookup by name or Tag walks the widget tree anew through Components, so nothing is cached
 * and controls added later are found; the first match in creation order wins. String grids are
 * read through GridTexts, which spreads merged text over its block before titles are taken from
 * it. Data grids are read through their model's header roles, with the field name as the key from
 * a binding to a column.
 */
#include "report_fields.h"

#include "grid_items.h"

#include "xlsx_template.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTextEdit>

namespace reportfields {

namespace {

// Depth-first, parent before children. Plain QObjects such as layouts are walked through but not
// listed, and a child marked NotBindable is dropped together with its whole subtree.
void collect(QObject *parent, QList<QWidget *> &out)
{
    for (QObject *child : parent->children()) {
        if (child->property(kNotBindableProperty).toBool())
            continue;
        if (child->isWidgetType())
            out << static_cast<QWidget *>(child);
        collect(child, out);
    }
}

} // namespace

// "3|12" gives column 3, row 12; "3", "3|12|1" and "3|x" are refused. With two parts both outputs
// are written before the check, so callers must not use them after false.
bool ParseBindingCell(const QString &cell, int *column, int *row)
{
    const QStringList parts = cell.split(QLatin1Char('|'));
    bool okC = false, okR = false;
    if (parts.size() != 2)
        return false;
    *column = parts[0].toInt(&okC);
    *row = parts[1].toInt(&okR);
    return okC && okR && XlsxTemplate::inSheet(*column, *row);
}

int TagOf(const QWidget *widget)
{
    // A missing property reads as 0, so 0 means untagged.
    return widget ? widget->property(kTagProperty).toInt() : 0;
}

ControlKind KindOf(const QWidget *widget)
{
    if (qobject_cast<const QLabel *>(widget))
        return ControlKind::Label;
    if (qobject_cast<const QCheckBox *>(widget))
        return ControlKind::CheckBox;
    // QTableWidget derives from QTableView, so it has to be tested first; otherwise a string grid
    // would be taken for a data grid.
    if (qobject_cast<const QTableWidget *>(widget))
        return ControlKind::StringGrid;
    if (qobject_cast<const QTableView *>(widget))
        return ControlKind::DataGrid;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget))
        return ControlKind::Plain;
    return ControlKind::Other;
}

bool ShownByItself(const QWidget *widget)
{
    // Qt also reports a child as hidden while its parent has not yet been shown. The explicit
    // show/hide attribute tells that case from a hide() on the widget itself.
    return !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

QList<QWidget *> Components(QWidget *editor)
{
    QList<QWidget *> out;
    if (editor)
        collect(editor, out);
    return out;
}

QWidget *FindComponent(QWidget *editor, const QString &name)
{
    if (!editor || name.isEmpty())
        return nullptr;
    for (QWidget *w : Components(editor))
        if (w->objectName() == name)
            return w;
    return nullptr;
}

QWidget *PairedControl(QWidget *editor, int tag)
{
    // A tag of 0 would match the first untagged control that is not a label, so callers pass a tag
    // greater than 0.
    for (QWidget *w : Components(editor))
        if (TagOf(w) == tag && KindOf(w) != ControlKind::Label)
            return w;
    return nullptr;
}

QWidget *FirstWithTag(QWidget *editor, int tag)
{
    for (QWidget *w : Components(editor))
        if (TagOf(w) == tag)
            return w;
    return nullptr;
}

QString TagCaption(QWidget *editor, int tag)
{
    // Untagged labels read as 0 and would otherwise supply a caption to any untagged control.
    if (tag <= 0)
        return QString();
    for (QWidget *w : Components(editor))
        if (TagOf(w) == tag && KindOf(w) == ControlKind::Label)
            return ControlText(w);
    return QString();
}

QString ControlText(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (auto *memo = qobject_cast<const QTextEdit *>(widget))
        return memo->toPlainText();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    // Other widgets give their "text" property if they have one. A null widget fails every cast
    // above and ends here with an empty text.
    return widget ? widget->property("text").toString() : QString();
}

QString CertificateNumber(QWidget *editor)
{
    const int tag = editor->property(kCertificateTagProperty).toInt();
    // An editor without its own tag property reads 0 and falls back to the common tag. The editor
    // itself must not be null.
    QWidget *control = PairedControl(editor, tag > 0 ? tag : kCertificateNumberTag);
    return control ? ControlText(control) : QString();
}

int FixedRows(const QTableWidget *grid)
{
    return std::max(0, grid->property(kFixedRowsProperty).toInt());
}

QVector<QStringList> GridTexts(const QTableWidget *grid)
{
    const int rows = grid->rowCount(), columns = grid->columnCount();
    QVector<QStringList> texts(rows, QStringList());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            texts[r] << GridText(grid, r, c);
    // Row by row, the first cell met of a merged block is its top-left one; the block's
    // other cells take its text.
    QVector<QVector<bool>> covered(rows, QVector<bool>(columns, false));
    // For a block of 2 rows by 2 columns at (0,1), its text is copied to (0,2), (1,1) and (1,2),
    // and all four are marked so that their own turn is skipped. The bounds in the inner loops cut
    // off a span that reaches past the grid.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (covered[r][c])
                continue;
            const int height = grid->rowSpan(r, c), width = grid->columnSpan(r, c);
            for (int dr = 0; dr < height && r + dr < rows; ++dr)
                for (int dc = 0; dc < width && c + dc < columns; ++dc) {
                    covered[r + dr][c + dc] = true;
                    texts[r + dr][c + dc] = texts[r][c];
                }
        }
    return texts;
}

QString GridColumnTitle(const QTableWidget *grid, int column)
{
    const int fixed = FixedRows(grid);
    if (fixed == 0) {
        const QTableWidgetItem *header = grid->horizontalHeaderItem(column);
        return header ? header->text().trimmed() : QString();
    }
    const QVector<QStringList> texts = GridTexts(grid);
    QStringList parts;
    // At most three title rows count. Titles "A", "A", "B" give "A→B"; only a repeat of the part
    // just before is dropped, so "A", "B", "A" keeps all three.
    for (int r = 0; r < std::min({fixed, 3, int(texts.size())}); ++r) {
        // A title merged over several title rows reads the same in each: it counts once, and
        // an empty title row adds nothing.
        const QString part = texts[r].value(column).trimmed();
        if (!part.isEmpty() && (parts.isEmpty() || parts.last() != part))
            parts << part;
    }
    return parts.join(QStringLiteral("→")).trimmed();
}

QString GridFirstTitle(const QTableWidget *grid, int column)
{
    if (FixedRows(grid) == 0) {
        const QTableWidgetItem *header = grid->horizontalHeaderItem(column);
        return header ? header->text().trimmed() : QString();
    }
    // value() gives an empty text when the grid has no rows or the column is out of range, where
    // an index would fail.
    return GridTexts(grid).value(0).value(column).trimmed();
}

QString DataFieldName(const QTableView *grid, int column)
{
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return {};
    // A name set under the role wins over the SQL record, so a model can present a column under
    // another field name.
    const QVariant field = model->headerData(column, Qt::Horizontal, kFieldNameRole);
    if (field.isValid())
        return field.toString();
    if (auto *sql = qobject_cast<const QSqlQueryModel *>(model))
        return sql->record().fieldName(column);
    return {};
}

int DataColumnTag(const QTableView *grid, int column)
{
    return grid->model() ? grid->model()->headerData(column, Qt::Horizontal, kTagRole).toInt() : 0;
}

QString DataColumnTitle(const QTableView *grid, int column)
{
    return grid->model() ? grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

int DataColumnOfField(const QTableView *grid, const QString &field)
{
    if (!grid->model() || field.isEmpty())
        return -1;
    // Case is ignored, and the first of several columns with the same field is taken.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (DataFieldName(grid, c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QStringList DataColumnTexts(QTableView *grid, const QString &field)
{
    QAbstractItemModel *model = grid->model();
    // A grid without a model also gives -1, so the model is not touched below in that case.
    const int column = DataColumnOfField(grid, field);
    if (column < 0)
        return {};
    // A model such as QSqlQueryModel loads its rows in batches and rowCount() counts only the
    // loaded ones; without this loop a long result would be cut short.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QStringList texts;
    // With a lead value the list is one longer than the grid: three rows give four texts, and row
    // 0 is at index 1.
    const QVariant lead = model->headerData(column, Qt::Horizontal, kLeadRowRole);
    if (lead.isValid())
        texts << lead.toString();
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->data(model->index(r, column), Qt::DisplayRole).toString();
    return texts;
}

} // namespace reportfields
