#pragma once
// A module's oracle run on a record written out by hand, its figures as texts to compare with
// a hand working: "table row column=value", or "column=value" for a field of the record.
#include "oracle.h"

#include <QStringList>
#include <QTest>

namespace vftest {

// One table's rows: a line a row, "column=text" separated by ";".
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
