/*
 * Stores receipts and invoices through one set of functions and builds the statements for their
 * lists and reports. SettlementOf supplies the tables, amount column and captions of a kind, so
 * loading, saving and listing share their code. An order line counts as open while no line row of
 * that kind refers to it; nothing is flagged on the order itself, so saving or deleting a
 * settlement changes what OpenLinesQuery offers. The query builders run nothing: they return text
 * with values bound in placeholder order.
 */
#include "settlements.h"

#include "dblink.h"
#include "publicfun.h"

#include <QSqlQuery>

// The table is indexed by the enum's value, so its entries must stand in the order Receipt,
// Invoice, and the values inside an entry in the order of SettlementInfo's fields. It is built
// once, so the returned reference stays valid.
const SettlementInfo &SettlementOf(Settlement kind)
{
    static const SettlementInfo kinds[] = {
        {"jdskd", "jdskdsub", QString::fromLatin1(codeseries::kReceipt.prefix), "je", "收款单", "fmskd",
         {{"bh", "编号"}, {"rq", "日期"}, {"fkdw", "付款单位"}, {"skzh", "收款账户"}, {"je", "收款金额"}, {"skr", "收款人"}, {"bz", "备注"}},
         {{"ddbh", "订单号"}, {"sbbh", "设备编号"}, {"sbmc", "名称"}, {"sbxh", "型号规格"}, {"dj", "订单金额"}, {"je", "收款金额"}, {"subbz", "备注说明"}},
         {"fkdw", "skzh"}},
        {"jdkpd", "jdkpdsub", QString::fromLatin1(codeseries::kInvoice.prefix), "kpje", "开票单", "fmkpd",
         {{"bh", "编号"}, {"rq", "日期"}, {"khmc", "开户单位"}, {"nsh", "纳税号"}, {"fplx", "发票类型"}, {"kpje", "发票金额"},
          {"kpnr", "开票内容"}, {"fpbh", "发票号码"}, {"bz", "备注"}},
         {{"ddbh", "订单号"}, {"sbbh", "设备编号"}, {"sbmc", "名称"}, {"sbxh", "型号规格"}, {"dj", "订单金额"}, {"kpje", "开票金额"}, {"subbz", "备注说明"}},
         {"khmc", "nsh", "fpbh"}},
    };
    return kinds[int(kind)];
}

// Receipts and invoices count in separate series. The caller picks the use: the default proposes a
// number, while the draw inside a save has to pass its own.
QString NextSettlementNumber(Settlement kind, const QDate &today, CodeUse use)
{
    return dm->NextSeriesCode(kind == Settlement::Receipt ? codeseries::kReceipt : codeseries::kInvoice, today, use);
}

// Reports one problem at a time: the first blank field in the order of the kind's list, so that
// order decides where the user is sent first. Only blankness is tested here; whether an amount is
// a number is a matter for RecordForm's AmountProblem.
std::optional<SaveProblem> CheckSettlement(Settlement kind, const QSqlRecord &header, int lineCount)
{
    static const struct {
        const char *field;
        const char *message;
    } receipt[] = {{"fkdw", "请输入或选择付款单位信息！"}, {"skzh", "请输入或选择收款账户！"}, {"je", "请输入收款金额！"}},
      invoice[] = {{"khmc", "请输入或选择开票单位信息！"}, {"fplx", "请选择发票类型户！"}, {"kpje", "请输入开票金额！"},
                   {"fpbh", "请输入发票号码！"},           {"nsh", "请输入税号！"}};
    const auto run = [&](const auto &checks) -> std::optional<SaveProblem> {
        for (const auto &c : checks)
            if (IsBlank(header.value(QLatin1String(c.field)).toString()))
                return SaveProblem{QString::fromUtf8(c.message), QString::fromLatin1(c.field)};
        return std::nullopt;
    };
    if (auto problem = kind == Settlement::Receipt ? run(receipt) : run(invoice))
        return problem;
    // Checked after the fields. No column is named because the missing lines belong to no single
    // control of the form.
    if (lineCount == 0)
        return SaveProblem{QStringLiteral("请至少输入一条送检设备的订单信息！"), QString()};
    return std::nullopt;
}

// The nine selected columns are read by position into SettlementLine's fields, so the select, the
// reads and the struct must change together. The left joins keep a line whose order or order line
// is gone, with empty texts in place of the joined ones. The fee is the one stored with the
// settlement, not the order line's present fee. The list is cleared first, so it is empty after an
// error.
bool LoadSettlementLines(Settlement kind, int id, QList<SettlementLine> &lines)
{
    const SettlementInfo &info = SettlementOf(kind);
    lines.clear();
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q,
                       QStringLiteral("select s.ddid, s.ddsubid, d.bh, l.sbbh, l.sbmc, l.sbxh, s.dj, s.%2, s.subbz from %1 s "
                                      "left join jddd d on s.ddid=d.id left join jdddsub l on s.ddsubid=l.id where s.fid=? order by s.id")
                           .arg(info.lineTable, info.amount),
                       {id}))
        return false;
    while (q.next())
        lines.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                      q.value(5).toString(), q.value(6).toDouble(), q.value(7).toDouble(), q.value(8).toString()});
    return true;
}

bool SaveSettlement(Settlement kind, QSqlRecord &header, const QList<SettlementLine> &lines, const NumberDraw &number)
{
    const SettlementInfo &info = SettlementOf(kind);
    const QSqlRecord before = header;
    // Each failure after this point leaves through here, so the header gets back its old number
    // and id and a later try starts from the same state.
    const auto fail = [&] {
        header = before;
        ShowSaveFailed();
        return false;
    };
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return fail();
    if (!DrawNumber(header, number))
        return fail();
    if (!WriteRow(info.table, header))
        return fail();
    // Read only after WriteRow, because a new header has no id before its insert.
    const int id = header.value(QStringLiteral("id")).toInt();
    // The lines are replaced as a whole: the old ones go and the list is inserted anew. This
    // covers added, changed and removed lines alike, but line ids do not survive a save, so
    // nothing should hold on to them. For a new header it deletes nothing.
    if (!dm->ExecSql(QStringLiteral("delete from %1 where fid=?").arg(info.lineTable), {id}))
        return fail();
    QSqlQuery q(dm->ADOC);
    const QString insert =
        QStringLiteral("insert into %1 (fid, ddid, ddsubid, %2, dj, subbz) values (?,?,?,?,?,?)").arg(info.lineTable, info.amount);
    for (const SettlementLine &line : lines)
        if (!dm->OpenQuery(q, insert, {id, line.ddid, line.ddsubid, line.amount, line.dj, line.subbz}))
            return fail();
    if (!transaction.commit())
        return fail();
    return true;
}

bool DeleteSettlement(Settlement kind, int id)
{
    // Each step runs only if the one before succeeded, with the commit last, so the header is not
    // deleted when its lines could not be.
    const SettlementInfo &info = SettlementOf(kind);
    DbTransaction transaction(dm->ADOC);
    return transaction.active() && dm->ExecSql(QStringLiteral("delete from %1 where fid=?").arg(info.lineTable), {id})
           && dm->ExecSql(QStringLiteral("delete from %1 where id=?").arg(info.table), {id}) && transaction.commit();
}

// A field listed here must be a column of the order or of the order line, since OpenLinesQuery
// turns the list directly into its select.
const QList<GridColumn> &OpenLineColumns()
{
    static const QList<GridColumn> columns{
        {"bh", "编号"},          {"sbbh", "设备编号"},      {"sbmc", "设备名称"},       {"sbxh", "型号规格"},
        {"jdfy", "检定费用"},    {"zt", "状态"},            {"rq", "日期"},             {"khmc", "送检单位名称"},
        {"dz", "送检单位地址"},  {"lxr", "送检单位联系人"}, {"lxdh", "送检单位联系电话"}, {"fhmc", "委托单位名称"},
        {"fhdz", "委托单位地址"}, {"fhlxr", "委托单位联系人"}, {"fhdh", "委托单位电话"},   {"fpkj", "发票开具"},
        {"fpyj", "发票寄送"},    {"zskj", "证书开具"},      {"zsyj", "证书寄送"},       {"cpyj", "产品寄送"},
        {"bz", "备注"}};
    return columns;
}

namespace {
// Order columns come from the order (d), line columns from the line (l).
QString lineAndOrderColumns(const QList<GridColumn> &columns)
{
    // A field not named here is taken from the order: bh becomes "d.bh" and sbbh "l.sbbh". A
    // further order line column shown in a grid has to be added here too, or the statement looks
    // for it in the wrong table.
    static const QStringList lineFields{"sbbh", "sbmc", "sbxh", "jddj", "zslx", "jdbm", "jdfy", "subbz"};
    QStringList names;
    for (const GridColumn &c : columns)
        names << (lineFields.contains(c.field) ? QStringLiteral("l.") : QStringLiteral("d.")) + c.field;
    return names.join(QLatin1Char(','));
}

QString plainColumns(const QList<GridColumn> &columns)
{
    // The id comes first, ahead of the grid's own columns, so that a list row can be traced back
    // to its record.
    QStringList names{QStringLiteral("id")};
    for (const GridColumn &c : columns)
        names << c.field;
    return names.join(QLatin1Char(','));
}
} // namespace

ListQuery OpenLinesQuery(Settlement kind, const QString &keyword)
{
    // Only the line table of the given kind is searched, so an order line already on a receipt can
    // still be invoiced, and the reverse. Both ids get aliases because each would otherwise be
    // called id.
    ListQuery q{QStringLiteral("select l.id as ddsubid, d.id as ddid, %1 from jdddsub l left join jddd d on l.fid=d.id "
                               "where not exists (select 1 from %2 s where s.ddsubid=l.id)")
                    .arg(lineAndOrderColumns(OpenLineColumns()), SettlementOf(kind).lineTable),
                {}};
    q.statement += KeywordFilter({"d.khmc", "d.fhmc", "d.lxdh", "d.fhdh", "d.bh"}, keyword.trimmed(), q.params);
    q.statement += QStringLiteral(" order by d.id, l.id");
    return q;
}

// Compares by order line id against the growing list, so repeats within the picked lines are
// dropped as well: with 5 held and 5, 8, 8 picked, 8 is added once and the result is 1.
int AppendPicked(QList<SettlementLine> &lines, const QList<SettlementLine> &picked)
{
    int added = 0;
    for (const SettlementLine &line : picked) {
        const bool held = std::any_of(lines.cbegin(), lines.cend(), [&](const SettlementLine &l) { return l.ddsubid == line.ddsubid; });
        if (held)
            continue;
        lines.append(line);
        ++added;
    }
    return added;
}

ListQuery SettlementListQuery(Settlement kind, const DateRange &range, const QString &keyword)
{
    // The plus sign leaves the value of rq unchanged, but an engine such as SQLite then does not
    // use an index on rq for the range, which favours walking the rows by id.
    const SettlementInfo &info = SettlementOf(kind);
    // Read in id order as the grid scrolls (see OrderListQuery).
    ListQuery q{QStringLiteral("select %1 from %2 where +rq>=? and +rq<=?").arg(plainColumns(info.columns), info.table), {range.from, range.until}};
    q.statement += KeywordFilter(info.keywordColumns, keyword.trimmed(), q.params);
    q.statement += QStringLiteral(" order by id");
    return q;
}

// The names and aliases returned match the fields of the kind's lineColumns; ddbh exists only as
// an alias for the order's bh.
ListQuery SettlementLinesQuery(Settlement kind, int id)
{
    const SettlementInfo &info = SettlementOf(kind);
    return {QStringLiteral("select s.id, d.bh as ddbh, l.sbbh, l.sbmc, l.sbxh, s.dj, s.%2, s.subbz from %1 s "
                           "left join jddd d on s.ddid=d.id left join jdddsub l on s.ddsubid=l.id where s.fid=? order by s.id")
                .arg(info.lineTable, info.amount),
            {id}};
}

const QList<GridColumn> &InvoicingDataColumns()
{
    static const QList<GridColumn> columns{{"khmc", "开户名称"}, {"khdz", "开户地址"}, {"khyh", "开户银行"},
                                           {"yhzh", "银行账号"}, {"nsh", "纳税号"},   {"khdh", "开户电话"}};
    return columns;
}

ListQuery InvoicingDataQuery(const QString &keyword)
{
    // The condition 1=1 is there only to give KeywordFilter a where clause to extend. Each invoice
    // gives a row, so a customer invoiced three times appears three times.
    ListQuery q{QStringLiteral("select %1 from jdkpd where 1=1").arg(plainColumns(InvoicingDataColumns())), {}};
    q.statement += KeywordFilter({"khmc", "nsh", "fpbh", "bh"}, keyword.trimmed(), q.params);
    q.statement += QStringLiteral(" order by rq desc");
    return q;
}

ListQuery InvoiceStatisticsQuery(const DateRange &range, const QString &type, const QString &organisation)
{
    ListQuery q{QStringLiteral("select %1 from jdkpd where rq>=? and rq<=?").arg(plainColumns(SettlementOf(Settlement::Invoice).columns)),
                {range.from, range.until}};
    // Unlike the keyword filters, the type must match exactly. Its value is bound after the range
    // and before the organisation, as in the statement.
    if (!type.isEmpty() && type != QStringLiteral("全部")) {
        q.statement += QStringLiteral(" and fplx=?");
        q.params << type;
    }
    q.statement += KeywordFilter({"khmc"}, organisation.trimmed(), q.params);
    q.statement += QStringLiteral(" order by rq");
    return q;
}

ListQuery ReceiptStatisticsQuery(const DateRange &range, const QString &account, const QString &payer)
{
    ListQuery q{QStringLiteral("select %1 from jdskd where rq>=? and rq<=?").arg(plainColumns(SettlementOf(Settlement::Receipt).columns)),
                {range.from, range.until}};
    // Account and payer are separate filters, so a receipt must match both when both are given.
    q.statement += KeywordFilter({"skzh"}, account.trimmed(), q.params);
    q.statement += KeywordFilter({"fkdw"}, payer.trimmed(), q.params);
    q.statement += QStringLiteral(" order by rq");
    return q;
}

const QList<GridColumn> &ExecutionColumns()
{
    static const QList<GridColumn> columns{
        {"bh", "编号"},          {"zt", "状态"},            {"sbbh", "设备编号"},       {"sbmc", "名称"},
        {"sbxh", "型号规格"},    {"jddj", "精度/准确度"},   {"jdfy", "检定费用"},       {"rq", "检定日期"},
        {"skrq", "收款日期"},    {"kprq", "开票日期"},      {"khmc", "送检单位名称"},   {"dz", "送检单位地址"},
        {"lxr", "送检单位联系人"}, {"lxdh", "送检单位联系电话"}, {"fhmc", "委托单位名称"}, {"fhdz", "委托单位地址"},
        {"fhlxr", "委托单位联系人"}, {"fhdh", "委托单位电话"}, {"fpkj", "发票开具"},       {"fpyj", "发票寄送"},
        {"zskj", "证书开具"},    {"zsyj", "证书寄送"},      {"cpyj", "产品寄送"},       {"bz", "备注"}};
    return columns;
}

ListQuery ExecutionQuery(const DateRange &range, const QString &organisation)
{
    QStringList select{QStringLiteral("l.id")};
    // Selects in the order of ExecutionColumns. The receipt and invoice dates are columns of
    // neither joined table, so each is looked up per order line; "limit 1" keeps the lookup to a
    // single value, and the date is null while the line is not settled.
    for (const GridColumn &c : ExecutionColumns()) {
        if (c.field == QLatin1String("skrq"))
            select << QStringLiteral("(select s.rq from jdskdsub x join jdskd s on x.fid=s.id where x.ddsubid=l.id limit 1) as skrq");
        else if (c.field == QLatin1String("kprq"))
            select << QStringLiteral("(select s.rq from jdkpdsub x join jdkpd s on x.fid=s.id where x.ddsubid=l.id limit 1) as kprq");
        else
            select << lineAndOrderColumns({c});
    }
    ListQuery q{QStringLiteral("select %1 from jdddsub l left join jddd d on l.fid=d.id where d.rq>=? and d.rq<=?")
                    .arg(select.join(QLatin1Char(','))),
                {range.from, range.until}};
    q.statement += KeywordFilter({"d.khmc"}, organisation.trimmed(), q.params);
    q.statement += QStringLiteral(" order by d.rq");
    return q;
}

// The joins, range and organisation filter must stay the same as in ExecutionQuery, or the footer
// would sum other lines than the report lists.
ListQuery ExecutionFeesQuery(const DateRange &range, const QString &organisation)
{
    ListQuery q{QStringLiteral("select l.jdfy from jdddsub l left join jddd d on l.fid=d.id where d.rq>=? and d.rq<=?"),
                {range.from, range.until}};
    q.statement += KeywordFilter({"d.khmc"}, organisation.trimmed(), q.params);
    return q;
}

// Gives 0 when the line is not found or the query fails.
int OrderOfLine(int lineId)
{
    QSqlQuery q(dm->ADOC);
    return dm->OpenQuery(q, QStringLiteral("select fid from jdddsub where id=?"), {lineId}) && q.next() ? q.value(0).toInt() : 0;
}
