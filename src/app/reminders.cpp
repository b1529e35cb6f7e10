/*
 * Turns a day given by the caller into SQL text with matching bound values, and runs two such
 * statements itself to build the notice text. Small helpers produce the fragments for a day
 * difference and a date test, and the list statements are assembled from them, so the question
 * marks and the order of the bound days must stay in step. The remaining functions map a list to
 * its title and settings key and divide an area's height among panels.
 */
#include "reminders.h"

#include "dblink.h"

#include <QSqlQuery>

namespace {

QString day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Whole days from `from` to `to`, both date columns or parameters; a time of day is ignored.
QString daysBetween(const QString &from, const QString &to)
{
    // julianday yields fractions, so the difference is rounded and cast, which makes a remark read
    // 3 and not 3.0. From 2024-03-05 to 2024-03-08 the result is 3. An argument of "?" takes one
    // bound value.
    return QStringLiteral("CAST(round(julianday(substr(%2,1,10)) - julianday(substr(%1,1,10))) AS INTEGER)").arg(from, to);
}

// A date column compared with a "yyyy-mm-dd" parameter on its date part only (a stored
// "2024-03-05 00:00:00" is that day, not later); an empty or blank text is no date and matches
// nothing, so it is never taken for an expired one.
QString dateIs(const QString &column, const char *op)
{
    return QStringLiteral("(trim(coalesce(%1,''))<>'' and substr(trim(%1),1,10)%2?)").arg(column, QLatin1String(op));
}

// Overdue and due-soon halves of an asset list on one of its date columns.
ReminderQuery assetQuery(const QString &dateColumn, const QStringList &columns, const QStringList &titles,
                         const QDate &today)
{
    const QString head = QStringLiteral("select id, ") + columns.join(QStringLiteral(", "));
    // A null zt passes because coalesce turns it into an empty text. The year must exceed the
    // limit, so 2021 dates drop out and 2022 dates stay.
    const QString alive = QStringLiteral(" and coalesce(zt,'')<>'报废' and CAST(substr(%1,1,4) AS INTEGER)>%2")
                              .arg(dateColumn).arg(kAssetLastIgnoredYear);
    ReminderQuery q;
    // The halves cannot overlap: today counts as overdue with 0 days, and the second half starts
    // tomorrow. With today 2024-03-10, a date of 03-07 reads 超期3天 and 03-24 reads 还有14天就要到期, while
    // 03-25 is left out because the upper bound is exclusive. The sort covers the joined result,
    // so dateColumn must be among the columns.
    q.statement = head + QStringLiteral(", '超期'||%1||'天' as qt from sbxx where %2").arg(daysBetween(dateColumn, "?"), dateIs(dateColumn, "<="))
                  + alive + QStringLiteral(" union all ") + head
                  + QStringLiteral(", '还有'||%1||'天就要到期' as qt from sbxx where %2 and %3")
                        .arg(daysBetween("?", dateColumn), dateIs(dateColumn, ">"), dateIs(dateColumn, "<"))
                  + alive + QStringLiteral(" order by %1").arg(dateColumn);
    // Bound by position: difference and test for the overdue half, then difference, lower bound
    // and upper bound for the due-soon half.
    q.params = {day(today), day(today), day(today), day(today), day(today.addDays(kAssetWarnDays))};
    q.columns = QStringList{QStringLiteral("id")} + columns + QStringList{QStringLiteral("qt")};
    q.titles = QStringList{QString()} + titles + QStringList{QStringLiteral("说明")};
    return q;
}

} // namespace

QString ExpiryNoticeText(Tdm &data, const QDate &today)
{
    QString text;
    QSqlQuery query(data.ADOC);
    // Selects dates from tomorrow to 14 days ahead; today's date falls to the second statement,
    // which runs even if this one fails.
    if (data.OpenQuery(query, QStringLiteral("select mc, zhyxq from bzj where %1 and %2 and zt=0 order by zhyxq, id").arg(dateIs("zhyxq", ">"), dateIs("zhyxq", "<")),
                       {day(today), day(today.addDays(kStandardWarnDays))})) {
        while (query.next())
            text += QStringLiteral("   标准设备:") + query.value(0).toString() + QStringLiteral(", 有效期[")
                    + query.value(1).toString() + QStringLiteral("]即将失效；  ");
    }
    if (data.OpenQuery(query, QStringLiteral("select mc from bzj where %1 and zt=0 order by zhyxq, id").arg(dateIs("zhyxq", "<=")), {day(today)})) {
        while (query.next())
            text += QStringLiteral("  标准设备:") + query.value(0).toString() + QStringLiteral(", 有效期失效； ");
    }
    return text;
}

ReminderQuery MakeReminderQuery(ReminderList list, const QDate &today)
{
    ReminderQuery q;
    switch (list) {
    case ReminderList::Standards: {
        const QString head = QStringLiteral("select id, mc, xh, zhbh, zhyxq");
        q.statement = head + QStringLiteral(", '超期'||%1||'天' as qt from bzj where %2 and zt=0").arg(daysBetween("zhyxq", "?"), dateIs("zhyxq", "<="))
                      + QStringLiteral(" union all ") + head
                      + QStringLiteral(", '还有'||%1||'天就要到期' as qt from bzj where %2 and %3 and zt=0 order by zhyxq")
                            .arg(daysBetween("?", "zhyxq"), dateIs("zhyxq", ">"), dateIs("zhyxq", "<"));
        q.params = {day(today), day(today), day(today), day(today), day(today.addDays(kStandardWarnDays))};
        q.columns = {"id", "mc", "xh", "zhbh", "zhyxq", "qt"};
        q.titles = {"", "仪器名称", "型号规格", "证书编号", "有效期至", "说明"};
        return q;
    }
    // Has no overdue half: dates from tomorrow to 24 days ahead are listed, today's and earlier
    // ones are not.
    case ReminderList::Verified:
        q.statement = QStringLiteral("select id, sbmc, xhgg, wtdw, jsrq, '还有'||%1||'天就要到期' as qt from szwd where %2 and %3 order by jsrq")
                          .arg(daysBetween("?", "jsrq"), dateIs("jsrq", ">"), dateIs("jsrq", "<"));
        q.params = {day(today), day(today), day(today.addDays(kVerifiedWarnDays))};
        q.columns = {"id", "sbmc", "xhgg", "wtdw", "jsrq", "qt"};
        q.titles = {"", "仪器名称", "型号规格", "委托单位", "有效期至", "说明"};
        return q;
    case ReminderList::Maintenance:
        return assetQuery(QStringLiteral("whrq"), {"bh", "mc", "xh", "whry", "whrq"},
                          {"编号", "仪器名称", "型号", "维护部门", "预维护日期"}, today);
    case ReminderList::Metrology:
        // The certificate number is the one the asset register keeps (zsbh).
        return assetQuery(QStringLiteral("jlrq"), {"bh", "mc", "xh", "zsbh", "jlrq"},
                          {"编号", "仪器名称", "型号", "证书编号", "预计量日期"}, today);
    }
    return q;
}

QString ReminderTitle(ReminderList list)
{
    switch (list) {
    case ReminderList::Standards: return QStringLiteral("标准设备到期超期");
    case ReminderList::Verified: return QStringLiteral("被检设备到期");
    case ReminderList::Maintenance: return QStringLiteral("资产维护到期超期");
    case ReminderList::Metrology: return QStringLiteral("资产计量到期超期");
    }
    return QString();
}

QString ReminderSwitchKey(ReminderList list)
{
    // The number comes from the enum position, Standards giving 提醒c1 and Metrology 提醒c4, so
    // reordering the enum would attach stored switches to other lists.
    return QStringLiteral("提醒c%1").arg(int(list) + 1);
}

QList<int> ReminderPanelHeights(int areaHeight, const QList<bool> &collapsed)
{
    const int k = int(std::count(collapsed.begin(), collapsed.end(), true));
    const int n = int(collapsed.size());
    // The divisor is at least 1 so that an area with all panels collapsed does not divide by zero.
    // For 500 pixels with one of four collapsed, (500 - 20) / 3 gives 160 each; a remainder stays
    // unused.
    const int share = (areaHeight - kReminderTitleHeight * k) / std::max(1, n - k);
    QList<int> heights;
    for (bool c : collapsed)
        heights << (c ? kReminderTitleHeight : share);
    return heights;
}
