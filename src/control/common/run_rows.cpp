/*
 * Reads, writes and deletes a parent row by its id, for whichever table and columns the caller
 * names. Names are pasted into the SQL text because a statement can bind only values, while the
 * values themselves are bound. Write leaves the transaction to its caller, but Remove opens its
 * own.
 */
#include "run_rows.h"

#include "dblink.h"

#include <QSqlQuery>
#include <QStringList>

namespace RunRows {
bool NameTaken(const QString &table, const QString &name, int id)
{
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE mc = ? AND id <> ?").arg(table),
                       {name, id}))
        return false;
    return q.next() && q.value(0).toInt() > 0;
}

RecordRow Load(const QString &table, const QStringList &columns, int id)
{
    RecordRow row;
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(columns.join(QLatin1Char(',')), table),
                       {id})
        || !q.next())
        return row;
    // The select list was joined from the same columns, so result field i belongs to
    // columns.at(i).
    for (int i = 0; i < columns.size(); ++i)
        row.insert(columns.at(i), q.value(i));
    return row;
}

int Write(const QString &table, const QStringList &columns, int id, const RecordRow &row)
{
    QVariantList values;
    for (const QString &c : columns)
        values << row.value(c);
    if (id > 0) {
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral(" = ?");
        // The id is bound last because its mark follows those of the SET list.
        values << id;
        return dm->ExecSql(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, sets.join(QLatin1Char(','))),
                           values)
            ? id
            : 0;
    }
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    if (!dm->ExecSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks),
                     values))
        return 0;
    // SQLite keeps this id per connection, so it has to be asked before another insert runs there.
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT last_insert_rowid()")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool Remove(const QString &table, const QString &detail, int id)
{
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return false;
    // The detail table goes first, while the record its fid points to still exists.
    if (!dm->ExecSql(QStringLiteral("DELETE FROM %1 WHERE fid = ?").arg(detail), {id}))
        return false;
    if (!dm->ExecSql(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id}))
        return false;
    return transaction.commit();
}
} // namespace RunRows
