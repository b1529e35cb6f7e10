// Restoring damaged backups: a backup with damage that SQLite's integrity check does not see
// (a keyword index or day counts that no longer match the records, a file marked as written by
// a newer file format) and damage of every other kind (header, record pages, keyword pages,
// cut short, bytes appended). Either the restore refuses it, says why and leaves the current
// database byte for byte as it was, or the program starts on the restored database, takes
// writes, and every table derived from the records equals what a fresh rebuild from the
// records gives.
#include "data_maintenance.h"
#include "dblink.h"
#include "test_env.h"
#include "test_registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Files the restore may leave behind when it fails half-way.
QStringList leftovers(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral(".qk-*"), QStringLiteral("*-journal"), QStringLiteral("*-wal")},
                               QDir::Files | QDir::Hidden);
}

// A connection of the test's own on a file, closed and removed at the end of its scope.
class Probe {
public:
    explicit Probe(const QString &path)
    {
        static int serial = 0;
        name_ = QStringLiteral("restore-probe-%1").arg(++serial);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.open();
    }
    ~Probe() { QSqlDatabase::removeDatabase(name_); }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};

// The rows of a statement, one line each, columns joined by '|'; "error: ..." when it fails.
QString rowsOf(QSqlDatabase db, const QString &statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        return QStringLiteral("error: ") + q.lastError().text();
    QStringList rows;
    while (q.next()) {
        QStringList columns;
        for (int i = 0; i < q.record().count(); ++i)
            columns << q.value(i).toString();
        rows << columns.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// The day counts the records give (every module and day with records).
QString dayCountsFromRecords(QSqlDatabase db)
{
    return rowsOf(db, QStringLiteral("select djlx, substr(jdrq, 1, 10), count(*) from szwd "
                                     "where djlx is not null and jdrq is not null "
                                     "group by djlx, substr(jdrq, 1, 10) order by 1, 2"));
}

// The day counts the table holds; a day whose records were all deleted may keep a row of 0.
QString dayCountsKept(QSqlDatabase db)
{
    return rowsOf(db, QStringLiteral("select djlx, day, n from szwd_day_count where n <> 0 order by 1, 2"));
}

// Every entry of a full-text index (term, record, column, position), as a digest.
QByteArray keywordEntries(QSqlDatabase db, const QString &table = QStringLiteral("szwd_keyword"))
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("create virtual table if not exists temp.restore_vocab "
                               "using fts5vocab(main, %1, instance)").arg(table)))
        return "error: " + q.lastError().text().toUtf8();
    const QString rows = rowsOf(db, QStringLiteral("select term, doc, col, offset from temp.restore_vocab order by 1, 2, 3, 4"));
    q.exec(QStringLiteral("drop table temp.restore_vocab"));
    if (rows.startsWith(QLatin1String("error: ")))
        return rows.toUtf8();
    return QCryptographicHash::hash(rows.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// The keyword index as a rebuild from the records of the database at path would make it, on a
// copy of the test's own.
QByteArray rebuiltKeywordEntries(const QString &path, const QString &scratch)
{
    QFile::remove(scratch);
    if (!QFile::copy(path, scratch))
        return "copy failed";
    Probe probe(scratch);
    QSqlQuery q(probe.db());
    if (!q.exec(QStringLiteral("insert into szwd_keyword (szwd_keyword) values ('rebuild')")))
        return "rebuild failed: " + q.lastError().text().toUtf8();
    return keywordEntries(probe.db());
}

// Words the fixture's records are made of; the list searches for them.
const QStringList kWords{QStringLiteral("化工厂"), QStringLiteral("压力表"),  QStringLiteral("温度计"),
                         QStringLiteral("热电偶"), QStringLiteral("变送器"),  QStringLiteral("第一电厂"),
                         QStringLiteral("自来水公司"), QStringLiteral("Y-100"), QStringLiteral("WSS411"),
                         QStringLiteral("二期"),   QStringLiteral("精密"),    QStringLiteral("数字")};
const QStringList kModules{QStringLiteral("压力检定"), QStringLiteral("温度检定"), QStringLiteral("变送器检定")};

QString words(QRandomGenerator &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += kWords.at(random.bounded(int(kWords.size())));
    return text;
}

// Adds records the way a save does (the triggers keep the derived tables).
bool addRecords(QSqlDatabase db, int count, quint32 seed, const QString &numberHead)
{
    QRandomGenerator random(seed);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("begin")))
        return false;
    q.prepare(QStringLiteral("insert into szwd (djlx, jdrq, sbmc, xhgg, wtdw, zzcj, sbbh, zsbh) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        q.addBindValue(kModules.at(random.bounded(int(kModules.size()))));
        q.addBindValue(QDate(2024, 1, 1).addDays(random.bounded(120)).toString(QStringLiteral("yyyy-MM-dd"))
                       + QStringLiteral(" 09:30:00"));
        q.addBindValue(words(random, 2));
        q.addBindValue(words(random, 1));
        q.addBindValue(words(random, 3));
        q.addBindValue(words(random, 1));
        q.addBindValue(QStringLiteral("SN%1").arg(i, 5, 10, QLatin1Char('0')));
        q.addBindValue(numberHead + QString::number(i));
        if (!q.exec())
            return false;
    }
    return q.exec(QStringLiteral("commit"));
}

// A sound backup with records, made once, and the pages each table of it takes.
struct Fixture {
    QByteArray backup;
    QHash<QString, QList<int>> pages;
    int pageSize = 4096;
};

const Fixture &fixture()
{
    static const Fixture made = [] {
        Fixture f;
        TestEnv env;
        if (!addRecords(dm->ADOC, 700, 11, QStringLiteral("JDZ")))
            qFatal("fixture records not added");
        const QString backup = env.path(QStringLiteral("fixture.CF"));
        if (!BackupDatabaseTo(dm->ADOC, backup))
            qFatal("fixture backup not made");
        f.backup = bytesOf(backup);
        Probe probe(backup);
        QSqlQuery q(probe.db());
        if (!q.exec(QStringLiteral("select name, pageno from dbstat")))
            qFatal("no dbstat: %s", qPrintable(q.lastError().text()));
        while (q.next())
            f.pages[q.value(0).toString()] << q.value(1).toInt();
        q.exec(QStringLiteral("pragma page_size"));
        if (q.next())
            f.pageSize = q.value(0).toInt();
        return f;
    }();
    return made;
}

QList<int> pagesOf(const QStringList &tables)
{
    QList<int> pages;
    for (const QString &table : tables)
        pages << fixture().pages.value(table);
    return pages;
}

QList<int> keywordPages()
{
    return pagesOf({QStringLiteral("szwd_keyword_data"), QStringLiteral("szwd_keyword_idx"),
                    QStringLiteral("szwd_keyword_docsize"), QStringLiteral("szwd_keyword_config")});
}

// Changes bytes at random places of one page (numbered from 1).
void damagePage(QByteArray &bytes, int page, int count, QRandomGenerator &random, QString &what)
{
    const int size = fixture().pageSize;
    for (int i = 0; i < count; ++i) {
        const int at = (page - 1) * size + random.bounded(size);
        const char value = char(random.bounded(256));
        what += QStringLiteral(" [%1]=%2").arg(at).arg(quint8(value));
        bytes[at] = value;
    }
}

// Damage a statement does to the backup (SQLite's integrity check cannot see it).
bool damageBySql(const QString &path, const QStringList &statements)
{
    Probe probe(path);
    QSqlQuery q(probe.db());
    for (const QString &statement : statements)
        if (!q.exec(statement)) {
            qWarning() << statement << q.lastError().text();
            return false;
        }
    return true;
}

// What became of one restore.
enum class Outcome { Refused, Restored };

// Restores damaged backup bytes over a fresh program folder's database and checks either
// outcome; returns the outcome through *outcome. The restored database is then used as the
// program uses it: started on, written to (a record added, one changed in its keyword columns
// and date, one deleted), and its derived tables compared after the start and after the writes.
void restoreAndCheck(const QByteArray &damaged, const QString &what, Outcome *outcome,
                     const std::function<void()> &alsoCheck = {})
{
    QByteArray restored;
    {
        TestEnv env(TestEnv::NotStarted);
        const QString backup = env.path(QStringLiteral("damaged.CF"));
        QVERIFY(writeFile(backup, damaged));
        const QString database = env.path(QStringLiteral("DB.db"));
        const QByteArray before = bytesOf(database);
        QString reason;
        const bool done = RestoreDatabaseFrom(backup, database, nullptr, &reason);
        QVERIFY2(leftovers(env.dir()).isEmpty(), qPrintable(what + QStringLiteral(": ") + leftovers(env.dir()).join(u' ')));
        if (!done) {
            *outcome = Outcome::Refused;
            QVERIFY2(!reason.isEmpty(), qPrintable(what));
            QVERIFY2(bytesOf(database) == before, qPrintable(what + QStringLiteral(": the current database changed")));
            return;
        }
        *outcome = Outcome::Restored;
        restored = bytesOf(database);
    }
    TestEnv env(TestEnv::NotStarted);
    const QString database = env.path(QStringLiteral("DB.db"));
    QVERIFY(writeFile(database, restored));
    // The program's own journal mode: a restored database never runs with a write-ahead log.
    QVERIFY2(restored.size() > 19 && restored.at(18) == 1 && restored.at(19) == 1, qPrintable(what));
    QVERIFY2(env.startDataModule(), qPrintable(what + QStringLiteral(": the program does not start: ") + env.seam.infos.join(u' ')));
    const QString scratch = env.path(QStringLiteral("rebuilt.db"));
    const auto derivedMatch = [&](const char *when) {
        const QString where = what + QLatin1Char(' ') + QLatin1String(when);
        const QString counts = dayCountsFromRecords(dm->ADOC);
        QVERIFY2(!counts.startsWith(QLatin1String("error")), qPrintable(where + QStringLiteral(": ") + counts));
        QVERIFY2(dayCountsKept(dm->ADOC) == counts, qPrintable(where + QStringLiteral(": day counts")));
        const QByteArray entries = keywordEntries(dm->ADOC);
        QVERIFY2(!entries.startsWith("error"), qPrintable(where + QStringLiteral(": ") + QString::fromUtf8(entries)));
        QVERIFY2(entries == rebuiltKeywordEntries(database, scratch), qPrintable(where + QStringLiteral(": keyword index")));
        QSqlQuery q(dm->ADOC);
        QVERIFY2(q.exec(QStringLiteral("insert into szwd_keyword (szwd_keyword, rank) values ('integrity-check', 1)")),
                 qPrintable(where + QStringLiteral(": ") + q.lastError().text()));
    };
    derivedMatch("after the start");
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(dm->ExecSql(QStringLiteral("insert into szwd (djlx, jdrq, sbmc, wtdw, zsbh) values (?, ?, ?, ?, ?)"),
                         {kModules.at(0), QStringLiteral("2024-02-02 10:00:00"), QStringLiteral("新仪表化工厂"),
                          QStringLiteral("还原后的单位"), QStringLiteral("NEW1")}),
             qPrintable(what + QStringLiteral(": no write taken")));
    QVERIFY2(dm->ExecSql(QStringLiteral("update szwd set wtdw = ?, jdrq = ? where id = (select min(id) from szwd)"),
                         {QStringLiteral("改过的温度计单位"), QStringLiteral("2024-06-30 08:00:00")}),
             qPrintable(what));
    QVERIFY2(dm->ExecSql(QStringLiteral("delete from szwd where id = (select max(id) from szwd where zsbh <> 'NEW1')")),
             qPrintable(what));
    derivedMatch("after writes");
    if (alsoCheck && !QTest::currentTestFailed())
        alsoCheck();
}

} // namespace

// Fixed damages of each kind, restored the way an operator does it (还原数据库 with its
// question, confirmation code and file dialog); the message says the outcome and, when
// refused, why.
class TestRestoreDamage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!fixture().backup.isEmpty()); }

    void restoreOfDamagedBackup_data()
    {
        QTest::addColumn<QString>("kind");
        // Refused, restored, or either (damage whose effect depends on where it falls).
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reasonPart");
        QTest::newRow("write version 93") << "write-version" << "refused" << "只读";
        QTest::newRow("read version 93") << "read-version" << "refused" << "damaged.CF";
        QTest::newRow("marked for write-ahead log") << "wal" << "restored" << "";
        QTest::newRow("page size bytes") << "page-size" << "refused" << "damaged.CF";
        QTest::newRow("format text") << "magic" << "refused" << "damaged.CF";
        QTest::newRow("records missing from the keyword index") << "keyword-rows" << "restored" << "";
        QTest::newRow("keyword index emptied") << "keyword-empty" << "restored" << "";
        QTest::newRow("7 bytes in a keyword page") << "keyword-bytes" << "restored" << "";
        QTest::newRow("day counts off") << "day-counts" << "restored" << "";
        QTest::newRow("day counts emptied") << "day-counts-empty" << "restored" << "";
        QTest::newRow("a trigger that miscounts") << "trigger" << "restored" << "";
        QTest::newRow("a trigger of no use") << "extra-trigger" << "restored" << "";
        QTest::newRow("day count table redefined") << "day-count-table" << "restored" << "";
        QTest::newRow("a record page overwritten") << "record-page" << "refused" << "damaged.CF";
        QTest::newRow("cut at half") << "cut-half" << "refused" << "damaged.CF";
        QTest::newRow("cut inside the last page") << "cut-last" << "either" << "damaged.CF";
        QTest::newRow("a page appended") << "appended" << "restored" << "";
        QTest::newRow("a few bytes appended") << "appended-few" << "restored" << "";
    }
    void restoreOfDamagedBackup()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QFETCH(QString, reasonPart);
        const Fixture &f = fixture();
        QByteArray bytes = f.backup;
        QRandomGenerator random(5);
        QString what = kind;
        // Damage that SQLite can make itself is made through a connection on the file.
        QStringList statements;
        if (kind == QLatin1String("write-version")) {
            bytes[18] = char(93);
        } else if (kind == QLatin1String("read-version")) {
            bytes[19] = char(93);
        } else if (kind == QLatin1String("wal")) {
            bytes[18] = char(2);
            bytes[19] = char(2);
        } else if (kind == QLatin1String("page-size")) {
            bytes[16] = char(0x12);
            bytes[17] = char(0x34);
        } else if (kind == QLatin1String("magic")) {
            bytes[3] = 'X';
        } else if (kind == QLatin1String("keyword-rows")) {
            // The index forgets some records while they stay: the list would not show them.
            statements << QStringLiteral("insert into szwd_keyword (szwd_keyword, rowid, sbmc, xhgg, wtdw, zzcj, sbbh) "
                                         "select 'delete', id, sbmc, xhgg, wtdw, zzcj, sbbh from szwd where id % 37 = 0");
        } else if (kind == QLatin1String("keyword-empty")) {
            statements << QStringLiteral("insert into szwd_keyword (szwd_keyword) values ('delete-all')");
        } else if (kind == QLatin1String("keyword-bytes")) {
            // Found by trying: a damage of a keyword page that the integrity check passes and
            // the keyword index's own check does not.
            const QList<int> pages = f.pages.value(QStringLiteral("szwd_keyword_data"));
            QTemporaryDir trials;
            const QString path = trials.filePath(QStringLiteral("trial.CF"));
            for (quint32 seed = 1; seed < 400; ++seed) {
                QByteArray trial = f.backup;
                QRandomGenerator pick(seed);
                QString trialWhat;
                damagePage(trial, pages.at(pick.bounded(int(pages.size()))), 7, pick, trialWhat);
                QVERIFY(writeFile(path, trial));
                if (!IsProgramDatabase(path))
                    continue;
                Probe probe(path);
                QSqlQuery q(probe.db());
                if (q.exec(QStringLiteral("insert into szwd_keyword (szwd_keyword, rank) values ('integrity-check', 1)")))
                    continue;
                bytes = trial;
                what += trialWhat;
                break;
            }
            QVERIFY2(bytes != f.backup, "no damage of a keyword page found that the integrity check passes");
        } else if (kind == QLatin1String("day-counts")) {
            statements << QStringLiteral("update szwd_day_count set n = n + 3 where day like '%5'")
                       << QStringLiteral("delete from szwd_day_count where day like '%-1_'");
        } else if (kind == QLatin1String("day-counts-empty")) {
            statements << QStringLiteral("delete from szwd_day_count");
        } else if (kind == QLatin1String("trigger")) {
            statements << QStringLiteral("drop trigger szwd_day_count_insert")
                       << QStringLiteral("create trigger szwd_day_count_insert after insert on szwd begin "
                                         "insert into szwd_day_count (djlx, day, n) select new.djlx, substr(new.jdrq, 1, 10), 2 "
                                         "where new.djlx is not null and new.jdrq is not null "
                                         "on conflict (djlx, day) do update set n = n + 2; end");
        } else if (kind == QLatin1String("extra-trigger")) {
            statements << QStringLiteral("create trigger szwd_keyword_insert2 after insert on szwd begin "
                                         "insert into szwd_keyword (rowid, sbmc) values (new.id, new.sbmc); end");
        } else if (kind == QLatin1String("day-count-table")) {
            statements << QStringLiteral("drop table szwd_day_count")
                       << QStringLiteral("create table szwd_day_count (djlx text, day text, n integer)");
        } else if (kind == QLatin1String("record-page")) {
            const QList<int> pages = f.pages.value(QStringLiteral("szwd"));
            bytes.replace((pages.at(pages.size() / 2) - 1) * f.pageSize, f.pageSize, QByteArray(f.pageSize, char(0x5A)));
        } else if (kind == QLatin1String("cut-half")) {
            bytes.truncate(bytes.size() / 2);
        } else if (kind == QLatin1String("cut-last")) {
            bytes.chop(100);
        } else if (kind == QLatin1String("appended")) {
            bytes += QByteArray(f.pageSize, char(0xA5));
        } else if (kind == QLatin1String("appended-few")) {
            bytes += QByteArray("junk!");
        }
        QByteArray restoredBytes;
        QString message;
        QList<int> exits;
        {
            TestEnv env;
            QVERIFY(dm->ExecSql(QStringLiteral("insert into czy (zh, mm) values ('在用库的操作员', '')")));
            const QString backup = env.path(QStringLiteral("damaged.CF"));
            QVERIFY(writeFile(backup, bytes));
            if (!statements.isEmpty())
                QVERIFY(damageBySql(backup, statements));
            bytes = bytesOf(backup);
            const QString database = dm->DatabasePath();
            const QByteArray before = bytesOf(database);
            env.seam.fileNames << backup;
            RunRestore([](const QString &) { return true; });
            QCOMPARE(env.seam.infos.size(), 1);
            message = env.seam.infos.first();
            exits = env.seam.exits;
            QVERIFY(leftovers(env.dir()).isEmpty());
            if (!message.startsWith(QStringLiteral("还原成功")))
                QVERIFY2(bytesOf(database) == before, "the current database changed");
        }
        if (expected == QLatin1String("restored"))
            QCOMPARE(message, QStringLiteral("还原成功，系统将自动退出，请重新运行本系统！"));
        if (!message.startsWith(QStringLiteral("还原成功"))) {
            QVERIFY2(expected != QLatin1String("restored"), qPrintable(message));
            QVERIFY2(message.startsWith(QStringLiteral("还原失败，系统将自动退出，请重新运行本系统！\n")), qPrintable(message));
            QVERIFY2(message.contains(reasonPart), qPrintable(message));
            QCOMPARE(exits, QList<int>{1});
            return;
        }
        QVERIFY2(expected != QLatin1String("refused"), qPrintable(message));
        QCOMPARE(message, QStringLiteral("还原成功，系统将自动退出，请重新运行本系统！"));
        QCOMPARE(exits, QList<int>{0});
        // The same restore again on a program folder of its own, checked as a user would meet
        // it; what the list finds by keyword is then every record holding it.
        Outcome outcome = Outcome::Refused;
        restoreAndCheck(bytes, what, &outcome, [] {
            for (const QString &word : kWords.mid(0, 6)) {
                const QString found = rowsOf(dm->ADOC, QStringLiteral("select rowid from szwd_keyword where szwd_keyword "
                                                                      "match '\"%1\"' order by 1").arg(word));
                const QString holding = rowsOf(dm->ADOC, QStringLiteral("select id from szwd where instr(sbmc, '%1') "
                                                                        "or instr(xhgg, '%1') or instr(wtdw, '%1') "
                                                                        "or instr(zzcj, '%1') or instr(sbbh, '%1') order by 1")
                                                             .arg(word));
                QVERIFY(!holding.isEmpty());
                QCOMPARE(found, holding);
            }
        });
        QCOMPARE(outcome, Outcome::Restored);
    }

    // Every table the schema's triggers write into (an upsert's DO UPDATE aside) is derived from
    // the records, whatever its name: emptied in a backup, it comes out of the restore as the
    // sound backup has it.
    void everyDerivedTableIsMadeAgain()
    {
        TestEnv env(TestEnv::NotStarted);
        const QString sound = env.path(QStringLiteral("sound.CF"));
        QVERIFY(writeFile(sound, fixture().backup));
        Probe probe(sound);
        QStringList derived;
        const QRegularExpression target(QStringLiteral("\\b(?:INSERT\\s+INTO|(?<!DO\\s)UPDATE|DELETE\\s+FROM)\\s+\"?(\\w+)"),
                                        QRegularExpression::CaseInsensitiveOption);
        QSqlQuery q(probe.db());
        QVERIFY(q.exec(QStringLiteral("select sql from sqlite_master where type = 'trigger'")));
        while (q.next()) {
            const QString trigger = q.value(0).toString();
            const QString body = trigger.mid(trigger.indexOf(QStringLiteral(" BEGIN"), 0, Qt::CaseInsensitive));
            for (const QRegularExpressionMatch &m : target.globalMatch(body))
                if (!derived.contains(m.captured(1)))
                    derived << m.captured(1);
        }
        QVERIFY2(derived.contains(QStringLiteral("szwd_keyword")) && derived.contains(QStringLiteral("szwd_day_count")),
                 qPrintable(derived.join(u' ')));
        const auto isVirtual = [&probe](const QString &table) {
            return rowsOf(probe.db(), QStringLiteral("select sql from sqlite_master where name = '%1'").arg(table))
                .startsWith(QLatin1String("CREATE VIRTUAL"));
        };
        const auto contents = [&isVirtual](QSqlDatabase db, const QString &table) {
            return isVirtual(table) ? QString::fromUtf8(keywordEntries(db, table))
                                    : rowsOf(db, QStringLiteral("select * from %1 order by 1, 2, 3").arg(table));
        };
        for (const QString &table : std::as_const(derived)) {
            const QString expected = contents(probe.db(), table);
            QVERIFY2(!expected.isEmpty() && !expected.startsWith(QLatin1String("error")), qPrintable(table + expected));
            const QString damaged = env.path(table + QStringLiteral(".CF"));
            QVERIFY(writeFile(damaged, fixture().backup));
            QVERIFY(damageBySql(damaged, {isVirtual(table) ? QStringLiteral("insert into %1 (%1) values ('delete-all')").arg(table)
                                                           : QStringLiteral("delete from %1").arg(table)}));
            QVERIFY(contents(Probe(damaged).db(), table) != expected);
            const QString database = env.path(QStringLiteral("DB.db"));
            QString why;
            QVERIFY2(RestoreDatabaseFrom(damaged, database, nullptr, &why), qPrintable(why));
            Probe restored(database);
            QVERIFY2(contents(restored.db(), table) == expected, qPrintable(table));
        }
    }
};

// A seeded random set of damages of every kind; each either refused with the current
// database untouched, or restored whole (see restoreAndCheck). The seed and the damage are
// printed on failure.
class TestRestoreWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!fixture().backup.isEmpty()); }

    void randomDamages_data()
    {
        QTest::addColumn<quint32>("seed");
        // QK_RESTORE_SEED=n runs the damages of that seed alone (the one a failure printed).
        const QByteArray chosen = qgetenv("QK_RESTORE_SEED");
        const QList<quint32> seeds = chosen.isEmpty() ? QList<quint32>{1u, 2u, 3u, 4u} : QList<quint32>{chosen.toUInt()};
        for (quint32 seed : seeds)
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomDamages()
    {
        QFETCH(quint32, seed);
        const Fixture &f = fixture();
        QRandomGenerator random(seed);
        const QList<int> recordPages = pagesOf({QStringLiteral("szwd"), QStringLiteral("idx_szwd_djlx_jdrq")});
        const QList<int> keyword = keywordPages();
        const QList<int> counts = pagesOf({QStringLiteral("szwd_day_count")});
        const QList<int> schema = pagesOf({QStringLiteral("sqlite_schema"), QStringLiteral("sqlite_master")});
        int refused = 0, restored = 0;
        constexpr int kDamages = 12;
        for (int i = 0; i < kDamages; ++i) {
            QByteArray bytes = f.backup;
            QString what = QStringLiteral("seed %1 damage %2:").arg(seed).arg(i);
            const auto onPage = [&](const QList<int> &pages, const char *name) {
                const int page = pages.at(random.bounded(int(pages.size())));
                what += QStringLiteral(" %1 page %2").arg(QLatin1String(name)).arg(page);
                damagePage(bytes, page, 1 + random.bounded(8), random, what);
            };
            switch (i % 6) {
            case 0: {
                const int count = 1 + random.bounded(3);
                what += QStringLiteral(" header");
                for (int k = 0; k < count; ++k) {
                    const int at = random.bounded(100);
                    const char value = char(random.bounded(256));
                    what += QStringLiteral(" [%1]=%2").arg(at).arg(quint8(value));
                    bytes[at] = value;
                }
                break;
            }
            case 1:
                onPage(recordPages, "record");
                break;
            case 2:
                onPage(keyword, "keyword");
                break;
            case 3:
                onPage(random.bounded(2) ? counts : schema, "day count or schema");
                break;
            case 4: {
                const int size = random.bounded(int(bytes.size()));
                what += QStringLiteral(" cut to %1 bytes").arg(size);
                bytes.truncate(size);
                break;
            }
            default: {
                const int size = 1 + random.bounded(2 * f.pageSize);
                what += QStringLiteral(" %1 bytes appended").arg(size);
                QByteArray tail(size, Qt::Uninitialized);
                for (char &c : tail)
                    c = char(random.bounded(256));
                bytes += tail;
                break;
            }
            }
            Outcome outcome = Outcome::Refused;
            restoreAndCheck(bytes, what, &outcome);
            if (QTest::currentTestFailed()) {
                qWarning().noquote() << "failed at" << what;
                return;
            }
            (outcome == Outcome::Refused ? refused : restored) += 1;
        }
        qInfo("seed %u: %d refused, %d restored", seed, refused, restored);
    }
};

QK_TEST(TestRestoreDamage)
QK_TEST(TestRestoreWalk)
#include "test_restore.moc"
