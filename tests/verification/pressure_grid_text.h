#pragma once
// Grids of the pressure computations written and read as compact text, so a test table shows
// a whole grid in one row.
#include "derivation.h"
#include "oracle.h"
#include "pressure_math.h"

#include <algorithm>

namespace pressure_test {

// A grid from a compact text: header rows filled with "h", then one row per ";"-separated
// part, cells separated by "|" and padded to the grid's width.
inline pressure::Grid MakeGrid(int headerRows, int columns, const QString &rows)
{
    pressure::Grid grid;
    for (int i = 0; i < headerRows; ++i)
        grid << QStringList(columns, QStringLiteral("h"));
    if (rows.isEmpty())
        return grid;
    for (const QString &row : rows.split(u';')) {
        QStringList cells = row.split(u'|');
        while (cells.size() < columns)
            cells << QString();
        grid << cells;
    }
    return grid;
}

// The given columns of every data row, "a b" per row, rows joined by ";"; then, when the rule
// stopped, " ! " + its message + " @row,column".
inline QString Written(const pressure::Grid &grid, int headerRows, const QList<int> &columns,
                       const pressure::Outcome &outcome)
{
    QStringList rows;
    for (int r = headerRows; r < grid.size(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << grid[r].value(c);
        rows << cells.join(u' ');
    }
    QString text = rows.join(u';');
    if (!outcome.ok)
        text += QStringLiteral(" ! %1 @%2,%3").arg(outcome.message).arg(outcome.row).arg(outcome.column);
    return text;
}

// "message field" of a refusal, or "ok".
inline QString Said(const pressure::Outcome &o)
{
    return o.ok ? QStringLiteral("ok") : o.message + u' ' + o.field;
}

// A derivation's figures as "column=value" (a field) or "column@row=value" (a cell of a reading
// table), sorted; a blank value reads "column=". Every figure must name `button`.
inline QStringList FigureTexts(const derivation::Figures &figures, const QString &button)
{
    QStringList out;
    for (const derivation::Figure &f : figures) {
        const QString place = f.place.isField() ? f.place.column : QStringLiteral("%1@%2").arg(f.place.column).arg(f.place.row);
        out << place + u'=' + f.value + (f.button == button ? QString() : QStringLiteral(" (") + f.button + u')');
    }
    std::sort(out.begin(), out.end());
    return out;
}

// An oracle's figures the same way.
inline QStringList FigureTexts(const oracle::Figures &figures)
{
    QStringList out;
    for (const oracle::Expected &f : figures)
        out << (f.table.isEmpty() ? f.column : QStringLiteral("%1@%2").arg(f.column).arg(f.row)) + u'=' + f.value;
    std::sort(out.begin(), out.end());
    return out;
}

// The record as the database would hold it, for an oracle: the fields, and the rows of the
// memory table `memoryName` as the rows of the table `table`.
inline oracle::Stored AsStored(const derivation::StoredRecord &record, const QString &memoryName, const QString &table)
{
    oracle::Stored out;
    for (auto it = record.fields.cbegin(); it != record.fields.cend(); ++it)
        out.fields.insert(it.key(), it.value());
    QList<QHash<QString, QString>> rows;
    for (int r = 0; r < record.rowCount(memoryName); ++r) {
        QHash<QString, QString> row;
        for (const QString &column : record.columns.value(memoryName))
            row.insert(column, record.cell(memoryName, r, column));
        rows << row;
    }
    out.tables.insert(table, rows);
    return out;
}

// The figures the oracle of a record kind gives; "no oracle" when there is none.
inline QStringList OracleTexts(const QString &djlx, const oracle::Stored &stored)
{
    const std::optional<oracle::Entry> entry = oracle::Find(djlx);
    return entry ? FigureTexts(entry->figures(stored)) : QStringList{QStringLiteral("no oracle")};
}

// The same from a compact text, the figures separated by blanks.
inline QStringList FigureTexts(const QString &text)
{
    QStringList out = text.split(u' ', Qt::SkipEmptyParts);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace pressure_test
