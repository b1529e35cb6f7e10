/*
 * Finds, loads, saves and deletes calibration tasks. A task is a taskjl row with standards in
 * taskjl_bzj and points in taskjl_sub, both tied to it by fid. LoadTask() keeps the whole row as
 * text by column name, while SaveTask() writes back only EditorColumns() and replaces the
 * standards and points as a whole, inside one transaction. The column lists fix the positions
 * shared by selects, inserts and tables, so these must change together. PointModel and the view
 * functions decide how the points are titled, hidden and coloured.
 */
#include "task_records.h"

#include "dblink.h"
#include "publicfun.h"
#include "record_store.h"

#include <QBrush>
#include <QSqlQuery>
#include <QSqlRecord>

namespace taskrecords {

namespace {
const QString kTable = QStringLiteral("taskjl");

// A number drawn when the editor opened is drawn again when another task took it meanwhile.
bool takenByOther(const QString &column, const QString &code, int id)
{
    QSqlQuery q(dm->ADOC);
    // column comes from the fixed pair bh / jlbh
    return dm->OpenQuery(q, QStringLiteral("select 1 from taskjl where %1 = ? and id <> ? limit 1").arg(column), {code, id})
           && q.next();
}

// Runs the insert once per row, binding fid first and then the columns in list order, so the
// statement must name them in that order. numberFirst is for the points, whose xh is a sequence
// number: "3" is bound as 3, blank or non-numeric text as NULL. For the standards xh is the model
// and stays text. It stops at the first failure; the caller's transaction covers the rows before
// it.
bool writeRows(const QString &statement, const MemoryTable &rows, const QStringList &columns, int fid,
               bool numberFirst)
{
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList params{fid};
        for (const QString &column : columns) {
            const QString text = rows.value(r, column);
            if (numberFirst && column == QLatin1String("xh")) {
                bool ok = false;
                const int number = text.trimmed().toInt(&ok);
                params << (ok ? QVariant(number) : QVariant());
            } else {
                params << text;
            }
        }
        if (!dm->ExecSql(statement, params))
            return false;
    }
    return true;
}
} // namespace

// Both end dates are included. The keyword has to occur in at least one of the listed columns, and
// each of the six adds one placeholder and one pattern, so a keyword search binds 2 + 6 = 8
// values. Without the brackets around the or-list the date range would apply to its first part
// only.
Search SearchStatement(const QDate &from, const QDate &to, const QString &keyword)
{
    Search search;
    search.statement = QStringLiteral("select * from taskjl where rq >= ? and rq <= ?");
    search.params << from.toString(QStringLiteral("yyyy-MM-dd")) << to.toString(QStringLiteral("yyyy-MM-dd"));
    if (!keyword.isEmpty()) {
        QStringList parts;
        for (const char *column : {"name", "sbbh", "sbmc", "sbxh", "sjdw", "zzcj"}) {
            parts << QLatin1String(column) + QStringLiteral(" like ? escape '\\'");
            search.params << QLatin1Char('%') + EscapeLike(keyword) + QLatin1Char('%');
        }
        search.statement += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    search.statement += QStringLiteral(" order by rq, id");
    return search;
}

// The order is that of PointStatement(), of the point insert in SaveTask() and of the captions the
// editor gives r_temp.
QStringList PointColumns()
{
    return {QStringLiteral("xh"),  QStringLiteral("f22"), QStringLiteral("f23"), QStringLiteral("f24"),
            QStringLiteral("f33"), QStringLiteral("f34"), QStringLiteral("wc1"), QStringLiteral("wc2")};
}

QString PointStatement()
{
    return QStringLiteral("select xh, f22, f23, f24, f33, f34, wc1, wc2 from taskjl_sub where fid = ? order by xh, id");
}

bool IsSwitchTask(const QString &measuredSignal)
{
    return measuredSignal == QStringLiteral("开关");
}

// Titles for f22 to f34 in order. With caption 标准点, measured unit mA and output unit MPa an
// ordinary task gets "标准点 MPa", "原始|上行程 mA", "原始|下行程 mA", "转换|上行程 MPa" and "转换|下行程 MPa"; a switch
// task has no "原始|" in the measured pair.
QStringList PointTitles(const QString &standardCaption, const QString &measuredUnit, const QString &outputUnit,
                        bool switchTask)
{
    const QString up = switchTask ? QStringLiteral("上行程 ") : QStringLiteral("原始|上行程 ");
    const QString down = switchTask ? QStringLiteral("下行程 ") : QStringLiteral("原始|下行程 ");
    return {standardCaption + QLatin1Char(' ') + outputUnit, up + measuredUnit, down + measuredUnit,
            QStringLiteral("转换|上行程 ") + outputUnit, QStringLiteral("转换|下行程 ") + outputUnit};
}

bool RawShown(int view)
{
    return view != 1;
}

bool ConvertedShown(int view)
{
    return view != 2;
}

// wc1 judges the up-stroke columns f23 and f33, wc2 the down-stroke columns f24 and f34. Only the
// text "1" counts as out, so an empty verdict leaves the reading uncoloured.
bool OutOfTolerance(int column, const QString &wc1, const QString &wc2)
{
    if (column == ColF23 || column == ColF33)
        return wc1.trimmed() == QLatin1String("1");
    if (column == ColF24 || column == ColF34)
        return wc2.trimmed() == QLatin1String("1");
    return false;
}

void PointModel::setTitles(const QStringList &titles)
{
    titles_ = titles;
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant PointModel::data(const QModelIndex &index, int role) const
{
    // The verdicts are read from sibling columns of the same row, which works while a view hides
    // them. Asking the base class directly keeps this override from being entered again.
    if (role == Qt::ForegroundRole && index.isValid()) {
        const QString wc1 = QIdentityProxyModel::data(index.siblingAtColumn(ColWc1), Qt::DisplayRole).toString();
        const QString wc2 = QIdentityProxyModel::data(index.siblingAtColumn(ColWc2), Qt::DisplayRole).toString();
        if (OutOfTolerance(index.column(), wc1, wc2))
            return QBrush(Qt::red);
    }
    return QIdentityProxyModel::data(index, role);
}

// titles_ starts at ColF22, so that section takes entry 0. Sections outside the range, or beyond
// the end of titles_, keep the source table's own title.
QVariant PointModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Two-level titles "原始|上行程" are shown on two lines.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= ColF22 && section <= ColF34
        && section - ColF22 < titles_.size())
        return QString(titles_.at(section - ColF22)).replace(QLatin1Char('|'), QLatin1Char('\n'));
    return QIdentityProxyModel::headerData(section, orientation, role);
}

QString NewCertificateNumber(const QDate &today)
{
    return dm->NextSeriesCode(codeseries::kTaskCertificate, today);
}

QString NewRecordNumber(const QDate &today)
{
    return dm->NextSeriesCode(codeseries::kTaskRecord, today);
}

// These are the taskjl columns SaveTask() writes. A widget added to the editor needs its column
// here too, or its text is not saved. hjwd, hjsd and jddwxxid are listed though they have no
// widget.
QStringList EditorColumns()
{
    return {QStringLiteral("name"),   QStringLiteral("bh"),     QStringLiteral("jlbh"),  QStringLiteral("sbbh"),
            QStringLiteral("sbmc"),   QStringLiteral("sbxh"),   QStringLiteral("nbbh"),  QStringLiteral("sjdw"),
            QStringLiteral("sjdz"),   QStringLiteral("zzcj"),   QStringLiteral("jddj"),  QStringLiteral("b_dswc"),
            QStringLiteral("b_mcwc"), QStringLiteral("lc0"),    QStringLiteral("lc1"),   QStringLiteral("lcdw"),
            QStringLiteral("wd"),     QStringLiteral("sd"),     QStringLiteral("hjwd"),  QStringLiteral("hjsd"),
            QStringLiteral("rq"),     QStringLiteral("jsrq"),   QStringLiteral("jdjl"),  QStringLiteral("bz"),
            QStringLiteral("yjwj"),   QStringLiteral("qtyq"),   QStringLiteral("jdry"),  QStringLiteral("fhry"),
            QStringLiteral("jddwxxid"), QStringLiteral("bz_mc"), QStringLiteral("bz_xh"), QStringLiteral("bz_lc"),
            QStringLiteral("bz_jddj"), QStringLiteral("bz_zhbh"), QStringLiteral("bz_yxq")};
}

QStringList StandardColumns()
{
    return {QStringLiteral("mc"),   QStringLiteral("xh"),   QStringLiteral("lc"),
            QStringLiteral("jddj"), QStringLiteral("zhbh"), QStringLiteral("zhyxq")};
}

bool LoadTask(int id, TaskRecord *task, MemoryTable *standards, MemoryTable *points)
{
    QSqlQuery q(dm->ADOC);
    if (!dm->OpenQuery(q, QStringLiteral("select * from taskjl where id = ?"), {id}) || !q.next())
        return false;
    task->id = id;
    task->fields.clear();
    // The whole row is kept, also columns the editor does not write, such as cl_xh; NULL becomes
    // an empty string.
    const QSqlRecord row = q.record();
    for (int i = 0; i < row.count(); ++i)
        task->fields.insert(row.fieldName(i), row.value(i).toString());

    standards->clearRows();
    if (!dm->OpenQuery(q, QStringLiteral("select mc, xh, lc, jddj, zhbh, zhyxq from taskjl_bzj where fid = ? order by id"), {id}))
        return false;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < 6; ++i)
            values << q.value(i).toString();
        standards->appendRow(values);
    }
    points->clearRows();
    if (!dm->OpenQuery(q, PointStatement(), {id}))
        return false;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < 8; ++i)
            values << q.value(i).toString();
        points->appendRow(values);
    }
    return true;
}

bool SaveTask(TaskRecord &task, const MemoryTable &standards, const MemoryTable &points)
{
    // The number checks, the update and the row replacement share one transaction; commit() is
    // reached only when each step succeeded.
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return false;
    // A number handed out when the editor opened may have been taken since; draw it again.
    if (task.newCertificateNumber && takenByOther(QStringLiteral("bh"), task.fields.value(QStringLiteral("bh")), task.id)) {
        const QString number = NewCertificateNumber();
        if (number.isEmpty())
            return false;
        task.fields.insert(QStringLiteral("bh"), number);
    }
    if (task.newRecordNumber && takenByOther(QStringLiteral("jlbh"), task.fields.value(QStringLiteral("jlbh")), task.id)) {
        const QString number = NewRecordNumber();
        if (number.isEmpty())
            return false;
        task.fields.insert(QStringLiteral("jlbh"), number);
    }

    // sets and params grow together in the same order, and task.id is bound last, for the where
    // clause.
    const QStringList columns = EditorColumns();
    QStringList sets;
    QVariantList params;
    for (const QString &column : columns) {
        sets << column + QStringLiteral(" = ?");
        const QString text = task.fields.value(column);
        // An unset unit id is stored as NULL, not as 0 or empty text.
        if (column == QLatin1String("jddwxxid"))
            params << (text.trimmed().isEmpty() ? QVariant() : QVariant(text.toInt()));
        else
            params << text;
    }
    params << task.id;
    if (!dm->ExecSql(QStringLiteral("update taskjl set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where id = ?"),
                     params))
        return false;

    // The old rows are deleted and the table's rows inserted anew, so edits, removals and
    // additions need no tracking.
    if (!dm->ExecSql(QStringLiteral("delete from taskjl_bzj where fid = ?"), {task.id})
        || !writeRows(QStringLiteral("insert into taskjl_bzj (fid, mc, xh, lc, jddj, zhbh, zhyxq) values (?, ?, ?, ?, ?, ?, ?)"),
                      standards, StandardColumns(), task.id, false))
        return false;
    if (!dm->ExecSql(QStringLiteral("delete from taskjl_sub where fid = ?"), {task.id})
        || !writeRows(QStringLiteral("insert into taskjl_sub (fid, xh, f22, f23, f24, f33, f34, wc1, wc2) "
                                     "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      points, PointColumns(), task.id, true))
        return false;
    if (!transaction.commit())
        return false;
    // Cleared only after the commit, so a retry after a failure checks the drawn numbers again.
    task.newCertificateNumber = task.newRecordNumber = false;
    return true;
}

bool DeleteTask(int id)
{
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return false;
    if (!dm->ExecSql(QStringLiteral("delete from taskjl_sub where fid = ?"), {id})
        || !dm->ExecSql(QStringLiteral("delete from taskjl where id = ?"), {id}))
        return false;
    return transaction.commit();
}

} // namespace taskrecords
