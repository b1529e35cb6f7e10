/*
 * Checks, numbers, copies and deletes assets, and builds the statements that list them.
 * AssetGridColumns sets the column order for the select list, and both list queries extend that
 * one select with conditions, adding text and bound values in step because the placeholders are
 * positional. LoadAssetNodes supplies the tree whose nodes come back to AssetsOfNodeQuery as a
 * filter. Deletion tests its guards and removes the row within a single transaction.
 */
#include "asset_register.h"

#include "dblink.h"
#include "publicfun.h"

#include <QSqlQuery>

QString NextAssetNumber(const QString &categoryCode, const QDate &today, CodeUse use)
{
    return dm->NextSeriesCode(codeseries::kAsset, today, use, categoryCode);
}

// Returns at the first failing test, so the order of the tests decides which message the operator
// sees. Each problem also names the field concerned; for the category that is lbid, although the
// test is made on the displayed name.
std::optional<SaveProblem> CheckAsset(const QSqlRecord &asset, const QString &categoryName)
{
    const auto text = [&](const char *field) { return asset.value(QLatin1String(field)).toString(); };
    const auto blank = [&](const char *field) { return IsBlank(text(field)); };
    if (blank("bh"))
        return SaveProblem{QStringLiteral("请输入设备编号！"), QStringLiteral("bh")};
    if (blank("mc"))
        return SaveProblem{QStringLiteral("请输入设备名称！"), QStringLiteral("mc")};
    if (blank("zt"))
        return SaveProblem{QStringLiteral("请选择设备状态！"), QStringLiteral("zt")};
    if (IsBlank(categoryName))
        return SaveProblem{QStringLiteral("请选择设备类别！"), QStringLiteral("lbid")};
    if (blank("abc"))
        return SaveProblem{QStringLiteral("请选择ABC分类！"), QStringLiteral("abc")};
    if (blank("fl1"))
        return SaveProblem{QStringLiteral("请选择分类！"), QStringLiteral("fl1")};
    // Unit and due date are required only with a positive period; 0 or null skips both tests. With
    // jlzq = 12 and both fields blank, the unit is reported first.
    if (asset.value(QStringLiteral("jlzq")).toInt() > 0) {
        if (blank("jlzqdw"))
            return SaveProblem{QStringLiteral("请选择计量周期单位！"), QStringLiteral("jlzqdw")};
        if (blank("jlrq"))
            return SaveProblem{QStringLiteral("请选择计量到期日！"), QStringLiteral("jlrq")};
    }
    // The same rule for the maintenance period, reached only when the calibration fields have
    // passed.
    if (asset.value(QStringLiteral("whzq")).toInt() > 0) {
        if (blank("whzqdw"))
            return SaveProblem{QStringLiteral("请选择维护周期单位！"), QStringLiteral("whzqdw")};
        if (blank("whrq"))
            return SaveProblem{QStringLiteral("请选择维护到期日！"), QStringLiteral("whrq")};
    }
    return std::nullopt;
}

QString AssetDeleteBlocker(int assetId)
{
    static const struct {
        const char *table;
        const char *message;
    } guards[] = {{"sbzl", "该资产下存在图片或资料，无法删除！"},
                  {"sbwh", "该资产下存在维护记录，无法删除！"},
                  {"sbwx", "该资产下存在维修记录，无法删除！"},
                  {"sbsj", "该资产下存在送检记录，无法删除！"}};
    // The first table with a row for the asset supplies the message, so an asset with pictures and
    // repairs is reported for its pictures. An asset table added later needs an entry here to hold
    // its asset too.
    for (const auto &guard : guards) {
        if (Exists(QStringLiteral("select 1 from %1 where sbid=? limit 1").arg(QLatin1String(guard.table)), {assetId}))
            return QString::fromUtf8(guard.message);
    }
    return QString();
}

bool DeleteAsset(int assetId)
{
    DbTransaction transaction(dm->ADOC);
    // Without a transaction the guard tests and the delete would not belong together, so nothing
    // is attempted.
    if (!transaction.active())
        return false;
    // Checked again inside the transaction, so a record added meanwhile still holds the asset.
    const QString blocker = AssetDeleteBlocker(assetId);
    if (!blocker.isEmpty()) {
        ShowInfo(blocker);
        return false;
    }
    return dm->ExecSql(QStringLiteral("delete from sbxx where id=?"), {assetId}) && transaction.commit();
}

void CopyAssetFields(const QSqlRecord &source, QSqlRecord &target)
{
    // Fields are matched by name, so the two records may differ in column order, and a field the
    // target lacks is passed over. The source's bh is copied as well, so a new number has to be
    // set after this call, not before it.
    for (int i = 0; i < source.count(); ++i) {
        const QString name = source.fieldName(i);
        if (name == QLatin1String("id") || name == QLatin1String("zsbh"))
            continue;
        const int at = target.indexOf(name);
        if (at >= 0)
            target.setValue(at, source.value(i));
    }
}

QList<AssetNode> LoadAssetNodes()
{
    // The position in this list is relied on below: roots[0] takes the categories, roots[1] and
    // roots[2] the distinct values. If a query fails, its root simply stays without children.
    QList<AssetNode> roots{{1, 0, QStringLiteral("类别"), {}}, {2, 0, QStringLiteral("ABC"), {}}, {3, 0, QStringLiteral("分类"), {}}};
    QSqlQuery query(dm->ADOC);
    if (dm->OpenQuery(query, QStringLiteral("select id, flmc from sbfl order by id")))
        while (query.next())
            roots[0].children.append({1, query.value(0).toInt(), query.value(1).toString(), {}});
    // Fills a root with the values in use in one column of sbxx, leaving out null and empty ones.
    // Children inherit the root's kind, which later picks the filter column, and their fixed key 1
    // sets them apart from a root's 0.
    const auto distinct = [&](AssetNode &root, const QString &column) {
        if (!dm->OpenQuery(query, QStringLiteral("select distinct %1 from sbxx where %1 is not null and %1<>'' order by %1").arg(column)))
            return;
        while (query.next())
            root.children.append({root.kind, 1, query.value(0).toString(), {}});
    };
    distinct(roots[1], QStringLiteral("abc"));
    distinct(roots[2], QStringLiteral("fl1"));
    return roots;
}

const QList<GridColumn> &AssetGridColumns()
{
    // The position here fixes the model column: with id at 0, bh is column 1 and zt column 2. Each
    // field must be a column of sbxx, except flmc, which assetSelect takes from sbfl.
    static const QList<GridColumn> columns{
        {"bh", "设备编号"},     {"zt", "设备状态"},       {"djrq", "登记日期"},   {"djr", "登记人"},
        {"flmc", "类别"},       {"mc", "名称"},           {"xh", "型号"},         {"gg", "规格"},
        {"mph", "铭牌号"},      {"abc", "ABC"},           {"fl1", "分类"},        {"lc", "量程"},
        {"fdz", "分度值"},      {"jddj", "准确度等级"},   {"gmrq", "购买日期"},   {"gmzj", "购买价格"},
        {"cwrq", "折旧到期日"}, {"bxrq", "保修到期日"},   {"cfdd", "存放地点"},   {"sybm", "使用部门(人)"},
        {"ytsm", "用途说明"},   {"syyq", "使用要求"},     {"zyxn", "主要性能"},   {"sccj", "制造厂家"},
        {"cjsm", "厂家说明"},   {"jlzq", "计量周期"},     {"jlzqdw", "单位"},     {"jlrq", "计量到期日"},
        {"zsbh", "计量证书号"}, {"whzq", "维护周期"},     {"whzqdw", "单位"},     {"whrq", "维护到期日"},
        {"whry", "维护部门"},   {"bz", "备注说明"}};
    return columns;
}

namespace {

QString assetSelect()
{
    QStringList columns{QStringLiteral("a.id")};
    for (const GridColumn &c : AssetGridColumns())
        columns << (c.field == QLatin1String("flmc") ? QStringLiteral("f.flmc") : QStringLiteral("a.") + c.field);
    // The left join keeps assets whose category is missing, with a null flmc. The always true
    // "1=1" lets each filter start with " and", whether or not another precedes it.
    return QStringLiteral("select %1 from sbxx a left join sbfl f on a.lbid=f.id where 1=1").arg(columns.join(QLatin1Char(',')));
}

void addState(QString &statement, QVariantList &params, const QString &state)
{
    if (state != kAllStates && !state.isEmpty()) {
        statement += QStringLiteral(" and a.zt=?");
        params << state;
    }
}

} // namespace

ListQuery FindAssetsQuery(const QString &keyword, const QString &state)
{
    ListQuery q{assetSelect(), {}};
    // The keyword is searched as typed, leading blanks included.
    q.statement += KeywordFilter({"a.mc", "a.xh", "a.gg", "a.bh", "a.mph", "a.zsbh", "a.sccj", "a.ytsm"}, keyword, q.params);
    addState(q.statement, q.params, state);
    q.statement += QStringLiteral(" order by a.bh");
    return q;
}

ListQuery AssetsOfNodeQuery(const AssetNode &node, const QString &state)
{
    ListQuery q{assetSelect(), {}};
    // Indexed by the node's kind, which starts at 1, so entry 0 is a filler. A node {2, 1, "A"}
    // adds " and a.abc=?" with "A" bound.
    static const char *const columns[] = {"", "f.flmc", "a.abc", "a.fl1"};
    // A kind outside 1 to 3 adds no condition and lists the assets of the whole register. The key
    // is not consulted, so a root passed in would be matched by its own caption.
    if (node.kind >= 1 && node.kind <= 3) {
        q.statement += QStringLiteral(" and %1=?").arg(QLatin1String(columns[node.kind]));
        q.params << node.caption;
    }
    addState(q.statement, q.params, state);
    q.statement += QStringLiteral(" order by a.bh");
    return q;
}
