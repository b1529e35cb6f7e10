/*
 * Holds a record as plain texts, so that derivations can read it without the database record or
 * the grids. FromRecord copies the master fields and the reading tables in; field, cell and TextAt
 * then look texts up, and Agrees compares a stored text with a derived one. A table's column names
 * and its rows live in two hashes under the same memory name, and a cell is found through its
 * column's position in the first.
 */
#include "derivation.h"

#include "grid_texts.h"
#include "record_store.h"
#include "verification_config.h"

#include <QSqlField>

namespace derivation {

QString StoredRecord::field(const QString &column) const
{
    return fields.value(column);
}

int StoredRecord::rowCount(const QString &memoryName) const
{
    return int(rows.value(memoryName).size());
}

QString StoredRecord::cell(const QString &memoryName, int row, const QString &column) const
{
    const int c = int(columns.value(memoryName).indexOf(column));
    const QList<QStringList> table = rows.value(memoryName);
    // An unknown table, column or row gives empty text, and value() below does the same for a row
    // shorter than its columns.
    if (c < 0 || row < 0 || row >= table.size())
        return {};
    return table.at(row).value(c);
}

void StoredRecord::setField(const QString &column, const QString &text)
{
    fields.insert(column, text);
}

void StoredRecord::setCell(const QString &memoryName, int row, const QString &column, const QString &text)
{
    QStringList &names = columns[memoryName];
    // A new column goes at the end so the existing cell positions stay valid; rows not written to
    // remain short and read as empty there.
    int c = int(names.indexOf(column));
    if (c < 0) {
        names << column;
        c = int(names.size()) - 1;
    }
    QList<QStringList> &table = rows[memoryName];
    // Missing rows are added empty: writing row 2 of an empty table creates rows 0 and 1 as well.
    // The row must not be negative.
    while (table.size() <= row)
        table.append(QStringList());
    QStringList &cells = table[row];
    while (cells.size() <= c)
        cells.append(QString());
    cells[c] = text;
}

StoredRecord FromRecord(const VerificationRecord &record, const VerificationConfig &config)
{
    StoredRecord out;
    for (int i = 0; i < record.master.count(); ++i) {
        const QVariant value = record.master.value(i);
        // A database NULL and an empty text become the same empty string here.
        out.fields.insert(record.master.fieldName(i), value.isNull() ? QString() : value.toString());
    }
    for (const DetailTable &table : config.detailTables) {
        // Tables marked deleteOnly or without a reading get no entry at all, so rowCount gives 0
        // for them.
        const MemoryTable *memory = table.deleteOnly ? nullptr : record.reading(table.memoryName, config);
        if (!memory)
            continue;
        out.columns.insert(table.memoryName, memory->columns());
        QList<QStringList> rows;
        for (int r = 0; r < memory->rowCount(); ++r)
            rows << memory->row(r);
        out.rows.insert(table.memoryName, rows);
    }
    return out;
}

QString TextAt(const StoredRecord &record, const Place &place)
{
    return place.isField() ? record.field(place.column) : record.cell(place.table, place.row, place.column);
}

size_t qHash(const Place &place, size_t seed)
{
    // Covers the same three members as operator==, as equal places must hash alike. The :: is
    // needed because this function hides the global qHash overloads.
    return ::qHash(place.table, seed) ^ ::qHash(place.column, seed) ^ ::qHash(place.row, seed);
}

bool Agrees(const QString &stored, const QString &derived)
{
    const QString a = stored.trimmed(), b = derived.trimmed();
    if (a == b)
        return true;
    bool numberA = false, numberB = false;
    const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
    // Both sides must be numbers, so a blank stored beside a derived "0" does not agree.
    return numberA && numberB && gridtexts::Clean(x) == gridtexts::Clean(y);
}

} // namespace derivation
