#pragma once
// Receipts (jdskd / jdskdsub) and invoices (jdkpd / jdkpdsub): each line settles one order
// line. Numbering, save checks, saves and deletes of header and lines in one transaction, the
// order lines still open, and the statements of the lists and the three business reports.
#include "orders.h"

enum class Settlement { Receipt, Invoice };

struct SettlementInfo {
    QString table;
    QString lineTable;
    QString prefix;       // SK, FP
    QString amount;       // the line's amount column: je, kpje
    QString caption;      // 收款单, 开票单
    QString name;         // object name of the list
    QList<GridColumn> columns;
    QList<GridColumn> lineColumns;
    QStringList keywordColumns;
};
const SettlementInfo &SettlementOf(Settlement kind);

// A line of a receipt or invoice as the editor holds it.
struct SettlementLine {
    int ddid = 0;    // jddd.id
    int ddsubid = 0; // jdddsub.id settled
    QString ddbh, sbbh, sbmc, sbxh;
    double dj = 0;     // the order line's fee when picked
    double amount = 0; // received / invoiced for the line
    QString subbz;
};

QString NextSettlementNumber(Settlement kind, const QDate &today = QDate::currentDate(), CodeUse use = CodeUse::Propose);
std::optional<SaveProblem> CheckSettlement(Settlement kind, const QSqlRecord &header, int lineCount);
[[nodiscard]] bool LoadSettlementLines(Settlement kind, int id, QList<SettlementLine> &lines);
// Header and lines in one transaction; on failure nothing is written and the user was told.
[[nodiscard]] bool SaveSettlement(Settlement kind, QSqlRecord &header, const QList<SettlementLine> &lines,
                                  const NumberDraw &number = {});
// The record and its lines in one transaction; its order lines become open again.
[[nodiscard]] bool DeleteSettlement(Settlement kind, int id);

// The order lines with their orders that no receipt (invoice) yet settles, keyword over the
// order's khmc, fhmc, lxdh, fhdh, bh; by order. Columns: ddsubid, ddid, then OpenLineColumns().
ListQuery OpenLinesQuery(Settlement kind, const QString &keyword);
const QList<GridColumn> &OpenLineColumns();
// Appends picked lines, skipping an order line the editor already holds (an order line is
// settled by at most one line). Returns how many were added.
int AppendPicked(QList<SettlementLine> &lines, const QList<SettlementLine> &picked);

ListQuery SettlementListQuery(Settlement kind, const DateRange &range, const QString &keyword);
ListQuery SettlementLinesQuery(Settlement kind, int id);

// The invoicing data of earlier invoices (newest first), keyword over khmc, nsh, fpbh, bh.
ListQuery InvoicingDataQuery(const QString &keyword);
const QList<GridColumn> &InvoicingDataColumns();
// Reports: invoices by type ("全部" = any) and organisation; receipts by account and payer;
// every order line with its receipt and invoice dates.
ListQuery InvoiceStatisticsQuery(const DateRange &range, const QString &type, const QString &organisation);
ListQuery ReceiptStatisticsQuery(const DateRange &range, const QString &account, const QString &payer);
ListQuery ExecutionQuery(const DateRange &range, const QString &organisation);
// The fees of the same lines, for the footer sum (without the dates looked up per line).
ListQuery ExecutionFeesQuery(const DateRange &range, const QString &organisation);
const QList<GridColumn> &ExecutionColumns();
// The order of an execution row (its id column is the order line's, this gives fid).
int OrderOfLine(int lineId);
