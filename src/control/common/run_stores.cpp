/*
 * Stores a named run or program as one parent row plus child rows joined by fid, all over the
 * connection dm->ADOC. The helpers in the unnamed namespace take table and column names as
 * arguments; MonitorStore and ProgramStore call them with their own. A save opens the transaction,
 * writes the parent row to learn its id, clears the child rows, inserts the new ones and commits
 * last. A return before the commit leaves the transaction uncommitted. Loads read parent and
 * children in separate calls.
 */
#include "run_stores.h"

#include "dblink.h"
#include "publicfun.h"

#include <QSqlQuery>
#include <QStringList>

namespace {
// Fixed column lists: only these names ever reach the statements.
const QStringList kRunColumns = {QStringLiteral("mc"), QStringLiteral("dwmc"), QStringLiteral("dwh"),
    QStringLiteral("cs1"), QStringLiteral("cs2"), QStringLiteral("autorun"), QStringLiteral("ys"),
    QStringLiteral("autoend"), QStringLiteral("endsj"), QStringLiteral("enddw"), QStringLiteral("jd1"),
    QStringLiteral("jd")};
// Values are looked up by these names when a row is written, so a key that is not listed here is
// silently left out of the statement.
const QStringList kProgramColumns = {QStringLiteral("mc"), QStringLiteral("xh"), QStringLiteral("dwh"),
    QStringLiteral("fz1"), QStringLiteral("fz2"), QStringLiteral("ys"), QStringLiteral("lcmin"),
    QStringLiteral("lcmax")};

// Excluding the record's own id lets it be saved again under its present name. A new record passes
// id 0, so it is compared with the stored rows.
bool NameTakenIn(const QString &table, const QString &name, int id)
{
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE mc = ? AND id <> ?").arg(table),
                       {name, id}))
        return false;
    return q.next() && q.value(0).toInt() > 0;
}

RecordRow LoadRow(const QString &table, const QStringList &columns, int id)
{
    RecordRow row;
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(columns.join(QLatin1Char(',')), table),
                       {id})
        || !q.next())
        return row;
    // Fields are read by position, which works because the select list was joined from the same
    // columns in the same order.
    for (int i = 0; i < columns.size(); ++i)
        row.insert(columns.at(i), q.value(i));
    return row;
}

// Writes the record's own row inside the caller's transaction; its id, 0 on failure.
int WriteRow(const QString &table, const QStringList &columns, int id, const RecordRow &row)
{
    QVariantList values;
    // A column missing from the row yields an invalid QVariant, which is bound as NULL. An update
    // therefore needs the whole row, not just the changed fields, or the others lose their stored
    // values.
    for (const QString &c : columns)
        values << row.value(c);
    if (id > 0) {
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral(" = ?");
        // The marks of the SET list come first in the statement, so the id for WHERE must be the
        // last value.
        values << id;
        return dm->ExecSql(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, sets.join(QLatin1Char(','))),
                           values)
            ? id
            : 0;
    }
    // One mark for each column: three columns give "?,?,?".
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    if (!dm->ExecSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks),
                     values))
        return 0;
    // The new id is known only to the connection that did the insert, and only until its next
    // insert, so it is read at once.
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT last_insert_rowid()")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

// Child rows are deleted before their parent, and both deletes count only once the commit
// succeeds.
bool RemoveRecord(const QString &table, const QString &detail, int id)
{
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return false;
    if (!dm->ExecSql(QStringLiteral("DELETE FROM %1 WHERE fid = ?").arg(detail), {id}))
        return false;
    if (!dm->ExecSql(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {id}))
        return false;
    return transaction.commit();
}
} // namespace

namespace MonitorStore {
bool NameTaken(const QString &name, int id)
{
    return NameTakenIn(QStringLiteral("cljl"), name, id);
}

RecordRow Load(int id)
{
    return LoadRow(QStringLiteral("cljl"), kRunColumns, id);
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
        s.sj = QTime::fromString(q.value(1).toString(), QStringLiteral("hh:mm:ss"));
        s.xssj = q.value(2).toDouble();
        s.dw = q.value(3).toString();
        if (!q.value(4).isNull())
            s.xssj1 = q.value(4).toDouble();
        s.dw1 = q.value(5).toString();
        samples << s;
    }
    return samples;
}

// Samples are not merged with the stored ones: the list passed in becomes the run's whole content,
// so a caller continuing a run must pass the old samples too.
int Save(int id, const RecordRow &row, const QList<MonitorSample> &samples)
{
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return 0;
    // The parent row comes first because a new run's id does not exist before the insert, and the
    // samples need it as their fid.
    const int runId = WriteRow(QStringLiteral("cljl"), kRunColumns, id, row);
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
    return RemoveRecord(QStringLiteral("cljl"), QStringLiteral("cljlsub"), id);
}

// The recording test comes first, so no query is made while samples are still coming in.
QString SaveRefusal(bool recording, const QString &name, int id)
{
    if (recording)
        return QStringLiteral("请先终止监测，再来保存本数据！");
    if (NameTaken(name, id))
        return QStringLiteral("测量名称重复，无法保存！");
    return {};
}
} // namespace MonitorStore

namespace ProgramStore {
bool NameTaken(const QString &name, int id)
{
    return NameTakenIn(QStringLiteral("cksc"), name, id);
}

RecordRow Load(int id)
{
    return LoadRow(QStringLiteral("cksc"), kProgramColumns, id);
}

// The step number xh only sorts the rows and is not returned; a step's place in the list stands
// for it.
QList<ProgramStep> LoadSteps(int id)
{
    QList<ProgramStep> steps;
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("SELECT f, yss FROM ckscsub WHERE fid = ? ORDER BY xh"), {id}))
        return steps;
    while (q.next())
        steps << ProgramStep{q.value(0).toString(), q.value(1).toDouble()};
    return steps;
}

int Save(int id, const RecordRow &row, const QList<ProgramStep> &steps)
{
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return 0;
    const int programId = WriteRow(QStringLiteral("cksc"), kProgramColumns, id, row);
    if (programId == 0)
        return 0;
    if (!dm->ExecSql(QStringLiteral("DELETE FROM ckscsub WHERE fid = ?"), {programId}))
        return 0;
    // Steps are numbered anew from 1 at each save, so the list order is what gets stored and
    // removing a step in the editor leaves no gap.
    for (int i = 0; i < steps.size(); ++i) {
        // The value is stored as a number, so the way it was typed is not kept: "1.50" is written
        // as 1.5.
        if (!dm->ExecSql(QStringLiteral("INSERT INTO ckscsub (fid, xh, f, yss) VALUES (?,?,?,?)"),
                         {programId, i + 1, steps.at(i).value.toDouble(), steps.at(i).delay}))
            return 0;
    }
    return transaction.commit() ? programId : 0;
}

bool Remove(int id)
{
    return RemoveRecord(QStringLiteral("cksc"), QStringLiteral("ckscsub"), id);
}

// The first unmet condition is the one reported. The name query stands last, so it runs only when
// the fields themselves are complete.
QString SaveRefusal(const QString &name, bool signalChosen, int stepCount, int id)
{
    if (IsBlank(name))
        return QStringLiteral("请输入一个程控名称！");
    if (!signalChosen)
        return QStringLiteral("请选择一个输出信号！");
    if (stepCount == 0)
        return QStringLiteral("请至少输入一个输出值！");
    if (NameTaken(name, id))
        return QStringLiteral("程控名称重复，无法保存！");
    return {};
}
} // namespace ProgramStore
