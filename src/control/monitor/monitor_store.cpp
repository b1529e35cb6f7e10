/*
 * Stores monitoring runs in cljl and their samples in cljlsub, linked by fid. The run row goes
 * through RunRows with one shared column list, while sample rows are read and inserted here. A
 * save replaces the whole sample set, so the caller must pass the complete list, including samples
 * loaded earlier.
 */
#include "monitor_store.h"

#include "dblink.h"

#include <QSqlQuery>

namespace {
// Fixed column list: only these names ever reach the statements.
const QStringList kRunColumns = {QStringLiteral("mc"), QStringLiteral("dwmc"), QStringLiteral("dwh"),
    QStringLiteral("cs1"), QStringLiteral("cs2"), QStringLiteral("autorun"), QStringLiteral("ys"),
    QStringLiteral("autoend"), QStringLiteral("endsj"), QStringLiteral("enddw"), QStringLiteral("jd1"),
    QStringLiteral("jd")};
} // namespace

namespace MonitorStore {
bool NameTaken(const QString &name, int id)
{
    return RunRows::NameTaken(QStringLiteral("cljl"), name, id);
}

RecordRow Load(int id)
{
    return RunRows::Load(QStringLiteral("cljl"), kRunColumns, id);
}

QList<MonitorSample> LoadSamples(int id)
{
    QList<MonitorSample> samples;
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT xh, sj, xssj, dw, xssj1, dw1 FROM cljlsub WHERE fid = ? ORDER BY xh"),
                       {id}))
        return samples;
    while (q.next()) {
        MonitorSample s;
        s.xh = q.value(0).toInt();
        // Save writes this same format, so milliseconds are not kept; a text that does not match
        // gives an invalid QTime.
        s.sj = QTime::fromString(q.value(1).toString(), QStringLiteral("hh:mm:ss"));
        s.xssj = q.value(2).toDouble();
        s.dw = q.value(3).toString();
        // NULL means the sample had no second reading: the optional stays unset, so it cannot be
        // mistaken for a measured 0.
        if (!q.value(4).isNull())
            s.xssj1 = q.value(4).toDouble();
        s.dw1 = q.value(5).toString();
        samples << s;
    }
    return samples;
}

int Save(int id, const RecordRow &row, const QList<MonitorSample> &samples)
{
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return 0;
    // For a new run id is still 0 here, so the sample rows below must take runId as their fid, not
    // id.
    const int runId = RunRows::Write(QStringLiteral("cljl"), kRunColumns, id, row);
    if (runId == 0)
        return 0;
    // Old samples must go before the new ones are written, or a failure would double them.
    if (!dm->ExecSql(QStringLiteral("DELETE FROM cljlsub WHERE fid = ?"), {runId}))
        return 0;
    for (const MonitorSample &s : samples) {
        if (!dm->ExecSql(QStringLiteral("INSERT INTO cljlsub (fid, xh, sj, xssj, dw, xssj1, dw1) VALUES (?,?,?,?,?,?,?)"),
                         {runId, s.xh, s.sj.toString(QStringLiteral("hh:mm:ss")), s.xssj, s.dw,
                          s.xssj1 ? QVariant(*s.xssj1) : QVariant(), s.dw1}))
            return 0;
    }
    return transaction.commit() ? runId : 0;
}

bool Remove(int id)
{
    return RunRows::Remove(QStringLiteral("cljl"), QStringLiteral("cljlsub"), id);
}

QString SaveRefusal(bool recording, const QString &name, int id)
{
    // Recording is tested first, so the name is looked up only once monitoring has stopped.
    if (recording)
        return QStringLiteral("请先终止监测，再来保存本数据！");
    if (NameTaken(name, id))
        return QStringLiteral("测量名称重复，无法保存！");
    return {};
}
} // namespace MonitorStore

