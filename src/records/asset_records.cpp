/*
 * Describes the three record kinds in one static table and builds SQL from it, so the functions
 * take a kind instead of being written three times. The enum value is the index into each table
 * here, and column, table and date names flow from the entries into the statement text, while ids
 * and dates are bound as values. The list functions only return a statement with its parameters
 * for the caller to run; DeleteRecord runs its own. The plans work the same way, but read the
 * assets in sbxx rather than the record tables.
 */
#include "asset_records.h"

#include "dblink.h"
#include "publicfun.h"

const RecordKindInfo &KindInfo(RecordKind kind)
{
    // Entries stand in the order of RecordKind, which indexes them without a range check. A new
    // kind needs its entry at the same position here and in the series array of NextRecordNumber.
    // Each column field must exist in the entry's table, since it goes straight into the select
    // list.
    static const RecordKindInfo kinds[] = {
        {"sbwh", QString::fromLatin1(codeseries::kMaintenance.prefix), "zdrq", "资产维护", "资产维护", "维护单", "维护统计",
         "fmwhtjb",
         {{"bh", "编号"}, {"zdrq", "日期"}, {"whfl1", "功能检查"}, {"whfl2", "部件更换"}, {"whfl3", "故障修复"},
          {"whfl4", "清洁保养"}, {"whfl5", "其它"}, {"whry", "维护人员"}, {"whnr", "维护内容"}, {"syqk", "使用情况"},
          {"jcr", "检查人员"}, {"jcjl", "维护结论"}, {"bz", "备注"}}},
        {"sbsj", QString::fromLatin1(codeseries::kSending.prefix), "rq", "资产送检", "送检计量", "送检单", "送检统计", "fmsjtjb",
         {{"bh", "编号"}, {"rq", "日期"}, {"jdlx", "证书类型"}, {"sjfs", "送检方式"}, {"sjyy", "送检说明"},
          {"sjdw", "检定单位"}, {"lxr", "联系人"}, {"lxdh", "联系电话"}, {"zsbh", "证书编号"}, {"yxrq", "有效期止"},
          {"bz", "备注"}}},
        {"sbwx", QString::fromLatin1(codeseries::kRepair.prefix), "rq", "资产维修", "资产维修", "维修单", "维修统计", "fmwxtjb",
         {{"bh", "编号"}, {"rq", "日期"}, {"gzms", "故障描述"}, {"wxlx", "维修类型"}, {"clff", "处理方法"},
          {"wxdw", "维修单位"}, {"wxry", "联系人"}, {"lxdh", "联系电话"}, {"wxrq", "维修日期"}, {"wxfy", "费用"},
          {"wxjg", "维修结果"}, {"bz", "备注"}}},
    };
    return kinds[int(kind)];
}

QString NextRecordNumber(RecordKind kind, const QDate &today, CodeUse use)
{
    static const CodeSeries *const series[] = {&codeseries::kMaintenance, &codeseries::kSending, &codeseries::kRepair};
    return dm->NextSeriesCode(*series[int(kind)], today, use);
}

std::optional<SaveProblem> CheckRecord(RecordKind kind, const QSqlRecord &record, const QString &assetNumber)
{
    const auto blank = [&](const char *field) { return IsBlank(record.value(QLatin1String(field)).toString()); };
    // A repair passes without an asset number; the other two kinds stop here before their own
    // fields are looked at.
    if (kind != RecordKind::Repair && IsBlank(assetNumber))
        return SaveProblem{QStringLiteral("请选择设备编号！"), QStringLiteral("asset_bh")};
    switch (kind) {
    case RecordKind::Maintenance:
        // One nonzero flag among whfl1 to whfl5 is enough: with only whfl3 set, the loop returns
        // at i = 3. A null flag reads as 0 and counts as not ticked.
        for (int i = 1; i <= 5; ++i)
            if (record.value(QStringLiteral("whfl%1").arg(i)).toInt() != 0)
                return std::nullopt;
        return SaveProblem{QStringLiteral("请在内容上至少打钩一条！"), QStringLiteral("whfl1")};
    case RecordKind::Sending:
        if (blank("jdlx"))
            return SaveProblem{QStringLiteral("请选择证书类型！"), QStringLiteral("jdlx")};
        return std::nullopt;
    case RecordKind::Repair:
        if (blank("wxlx"))
            return SaveProblem{QStringLiteral("请选择维修类型！"), QStringLiteral("wxlx")};
        if (blank("gzms"))
            return SaveProblem{QStringLiteral("请输入故障描述！"), QStringLiteral("gzms")};
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {
QString selectColumns(const QList<GridColumn> &columns)
{
    // The id leads, so it is column 0 of each list and the captioned columns start at 1, e.g.
    // "id,bh,rq,jdlx,...".
    QStringList names{QStringLiteral("id")};
    for (const GridColumn &c : columns)
        names << c.field;
    return names.join(QLatin1Char(','));
}
} // namespace

ListQuery RecordsOfAsset(RecordKind kind, int assetId)
{
    const RecordKindInfo &info = KindInfo(kind);
    // Names cannot be bound as SQL parameters, so table and columns are put in as text from
    // KindInfo; only the asset id is bound.
    return {QStringLiteral("select %1 from %2 where sbid=? order by %3 desc").arg(selectColumns(info.columns), info.table, info.dateColumn),
            {assetId}};
}

ListQuery RecordsInRange(RecordKind kind, const DateRange &range)
{
    const RecordKindInfo &info = KindInfo(kind);
    return {QStringLiteral("select %1 from %2 where %3>=? and %3<=? order by %3")
                .arg(selectColumns(info.columns), info.table, info.dateColumn),
            {range.from, range.until}};
}

bool DeleteRecord(RecordKind kind, int id)
{
    DbTransaction transaction(dm->ADOC);
    // The chain stops at the first failure, so a failed delete is not committed.
    return transaction.active()
           && dm->ExecSql(QStringLiteral("delete from %1 where id=?").arg(KindInfo(kind).table), {id})
           && transaction.commit();
}

const PlanInfo &PlanOf(PlanKind kind)
{
    static const PlanInfo plans[] = {
        {"维护计划", "fmwhjhb", "whrq",
         {{"bh", "资产编号"}, {"mc", "名称"}, {"xh", "型号"}, {"gg", "规格"}, {"whrq", "维护日期"}, {"whzq", "维护周期"},
          {"whzqdw", "单位"}, {"whry", "维护部门"}}},
        {"送检计划", "fmsjjhb", "jlrq",
         {{"bh", "资产编号"}, {"mc", "名称"}, {"xh", "型号"}, {"gg", "规格"}, {"jlrq", "计量日期"}, {"jlzq", "计量周期"},
          {"jlzqdw", "单位"}}},
    };
    return plans[int(kind)];
}

ListQuery PlanQuery(PlanKind kind, const DateRange &range)
{
    const PlanInfo &plan = PlanOf(kind);
    // A due date of null satisfies neither comparison, so assets without one stay out of the plan.
    return {QStringLiteral("select %1 from sbxx where %2>=? and %2<=? order by lbid desc").arg(selectColumns(plan.columns), plan.dueColumn),
            {range.from, range.until}};
}
