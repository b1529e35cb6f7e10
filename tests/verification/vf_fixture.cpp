/*
 * Builds a ready-made module configuration for tests and reads and writes the test database
 * directly, past the windows under test. Scalar and Exec run one statement on the shared
 * connection dm->ADOC, which must be open first, and the counting, inserting and trigger helpers
 * mostly go through them. The configuration, both insert helpers and the default of LikeRows use
 * the same djlx text, so inserted rows belong to the configured module; change it in all of them
 * together.
 */
#include "vf_fixture.h"

#include "dblink.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

VerificationConfig TestModuleConfig()
{
    VerificationConfig config;
    config.listName = QStringLiteral("Tfmcsyb");
    config.listCaption = QStringLiteral("测试仪表");
    config.editorName = QStringLiteral("Tfmcsybbj");
    // The trailing blank makes this text differ from listCaption.
    config.editorCaption = QStringLiteral("测试仪表 ");
    config.djlx = QStringLiteral("测试仪表");
    config.detailTables = {
        {QStringLiteral("szwd_sub1"), QStringLiteral("r_temp"),
         {"jdd", "dlz", "xz1", "xz2", "w11", "w12", "w21", "w22", "tzz", "wc"}},
        {QStringLiteral("szwd_sub2"), QStringLiteral("r_temp1"), {"sdd", "qhz1", "qhz2", "wc", "sjmaxz1", "sjmaxz2", "yxwc"}},
    };
    config.ensureOutputModule = true;
    config.defaults = {{QStringLiteral("lcdw"), QStringLiteral("℃")}, {QStringLiteral("jdff"), QStringLiteral("标称电量值法")}};
    config.fields = CommonEditorFields();
    config.leaveRemoteOnClose = true;
    return config;
}

QVariant Scalar(const QString &statement, const QVariantList &params)
{
    QSqlQuery q(dm->ADOC);
    q.prepare(statement);
    for (const QVariant &p : params)
        q.addBindValue(p);
    // A failed statement and an empty result both give an invalid QVariant, which callers' toInt()
    // turns into 0.
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

bool Exec(const QString &statement, const QVariantList &params)
{
    QSqlQuery q(dm->ADOC);
    q.prepare(statement);
    for (const QVariant &p : params)
        q.addBindValue(p);
    return q.exec();
}

int RowCount(const QString &table)
{
    return Scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

QStringList DumpRecordTables()
{
    QStringList dump;
    for (const char *table : {"szwd", "szwd_bzj", "szwd_sub1", "szwd_sub2", "sjb"}) {
        QSqlQuery q(dm->ADOC);
        // The fixed order by id lets two dumps be compared line by line.
        q.exec(QStringLiteral("select * from %1 order by id").arg(QLatin1String(table)));
        while (q.next()) {
            QStringList cells{QLatin1String(table)};
            for (int c = 0; c < q.record().count(); ++c)
                cells << q.value(c).toString();
            dump << cells.join(QLatin1Char('|'));
        }
    }
    return dump;
}

int InsertRecord(const QString &zsbh, const QString &jdrq, const QVariantList &more)
{
    // more: pairs of column name and value
    QStringList columns{"djlx", "zsbh", "jdrq"};
    QVariantList values{QStringLiteral("测试仪表"), zsbh, jdrq};
    // Takes whole pairs only, so a last name without a value is ignored. With {"xhgg", "PT-1"} the
    // statement gets four columns and four marks.
    for (int i = 0; i + 1 < more.size(); i += 2) {
        columns << more.at(i).toString();
        values << more.at(i + 1);
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    if (!Exec(QStringLiteral("insert into szwd (%1) values (%2)").arg(columns.join(','), marks.join(',')), values))
        return 0;
    // Relies on the new row having the highest id in szwd; 0 above means the insert failed.
    return Scalar(QStringLiteral("select max(id) from szwd")).toInt();
}

bool InsertManyRecords(int count, const QDateTime &newest)
{
    // One transaction for the whole batch, so a failed insert leaves none of its rows behind.
    if (!dm->ADOC.transaction())
        return false;
    QSqlQuery insert(dm->ADOC);
    insert.prepare(QStringLiteral("insert into szwd (djlx, zsbh, jdrq, xhgg, wtdw, sbbh, zzcj) values (?, ?, ?, ?, ?, ?, '某仪表厂')"));
    for (int i = count - 1; i >= 0; --i) {
        // Numbers 9, 19, 29 and so on go to the other module: 25 records hold two of them.
        insert.addBindValue(i % 10 == 9 ? QStringLiteral("别的模块") : QStringLiteral("测试仪表"));
        insert.addBindValue(QStringLiteral("R%1").arg(i));
        // Record 3 lies 1800 seconds before newest. The qint64 keeps the product from overflowing
        // int for large counts.
        insert.addBindValue(newest.addSecs(-600 * qint64(i)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        insert.addBindValue(QStringLiteral("PT-%1").arg(i % 7));
        insert.addBindValue(QStringLiteral("某化工厂%1").arg(i % 13));
        insert.addBindValue(QStringLiteral("S%1").arg(i));
        if (!insert.exec()) {
            dm->ADOC.rollback();
            return false;
        }
    }
    return dm->ADOC.commit();
}

QStringList LikeRows(const QDate &start, const QDate &end, const QString &keyword, const QString &choice, const QString &djlx)
{
    QString escaped = keyword;
    // The backslash must be doubled first, or the ones added before % and _ would be doubled too.
    // The keyword 5%_ becomes 5\%\_.
    escaped.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
    const QString pattern = "%" + escaped + "%";
    QSqlQuery query(dm->ADOC);
    // Values are bound by position: djlx, the two dates, five patterns if there is a keyword, then
    // the choice.
    query.prepare(QStringLiteral("select zsbh from szwd where djlx = ? and jdrq >= ? and jdrq <= ?%1%2 order by id desc")
                      .arg(keyword.isEmpty() ? QString()
                                             : QStringLiteral(" and (sbmc like ? escape '\\' or xhgg like ? escape '\\' "
                                                              "or wtdw like ? escape '\\' or zzcj like ? escape '\\' "
                                                              "or sbbh like ? escape '\\')"),
                           choice.isEmpty() ? QString() : QStringLiteral(" and jdff = ?")));
    query.addBindValue(djlx);
    query.addBindValue(start.toString(QStringLiteral("yyyy-MM-dd")));
    // For an end of 2024-05-31 the bound is 2024-06-01 00:00:00, itself included.
    query.addBindValue(end.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    for (int i = 0; keyword.size() > 0 && i < 5; ++i)
        query.addBindValue(pattern);
    if (!choice.isEmpty())
        query.addBindValue(choice);
    QStringList found;
    if (!query.exec())
        found << query.lastError().text();
    while (query.next())
        found << query.value(0).toString();
    return found;
}

bool AddFailingTrigger(const QString &when, const QString &table)
{
    // The name holds only the table, so a table can have one such trigger at a time. It fires per
    // row: a delete that matches no row still succeeds.
    return Exec(QStringLiteral("create trigger fail_%2 before %1 on %2 begin select raise(abort, 'injected'); end")
                    .arg(when, table));
}

bool DropFailingTrigger(const QString &table)
{
    return Exec(QStringLiteral("drop trigger fail_%1").arg(table));
}

int RowsOfRecord(int id, const QStringList &detailTables)
{
    // A record with three and two detail rows gives 6; 0 means nothing of it was found.
    int rows = Scalar(QStringLiteral("select count(*) from szwd where id=?"), {id}).toInt();
    for (const QString &table : detailTables)
        rows += Scalar(QStringLiteral("select count(*) from %1 where fid=?").arg(table), {id}).toInt();
    return rows;
}
