/*
 * Numbers, checks, loads, saves and deletes orders, which are a header row in jddd with device
 * lines in jdddsub linked by fid. SaveOrder and DeleteOrder each work in one transaction and first
 * look for receipts (jdskdsub) or invoices (jdkpdsub) that refer to the rows about to go. Line ids
 * therefore stay stable across saves. The column lists at the end supply both the grid captions
 * and the select lists of the two queries.
 */
#include "orders.h"

#include "dblink.h"
#include "publicfun.h"

#include <QSqlQuery>

#include <algorithm>

QString NextCustomerNumber(CodeUse use)
{
    return dm->NextSeriesCode(codeseries::kCustomer, QDate::currentDate(), use);
}

QString NextOrderNumber(const QDate &today, CodeUse use)
{
    return dm->NextSeriesCode(codeseries::kOrder, today, use);
}

// Reports the first problem only, the customer name before the lines. The second member names the
// header field at fault and is empty when the problem lies with the lines.
std::optional<SaveProblem> CheckOrder(const QSqlRecord &header, int lineCount)
{
    if (IsBlank(header.value(QStringLiteral("khmc")).toString()))
        return SaveProblem{QStringLiteral("请输入或选择送检单位信息！"), QStringLiteral("khmc")};
    if (lineCount == 0)
        return SaveProblem{QStringLiteral("请至少输入一条送检设备的信息！"), QString()};
    return std::nullopt;
}

bool LoadOrderLines(int orderId, QList<OrderLine> &lines)
{
    // Cleared before the query, so a failed read leaves an empty list rather than the lines of
    // another order.
    lines.clear();
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("select id, sbbh, sbmc, sbxh, jddj, zslx, jdbm, jdfy, subbz from jdddsub where fid=? order by id"),
                       {orderId}))
        return false;
    // OrderLine is filled by position, so the select list must keep the order of its members.
    while (q.next())
        lines.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                      q.value(5).toString(), q.value(6).toString(), q.value(7).toDouble(), q.value(8).toString()});
    return true;
}

// An id of 0 marks a line not stored yet, which no settlement can name, so the query is skipped.
// The limit applies to the whole union: one hit in either table is enough.
bool OrderLineSettled(int lineId)
{
    return lineId > 0
           && Exists(QStringLiteral("select 1 from jdskdsub where ddsubid=? union all select 1 from jdkpdsub where ddsubid=? limit 1"),
                     {lineId, lineId});
}

// Writes the header, then replaces the order's lines as a whole. On failure header is restored and
// lines is left unchanged, so the caller can try again with the same data; on success lines
// carries its stored ids.
bool SaveOrder(QSqlRecord &header, QList<OrderLine> &lines, const NumberDraw &number)
{
    // The number and the row id may be filled in along the way; a retry must not start with values
    // from an attempt that was not committed.
    const QSqlRecord before = header;
    // Without a message of its own the failure is said by ShowSaveFailed.
    const auto fail = [&](const QString &message = QString()) {
        header = before;
        if (message.isEmpty())
            ShowSaveFailed();
        else
            ShowInfo(message);
        return false;
    };
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return fail();
    if (!DrawNumber(header, number))
        return fail();
    if (!WriteRow(QStringLiteral("jddd"), header))
        return fail();
    // Read after WriteRow, because a new order has no id before that.
    const int orderId = header.value(QStringLiteral("id")).toInt();

    QList<int> kept;
    for (const OrderLine &line : std::as_const(lines))
        if (line.id > 0)
            kept << line.id;
    // A line that a receipt or invoice names stays, so an old settlement never points at
    // another device through a reused id.
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("select id from jdddsub where fid=?"), {orderId}))
        return fail();
    // Looks for stored lines missing from the new list. With 11, 12 and 13 stored and 11 and 13
    // kept, only 12 is tested for settlements.
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (!kept.contains(id) && OrderLineSettled(id))
            return fail(QStringLiteral("订单中被删除的设备已有收款或开票记录，无法保存！"));
    }
    // New ids start above every id of the table, counted before the old lines go, so neither a
    // kept id nor a just-removed one is handed out again.
    int next = dm->NextId(QStringLiteral("jdddsub"));
    if (next <= 0)
        return fail();
    if (!dm->ExecSql(QStringLiteral("delete from jdddsub where fid=?"), {orderId}))
        return fail();
    QList<int> ids;
    for (const OrderLine &line : std::as_const(lines)) {
        // Kept lines return under their old id, so settlements that name them still match. With
        // next = 14, lines with the ids 11, 0 and 13 are written as 11, 14 and 13.
        const int id = line.id > 0 ? line.id : next++;
        ids << id;
        if (!dm->OpenQuery(q,
                           QStringLiteral("insert into jdddsub (id, fid, sbbh, sbmc, sbxh, subbz, zslx, jdbm, jddj, jdfy) "
                                          "values (?,?,?,?,?,?,?,?,?,?)"),
                           {id, orderId, line.sbbh, line.sbmc, line.sbxh, line.subbz, line.zslx, line.jdbm, line.jddj, line.jdfy}))
            return fail();
    }
    if (!transaction.commit())
        return fail();
    // The ids reach the caller's lines only after the commit, so a failed save never leaves a line
    // with an id that was not stored.
    for (int i = 0; i < lines.size(); ++i)
        lines[i].id = ids.at(i);
    return true;
}

QString OrderDeleteBlocker(int orderId)
{
    if (Exists(QStringLiteral("select 1 from jdskdsub where ddid=? limit 1"), {orderId}))
        return QStringLiteral("该订单存在收款记录，无法删除！");
    if (Exists(QStringLiteral("select 1 from jdkpdsub where ddid=? limit 1"), {orderId}))
        return QStringLiteral("该订单存在开票记录，无法删除！");
    return QString();
}

// The blocker is tested inside the transaction that deletes. Lines go before their header, and the
// && chain stops at the first failure, so commit is reached only when both deletes succeeded.
bool DeleteOrder(int orderId)
{
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return false;
    const QString blocker = OrderDeleteBlocker(orderId);
    if (!blocker.isEmpty()) {
        ShowInfo(blocker);
        return false;
    }
    return dm->ExecSql(QStringLiteral("delete from jdddsub where fid=?"), {orderId})
           && dm->ExecSql(QStringLiteral("delete from jddd where id=?"), {orderId}) && transaction.commit();
}

// The order here fixes both the select list and the captions, which are matched by position; a
// column added here appears in both.
const QList<GridColumn> &OrderGridColumns()
{
    static const QList<GridColumn> columns{
        {"bh", "编号"},          {"zt", "状态"},          {"rq", "日期"},          {"khmc", "送检单位名称"},
        {"dz", "送检单位地址"},  {"lxr", "送检单位联系人"}, {"lxdh", "送检单位联系电话"}, {"fhmc", "委托单位名称"},
        {"fhdz", "委托单位地址"}, {"fhlxr", "委托单位联系人"}, {"fhdh", "委托单位电话"}, {"fpkj", "发票开具"},
        {"fpyj", "发票寄送"},    {"zskj", "证书开具"},    {"zsyj", "证书寄送"},    {"cpyj", "产品寄送"},
        {"bz", "备注"}};
    return columns;
}

const QList<GridColumn> &OrderLineGridColumns()
{
    static const QList<GridColumn> columns{{"sbbh", "设备编号"}, {"sbmc", "名称"}, {"sbxh", "型号规格"}, {"jddj", "精度/准确度"},
                                           {"zslx", "证书类型"}, {"jdbm", "检定部门"}, {"jdfy", "费用"}, {"subbz", "备注说明"}};
    return columns;
}

namespace {
// Puts id first, as the list grids expect. The alias must bring its own dot: "a." with the columns
// bh and zt gives a.id,a.bh,a.zt.
QString columnsOf(const QList<GridColumn> &columns, const QString &alias = QString())
{
    QStringList names{alias + QStringLiteral("id")};
    for (const GridColumn &c : columns)
        names << alias + c.field;
    return names.join(QLatin1Char(','));
}
} // namespace

ListQuery OrderListQuery(const DateRange &range, const QString &keyword)
{
    // "+rq" keeps SQLite from sorting the whole range through the date index: the list is read
    // in id order as the grid scrolls.
    ListQuery q{QStringLiteral("select %1 from jddd where +rq>=? and +rq<=?").arg(columnsOf(OrderGridColumns())), {range.from, range.until}};
    // The filter extends the where clause and adds its values behind the two dates, so it must
    // come after them and before the order by.
    q.statement += KeywordFilter({"khmc", "fhmc", "lxdh", "fhdh", "bh"}, keyword.trimmed(), q.params);
    q.statement += QStringLiteral(" order by id");
    return q;
}

ListQuery OrderLinesQuery(int orderId)
{
    return {QStringLiteral("select %1 from jdddsub where fid=? order by id").arg(columnsOf(OrderLineGridColumns())), {orderId}};
}
