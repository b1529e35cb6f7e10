#pragma once
// A record written out by hand, and what a module's derivation or its oracle gives for it, as
// texts to compare with a hand working: "table row column=value", or "column=value" for a field
// of the record (the derivation's with the button that writes it: "… (误差计算)").
#include "derivation.h"
#include "oracle.h"

#include <QStringList>
#include <QTest>

namespace vftest {

// One table's rows into a record as a save stores it: a line a row, "column=text" separated by
// ";".
inline void SetStoredRows(derivation::StoredRecord *record, const QString &table, const QStringList &lines)
{
    for (int r = 0; r < lines.size(); ++r)
        for (const QString &cell : lines.at(r).split(u';', Qt::SkipEmptyParts)) {
            const int at = int(cell.indexOf(u'='));
            record->setCell(table, r, cell.left(at), cell.mid(at + 1));
        }
}

inline QStringList FigureTexts(const derivation::Figures &figures)
{
    QStringList out;
    for (const derivation::Figure &f : figures)
        out << (f.place.isField() ? f.place.column
                                  : QStringLiteral("%1 %2 %3").arg(f.place.table).arg(f.place.row).arg(f.place.column))
                   + QStringLiteral("=%1 (%2)").arg(f.value, f.button);
    return out;
}

// One table's rows as the database holds them: a line a row, "column=text" separated by ";".
inline QList<QHash<QString, QString>> OracleRows(const QStringList &lines)
{
    QList<QHash<QString, QString>> rows;
    for (const QString &line : lines) {
        QHash<QString, QString> row;
        for (const QString &cell : line.split(u';', Qt::SkipEmptyParts)) {
            const int at = int(cell.indexOf(u'='));
            row.insert(cell.left(at), cell.mid(at + 1));
        }
        rows << row;
    }
    return rows;
}

inline QStringList OracleTexts(const QString &djlx, const oracle::Stored &record)
{
    const std::optional<oracle::Entry> entry = oracle::Find(djlx);
    if (!entry)
        return {QStringLiteral("no oracle for ") + djlx};
    QStringList out;
    for (const oracle::Expected &e : entry->figures(record))
        out << (e.table.isEmpty() ? e.column : QStringLiteral("%1 %2 %3").arg(e.table).arg(e.row).arg(e.column))
                   + u'=' + e.value;
    return out;
}

} // namespace vftest
