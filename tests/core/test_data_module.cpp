// The data module: start-up, statements and their error dialog, running numbers, the
// upgrade of older databases, grid widths and the grid export.
#include "dblink.h"
#include "publicfun.h"
#include "test_env.h"
#include "test_registry.h"
#include "wait_popup.h"
#include "xlsx_book.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <functional>

namespace {
QStringList columnsOf(QSqlDatabase db, const QString &table)
{
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        names << q.value(1).toString();
    return names;
}

QVariant valueOf(QSqlDatabase db, const QString &statement)
{
    QSqlQuery q(db);
    return q.exec(statement) && q.next() ? q.value(0) : QVariant();
}

// Runs statements on the database file through a connection of its own, as another program or
// a tool would; false (with a warning) when one fails.
bool prepareDatabase(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prepare"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &statement : statements) {
            if (ok && !q.exec(statement)) {
                qWarning() << statement << q.lastError().text();
                ok = false;
            }
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prepare"));
    return ok;
}

// Every statement that finishes on a connection opened while it is installed is shown to
// `onStatement` (its text and whether it is the start of a statement or its end), so a test can
// act at a chosen point of the start: cut it off there, or let another program run.
class StatementWatch {
public:
    using Handler = std::function<void(const QString &sql, bool finished)>;
    explicit StatementWatch(Handler handler)
    {
        handler_ = std::move(handler);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&StatementWatch::install));
    }
    ~StatementWatch()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&StatementWatch::install));
        handler_ = nullptr;
    }

private:
    static int install(sqlite3 *db, char **, const void *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementWatch::trace, nullptr);
        return SQLITE_OK;
    }
    static int trace(unsigned type, void *, void *statement, void *)
    {
        if (handler_)
            handler_(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))), type == SQLITE_TRACE_PROFILE);
        return 0;
    }
    static inline Handler handler_;
};

// Today's date part of a series: "yyMMdd" or "yyMM".
QString today(const char *format)
{
    return QDate::currentDate().toString(QLatin1String(format));
}

// A database as an installation older than the counters, the barometer modules, the numbers'
// trimming and the list's keyword index and day counts left it: the shipped one less the counter
// table, one newer module's table, three indexes, the keyword index and the day counts with their
// triggers, with numbers typed with blanks around them (one of today's), records of customers
// (two of one day) and a customer; the shipped database lacks the columns the start adds as it is.
const QStringList kOlderDatabase{
    QStringLiteral("DROP TABLE code_counter"),
    QStringLiteral("DROP TABLE szwd_qyj"),
    QStringLiteral("DROP INDEX idx_szwd_jlbh"),
    QStringLiteral("DROP INDEX idx_szwd_djlx_id"),
    QStringLiteral("DROP INDEX idx_szwd_id_djlx_jdrq"),
    QStringLiteral("DROP TRIGGER szwd_keyword_insert"),
    QStringLiteral("DROP TRIGGER szwd_keyword_delete"),
    QStringLiteral("DROP TRIGGER szwd_keyword_update"),
    QStringLiteral("DROP TABLE szwd_keyword"),
    QStringLiteral("DROP TRIGGER szwd_day_count_insert"),
    QStringLiteral("DROP TRIGGER szwd_day_count_delete"),
    QStringLiteral("DROP TRIGGER szwd_day_count_update"),
    QStringLiteral("DROP TABLE szwd_day_count"),
    QStringLiteral("INSERT INTO szwd (djlx, zsbh, jlbh, wtdw, jdrq) VALUES ('压力检定', 'JDZ240305003 ', ' J24030007', '某化工厂', "
                   "'2024-03-05 09:00:00')"),
    QStringLiteral("INSERT INTO szwd (djlx, zsbh, jlbh, sbmc, jdrq) VALUES ('压力检定', 'JDZ240305004") + QChar(0x3000)
        + QStringLiteral("', 'J24030008\t', '化工厂用压力表', '2024-03-05 10:00:00')"),
    QStringLiteral("INSERT INTO szwd (djlx, zsbh, jlbh) VALUES ('压力检定', 'JDZ") + today("yyMMdd") + QStringLiteral("005 ', 'J")
        + today("yyMM") + QStringLiteral("0012 ')"),
    QStringLiteral("INSERT INTO kh (bh, mc) VALUES ('CT0007', '甲')"),
    QStringLiteral("ALTER TABLE czy DROP COLUMN token"),
};

// The schema (tables with their columns, indexes), the user_version, the counters and the
// stored numbers of a database, one line each.
QStringList databaseDump(QSqlDatabase db)
{
    QStringList lines;
    QSqlQuery q(db);
    q.exec("select type, name from sqlite_master where name not like 'sqlite_%' order by type, name");
    QList<QPair<QString, QString>> objects;
    while (q.next())
        objects.append({q.value(0).toString(), q.value(1).toString()});
    for (const auto &[type, name] : objects)
        lines << type + QLatin1Char(' ') + name
                     + (type == QLatin1String("table") ? QLatin1Char(' ') + columnsOf(db, name).join(QLatin1Char(',')) : QString());
    lines << QStringLiteral("user_version ") + valueOf(db, "PRAGMA user_version").toString();
    for (const char *statement : {"select tbl || '|' || col || '|' || head || '|' || last from code_counter order by 1",
                                  "select zsbh || '|' || jlbh from szwd order by id"}) {
        q.exec(QString::fromLatin1(statement));
        while (q.next())
            lines << q.value(0).toString();
    }
    return lines;
}

// What every completed upgrade of kOlderDatabase must have made, as a list of failures.
QStringList upgradeIncomplete(QSqlDatabase db)
{
    QStringList missing;
    const QStringList sub = columnsOf(db, "szwd_sublljs1"), master = columnsOf(db, "szwd");
    for (const char *c : {"bzzrs", "xszrs", "wcrs", "md1", "xsz1", "bzz1"})
        if (sub.count(c) != 1)
            missing << QStringLiteral("szwd_sublljs1.") + c;
    for (const char *c : {"bssrxh", "bssrxx", "bssrsx", "bsscxh"})
        if (master.count(c) != 1)
            missing << QStringLiteral("szwd.") + c;
    if (columnsOf(db, "czy").count("token") != 1)
        missing << "czy.token";
    if (columnsOf(db, "code_counter") != QStringList{"tbl", "col", "head", "last", "began"})
        missing << "code_counter";
    // Today's series go on from the largest numbers stored (trimmed first), the customers' too;
    // their rounds begin there.
    if (valueOf(db, "select group_concat(tbl || '|' || col || '|' || head || '|' || last || '|' || began, ',') from "
                    "(select * from code_counter where tbl <> '' order by tbl, col, head)")
            .toString()
        != QStringLiteral("kh|bh|CT|7|7,szwd|jlbh|J%1|12|12,szwd|zsbh|JDZ%2|5|5").arg(today("yyMM"), today("yyMMdd")))
        missing << "counters seeded";
    if (columnsOf(db, "szwd_qyj").size() < 5)
        missing << "szwd_qyj";
    for (const char *index : {"idx_szwd_qyj_fid", "idx_szwd_jlbh", "idx_szwd_djlx_id", "idx_szwd_id_djlx_jdrq"})
        if (valueOf(db, QStringLiteral("select count(*) from sqlite_master where type='index' and name='%1'").arg(index)).toInt() != 1)
            missing << index;
    if (valueOf(db, "select group_concat(zsbh || '|' || jlbh, ',') from (select zsbh, jlbh from szwd order by id)").toString()
        != QStringLiteral("JDZ240305003|J24030007,JDZ240305004|J24030008,JDZ") + today("yyMMdd") + QStringLiteral("005|J") + today("yyMM")
               + QStringLiteral("0012"))
        missing << "numbers trimmed";
    if (valueOf(db, "PRAGMA user_version").toInt() != 2)
        missing << "user_version";
    // The keyword index holds the records stored before it, and its triggers keep it in step.
    if (valueOf(db, "select count(*) from sqlite_master where type = 'trigger' and name like 'szwd_keyword_%'").toInt() != 3)
        missing << "keyword index triggers";
    if (valueOf(db, "select group_concat(id, ',') from (select rowid as id from szwd_keyword "
                    "where szwd_keyword match '\"化工厂\"' order by rowid)")
            .toString()
        != valueOf(db, "select group_concat(id, ',') from (select id from szwd where wtdw like '%化工厂%' "
                       "or sbmc like '%化工厂%' order by id)")
               .toString()
        || valueOf(db, "select count(*) from szwd where wtdw like '%化工厂%' or sbmc like '%化工厂%'").toInt() != 2)
        missing << "keyword index";
    // The day counts hold the records stored before them.
    if (valueOf(db, "select count(*) from sqlite_master where type = 'trigger' and name like 'szwd_day_count_%'").toInt() != 3)
        missing << "day count triggers";
    if (valueOf(db, "select group_concat(djlx || '|' || day || '|' || n, ',') from (select * from szwd_day_count order by 1, 2)")
            .toString()
        != valueOf(db, "select group_concat(djlx || '|' || day || '|' || n, ',') from (select djlx, substr(jdrq, 1, 10) as day, "
                       "count(*) as n from szwd where djlx is not null and jdrq is not null group by 1, 2 order by 1, 2)")
               .toString()
        || valueOf(db, "select sum(n) from szwd_day_count where djlx = '压力检定' and day = '2024-03-05'").toInt() != 2)
        missing << "day counts";
    return missing;
}
} // namespace

class TestDataModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsOnShippedDatabase()
    {
        TestEnv env;
        QVERIFY(env.data()->InitOk);
        QCOMPARE(env.data()->Inspector, QStringLiteral("系统管理员"));
        QCOMPARE(env.data()->AmbientTemp, QStringLiteral("25"));
        QCOMPARE(env.data()->Humidity, QStringLiteral("70"));
        QCOMPARE(env.data()->Graduation, QStringLiteral("Pt100"));
        QCOMPARE(env.data()->PressureUnits.size(), 11);
        QCOMPARE(env.data()->PressureUnits.at(2), QStringLiteral("MPa"));
        QVERIFY(env.data()->Link && env.data()->AuxLink);
        QVERIFY(env.seam.infos.isEmpty());
        QVERIFY(env.seam.sqlErrors.isEmpty());
        QCOMPARE(env.data()->rmcl(1)->columnCount(), 19);
        QVERIFY(!env.data()->rmcl(13));
    }

    // A list's ids come in the statement's order with text and number parameters bound; a
    // failing statement shows the error dialog once and gives none.
    void idsOfAStatement()
    {
        TestEnv env;
        Tdm *d = env.data();
        QVERIFY(d->ExecSql("insert into szwd (id, djlx, sbmc) values (7, 'a', 'x'), (9, 'a', 'y'), (12, 'b', 'x'), (15, 'a', 'x')"));
        QVector<qint64> ids{1, 2};
        QVERIFY(d->OpenIds("select id from szwd where djlx = ? and sbmc = ? and id > ? order by id desc", {"a", "x", 6}, ids));
        QCOMPARE(ids, (QVector<qint64>{15, 7}));
        QVERIFY(env.seam.sqlErrors.isEmpty());
        QVERIFY(!d->OpenIds("select id from no_such_table where x = ?", {1}, ids));
        QVERIFY(ids.isEmpty());
        QCOMPARE(env.seam.sqlErrors.size(), 1);
    }

    // Codes are prefix, date part and a counter of the given width; a period with nothing drawn
    // starts at 1 and takes the lowest free number, whatever is stored above it.
    void runningNumbers()
    {
        TestEnv env;
        Tdm *d = env.data();
        const QDate day(2024, 3, 5);
        QCOMPARE(d->NextDatedCode("JDZ", "szwd", "zsbh", 3, "yymmdd", day), QStringLiteral("JDZ240305001"));
        QCOMPARE(d->NextDatedCode("J", "szwd", "jlbh", 4, "yymm", day), QStringLiteral("J24030001"));
        QVERIFY(d->ExecSql("insert into szwd (zsbh, jlbh) values (?, ?)", {"JDZ240305009", "J24030999"}));
        QVERIFY(d->ExecSql("insert into szwd (zsbh, jlbh) values (?, ?)", {"JDZ240305001", "J24030001"}));
        QCOMPARE(d->NextDatedCode("JDZ", "szwd", "zsbh", 3, "yymmdd", day), QStringLiteral("JDZ240305002"));
        QCOMPARE(d->NextDatedCode("J", "szwd", "jlbh", 4, "yymm", day), QStringLiteral("J24030002"));
        QCOMPARE(d->NextCode("CT", "szwd", "sbmc", 4), QStringLiteral("CT0001"));
        QCOMPARE(d->NextDatedCode("JDZ", "szwd", "zsbh", 2, "yymmdd", day.addDays(1)), QStringLiteral("JDZ24030601"));
        QCOMPARE(d->NextSeriesCode(codeseries::kOrder, day), QStringLiteral("DD240305001"));
        QCOMPARE(d->NextSeriesCode(codeseries::kAsset, day, CodeUse::Propose, QStringLiteral("YQ")), QStringLiteral("YQ2403050001"));
        QVERIFY(env.seam.infos.isEmpty());

        // A hand-typed code with letters in its counter never leads to a number handed out twice.
        const QDate other(2024, 4, 1);
        QVERIFY(d->ExecSql("insert into szwd (zsbh) values (?)", {"JDZ240401001"}));
        QVERIFY(d->ExecSql("insert into szwd (zsbh) values (?)", {"JDZ24040100X"}));
        QCOMPARE(d->NextDatedCode("JDZ", "szwd", "zsbh", 3, "yymmdd", other), QStringLiteral("JDZ240401002"));
        // A hostile table name never reaches SQL.
        QCOMPARE(d->NextDatedCode("J", "szwd; drop table szwd", "jlbh", 4, "yymm", day), QString());
        QVERIFY(columnsOf(d->ADOC, "szwd").contains("zsbh"));
    }

    // A number drawn once is not handed out again when its record is deleted; proposing only
    // looks; the first number of each period is still 001.
    void drawnNumbersAreNotHandedOutAgain()
    {
        TestEnv env;
        Tdm *d = env.data();
        const QDate day(2024, 3, 5);
        const auto propose = [&](const QDate &on) { return d->NextDatedCode("JDZ", "szwd", "zsbh", 3, "yymmdd", on); };
        const auto draw = [&](const QDate &on) { return d->NextDatedCode("JDZ", "szwd", "zsbh", 3, "yymmdd", on, CodeUse::Draw); };
        QCOMPARE(propose(day), QStringLiteral("JDZ240305001"));
        QCOMPARE(propose(day), QStringLiteral("JDZ240305001"));
        QCOMPARE(draw(day), QStringLiteral("JDZ240305001"));
        QVERIFY(d->ExecSql("insert into szwd (zsbh) values (?)", {"JDZ240305001"}));
        QCOMPARE(draw(day), QStringLiteral("JDZ240305002"));
        QVERIFY(d->ExecSql("insert into szwd (zsbh) values (?)", {"JDZ240305002"}));
        QVERIFY(d->ExecSql("delete from szwd"));
        QCOMPARE(propose(day), QStringLiteral("JDZ240305003"));
        QCOMPARE(draw(day), QStringLiteral("JDZ240305003"));
        QCOMPARE(propose(day.addDays(1)), QStringLiteral("JDZ240306001"));
        // Other columns and prefixes keep their own counters.
        QCOMPARE(d->NextDatedCode("J", "szwd", "jlbh", 4, "yymm", day), QStringLiteral("J24030001"));
        QCOMPARE(d->NextCode("CT", "kh", "bh", 4, CodeUse::Draw), QStringLiteral("CT0001"));
        QCOMPARE(d->NextCode("CT", "kh", "bh", 4), QStringLiteral("CT0002"));
        // A drawn counter that reached the capacity is refused as a stored one is.
        QVERIFY(d->ExecSql("update code_counter set last=999 where head='JDZ240305'"));
        QCOMPARE(propose(day), QString());
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    // A code typed at the end of the day's series does not stop the numbering: the counter
    // goes on from the last number it drew, taking the lowest number above it that no record
    // holds; only a counter with no free number left is refused.
    void typedNumbersLeaveTheSeriesGoing()
    {
        TestEnv env;
        Tdm *d = env.data();
        const QDate day(2024, 3, 5);
        const auto draw = [&] { return d->NextDatedCode("JDZ", "szwd", "zsbh", 3, "yymmdd", day, CodeUse::Draw); };
        const auto store = [&](const QString &code) {
            return d->ExecSql("insert into szwd (zsbh) values (?)", {code});
        };
        // Nothing drawn yet, the day's only code typed as the last of the series: 001 is free.
        QVERIFY(store("JDZ240305999"));
        QCOMPARE(d->NextDatedCode("JDZ", "szwd", "zsbh", 3, "yymmdd", day), QStringLiteral("JDZ240305001"));
        QCOMPARE(draw(), QStringLiteral("JDZ240305001"));
        QVERIFY(store("JDZ240305001"));
        // Drawn 1; 002 and 003 typed meanwhile: the next free above 1 is 004.
        QVERIFY(store("JDZ240305002"));
        QVERIFY(store("JDZ240305003"));
        QCOMPARE(draw(), QStringLiteral("JDZ240305004"));
        QVERIFY(store("JDZ240305004"));
        QVERIFY(env.seam.infos.isEmpty());
        // Every number from 005 to 998 taken as well (999 was typed): nothing free is left above
        // the counter, and the counter says so instead of handing a number out twice.
        QVERIFY(d->ExecSql("with recursive n(x) as (select 5 union all select x + 1 from n where x < 998) "
                           "insert into szwd (zsbh) select printf('JDZ240305%03d', x) from n"));
        QCOMPARE(draw(), QString());
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY(env.seam.infos.first().contains(QStringLiteral("JDZ240305")));
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    // A counter at the series' end goes round to the free numbers below the one its round began
    // at and is full only when it comes back there: it never hands out a number it handed out
    // before (even when that record is gone) nor one that a record holds. A seeded counter (an
    // upgraded database) began at the largest code stored then; a fresh one at 1; one kept
    // before rounds were recorded is taken as begun at its last number.
    void counterAtTheEndGoesRound_data()
    {
        QTest::addColumn<QString>("counter");     // last|began of 2024-03-05's certificates; began "" unknown
        QTest::addColumn<QStringList>("stored");  // counters stored
        QTest::addColumn<bool>("keep");           // the drawn records stay (else each is deleted)
        QTest::addColumn<QStringList>("drawn");   // the counters drawn next, in order
        QTest::addColumn<bool>("full");           // then the counter is full
        const QStringList older{"001", "002", "003", "998"};
        QTest::newRow("seeded at 998") << "998|998" << older << true << QStringList{"999", "004", "005"} << false;
        QTest::newRow("seeded at 998, records deleted") << "998|998" << older << false << QStringList{"999", "004", "005"} << false;
        QTest::newRow("seeded at 998, 999 typed") << "998|998" << (older + QStringList{"999"}) << true
                                                  << QStringList{"004", "005"} << false;
        QTest::newRow("seeded at 997, 999 typed") << "997|997" << QStringList{"001", "997", "999"} << true
                                                  << QStringList{"998", "002", "003"} << false;
        QTest::newRow("gone round, the free ones below") << "4|998" << QStringList{"001", "002", "003", "004", "006"} << true
                                                         << QStringList{"005", "007"} << false;
        QTest::newRow("gone round, up to where it began") << "995|997" << QStringList{"996", "997"} << true << QStringList{}
                                                          << true;
        QTest::newRow("from 1 to its end") << "999|1" << QStringList{"999"} << true << QStringList{} << true;
        QTest::newRow("kept before rounds were recorded") << "999|" << QStringList{"001", "999"} << true
                                                          << QStringList{"002", "003"} << false;
    }
    void counterAtTheEndGoesRound()
    {
        QFETCH(QString, counter);
        QFETCH(QStringList, stored);
        QFETCH(bool, keep);
        QFETCH(QStringList, drawn);
        QFETCH(bool, full);
        TestEnv env;
        Tdm *d = env.data();
        const QStringList parts = counter.split(QLatin1Char('|'));
        QVERIFY(d->ExecSql("insert into code_counter (tbl, col, head, last, began) values ('szwd', 'zsbh', 'JDZ240305', ?, ?)",
                           {parts.at(0).toInt(), parts.at(1).isEmpty() ? QVariant() : QVariant(parts.at(1).toInt())}));
        for (const QString &c : stored)
            QVERIFY(d->ExecSql("insert into szwd (zsbh) values (?)", {"JDZ240305" + c}));
        const auto draw = [&] { return d->NextDatedCode("JDZ", "szwd", "zsbh", 3, "yymmdd", QDate(2024, 3, 5), CodeUse::Draw); };
        for (const QString &c : drawn) {
            QCOMPARE(draw(), "JDZ240305" + c);
            QVERIFY(d->ExecSql("insert into szwd (zsbh) values (?)", {"JDZ240305" + c}));
            if (!keep)
                QVERIFY(d->ExecSql("delete from szwd where zsbh=?", {"JDZ240305" + c}));
        }
        QCOMPARE(env.seam.infos, QStringList());
        if (full) {
            QCOMPARE(draw(), QString());
            QCOMPARE(env.seam.infos,
                     QStringList{QStringLiteral("编号 JDZ240305 的流水号已用完（最多 999 个），无法生成新的编号！")});
        }
        QCOMPARE(env.seam.sqlErrors, QStringList());
    }

    // A period with no counter row yet starts at 001 and takes the lowest free number, whatever
    // was typed before the first draw, also in a database whose counters an earlier version made
    // (with the row of the day they began): its periods were seeded by the upgrade.
    void periodWithoutCounterStartsAtTheLowestFree_data()
    {
        QTest::addColumn<QString>("countersBegan"); // the older database's start row; empty: none
        QTest::addColumn<QStringList>("typed");     // counters typed by hand on 2024-03-05
        QTest::addColumn<QStringList>("drawn");     // the counters drawn next, in order
        QTest::newRow("first of the day typed near the end") << "" << QStringList{"998"} << QStringList{"001", "002", "003"};
        QTest::newRow("first of the day typed in the middle") << "" << QStringList{"340"} << QStringList{"001", "002"};
        QTest::newRow("the last of the series typed") << "" << QStringList{"999"} << QStringList{"001", "002"};
        QTest::newRow("the first ones typed") << "" << QStringList{"001", "002", "004"} << QStringList{"003", "005"};
        QTest::newRow("counters of an earlier version, the period they began") << "20240305" << QStringList{"340"}
                                                                               << QStringList{"001", "002"};
        QTest::newRow("counters of an earlier version, a later period") << "20240304" << QStringList{"340"}
                                                                        << QStringList{"001", "002"};
    }
    void periodWithoutCounterStartsAtTheLowestFree()
    {
        QFETCH(QString, countersBegan);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, drawn);
        TestEnv env;
        Tdm *d = env.data();
        if (!countersBegan.isEmpty())
            QVERIFY(d->ExecSql("insert into code_counter (tbl, col, head, last) values ('', '', '', ?)", {countersBegan.toInt()}));
        for (const QString &counter : typed)
            QVERIFY(d->ExecSql("insert into szwd (zsbh) values (?)", {"JDZ240305" + counter}));
        for (const QString &counter : drawn) {
            const QString code = d->NextDatedCode("JDZ", "szwd", "zsbh", 3, "yymmdd", QDate(2024, 3, 5), CodeUse::Draw);
            QCOMPARE(code, "JDZ240305" + counter);
            QVERIFY(d->ExecSql("insert into szwd (zsbh) values (?)", {code}));
        }
        QCOMPARE(env.seam.infos, QStringList());
        QCOMPARE(env.seam.sqlErrors, QStringList());
    }

    void nextIdAndCopy()
    {
        TestEnv env;
        Tdm *d = env.data();
        QCOMPARE(d->NextId("szwd"), 1);
        QVERIFY(d->ExecSql("insert into szwd (id, zsbh, jlbh, jdrq, jdjl, sbmc) values (41, 'JDZ1', 'J1', '2024-01-01', '合格', 'x')"));
        QCOMPARE(d->NextId("szwd"), 42);

        QVERIFY(d->OpenQuery(d->q_copy, "select * from szwd where id=?", {41}));
        QVERIFY(d->q_copy.next());
        QSqlRecord target = d->q_copy.record();
        target.clearValues();
        Tdm::CopyRecordFields(d->q_copy.record(), target);
        QCOMPARE(target.value("sbmc").toString(), QStringLiteral("x"));
        for (const char *kept : {"id", "zsbh", "jlbh", "jdrq", "jdjl"})
            QVERIFY2(target.isNull(kept), kept);
    }

    void failingStatementShowsIt()
    {
        TestEnv env;
        const QString bad = QStringLiteral("select nosuchcolumn from szwd");
        QVERIFY(!env.data()->OpenQuery(env.data()->q_temp, bad));
        QVERIFY(!env.data()->ExecSql("update nosuchtable set a=1"));
        QCOMPARE(env.seam.sqlErrors, QStringList({bad, QStringLiteral("update nosuchtable set a=1")}));
    }

    void valuesAreBound()
    {
        TestEnv env;
        const QString hostile = QStringLiteral("x'); drop table szwd; --");
        QVERIFY(env.data()->ExecSql("insert into szwd (sbmc) values (?)", {hostile}));
        QVERIFY(env.data()->OpenQuery(env.data()->q_temp, "select sbmc from szwd"));
        QVERIFY(env.data()->q_temp.next());
        QCOMPARE(env.data()->q_temp.value(0).toString(), hostile);
    }

    void reorderStatement_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no marks") << "select * from szwd order by jdrq" << false << false << "select * from szwd";
        QTest::newRow("up becomes asc") << "select * from szwd order by jdrq desc" << true << true
                                        << "select * from szwd order by zsbh";
        QTest::newRow("down becomes desc") << "select * from szwd where a=1" << true << false
                                           << "select * from szwd where a=1 order by zsbh DESC";
        QTest::newRow("column named order") << "select orderno from t where borders=1" << true << true
                                            << "select orderno from t where borders=1 order by zsbh";
    }
    void reorderStatement()
    {
        QFETCH(QString, statement);
        QFETCH(bool, marked);
        QFETCH(bool, up);
        QFETCH(QString, expected);
        QList<SortMark> marks;
        if (marked)
            marks.append({QStringLiteral("zsbh"), up});
        QCOMPARE(ReorderStatement(statement, marks), expected);
        if (marked)
            QCOMPARE(marks.first().up, !up);
    }

    void reorderByGridQuotesTheColumn()
    {
        // The clicked column's name comes from the list's own statement; it reaches the new
        // order clause quoted, so a name that is also an SQL word sorts like any other.
        TestEnv env;
        QVERIFY(env.data()->ExecSql("insert into bzj (mc) values (?), (?), (?)", {"乙", "甲", "丙"}));
        SqlListModel model;
        QVERIFY(model.open(QStringLiteral("select id, mc as \"order\" from bzj where id > ? order by id"), {0}));
        QTableView grid;
        grid.setModel(&model);
        grid.horizontalHeader()->setSortIndicatorShown(true);
        grid.horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
        env.data()->ReorderByGrid(&grid, &model);
        QVERIFY(env.seam.sqlErrors.isEmpty());
        QStringList names;
        for (int r = 0; r < model.rowCount(); ++r)
            names << model.data(model.index(r, 1)).toString();
        QCOMPARE(names, QStringList({"丙", "乙", "甲"})); // ascending text order
        QCOMPARE(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void gridWidths()
    {
        TestEnv env;
        QStandardItemModel model(0, 3);
        QTableView grid;
        grid.setObjectName("DBGridEh1");
        grid.setModel(&model);
        grid.setColumnWidth(0, 120);
        grid.setColumnWidth(1, 45);
        env.data()->SaveGridWidths("fmszwd", &grid);
        QCOMPARE(env.data()->RzReg.ReadInteger("fmszwd", "DBGridEh10", 0), 120);
        QVERIFY(env.data()->RzReg.WriteInteger("fmszwd", "DBGridEh12", 0)); // 0 keeps the design

        QTableView other;
        other.setObjectName("DBGridEh1");
        other.setModel(&model);
        other.setColumnWidth(2, 77);
        env.data()->LoadGridWidths("fmszwd", &other);
        QCOMPARE(other.columnWidth(0), 120);
        QCOMPARE(other.columnWidth(1), 45);
        QCOMPARE(other.columnWidth(2), 77);
    }

    void signalModeText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("tc") << "热电偶 K" << "2" << "内部补偿";
        QTest::newRow("rtd") << "热电阻 Pt100" << "3" << "四线制";
        QTest::newRow("current") << "直流电流" << "1" << "内部供电 带24V";
        QTest::newRow("other") << "直流电压" << "1" << "";
        QTest::newRow("bad code") << "热电偶 K" << "4" << "";
    }
    void signalModeText()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(Tdm::SignalModeText(name, code), text);
    }
};

class TestDataModuleStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void upgradesOldDatabases_data()
    {
        QTest::addColumn<bool>("hasFirstGroup");
        QTest::newRow("none of the columns") << false;
        QTest::newRow("first group present") << true;
    }
    void upgradesOldDatabases()
    {
        QFETCH(bool, hasFirstGroup);
        TestEnv env(TestEnv::NotStarted);
        {
            auto db = QSqlDatabase::addDatabase("QSQLITE", "prep");
            db.setDatabaseName(env.path("DB.db"));
            QVERIFY(db.open());
            QVERIFY(!columnsOf(db, "szwd_sublljs1").contains("bzzrs"));
            QVERIFY(!columnsOf(db, "szwd").contains("bssrxh"));
            // A database from before the number counters.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE code_counter")));
            if (hasFirstGroup)
                for (const char *c : {"bzzrs", "xszrs", "wcrs"})
                    QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE szwd_sublljs1 ADD %1 VARCHAR(20)").arg(c)));
            db.close();
        }
        QSqlDatabase::removeDatabase("prep");
        QVERIFY(env.startDataModule());
        const QStringList sub = columnsOf(env.data()->ADOC, "szwd_sublljs1");
        const QStringList main = columnsOf(env.data()->ADOC, "szwd");
        for (const char *c : {"bzzrs", "xszrs", "wcrs", "md1", "xsz1", "bzz1"})
            QCOMPARE(sub.count(c), 1);
        for (const char *c : {"bssrxh", "bssrxx", "bssrsx", "bsscxh"})
            QCOMPARE(main.count(c), 1);
        QCOMPARE(columnsOf(env.data()->ADOC, "code_counter"), (QStringList{"tbl", "col", "head", "last", "began"}));
        QVERIFY(env.seam.sqlErrors.isEmpty());
        // A second start finds nothing to add.
        env.startDataModule();
        QVERIFY(env.seam.sqlErrors.isEmpty());
        QCOMPARE(columnsOf(env.data()->ADOC, "szwd_sublljs1"), sub);
    }

    // A database from before the newer modules lacks their tables: the start makes them as a
    // new database has them (columns and indexes), and a second start finds nothing to make.
    void createsTablesOfNewerModules()
    {
        const QStringList tables{QStringLiteral("szwd_qyj"), QStringLiteral("szwd_subbsq1"), QStringLiteral("szwd_subylkzq")};
        TestEnv env(TestEnv::NotStarted);
        QMap<QString, QStringList> shipped;
        {
            auto db = QSqlDatabase::addDatabase("QSQLITE", "prep");
            db.setDatabaseName(env.path("DB.db"));
            QVERIFY(db.open());
            for (const QString &table : tables) {
                shipped[table] = columnsOf(db, table);
                QVERIFY(shipped[table].size() > 5);
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE %1").arg(table)));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("prep");
        QVERIFY(env.startDataModule());
        QVERIFY(env.seam.sqlErrors.isEmpty());
        for (const QString &table : tables) {
            QCOMPARE(columnsOf(env.data()->ADOC, table), shipped[table]);
            QSqlQuery q(env.data()->ADOC);
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'idx_%1_fid'")
                               .arg(table)) && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        QVERIFY(env.startDataModule());
        QVERIFY(env.seam.sqlErrors.isEmpty());
        QCOMPARE(columnsOf(env.data()->ADOC, tables.first()), shipped[tables.first()]);
    }

    void missingDatabaseIsNotCreated_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("main") << "DB.db" << "数据库连接出错，系统自动退出";
        QTest::newRow("copy") << "copy.db" << "数据库连接出错，系统自动退出\n无法打开第二数据库“copy.db”（%1）";
    }
    void missingDatabaseIsNotCreated()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        TestEnv env(TestEnv::NotStarted);
        QVERIFY(QFile::remove(env.path(file)));
        QVERIFY(!env.startDataModule());
        QVERIFY(!env.data()->InitOk);
        QCOMPARE(env.seam.infos, QStringList{message.contains("%1") ? message.arg(env.path(file)) : message});
        QVERIFY(!QFile::exists(env.path(file)));
    }

    // A database without what the start reads, or one that cannot be written, ends the start
    // with one message that says why; no statement error is shown.
    void incompleteOrUnwritableDatabaseEndsStart_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("readOnlyFormat");
        QTest::addColumn<QString>("message");
        QTest::newRow("accounts table missing")
            << QStringList{"drop table czy"} << false << "数据库“%1”不是本系统的完整数据库，缺少：czy。系统自动退出";
        QTest::newRow("two columns missing")
            << QStringList{"alter table bzj rename column zhyxq to zhyxq_old", "alter table sbxx rename column jlrq to jlrq_old"} << false
            << "数据库“%1”不是本系统的完整数据库，缺少：bzj.zhyxq、sbxx.jlrq。系统自动退出";
        QTest::newRow("written by a newer format, read-only")
            << QStringList{} << true << "数据库“%1”不能写入：数据库只能以只读方式打开（只读的文件系统，或文件由更新的程序版本写成）。系统自动退出";
    }
    void incompleteOrUnwritableDatabaseEndsStart()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, readOnlyFormat);
        QFETCH(QString, message);
        TestEnv env(TestEnv::NotStarted);
        const QString path = env.path("DB.db");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prepare"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const QString &statement : statements)
                QVERIFY2(q.exec(statement), qPrintable(statement));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("prepare"));
        if (readOnlyFormat) {
            // A file-format write version above 2 makes SQLite open the file read-only for
            // everyone, root included, which file permissions would not.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(18));
            QVERIFY(f.write(QByteArray(1, char(3))) == 1);
        }
        QVERIFY(!env.startDataModule());
        QVERIFY(!env.data()->InitOk);
        QCOMPARE(env.seam.infos, QStringList{message.arg(path)});
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }

    void brokenDatabaseFails()
    {
        TestEnv env(TestEnv::NotStarted);
        QFile garbage(env.path("DB.db"));
        QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        QVERIFY(!env.startDataModule());
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("数据库连接出错，系统自动退出")});
    }

    void missingSettingsFile()
    {
        TestEnv env(TestEnv::NotStarted);
        QVERIFY(QFile::rename(env.path("sysfile.ini"), env.path("elsewhere.ini")));
        // First a wrong file, then the user cancels.
        env.seam.fileNames << env.path("elsewhere.ini");
        QVERIFY(!env.startDataModule());
        QCOMPARE(env.seam.infos, QStringList({QStringLiteral("配置文件丢失，请指定"),
                                              QStringLiteral("指定的文件不正确，重新指定"),
                                              QStringLiteral("配置文件不存在，系统无法运行")}));
        QCOMPARE(env.seam.dialogCaptions.first(), QStringLiteral("请指定 sysfile.ini 的位置"));
    }

    void settingsFileChosenByUser()
    {
        TestEnv env(TestEnv::NotStarted);
        QDir(env.dir()).mkdir("conf");
        QFile::rename(env.path("sysfile.ini"), env.path("conf/sysfile.ini"));
        IniFile moved(env.path("conf/sysfile.ini"));
        moved.WriteString("system", "database1", env.path("DB.db"));
        env.seam.fileNames << env.path("conf/sysfile.ini");
        QVERIFY(env.startDataModule());
        QCOMPARE(env.data()->RzReg.fileName(), env.path("conf/sysfile.ini"));
    }
};

// The start's upgrade of an older database is one transaction: cut off anywhere, the next start
// does all of it; a second program starting at the same moment finds it done; a database held
// by another program stops the start with a message that says so.
class TestDatabaseUpgrade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void upgradeCutOffIsCompletedByTheNextStart_data()
    {
        // Each statement the upgrade of kOlderDatabase runs, by a text it holds.
        QTest::addColumn<QString>("statement");
        for (const char *statement :
             {"CREATE TABLE code_counter", "CREATE TABLE szwd_qyj", "CREATE INDEX idx_szwd_qyj_fid",
              "ADD bzzrs", "ADD xszrs", "ADD wcrs", "ADD md1", "ADD xsz1", "ADD bzz1", "ADD bssrxh", "ADD bssrxx",
              "ADD bssrsx", "ADD bsscxh", "ADD token", "CREATE INDEX idx_szwd_jlbh", "CREATE INDEX idx_szwd_djlx_id",
              "CREATE INDEX idx_szwd_id_djlx_jdrq",
              "CREATE VIRTUAL TABLE szwd_keyword", "CREATE TRIGGER szwd_keyword_insert", "CREATE TRIGGER szwd_keyword_delete",
              "CREATE TRIGGER szwd_keyword_update", "CREATE TABLE szwd_day_count", "CREATE TRIGGER szwd_day_count_insert",
              "CREATE TRIGGER szwd_day_count_delete", "CREATE TRIGGER szwd_day_count_update", "UPDATE szwd SET zsbh",
              "INSERT OR IGNORE INTO code_counter (tbl, col, head, last, began) SELECT 'szwd', 'zsbh'",
              "INSERT OR IGNORE INTO code_counter (tbl, col, head, last, began) SELECT 'kh'", "PRAGMA user_version",
              "VALUES ('rebuild')", "DELETE FROM szwd_day_count", "INSERT INTO szwd_day_count"})
            QTest::newRow(statement) << QString::fromLatin1(statement);
    }
    void upgradeCutOffIsCompletedByTheNextStart()
    {
        QFETCH(QString, statement);
        QTemporaryDir killed; // what a program killed right after that statement leaves on disk
        QStringList uninterrupted; // the database as the start that ran to its end left it
        {
            TestEnv env(TestEnv::NotStarted);
            QVERIFY(prepareDatabase(env.path("DB.db"), kOlderDatabase));
            bool cut = false;
            {
                StatementWatch watch([&](const QString &sql, bool finished) {
                    if (cut || !finished || !sql.contains(statement))
                        return;
                    cut = true;
                    for (const QString &file : {QStringLiteral("DB.db"), QStringLiteral("DB.db-journal")})
                        if (QFile::exists(env.path(file)))
                            QVERIFY(QFile::copy(env.path(file), killed.filePath(file)));
                });
                QVERIFY(env.startDataModule());
            }
            QVERIFY2(cut, "the upgrade ran no such statement");
            uninterrupted = databaseDump(env.data()->ADOC);
        }
        TestEnv next(TestEnv::NotStarted);
        QVERIFY(QFile::remove(next.path("DB.db")));
        for (const QString &file : QDir(killed.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(killed.filePath(file), next.path(file)));
        QVERIFY(next.startDataModule());
        // The next start leaves what an uninterrupted one leaves, and that is the whole upgrade.
        QCOMPARE(databaseDump(next.data()->ADOC), uninterrupted);
        QCOMPARE(upgradeIncomplete(next.data()->ADOC), QStringList());
        QCOMPARE(next.seam.infos, QStringList());
        QCOMPARE(next.seam.sqlErrors, QStringList());
    }

    // A step of the upgrade that fails (here the keyword index, whose table name a stray table
    // of the database holds) ends the start with a message naming the failure, and the database
    // is left exactly as it was: none of the steps before it stays.
    void failedStepLeavesTheDatabaseAsItWas()
    {
        TestEnv env(TestEnv::NotStarted);
        QVERIFY(prepareDatabase(env.path("DB.db"), kOlderDatabase + QStringList{"CREATE TABLE szwd_keyword_data (x)"}));
        QStringList before;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("before"));
            db.setDatabaseName(env.path("DB.db"));
            QVERIFY(db.open());
            before = databaseDump(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("before"));
        QVERIFY(!env.startDataModule());
        QCOMPARE(env.seam.infos.size(), 1);
        QVERIFY2(env.seam.infos.first().startsWith(QStringLiteral("数据库“%1”升级失败：").arg(env.path("DB.db")))
                     && env.seam.infos.first().contains(QStringLiteral("szwd_keyword"))
                     && env.seam.infos.first().endsWith(QStringLiteral("本系统没有对它作任何改动。系统自动退出")),
                 qPrintable(env.seam.infos.first()));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("after"));
        db.setDatabaseName(env.path("DB.db"));
        QVERIFY(db.open());
        QCOMPARE(databaseDump(db), before);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("after"));
    }

    // Another program starting at the same moment upgrades the database while this start waits
    // for the write lock: this one finds it done instead of making a table a second time.
    void secondProgramFindsTheUpgradeDone()
    {
        TestEnv env(TestEnv::NotStarted);
        QVERIFY(prepareDatabase(env.path("DB.db"), kOlderDatabase));
        QStringList others{QStringLiteral("BEGIN IMMEDIATE")};
        {
            QSqlDatabase shipped = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shipped"));
            shipped.setDatabaseName(TestEnv::templateDir() + QStringLiteral("/DB.db"));
            QVERIFY(shipped.open());
            QSqlQuery q(shipped);
            QVERIFY(q.exec("select sql from sqlite_master where name in ('code_counter', 'szwd_qyj', 'idx_szwd_qyj_fid') "
                           "order by type='index'"));
            while (q.next())
                others << q.value(0).toString();
            q.finish();
            shipped.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("shipped"));
        QCOMPARE(others.size(), 4);
        // An earlier version's upgrade, today: its counters, and the row of the day they began.
        others << QStringLiteral("INSERT INTO code_counter (tbl, col, head, last) VALUES ('', '', '', %1)").arg(today("yyyyMMdd"));
        for (const char *column : {"bzzrs", "xszrs", "wcrs", "md1", "xsz1", "bzz1"})
            others << QStringLiteral("ALTER TABLE szwd_sublljs1 ADD %1 VARCHAR(20) NULL").arg(column);
        for (const char *column : {"bssrxh", "bssrxx", "bssrsx", "bsscxh"})
            others << QStringLiteral("ALTER TABLE szwd ADD %1 VARCHAR(50) NULL").arg(column);
        others << QStringLiteral("ALTER TABLE czy ADD token TEXT NULL") << QStringLiteral("COMMIT");

        bool otherRan = false;
        {
            StatementWatch watch([&](const QString &sql, bool finished) {
                if (otherRan || finished || !sql.startsWith(QStringLiteral("BEGIN")))
                    return;
                otherRan = true;
                sqlite3 *other = nullptr;
                QCOMPARE(sqlite3_open_v2(env.path("DB.db").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
                sqlite3_busy_timeout(other, 5000);
                for (const QString &statement : std::as_const(others))
                    QVERIFY2(sqlite3_exec(other, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK,
                             sqlite3_errmsg(other));
                sqlite3_close(other);
            });
            QVERIFY(env.startDataModule());
        }
        QVERIFY(otherRan);
        QCOMPARE(env.seam.sqlErrors, QStringList());
        QCOMPARE(env.seam.infos, QStringList());
        QCOMPARE(upgradeIncomplete(env.data()->ADOC), QStringList());
        QCOMPARE(valueOf(env.data()->ADOC, "select last from code_counter where tbl=''").toString(), today("yyyyMMdd"));
    }

    // Every numbered series of an older database goes on from the largest number of its current
    // period stored before the upgrade: per series and, for assets, per category (whatever its
    // code holds, a wildcard or a "%1" included). Numbers of other
    // periods, with letters in their counter or of another width do not count; a period whose
    // largest number is the last of the series gets no counter (it starts at 001 and takes the
    // lowest free number, as it did before).
    void upgradeSeedsEveryNumberedSeries()
    {
        TestEnv env(TestEnv::NotStarted);
        QStringList statements{QStringLiteral("DROP TABLE code_counter"),
                               QStringLiteral("INSERT INTO sbfl (fldm, flmc) VALUES ('YQ', '仪器'), ('BZ', '标准器'), ('KB', '空'), "
                                              "('Z%1*', '其他')")};
        QStringList expected;
        int largest = 3;
        for (const CodeSeries *series : codeseries::kAll) {
            QString format = QString::fromLatin1(series->dateFormat);
            format.replace(QStringLiteral("mm"), QStringLiteral("MM"));
            const QString date = format.isEmpty() ? QString() : QDate::currentDate().toString(format);
            const QString earlier = format.isEmpty() ? QString() : QDate(2024, 3, 5).toString(format);
            const QStringList prefixes = *series->prefix ? QStringList{QString::fromLatin1(series->prefix)}
                                                         : QStringList{QStringLiteral("YQ"), QStringLiteral("BZ"), QStringLiteral("Z%1*")};
            for (const QString &prefix : prefixes) {
                const QString head = prefix + date;
                const auto code = [&](const QString &h, int counter, int width) {
                    return h + QStringLiteral("%1").arg(counter, width, 10, QLatin1Char('0'));
                };
                ++largest;
                QStringList codes{code(head, 1, series->width), code(head, largest, series->width), head + QStringLiteral("99X"),
                                  code(head, 7, series->width + 1)};
                if (!earlier.isEmpty())
                    codes << code(prefix + earlier, largest + 50, series->width);
                for (const QString &c : std::as_const(codes))
                    statements << QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')").arg(series->table, series->column, c);
                expected << QStringLiteral("%1|%2|%3|%4").arg(series->table, series->column, head, QString::number(largest));
            }
        }
        // The last number of the day's orders stored: no counter for them.
        statements << "INSERT INTO jddd (bh) VALUES ('DD" + today("yyMMdd") + "999')";
        expected.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("jddd|")); });
        expected.sort();
        QVERIFY(prepareDatabase(env.path("DB.db"), statements));
        QVERIFY(env.startDataModule());
        QStringList counters;
        QSqlQuery q(env.data()->ADOC);
        QVERIFY(q.exec("select tbl || '|' || col || '|' || head || '|' || last from code_counter order by 1"));
        while (q.next())
            counters << q.value(0).toString();
        QCOMPARE(counters, expected);
        QCOMPARE(valueOf(env.data()->ADOC, "PRAGMA user_version").toInt(), 2);
        QCOMPARE(env.seam.infos, QStringList());
        QCOMPARE(env.seam.sqlErrors, QStringList());
        // The orders of the day start at 001 and take the lowest free number (001 is stored).
        QCOMPARE(env.data()->NextSeriesCode(codeseries::kOrder), "DD" + today("yyMMdd") + "002");
    }

    // A database whose counters an earlier version made (with the row of the day they began) and
    // whose numbers it trimmed: the periods that began by that day and have no counter yet are
    // seeded from the largest stored number; a period with a counter keeps it; a period that
    // began after that day was numbered by its counter only. The counters get the column of
    // where their rounds began: a seeded one begins at its seed, a kept one does not know.
    void earlierVersionsCountersAreSeeded_data()
    {
        QTest::addColumn<QString>("countersBegan");
        QTest::addColumn<QStringList>("expected");
        const QString day = today("yyMMdd"), month = today("yyMM");
        QTest::newRow("began today") << today("yyyyMMdd")
                                     << QStringList{"|||" + today("yyyyMMdd") + "|", "jddd|bh|DD" + day + "|2|", "kh|bh|CT|8|8",
                                                    "szwd|jlbh|J" + month + "|40|40", "szwd|zsbh|JDZ" + day + "|6|6"};
        QTest::newRow("began in 2024") << "20240305"
                                       << QStringList{"|||20240305|", "jddd|bh|DD" + day + "|2|", "kh|bh|CT|8|8"};
    }
    void earlierVersionsCountersAreSeeded()
    {
        QFETCH(QString, countersBegan);
        QFETCH(QStringList, expected);
        expected.sort(); // as the database orders them
        TestEnv env(TestEnv::NotStarted);
        const QString day = today("yyMMdd"), month = today("yyMM");
        QVERIFY(prepareDatabase(env.path("DB.db"),
                                {QStringLiteral("ALTER TABLE code_counter DROP COLUMN began"),
                                 QStringLiteral("INSERT INTO code_counter VALUES ('', '', '', %1)").arg(countersBegan),
                                 QStringLiteral("INSERT INTO code_counter VALUES ('jddd', 'bh', 'DD%1', 2)").arg(day),
                                 "INSERT INTO jddd (bh) VALUES ('DD" + day + "001'), ('DD" + day + "009')",
                                 "INSERT INTO szwd (zsbh, jlbh) VALUES ('JDZ" + day + "006', 'J" + month + "0040')",
                                 QStringLiteral("INSERT INTO kh (bh) VALUES ('CT0008')"), QStringLiteral("PRAGMA user_version = 1")}));
        QVERIFY(env.startDataModule());
        QStringList counters;
        QSqlQuery q(env.data()->ADOC);
        QVERIFY(q.exec("select tbl || '|' || col || '|' || head || '|' || last || '|' || ifnull(began, '') from code_counter "
                       "order by 1"));
        while (q.next())
            counters << q.value(0).toString();
        QCOMPARE(counters, expected);
        QCOMPARE(valueOf(env.data()->ADOC, "PRAGMA user_version").toInt(), 2);
        QCOMPARE(env.seam.sqlErrors, QStringList());
    }

    // An upgrade that takes a while (a large database's numbers trimmed once) runs while the
    // screen is painted: the wait popup says what is being done until it is over, then goes.
    void slowUpgradeShowsTheWaitPopup()
    {
        TestEnv env(TestEnv::NotStarted);
        QVERIFY(prepareDatabase(env.path("DB.db"), kOlderDatabase));
        int ticks = 0;
        QString shown;
        QTimer painter;
        painter.setInterval(20);
        QObject::connect(&painter, &QTimer::timeout, [&] {
            ++ticks;
            if (TFmwait::exists() && TFmwait::instance()->isVisible())
                shown = TFmwait::instance()->text();
        });
        painter.start();
        {
            // The trimming takes a second.
            StatementWatch watch([&](const QString &sql, bool finished) {
                if (finished && sql.startsWith(QStringLiteral("UPDATE szwd SET zsbh")))
                    QThread::msleep(1000);
            });
            QVERIFY(env.startDataModule());
        }
        // The screen's events were handled meanwhile (every 50 ms once the popup showed).
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(shown, QString::fromUtf8(kUpgradeWait));
        QVERIFY(!TFmwait::instance()->isVisible());
        QCOMPARE(upgradeIncomplete(env.data()->ADOC), QStringList());
        QCOMPARE(env.seam.infos, QStringList());
    }

    // A database another program holds through the busy wait: the start ends with a message
    // saying so and changes nothing; once it is free, the next start upgrades it.
    void heldDatabaseStopsTheStart_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("another program writing") << "BEGIN IMMEDIATE";
        QTest::newRow("another program committing") << "BEGIN EXCLUSIVE";
    }
    void heldDatabaseStopsTheStart()
    {
        QFETCH(QString, lock);
        TestEnv env(TestEnv::NotStarted);
        const QString path = env.path("DB.db");
        QVERIFY(prepareDatabase(path, kOlderDatabase));
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
        QCOMPARE(sqlite3_exec(other, lock.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        {
            Tdm held;
            dm = &held;
            held.SetBusyWait(150);
            QVERIFY(!held.DataModuleCreate());
            QVERIFY(!held.InitOk);
        }
        QCOMPARE(env.seam.infos, QStringList{QString::fromUtf8(kStartBusy).arg(path)});
        QCOMPARE(env.seam.sqlErrors, QStringList());
        QCOMPARE(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        env.seam.clear();
        QVERIFY(env.startDataModule());
        QCOMPARE(env.seam.infos, QStringList());
        QCOMPARE(upgradeIncomplete(env.data()->ADOC), QStringList());
    }
};

class TestGridExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsBackTitlesAndRows()
    {
        TestEnv env;
        QStandardItemModel model(0, 3);
        model.setHorizontalHeaderLabels({"证书编号", "隐藏", "示值"});
        model.appendRow({new QStandardItem("JDZ240305001"), new QStandardItem("h"), new QStandardItem("12.5")});
        auto *number = new QStandardItem;
        number->setData(0.0256, Qt::DisplayRole);
        model.appendRow({new QStandardItem("JDZ240305002"), new QStandardItem("h"), number});
        QTableView grid;
        grid.setModel(&model);
        grid.setColumnHidden(1, true);

        env.seam.fileNames << env.path("export"); // typed without extension
        env.seam.answers << true;
        QVERIFY(env.data()->ExportGridToXls(&grid));
        const QString file = env.path("export.xlsx");
        QCOMPARE(env.seam.questions, QStringList{QStringLiteral("数据导出成功,是否要打开该文件?")});
        QCOMPARE(env.seam.documents, QStringList{file});
        QVector<QStringList> rows;
        QVERIFY(ReadXlsxSheet(file, 0, &rows));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], QStringList({"证书编号", "示值"}));
        QCOMPARE(rows[1], QStringList({"JDZ240305001", "12.5"}));
        QCOMPARE(rows[2], QStringList({"JDZ240305002", "0.0256"}));
    }

    void lazyListExportsEveryRow()
    {
        // A lazy list has fetched only what the grid scrolled to; the file must hold every row.
        TestEnv env;
        QVERIFY(env.data()->ExecSql("create table t (n integer)"));
        QVERIFY(env.data()->ExecSql("with recursive c(n) as (select 1 union all select n + 1 from c where n < 600) "
                                    "insert into t select n from c"));
        SqlListModel model;
        model.setLazy(true);
        QVERIFY(model.open(QStringLiteral("select n from t order by n")));
        QVERIFY(model.canFetchMore());
        QTableView grid;
        grid.setModel(&model);
        env.seam.fileNames << env.path("all.xlsx");
        env.seam.answers << false;
        QVERIFY(env.data()->ExportGridToXls(&grid));
        QVector<QStringList> rows;
        QVERIFY(ReadXlsxSheet(env.path("all.xlsx"), 0, &rows));
        QCOMPARE(rows.size(), 601);
        QCOMPARE(rows.last(), QStringList{"600"});
    }

    void cellTooLongFailsAndKeepsEarlierFile()
    {
        // A sheet cell holds at most 32767 characters: the export must not report success
        // with the cell left out, nor damage a workbook the user chose to replace.
        TestEnv env;
        const QString file = env.path("export.xlsx");
        QVERIFY(WriteXlsxTable(file, {"earlier"}, {}, {}));
        const QByteArray earlier = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({"编号", "说明"});
        model.appendRow({new QStandardItem("JDZ240305001"), new QStandardItem(QString(40000, QLatin1Char('x')))});
        QTableView grid;
        grid.setModel(&model);
        env.seam.fileNames << file;
        QVERIFY(!env.data()->ExportGridToXls(&grid));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("导出数据失败...")});
        QVERIFY(env.seam.questions.isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlier);
        QCOMPARE(QDir(env.path(".")).entryList({"*.partial"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void cellNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("A1") << "A1" << true << 0 << 0;
        QTest::newRow("lower case") << "ab12" << true << 27 << 11;
        QTest::newRow("last cell") << "XFD1048576" << true << 16383 << 1048575;
        QTest::newRow("column beyond XFD") << "XFE1" << false << 0 << 0;
        QTest::newRow("row beyond the sheet") << "A1048577" << false << 0 << 0;
        // Would overflow the column number if read on.
        QTest::newRow("long letter run") << "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1" << false << 0 << 0;
        QTest::newRow("non-Latin letter") << QStringLiteral("中1") << false << 0 << 0;
        QTest::newRow("no row") << "B" << false << 0 << 0;
        QTest::newRow("no column") << "12" << false << 0 << 0;
    }

    void cellNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QFETCH(int, column);
        QFETCH(int, row);
        int c = -1, r = -1;
        QCOMPARE(ParseCellName(name, &c, &r), valid);
        if (valid) {
            QCOMPARE(c, column);
            QCOMPARE(r, row);
            QCOMPARE(CellName(c, r), name.toUpper());
        }
    }

    void cancelAndFailure()
    {
        TestEnv env;
        QStandardItemModel model(1, 1);
        QTableView grid;
        grid.setModel(&model);
        QVERIFY(!env.data()->ExportGridToXls(&grid)); // cancelled: nothing said
        QVERIFY(env.seam.infos.isEmpty());
        env.seam.fileNames << env.path("no/such/folder/x.xlsx");
        QVERIFY(!env.data()->ExportGridToXls(&grid));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("导出数据失败...")});
    }
};

QK_TEST(TestDataModule)
QK_TEST(TestDataModuleStart)
QK_TEST(TestDatabaseUpgrade)
QK_TEST(TestGridExport)
#include "test_data_module.moc"
