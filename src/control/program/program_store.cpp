/*
 * Reads and writes programmed outputs: one cksc row for the program and one ckscsub row for each
 * step, tied to it by fid. The program row goes through the shared RunRows helpers with a fixed
 * column list, while the steps have their own statements here. Save does not call SaveRefusal, so
 * a caller has to ask that first.
 */
#include "program_store.h"

#include "dblink.h"
#include "publicfun.h"

#include <QSqlQuery>

namespace {
// Fixed column list: only these names ever reach the statements.
const QStringList kProgramColumns = {QStringLiteral("mc"), QStringLiteral("xh"), QStringLiteral("dwh"),
    QStringLiteral("fz1"), QStringLiteral("fz2"), QStringLiteral("ys"), QStringLiteral("lcmin"),
    QStringLiteral("lcmax")};
} // namespace

namespace ProgramStore {
bool NameTaken(const QString &name, int id)
{
    return RunRows::NameTaken(QStringLiteral("cksc"), name, id);
}

RecordRow Load(int id)
{
    return RunRows::Load(QStringLiteral("cksc"), kProgramColumns, id);
}

QList<ProgramStep> LoadSteps(int id)
{
    QList<ProgramStep> steps;
    QSqlQuery q(dm->ADOC);
    // A failed query gives an empty list, the same as a program without steps.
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
    const int programId = RunRows::Write(QStringLiteral("cksc"), kProgramColumns, id, row);
    if (programId == 0)
        return 0;
    // The old steps are deleted and the whole list is written again, so removed or moved steps
    // need no matching. This follows the row write because a new program's id is known only then.
    if (!dm->ExecSql(QStringLiteral("DELETE FROM ckscsub WHERE fid = ?"), {programId}))
        return 0;
    for (int i = 0; i < steps.size(); ++i) {
        // Steps are numbered from 1 in list order, which is the order LoadSteps sorts by.
        if (!dm->ExecSql(QStringLiteral("INSERT INTO ckscsub (fid, xh, f, yss) VALUES (?,?,?,?)"),
                         {programId, i + 1, steps.at(i).value.toDouble(), steps.at(i).delay}))
            return 0;
    }
    return transaction.commit() ? programId : 0;
}

bool Remove(int id)
{
    return RunRows::Remove(QStringLiteral("cksc"), QStringLiteral("ckscsub"), id);
}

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
