#pragma once
// Customers, verification orders and their lines: numbering, save checks, the save of a
// header with its lines in one transaction (line ids kept across saves), the guarded
// deletes and the list statements. No widgets.
#include "asset_register.h"

#include <QList>

inline const QStringList kOrderStates{QStringLiteral("待检"), QStringLiteral("检定中"), QStringLiteral("完成")};
inline const QStringList kParties{QStringLiteral("送检单位"), QStringLiteral("委托单位")};
inline const QStringList kCertificateKinds{QStringLiteral("检定证书"), QStringLiteral("校准证书"), QStringLiteral("其它")};

// A line of an order as the editor holds it; id 0 until the line is first saved.
struct OrderLine {
    int id = 0;
    QString sbbh, sbmc, sbxh, jddj, zslx, jdbm;
    double jdfy = 0;
    QString subbz;
};

QString NextCustomerNumber(CodeUse use = CodeUse::Propose);
QString NextOrderNumber(const QDate &today = QDate::currentDate(), CodeUse use = CodeUse::Propose);

std::optional<SaveProblem> CheckOrder(const QSqlRecord &header, int lineCount);
// The lines of an order by id; false after an SQL error.
[[nodiscard]] bool LoadOrderLines(int orderId, QList<OrderLine> &lines);
// True when a receipt or an invoice line names the order line.
bool OrderLineSettled(int lineId);
// Writes the order and its lines in one transaction: kept lines keep their ids, new lines take
// ids above every id of the table. A line named by a receipt or invoice that is no longer in
// the list refuses the save. On failure nothing is written, the header and lines keep their
// ids, and the user has been told. A new order's number is drawn inside the same transaction.
[[nodiscard]] bool SaveOrder(QSqlRecord &header, QList<OrderLine> &lines, const NumberDraw &number = {});

// Why the order cannot be deleted (a receipt, then an invoice), or an empty text.
QString OrderDeleteBlocker(int orderId);
// Deletes the order and its lines in one transaction (guards checked again).
[[nodiscard]] bool DeleteOrder(int orderId);

const QList<GridColumn> &OrderGridColumns();
const QList<GridColumn> &OrderLineGridColumns();
ListQuery OrderListQuery(const DateRange &range, const QString &keyword);
ListQuery OrderLinesQuery(int orderId);
