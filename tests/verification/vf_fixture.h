#pragma once
// A small module configuration of the record skeleton and database helpers for its tests.
#include "verification_config.h"

#include <QStringList>
#include <QVariantList>

// A module with two reading tables, the module picker and the remote-off command on close.
VerificationConfig TestModuleConfig();

QVariant Scalar(const QString &statement, const QVariantList &params = {});
bool Exec(const QString &statement, const QVariantList &params = {});
int RowCount(const QString &table);
// The rows a record still has: its szwd row and its rows (fid) in the given tables.
int RowsOfRecord(int id, const QStringList &detailTables);
// Every row of the record tables as text, to compare the database before and after.
QStringList DumpRecordTables();
// A master row of the test module written directly; returns its id.
int InsertRecord(const QString &zsbh, const QString &jdrq, const QVariantList &more = {});
// A trigger that makes the statement kind ("insert", "delete") on the table fail.
bool AddFailingTrigger(const QString &when, const QString &table);
bool DropFailingTrigger(const QString &table);
