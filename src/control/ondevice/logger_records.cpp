/*
 * Turns stored logger rows into values ready for display. The tree is read level by level, a
 * node's id serving as parentId for the level below it. A run's id then leads to its field texts,
 * its curve and its sample grid, and ReadRun uses AuxOne and AuxTwo to word the auxiliary fields.
 */
#include "logger_records.h"

#include "dblink.h"

#include <QSqlQuery>

#include <utility>

namespace loggerrecords {

QList<Node> Children(int level, int parentId)
{
    QList<Node> nodes;
    QSqlQuery q(dm->ADOC);
    bool ok = false;
    switch (level) {
    // Calibrators have no parent, so a constant 0 fills that column and the loop below can read
    // the same three columns at each level.
    case kCalibratorLevel:
        ok = dm->OpenQuery(q, QStringLiteral("select id, 0, jqbh from jlysb order by id"));
        break;
    case kDayLevel:
        ok = dm->OpenQuery(q, QStringLiteral("select id, fid, rq from jlyrq where fid = ? order by id"), {parentId});
        break;
    case kRunLevel:
        ok = dm->OpenQuery(q, QStringLiteral("select id, fid, dt from jlysj where fid = ? order by id"), {parentId});
        break;
    default:
        break;
    }
    if (!ok)
        return nodes;
    while (q.next())
        nodes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    return nodes;
}

QString AuxOne(const QString &signal, const QString &modeCode)
{
    static const QList<std::pair<QString, QStringList>> families = {
        {QStringLiteral("热电偶"), {QStringLiteral("恒定温度"), QStringLiteral("内部补偿"), QStringLiteral("外部补偿")}},
        {QStringLiteral("电阻"), {QStringLiteral("二线制"), QStringLiteral("三线制"), QStringLiteral("四线制")}},
        {QStringLiteral("电流"), {QStringLiteral("内部供电 带24V"), QStringLiteral("外部供电")}},
    };
    for (const auto &[family, modes] : families) {
        if (!signal.contains(family))
            continue;
        bool ok = false;
        // Codes count from 1: for 电阻, "2" gives modes.at(1), 三线制. A code beyond the family's list,
        // such as 3 for 电流, or a text that is no integer gives an empty string.
        const int code = modeCode.trimmed().toInt(&ok);
        return ok && code >= 1 && code <= modes.size() ? modes.at(code - 1) : QString();
    }
    return QString();
}

QString AuxTwo(const QString &signal, const QString &second)
{
    return signal.contains(QStringLiteral("热电偶")) ? second : QString();
}

bool ReadRun(int runId, RunFields *fields)
{
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("select xh, xh1, jgsj, dwh, fz1, fz2 from jlysj where id = ?"), {runId})
        || !q.next())
        return false;
    fields->signal = q.value(0).toString() + QStringLiteral("  ") + q.value(1).toString();
    fields->interval = q.value(2).toString();
    fields->unit = q.value(3).toString();
    // The signal text must be filled before this, because both helpers search it for the family
    // name.
    fields->aux1 = AuxOne(fields->signal, q.value(4).toString());
    fields->aux2 = AuxTwo(fields->signal, q.value(5).toString());
    return true;
}

QList<QPointF> RunCurve(int runId, QStringList *labels)
{
    QList<QPointF> points;
    QSqlQuery q(dm->ADOC);
    q.setForwardOnly(true);
    if (!dm->OpenQuery(q, QStringLiteral("select sj, f from jlysjjl where fid = ? order by id"), {runId}))
        return points;
    while (q.next()) {
        const QString text = q.value(1).toString().trimmed();
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok) // "???": no valid reading
            continue;
        points.append(QPointF(points.size(), value));
        if (labels)
            labels->append(q.value(0).toString());
    }
    return points;
}

QString SampleStatement()
{
    return QStringLiteral("select sj, f, case when clc = 1 then '是' else '' end as clc1 "
                          "from jlysjjl where fid = ? order by id");
}

bool DeleteRun(int runId)
{
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return false;
    // The samples are deleted only if the run's delete succeeded, and a failure of either returns
    // before the commit.
    if (!dm->ExecSql(QStringLiteral("delete from jlysj where id = ?"), {runId})
        || !dm->ExecSql(QStringLiteral("delete from jlysjjl where fid = ?"), {runId}))
        return false;
    return transaction.commit();
}

} // namespace loggerrecords
