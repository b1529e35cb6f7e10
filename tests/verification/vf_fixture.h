#pragma once
// A small module configuration of the record skeleton and database helpers for its tests.
#include "verification_config.h"

#include <QDateTime>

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
// A busy laboratory's list: `count` records 10 minutes apart up to `newest`, oldest first (so
// newest id first is newest date first), every tenth of another module; the models (xhgg)
// "PT-" and the record's number modulo 7, the customers (wtdw) "某化工厂" and it modulo 13, the
// serial numbers (sbbh) "S" and the number, the manufacturer (zzcj) "某仪表厂". False when an
// insert failed.
bool InsertManyRecords(int count, const QDateTime &newest);
// The zsbh of the test module's records (or djlx's) between two dates (the start day 0:00 up
// to the day after the end's 0:00) holding the keyword in sbmc, xhgg, wtdw, zzcj or sbbh by a
// plain LIKE ("%" keyword "%", escaped; any record for an empty keyword), and when a choice
// is given whose method jdff is it, newest id first; the error's text when the statement
// failed.
QStringList LikeRows(const QDate &start, const QDate &end, const QString &keyword, const QString &choice = QString(),
                     const QString &djlx = QStringLiteral("测试仪表"));
// A trigger that makes the statement kind ("insert", "delete") on the table fail.
bool AddFailingTrigger(const QString &when, const QString &table);
bool DropFailingTrigger(const QString &table);
