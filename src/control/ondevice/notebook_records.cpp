/*
 * Holds the SQL behind the notebook window: two tree queries, the entry query with its titles, and
 * the insertion and deletion of notebooks. The tree queries share one reader that expects id,
 * parent id and caption in that order. Database access goes through the shared dm, which must
 * exist before these functions are called, except for the two that just return text.
 */
#include "notebook_records.h"

#include "dblink.h"
#include "uploads.h"

#include <QSqlQuery>

namespace notebookrecords {

namespace {
// Maps columns by position: 0 is the id, 1 the parent id, 2 the caption. A failed query gives an
// empty list, which the caller cannot tell from a query without rows.
QList<Node> read(const QString &statement, const QVariantList &params)
{
    QList<Node> nodes;
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, statement, params))
        return nodes;
    while (q.next())
        nodes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    return nodes;
}
} // namespace

QList<Node> Calibrators()
{
    // Calibrators have no parent; the constant 0 fills the parent column that read expects.
    return read(QStringLiteral("select id, 0, jqbh from jlysb order by id"), {});
}

QList<Node> Notebooks(int calibratorId)
{
    // In SQL, joining text with null gives null, so each part is replaced by an empty string
    // first. With sbbh "A1" and zs null the caption is "A1 []".
    return read(QStringLiteral("select id, fid, ifnull(sbbh, '') || ' [' || ifnull(zs, '') || ']' "
                               "from jlb where fid = ? order by id"),
                {calibratorId});
}

// The fifteen columns must keep the order and number of EntryTitles, since the window pairs them
// by index. The signal columns join two fields: "A" and "B" show as "AB".
QString EntryStatement()
{
    return QStringLiteral(
        "select rq, xh, keyz, ifnull(cl_xh, '') || ifnull(cl_fz1, '') as cl_xh1, cl_dw, cl_f, cl_fz2, cl_fz3, cl_zt, "
        "ifnull(sc_xh, '') || ifnull(sc_fz1, '') as sc_xh1, sc_dw, sc_f, sc_fz2, sc_fz3, sc_zt "
        "from jlbsub where fid = ? order by xh");
}

QStringList EntryTitles()
{
    return {QStringLiteral("时间"), QStringLiteral("序号"), QStringLiteral("键入值"),
            QStringLiteral("测量\n信号"), QStringLiteral("测量\n单位"), QStringLiteral("测量\n值"),
            QStringLiteral("测量\n辅助一"), QStringLiteral("测量\n辅助二"), QStringLiteral("测量\n状态"),
            QStringLiteral("输出/测量\n信号"), QStringLiteral("输出/测量\n单位"), QStringLiteral("输出/测量\n值"),
            QStringLiteral("输出/测量\n辅助一"), QStringLiteral("输出/测量\n辅助二"), QStringLiteral("输出/测量\n状态")};
}

// The calibrator row comes first because its id becomes the notebook's fid; then the series number
// is drawn and the row inserted. Any step that fails ends with 0, so callers test for a positive
// id.
int AppendMemoryNotebook(const QString &deviceId)
{
    const int calibrator = uploads::FindOrAppendCalibrator(deviceId);
    if (calibrator <= 0)
        return 0;
    const QString number = dm->NextSeriesCode(codeseries::kNotebook);
    if (number.isEmpty())
        return 0;
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("insert into jlb (fid, sbbh) values (?, ?)"), {calibrator, number}))
        return 0;
    return q.lastInsertId().toInt();
}

bool DeleteNotebook(int notebookId)
{
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return false;
    // Entries go before their notebook, so none is left pointing at a missing row. An early return
    // leaves the transaction uncommitted, and the promise that nothing is deleted rests on that.
    if (!dm->ExecSql(QStringLiteral("delete from jlbsub where fid = ?"), {notebookId})
        || !dm->ExecSql(QStringLiteral("delete from jlb where id = ?"), {notebookId}))
        return false;
    return transaction.commit();
}

} // namespace notebookrecords
