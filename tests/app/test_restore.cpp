// Restoring damaged backups: a backup with damage that SQLite's integrity check does not see
// (a keyword index or day counts that no longer match the records, a file marked as written by
// a newer file format) and damage of every other kind (header, record pages, keyword pages,
// cut short, bytes appended). Either the restore refuses it, says why and leaves the current
// database byte for byte as it was, or the program starts on the restored database, takes
// writes, and every table derived from the records equals what a fresh rebuild from the
// records gives.
#include "action_registry.h"
#include "connection_dialog.h"
#include "data_maintenance.h"
#include "dblink.h"
#include "main_window.h"
#include "modal_step.h"
#include "modules.h"
#include "startup.h"
#include "test_env.h"
#include "test_registry.h"
#include "typed_text.h"
#include "verification_editor.h"
#include "verification_list.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/file.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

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

// A disk that fills while a restore writes its copy: the files of a folder whose names begin as
// the restore's copy does (".qk-") may reach only so many bytes (the copy, its journal), beyond
// which a write fails as a full disk makes it fail (SQLite's files say SQLITE_FULL for "no space
// left"), or the program is killed there. Everything else goes to SQLite's own files. It is
// SQLite's default while it lives.
class FillingDisk {
public:
    enum AtLimit { Full, Killed };
    // A limit below 0: none.
    FillingDisk(const QString &folder, qint64 copyBytes, qint64 journalBytes, AtLimit atLimit = Full)
        : prefix_(QFile::encodeName(QDir(folder).absolutePath() + QStringLiteral("/.qk-"))),
          copyBytes_(copyBytes),
          journalBytes_(journalBytes),
          atLimit_(atLimit),
          real_(sqlite3_vfs_find(nullptr))
    {
        vfs_ = *real_;
        vfs_.zName = "qk-filling-disk";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &FillingDisk::open;
        active_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FillingDisk()
    {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        active_ = nullptr;
    }
    FillingDisk(const FillingDisk &) = delete;
    FillingDisk &operator=(const FillingDisk &) = delete;

    // Writes refused so far.
    int refused = 0;

private:
    struct File {
        sqlite3_file base;
        sqlite3_file *real;
        qint64 limit;
    };
    static sqlite3_file *real(sqlite3_file *file) { return reinterpret_cast<File *>(file)->real; }
    static const sqlite3_io_methods *methods()
    {
        static const sqlite3_io_methods table = {
            3,
            [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); },
            [](sqlite3_file *f, void *p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); },
            [](sqlite3_file *f, const void *p, int n, sqlite3_int64 o) {
                const qint64 limit = reinterpret_cast<File *>(f)->limit;
                if (limit >= 0 && o + n > limit) {
                    if (active_->atLimit_ == Killed)
                        ::raise(SIGKILL);
                    ++active_->refused;
                    return SQLITE_FULL;
                }
                return real(f)->pMethods->xWrite(real(f), p, n, o);
            },
            [](sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
            [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
            [](sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); },
            [](sqlite3_file *f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
            [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
            [](sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
            [](sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
            [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file *f, int region, int size, int extend, void volatile **p) {
                return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
            },
            [](sqlite3_file *f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); },
            [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file *f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
            [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return real(f)->pMethods->xFetch(real(f), o, n, p); },
            [](sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
        };
        return &table;
    }
    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        File *f = reinterpret_cast<File *>(file);
        f->real = reinterpret_cast<sqlite3_file *>(f + 1);
        f->limit = -1;
        const int rc = active_->real_->xOpen(active_->real_, name, f->real, flags, outFlags);
        f->base.pMethods = f->real->pMethods ? methods() : nullptr;
        if (rc == SQLITE_OK && name && QByteArray(name).startsWith(active_->prefix_))
            f->limit = flags & SQLITE_OPEN_MAIN_JOURNAL ? active_->journalBytes_
                       : flags & SQLITE_OPEN_MAIN_DB    ? active_->copyBytes_
                                                        : -1;
        return rc;
    }

    QByteArray prefix_;
    qint64 copyBytes_;
    qint64 journalBytes_;
    AtLimit atLimit_;
    sqlite3_vfs *real_;
    sqlite3_vfs vfs_{};
    static inline FillingDisk *active_ = nullptr;
};

// Runs `step` on the record editor the list opens (modally); an editor the step leaves open is
// closed without saving.
void onEditor(std::function<void(VerificationEditor &)> step)
{
    onNextModal([step](QWidget *window) {
        auto *editor = qobject_cast<VerificationEditor *>(window);
        QVERIFY(editor);
        step(*editor);
        if (editor->isVisible())
            editor->reject();
    });
}

// Types over an editor's field as the operator does, then leaves the field.
void typeInto(VerificationEditor &editor, const QString &column, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(editor.control(column));
    QVERIFY2(edit, qPrintable(column));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    QMetaObject::invokeMethod(edit, "editingFinished");
}

// The fixture's module that the menu opens: "压力表" (its records' kind is 压力检定).
const char *const kListedAction = "act_ec_yljd";

// The records of the listed module between two days (both whole) as a plain query over the
// records counts them, with the keyword inside any of the columns the list searches.
int recordsListed(const QDate &from, const QDate &to, const QString &keyword = QString())
{
    QSqlQuery q(dm->ADOC);
    QVariantList values{kModules.at(0), from.toString(QStringLiteral("yyyy-MM-dd")), to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
    QString statement = QStringLiteral("select count(*) from szwd where djlx = ? and jdrq >= ? and jdrq < ?");
    if (!keyword.isEmpty()) {
        statement += QStringLiteral(" and (instr(sbmc, ?) or instr(xhgg, ?) or instr(wtdw, ?) or instr(zzcj, ?) or instr(sbbh, ?))");
        for (int i = 0; i < 5; ++i)
            values << keyword;
    }
    q.prepare(statement);
    for (const QVariant &value : std::as_const(values))
        q.addBindValue(value);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// What an operator does first on the restored database, through the module's list as the menu
// opens it: the list over the records' days, then with a keyword (each total as the records
// give it, no statement failing), a new record saved, one of the backup's edited. Then the
// program is started again.
void useAsOperator(TestEnv &env, const QString &what)
{
    RegisterModules();
    auto forget = qScopeGuard([] { ActionRegistry::instance().clear(); });
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    const ActionRegistry::Handler open = ActionRegistry::instance().find(QString::fromLatin1(kListedAction));
    QVERIFY(open);
    open();
    QPointer<VerificationList> list;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *shown = qobject_cast<VerificationList *>(w); shown && !before.contains(w))
            list = shown;
    QVERIFY2(list, qPrintable(what));
    QCOMPARE(list->config().djlx, kModules.at(0));
    auto closeList = qScopeGuard([&list] {
        if (list)
            list->close();
        delete list.data();
    });
    const QDate from(2024, 1, 1), to = QDate::currentDate();
    const auto listed = [&](const QString &keyword) {
        list->startDate()->setDate(from);
        list->endDate()->setDate(to);
        list->keywordEdit()->setText(keyword);
        QTest::mouseClick(list->findButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!list->q_show()->counting(), 20000);
        QVERIFY2(env.seam.sqlErrors.isEmpty(), qPrintable(what + QStringLiteral(": ") + env.seam.sqlErrors.join(u' ')));
        QVERIFY2(list->grid()->model()->rowCount() == recordsListed(from, to, keyword),
                 qPrintable(QStringLiteral("%1, keyword “%2”: %3 listed, %4 stored")
                                .arg(what, keyword)
                                .arg(list->grid()->model()->rowCount())
                                .arg(recordsListed(from, to, keyword))));
    };
    listed(QString());
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(recordsListed(from, to) > 0);
    listed(kWords.at(0));
    QVERIFY(!QTest::currentTestFailed());

    const int records = recordsListed(from, to);
    onEditor([](VerificationEditor &editor) {
        typeInto(editor, QStringLiteral("sbmc"), QStringLiteral("还原后新增的压力表"));
        typeInto(editor, QStringLiteral("wtdw"), QStringLiteral("还原后的化工厂"));
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
    });
    list->action(QStringLiteral("新增"))->trigger();
    QVERIFY2(env.seam.sqlErrors.isEmpty(), qPrintable(what + QStringLiteral(": ") + env.seam.sqlErrors.join(u' ')));
    QVERIFY2(recordsListed(from, to) == records + 1, qPrintable(what + QStringLiteral(": no new record: ") + env.seam.infos.join(u' ')));
    QCOMPARE(recordsListed(from, to, QStringLiteral("还原后新增的压力表")), 1);

    // The oldest record listed, one the backup brought.
    const int row = list->grid()->model()->rowCount() - 1;
    list->grid()->setCurrentIndex(list->grid()->model()->index(row, 0));
    const int edited = list->q_show()->idAt(row);
    QVERIFY(edited > 0);
    onEditor([](VerificationEditor &editor) {
        typeInto(editor, QStringLiteral("wtdw"), QStringLiteral("还原后改过的单位"));
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
    });
    list->action(QStringLiteral("修改"))->trigger();
    QVERIFY2(env.seam.sqlErrors.isEmpty(), qPrintable(what + QStringLiteral(": ") + env.seam.sqlErrors.join(u' ')));
    QCOMPARE(rowsOf(dm->ADOC, QStringLiteral("select wtdw from szwd where id = %1").arg(edited)), QStringLiteral("还原后改过的单位"));
    listed(QStringLiteral("还原后改过"));
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(list->grid()->model()->rowCount(), 1);
    closeList.dismiss();
    delete list.data();

    env.seam.clear();
    QVERIFY2(env.startDataModule(), qPrintable(what + QStringLiteral(": the program does not start again: ") + env.seam.infos.join(u' ')));
    QVERIFY2(env.seam.infos.isEmpty(), qPrintable(env.seam.infos.join(u' ')));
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
    if (!QTest::currentTestFailed())
        useAsOperator(env, what);
}

// The columns of a table of damages: the kind, refused, restored or either (damage whose
// effect depends on where it falls), and a part of the reason a refusal gives.
void damageColumns()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("reasonPart");
}

// One row of a table of damages: the damage made to the fixture's backup, restored the way an
// operator does it (还原数据库 with its question, confirmation code and file dialog); the
// message says the outcome and, when refused, why.
void restoreDamagedBackup()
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
    } else if (kind == QLatin1String("day-count-view")) {
        statements << QStringLiteral("drop table szwd_day_count")
                   << QStringLiteral("create view szwd_day_count as select djlx, substr(jdrq, 1, 10) as day, count(*) as n "
                                     "from szwd group by 1, 2");
    } else if (kind == QLatin1String("keyword-view")) {
        statements << QStringLiteral("drop table szwd_keyword")
                   << QStringLiteral("create view szwd_keyword as select id as rowid, sbmc, xhgg, wtdw, zzcj, sbbh from szwd");
    } else if (kind == QLatin1String("partial-index")) {
        statements << QStringLiteral("drop index idx_szwd_djlx_jdrq")
                   << QStringLiteral("create index idx_szwd_djlx_jdrq on szwd (djlx, jdrq) where id > 0");
    } else if (kind == QLatin1String("index-other")) {
        statements << QStringLiteral("drop index idx_szwd_djlx_id")
                   << QStringLiteral("create unique index idx_szwd_djlx_id on szwd (djlx desc, id)");
    } else if (kind == QLatin1String("unique-index")) {
        statements << QStringLiteral("create unique index szwd_one_serial on szwd (sbbh)");
    } else if (kind == QLatin1String("view")) {
        statements << QStringLiteral("create view restore_notes as select id, sbmc from szwd");
    } else if (kind == QLatin1String("table-missing")) {
        statements << QStringLiteral("drop table szwd_qyj");
    } else if (kind == QLatin1String("upgrade-column-dropped")) {
        statements << QStringLiteral("alter table szwd drop column bssrxh");
    } else if (kind == QLatin1String("column-renamed")) {
        statements << QStringLiteral("alter table szwd rename column lc1 to lc9");
    } else if (kind == QLatin1String("column-dropped")) {
        statements << QStringLiteral("alter table szwd drop column lcdw");
    } else if (kind == QLatin1String("column-type")) {
        // Stored values would take the other type: "12.000" typed would read back as 12.
        statements << QStringLiteral("pragma writable_schema = on")
                   << QStringLiteral("update sqlite_master set sql = replace(sql, ' lc1 TEXT', ' lc1 REAL') where name = 'szwd'");
    } else if (kind == QLatin1String("upgrade-column-renamed")) {
        statements << QStringLiteral("alter table szwd rename column bssrxh to bssrx9");
    } else if (kind == QLatin1String("index-row-name") || kind == QLatin1String("trigger-row-name")) {
        const bool index = kind == QLatin1String("index-row-name");
        statements << QStringLiteral("pragma writable_schema = on")
                   << QStringLiteral("update sqlite_master set name = '%1' where name = '%2'")
                          .arg(index ? QStringLiteral("IDX_szwd_zsbh") : QStringLiteral("szwd_keyword_Insert"),
                               index ? QStringLiteral("idx_szwd_zsbh") : QStringLiteral("szwd_keyword_insert"));
    } else if (kind == QLatin1String("table-view")) {
        statements << QStringLiteral("drop table szwd_bzj") << QStringLiteral("create view szwd_bzj as select * from bzj");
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

} // namespace

// Fixed damages of each kind but the schema's.
class TestRestoreDamage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!fixture().backup.isEmpty()); }

    void restoreOfDamagedBackup_data()
    {
        damageColumns();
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
    void restoreOfDamagedBackup() { restoreDamagedBackup(); }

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

// Damages of the schema itself: what is derived from the records is made again whatever it
// became; a table or column the records are kept in that differs is refused, naming it.
class TestRestoreSchemaDamage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!fixture().backup.isEmpty()); }

    void restoreOfAlteredSchema_data()
    {
        damageColumns();
        QTest::newRow("day count table made a view") << "day-count-view" << "restored" << "";
        QTest::newRow("keyword index made a view") << "keyword-view" << "restored" << "";
        QTest::newRow("the list's date index made partial") << "partial-index" << "restored" << "";
        QTest::newRow("the list's id index made unique, descending") << "index-other" << "restored" << "";
        QTest::newRow("an index refusing records") << "unique-index" << "restored" << "";
        QTest::newRow("a view of no use") << "view" << "restored" << "";
        QTest::newRow("a table the upgrade makes missing") << "table-missing" << "restored" << "";
        QTest::newRow("a column the upgrade adds dropped") << "upgrade-column-dropped" << "restored" << "";
        QTest::newRow("a column renamed") << "column-renamed" << "refused" << "szwd.lc1";
        QTest::newRow("a column dropped") << "column-dropped" << "refused" << "szwd.lcdw";
        QTest::newRow("a column's type changed") << "column-type" << "refused" << "szwd.lc1";
        QTest::newRow("a column the upgrade adds renamed") << "upgrade-column-renamed" << "refused" << "szwd.bssrx9";
        QTest::newRow("a record table made a view") << "table-view" << "refused" << "szwd_bzj";
        // The schema table's own columns, which SQLite's integrity check does not read.
        QTest::newRow("an index's row misnaming it") << "index-row-name" << "refused" << "IDX_szwd_zsbh";
        QTest::newRow("a trigger's row misnaming it") << "trigger-row-name" << "refused" << "szwd_keyword_Insert";
    }
    void restoreOfAlteredSchema() { restoreDamagedBackup(); }
};

namespace {

// Seeds of a walk: a few fixed ones, or QK_RESTORE_SEED=n alone (the one a failure printed).
void seedRows()
{
    QTest::addColumn<quint32>("seed");
    const QByteArray chosen = qgetenv("QK_RESTORE_SEED");
    const QList<quint32> seeds = chosen.isEmpty() ? QList<quint32>{1u, 2u, 3u, 4u} : QList<quint32>{chosen.toUInt()};
    for (quint32 seed : seeds)
        QTest::addRow("seed %u", seed) << seed;
}

// Restores `count` damaged copies of the fixture's backup, damage i made by `damage` (which
// says what it did in `what`), each checked by restoreAndCheck.
void walkDamages(quint32 seed, int count, const std::function<void(int, QRandomGenerator &, QByteArray &, QString &)> &damage)
{
    QRandomGenerator random(seed);
    int refused = 0, restored = 0;
    for (int i = 0; i < count; ++i) {
        QByteArray bytes = fixture().backup;
        QString what = QStringLiteral("seed %1 damage %2:").arg(seed).arg(i);
        damage(i, random, bytes, what);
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

QList<int> schemaPages()
{
    return pagesOf({QStringLiteral("sqlite_schema"), QStringLiteral("sqlite_master")});
}

} // namespace

// A seeded random set of damages of every kind; each either refused with the current
// database untouched, or restored whole (see restoreAndCheck). The seed and the damage are
// printed on failure.
class TestRestoreWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!fixture().backup.isEmpty()); }

    void randomDamages_data() { seedRows(); }
    void randomDamages()
    {
        QFETCH(quint32, seed);
        const Fixture &f = fixture();
        const QList<int> recordPages = pagesOf({QStringLiteral("szwd"), QStringLiteral("idx_szwd_djlx_jdrq")});
        const QList<int> keyword = keywordPages();
        const QList<int> counts = pagesOf({QStringLiteral("szwd_day_count")});
        const QList<int> schema = schemaPages();
        walkDamages(seed, 12, [&](int i, QRandomGenerator &random, QByteArray &bytes, QString &what) {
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
        });
    }
};

// Bytes of the pages that hold the schema (the statements that made every table, index and
// trigger), one or two at a time: most leave a schema SQLite cannot read, or rename or retype
// what the program reads (refused, naming it); others fall in a comment, or in what is made
// again from the records (restored, and used as an operator does).
class TestRestoreSchemaWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!fixture().backup.isEmpty()); }

    void schemaDamages_data() { seedRows(); }
    void schemaDamages()
    {
        QFETCH(quint32, seed);
        const QList<int> schema = schemaPages();
        QVERIFY(schema.size() > 1);
        walkDamages(seed, 20, [&](int, QRandomGenerator &random, QByteArray &bytes, QString &what) {
            const int page = schema.at(random.bounded(int(schema.size())));
            what += QStringLiteral(" schema page %1").arg(page);
            damagePage(bytes, page, 1 + random.bounded(2), random, what);
        });
    }
};

// Run only as a child of TestRestoreLeftovers: a restore of QK_RESTORE_BACKUP over
// QK_RESTORE_DATABASE killed where QK_RESTORE_KILL says: "swap" just before the swap (the copy
// whole beside the database), "rebuild" when the copy's journal first grows past a few pages.
class ChildRestoreKilled : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killed()
    {
        const QString database = qEnvironmentVariable("QK_RESTORE_DATABASE");
        const bool inRebuild = qEnvironmentVariable("QK_RESTORE_KILL") == QLatin1String("rebuild");
        std::unique_ptr<FillingDisk> disk;
        if (inRebuild)
            disk = std::make_unique<FillingDisk>(QFileInfo(database).absolutePath(), -1, 16 * 4096, FillingDisk::Killed);
        QString why;
        (void)RestoreDatabaseFrom(qEnvironmentVariable("QK_RESTORE_BACKUP"), database, [] { ::raise(SIGKILL); }, &why);
        QFAIL(qPrintable(QStringLiteral("not killed: ") + why));
    }
};

// A restore that meets a full disk says so, and one that was killed leaves nothing behind
// once the program has started again.
class TestRestoreLeftovers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!fixture().backup.isEmpty()); }

    void fullDiskIsSaid_data()
    {
        QTest::addColumn<bool>("atCopy");
        QTest::newRow("while copying") << true;
        QTest::newRow("while making the derived tables again") << false;
    }
    // The reason names the full disk, not the backup; the database in use stays as it was.
    void fullDiskIsSaid()
    {
        QFETCH(bool, atCopy);
        TestEnv env(TestEnv::NotStarted);
        const QString backup = env.path(QStringLiteral("sound.CF"));
        QVERIFY(writeFile(backup, fixture().backup));
        const QString database = env.path(QStringLiteral("DB.db"));
        const QByteArray before = bytesOf(database);
        QString why;
        bool done = true;
        int refused = 0;
        {
            FillingDisk disk(env.dir(), atCopy ? fixture().backup.size() / 2 : -1, atCopy ? -1 : 16 * 4096);
            done = RestoreDatabaseFrom(backup, database, nullptr, &why);
            refused = disk.refused;
        }
        QVERIFY2(!done, "restored on a full disk");
        QVERIFY(refused > 0);
        QVERIFY2(why.contains(atCopy ? QStringLiteral("复制失败：磁盘空间已满") : QStringLiteral("的副本无法写入：磁盘空间已满")),
                 qPrintable(why));
        QVERIFY2(!why.contains(QStringLiteral("损坏")) && !why.contains(QStringLiteral("full")), qPrintable(why));
        QCOMPARE(bytesOf(database), before);
        QVERIFY2(leftovers(env.dir()).isEmpty(), qPrintable(leftovers(env.dir()).join(u' ')));
        // With room again, the same backup is restored.
        QVERIFY2(RestoreDatabaseFrom(backup, database, nullptr, &why), qPrintable(why));
    }

    void killedRestoreIsClearedAtTheNextStart_data()
    {
        QTest::addColumn<QString>("killedAt");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("before the swap") << QStringLiteral("swap") << QStringList{QStringLiteral(".tmp")};
        QTest::newRow("while making the derived tables again")
            << QStringLiteral("rebuild") << QStringList{QStringLiteral(".tmp"), QStringLiteral(".tmp-journal")};
    }
    // The copy a killed restore left beside the database (and its journal) goes at the next start;
    // the database stayed as it was, and no other file goes: not one of another folder, not
    // another name, not the copy a running program is making.
    void killedRestoreIsClearedAtTheNextStart()
    {
        QFETCH(QString, killedAt);
        QFETCH(QStringList, left);
        TestEnv env(TestEnv::NotStarted);
        qputenv("HOME", env.dir().toUtf8());
        const QString backup = env.path(QStringLiteral("backup.CF"));
        QVERIFY(writeFile(backup, fixture().backup));
        const QString database = env.path(QStringLiteral("DB.db"));
        const QByteArray before = bytesOf(database);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QK_RESTORE_BACKUP"), backup);
        environment.insert(QStringLiteral("QK_RESTORE_DATABASE"), database);
        environment.insert(QStringLiteral("QK_RESTORE_KILL"), killedAt);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("ChildRestoreKilled")});
        QVERIFY(child.waitForFinished(120000));
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAllStandardError().constData());
        QCOMPARE(bytesOf(database), before);
        const QStringList killed = leftovers(env.dir());
        QStringList kinds;
        for (const QString &name : killed)
            kinds << name.mid(name.indexOf(QLatin1String(".tmp")));
        kinds.sort();
        QCOMPARE(kinds, left);
        QVERIFY(QFileInfo(env.path(killed.first())).size() > 100 * 1024);

        // Files that must stay: our name in another folder, names near ours, and the copy a
        // running program is making (it holds the copy's lock).
        QVERIFY(QDir(env.dir()).mkdir(QStringLiteral("sub")));
        const QStringList kept{QStringLiteral("sub/.qk-Ab12Cd.tmp"), QStringLiteral(".qk-Ab12Cd.tmpx"),
                               QStringLiteral("qk-Ab12Cd.tmp"), QStringLiteral(".qk-Ab1.tmp"), QStringLiteral(".qk-Ab12Cd.tmp-old"),
                               QStringLiteral(".qk-Held01.tmp"), QStringLiteral(".qk-Held01.tmp-journal")};
        for (const QString &name : kept)
            QVERIFY(writeFile(env.path(name), "keep"));
        const int held = ::open(QFile::encodeName(env.path(QStringLiteral(".qk-Held01.tmp"))).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(held >= 0);
        auto release = qScopeGuard([held] { ::close(held); });
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

        Tfmmain::LoginStep = [] { return true; };
        Tfmcon::RunModal = [](Tfmcon &) { return int(QDialog::Rejected); };
        StartProgram();
        QTRY_VERIFY_WITH_TIMEOUT(StartDurationMs() >= 0, 60000);
        QVERIFY(env.seam.infos.isEmpty());
        delete fmmain;
        delete dm;
        for (const QString &name : killed)
            QVERIFY2(!QFileInfo::exists(env.path(name)), qPrintable(name));
        for (const QString &name : kept)
            QVERIFY2(QFileInfo::exists(env.path(name)), qPrintable(name));
    }
};

QK_TEST(TestRestoreDamage)
QK_TEST(TestRestoreSchemaDamage)
QK_TEST(TestRestoreWalk)
QK_TEST(TestRestoreSchemaWalk)
QK_TEST(TestRestoreLeftovers)
QK_TEST(ChildRestoreKilled)
#include "test_restore.moc"
