#pragma once
// The record rows of the stored named runs (monitoring runs, programmed outputs): a record in
// its own table with its rows in a detail table joined by fid. The column lists are fixed
// by the callers; only those names ever reach the statements.
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A record's own row as column → value (the columns of its table).
using RecordRow = QVariantMap;

namespace RunRows {
// Another record (another id) of the table has this name (mc).
bool NameTaken(const QString &table, const QString &name, int id);
// The record's columns; empty when there is no such record.
RecordRow Load(const QString &table, const QStringList &columns, int id);
// Writes the record's own row inside the caller's transaction (insert for id 0, else
// update); its id, 0 on failure.
[[nodiscard]] int Write(const QString &table, const QStringList &columns, int id, const RecordRow &row);
// Deletes the record's detail rows, then the record, in one transaction.
[[nodiscard]] bool Remove(const QString &table, const QString &detail, int id);
} // namespace RunRows
