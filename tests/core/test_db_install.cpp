// The install step of an update: the program's build puts its freshly built database beside
// the program with "dbbuild install", which must bring an existing user database the tables
// and the report bindings of newer modules without touching what the user has drawn; then
// "dbbuild templates" brings the shipped report templates into "报表", replacing the unchanged
// copies of earlier shipped versions (with their bindings) and keeping the user's.
#include "test_env.h"
#include "test_registry.h"
#include "xlsx_template.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include <sqlite3.h>

namespace {

// The bindings of one (editor, template) pair, in stored order, as "control cell detail".
QStringList bindingsOf(QSqlDatabase db, const QString &form, const QString &templateName)
{
    QStringList rows;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT lt1, lt2, lt3 FROM bb WHERE fname = ? AND bbname = ? ORDER BY id"));
    q.addBindValue(form);
    q.addBindValue(templateName);
    q.exec();
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
    return rows;
}

bool hasTable(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(table);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

bool runInstall(const QString &target)
{
    QProcess install;
    install.start(QStringLiteral(QK_DBBUILD), {QStringLiteral("install"), TestEnv::templateDir() + QStringLiteral("/DB.db"), target});
    return install.waitForFinished(60000) && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
}

const QString kForm = QStringLiteral("Tfmyljdbj");
const QString kCertificate = QStringLiteral("压力表检定证书.xlsx");

QString shipped(const QString &name)
{
    return QStringLiteral(QK_REPORT_TEMPLATE_DIR "/") + name;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct UpdateRun {
    bool ok = false;
    QString output;
};

// "dbbuild templates" as the build runs it, with the shipped set of the build unless told.
UpdateRun runTemplateUpdate(const QString &folder, const QString &database,
                            const QString &manifest = QStringLiteral(QK_SHIPPED_MANIFEST),
                            const QString &shippedDir = QStringLiteral(QK_REPORT_TEMPLATE_DIR))
{
    QProcess update;
    update.start(QStringLiteral(QK_DBBUILD), {QStringLiteral("templates"), shippedDir, manifest, folder, database});
    UpdateRun run;
    const bool finished = update.waitForFinished(60000);
    run.output = QString::fromUtf8(update.readAllStandardOutput() + update.readAllStandardError());
    run.ok = finished && update.exitStatus() == QProcess::NormalExit && update.exitCode() == 0;
    return run;
}

// The rows of a pair in a bb.csv of plain fields, as bindingsOf gives them.
QStringList csvBindings(const QString &csv, const QString &form, const QString &templateName)
{
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() == 5 && fields.at(0) == form && fields.at(1) == templateName)
            rows << fields.at(2) + QLatin1Char(' ') + fields.at(3) + QLatin1Char(' ') + fields.at(4);
    }
    return rows;
}

// Replaces the pair's bindings by rows given as bindingsOf gives them.
bool setBindings(QSqlDatabase db, const QString &form, const QString &templateName, const QStringList &rows)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM bb WHERE fname = ? AND bbname = ?"));
    q.addBindValue(form);
    q.addBindValue(templateName);
    if (!q.exec())
        return false;
    for (const QString &row : rows) {
        const QStringList fields = row.split(QLatin1Char(' '));
        q.prepare(QStringLiteral("INSERT INTO bb (fname, bbname, lt1, lt2, lt3) VALUES (?, ?, ?, ?, ?)"));
        q.addBindValue(form);
        q.addBindValue(templateName);
        q.addBindValue(fields.value(0));
        q.addBindValue(fields.value(1));
        q.addBindValue(fields.value(2));
        if (!q.exec())
            return false;
    }
    return true;
}

// The earlier shipped certificate's bindings (main line, d267762).
QStringList earlierBindings()
{
    return csvBindings(QStringLiteral(QK_SHIPPED_EARLIER_DIR "/bb.csv"), kForm, kCertificate);
}

// What the update printed about one file of the folder, the lines joined.
QString saidAbout(const QString &output, const QString &path)
{
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.contains(path + QLatin1Char(':')))
            lines << line;
    return lines.join(QLatin1Char('\n'));
}

// Opens the test's database under a connection of its own for the block's length.
class Connection {
public:
    explicit Connection(const QString &path)
        : name_(QUuid::createUuid().toString())
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        db_.open();
    }
    ~Connection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase db() const { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};

} // namespace

class TestDatabaseInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An installation from before the barometer modules and the list's keyword index: no table
    // szwd_qyj, no keyword index and no bindings of the digital barometer's certificate; its user
    // has drawn the aneroid certificate's bindings (one cell) and a template of their own. The
    // update brings the table and the shipped bindings of the certificate it had none for, and
    // leaves the user's pairs as they were; the keyword index (a full-text table, its tables and
    // triggers) it leaves to the program's start, which fills it from the records; a second
    // update adds nothing.
    void addsShippedBindingsOfUnboundTemplates()
    {
        TestEnv env(TestEnv::NotStarted);
        const QString form = QStringLiteral("fmqyjbj"), newer = QStringLiteral("数字式气压计检定证书.xlsx");
        const QString userForm = QStringLiteral("fmkhqybbj"), userBound = QStringLiteral("空盒气压表检定证书.xlsx");
        const QString own = QStringLiteral("本单位证书.xlsx");
        const QString connection = QUuid::createUuid().toString();
        QStringList shipped, shippedUserPair;
        {
            QSqlDatabase tpl = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection + QStringLiteral("tpl"));
            tpl.setDatabaseName(TestEnv::templateDir() + QStringLiteral("/DB.db"));
            QVERIFY(tpl.open());
            shipped = bindingsOf(tpl, form, newer);
            shippedUserPair = bindingsOf(tpl, userForm, userBound);
            tpl.close();
        }
        QSqlDatabase::removeDatabase(connection + QStringLiteral("tpl"));
        QVERIFY(shipped.size() > 10);
        const QStringList userRows{QStringLiteral("RzDBEdit3 4|2 ")};
        QVERIFY(shippedUserPair != userRows);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(env.path(QStringLiteral("DB.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("DROP TABLE szwd_qyj")));
            for (const char *trigger : {"insert", "delete", "update"})
                QVERIFY(q.exec(QStringLiteral("DROP TRIGGER szwd_keyword_%1").arg(QLatin1String(trigger))));
            QVERIFY(q.exec(QStringLiteral("DROP TABLE szwd_keyword")));
            QVERIFY(q.exec(QStringLiteral("DELETE FROM bb WHERE bbname IN ('数字式气压计检定证书.xlsx', '空盒气压表检定证书.xlsx')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO bb (fname, bbname, lt1, lt2, lt3) VALUES "
                                          "('fmkhqybbj', '空盒气压表检定证书.xlsx', 'RzDBEdit3', '4|2', ''), "
                                          "('fmqyjbj', '本单位证书.xlsx', 'RzDBEdit4', '1|1', '')")));
            db.close();
        }
        for (int run = 0; run < 2; ++run) {
            QVERIFY(runInstall(env.path(QStringLiteral("DB.db"))));
            QSqlDatabase db = QSqlDatabase::database(connection);
            QVERIFY(db.open());
            QVERIFY(hasTable(db, QStringLiteral("szwd_qyj")));
            QVERIFY(!hasTable(db, QStringLiteral("szwd_keyword")));
            QVERIFY(!hasTable(db, QStringLiteral("szwd_keyword_data")));
            QCOMPARE(bindingsOf(db, form, newer), shipped);
            QCOMPARE(bindingsOf(db, userForm, userBound), userRows);
            QCOMPARE(bindingsOf(db, form, own), QStringList{QStringLiteral("RzDBEdit4 1|1 ")});
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }

    // The program is saving when the update installs: the install waits for its write lock, as
    // the program waits for another writer, instead of failing the build; the save is kept.
    void installWaitsForAProgramThatIsSaving()
    {
        TestEnv env(TestEnv::NotStarted);
        const QByteArray target = env.path(QStringLiteral("DB.db")).toUtf8();
        sqlite3 *program = nullptr;
        QCOMPARE(sqlite3_open_v2(target.constData(), &program, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        auto closeProgram = qScopeGuard([&] { sqlite3_close(program); });
        // Waits out a lock as the program's connections do: each try of the install to take the
        // write lock reads the database for a moment, which the COMMIT below may meet.
        sqlite3_busy_timeout(program, 30000);
        QCOMPARE(sqlite3_exec(program, "DROP TABLE szwd_qyj", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(program, "BEGIN IMMEDIATE; INSERT INTO szwd (zsbh) VALUES ('JDZ240305001')", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QProcess install;
        install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        install.start(QStringLiteral(QK_DBBUILD), {QStringLiteral("install"), TestEnv::templateDir() + QStringLiteral("/DB.db"),
                                                   QString::fromUtf8(target)});
        QVERIFY(install.waitForStarted());
        // While the program holds the write lock the install cannot have finished.
        QVERIFY2(!install.waitForFinished(500), install.readAllStandardOutput().constData());
        QCOMPARE(sqlite3_exec(program, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(install.waitForFinished(60000));
        QCOMPARE(install.exitStatus(), QProcess::NormalExit);
        QCOMPARE(install.exitCode(), 0);
        sqlite3_stmt *check = nullptr;
        QCOMPARE(sqlite3_prepare_v2(program,
                                    "SELECT (SELECT count(*) FROM sqlite_master WHERE name = 'szwd_qyj'), "
                                    "(SELECT count(*) FROM szwd WHERE zsbh = 'JDZ240305001')",
                                    -1, &check, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(check), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(check, 0), 1);
        QCOMPARE(sqlite3_column_int(check, 1), 1);
        sqlite3_finalize(check);
    }
    // An installation from the main line at d267762 updated: its "报表" holds the pressure gauge
    // certificate as shipped then (its bindings as shipped then), the gauge record the user
    // changed (its title) and a certificate the user made (a copy of a shipped one under a name of
    // its own, bound by the user). The certificate becomes the new one with the new bindings; the
    // two others are kept with their bindings, and the update says which it replaced and kept
    // and why. A second run changes nothing and says nothing.
    void updateReplacesUnchangedEarlierTemplatesAndKeepsTheUsers()
    {
        TestEnv env(TestEnv::NotStarted);
        const QString folder = env.path(QStringLiteral("报表"));
        const QString changed = QStringLiteral("压力表检定记录.xlsx"), own = QStringLiteral("本单位证书.xlsx");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(QStringLiteral(QK_SHIPPED_EARLIER_DIR "/") + kCertificate, folder + QLatin1Char('/') + kCertificate));
        {
            XlsxTemplate book;
            QVERIFY(book.open(shipped(changed)));
            QVERIFY(book.setCellText(0, 0, QStringLiteral("本单位压力表检定记录")));
            QVERIFY(book.saveAs(folder + QLatin1Char('/') + changed));
        }
        QVERIFY(QFile::copy(shipped(kCertificate), folder + QLatin1Char('/') + own));
        const QByteArray changedBytes = bytesOf(folder + QLatin1Char('/') + changed);
        const QByteArray ownBytes = bytesOf(folder + QLatin1Char('/') + own);
        const QStringList ownRows{QStringLiteral("RzDBEdit3 1|1 ")};
        QStringList shippedRows, shippedRecordRows;
        {
            Connection tpl(TestEnv::templateDir() + QStringLiteral("/DB.db"));
            shippedRows = bindingsOf(tpl.db(), kForm, kCertificate);
            shippedRecordRows = bindingsOf(tpl.db(), kForm, changed);
        }
        QVERIFY(earlierBindings().size() > 20);
        QVERIFY(shippedRows.size() > 20);
        QVERIFY(earlierBindings() != shippedRows);
        QVERIFY(bytesOf(folder + QLatin1Char('/') + kCertificate) != bytesOf(shipped(kCertificate)));
        {
            Connection db(env.path(QStringLiteral("DB.db")));
            QVERIFY(setBindings(db.db(), kForm, kCertificate, earlierBindings()));
            QVERIFY(setBindings(db.db(), kForm, own, ownRows));
        }

        const UpdateRun first = runTemplateUpdate(folder, env.path(QStringLiteral("DB.db")));
        QVERIFY2(first.ok, qPrintable(first.output));
        const QString at = folder + QLatin1Char('/');
        QVERIFY2(saidAbout(first.output, at + kCertificate)
                     .contains(QStringLiteral("replaced by the newly shipped version (it was an unchanged copy of an earlier one")),
                 qPrintable(first.output));
        QVERIFY2(saidAbout(first.output, at + changed)
                     .contains(QStringLiteral("kept, it differs from every version shipped so far (changed by the user)")),
                 qPrintable(first.output));
        QVERIFY2(saidAbout(first.output, at + own).contains(QStringLiteral("kept, not a shipped template (made by the user)")),
                 qPrintable(first.output));
        // The rest of the shipped set was missing: installed.
        QVERIFY2(first.output.contains(QStringLiteral("installed ") + at + QStringLiteral("配电器检定证书.xlsx")),
                 qPrintable(first.output));

        for (int run = 0; run < 2; ++run) {
            QCOMPARE(bytesOf(at + kCertificate), bytesOf(shipped(kCertificate)));
            QCOMPARE(bytesOf(at + changed), changedBytes);
            QCOMPARE(bytesOf(at + own), ownBytes);
            QVERIFY(QFileInfo::exists(at + QStringLiteral("配电器检定证书.xlsx")));
            {
                Connection db(env.path(QStringLiteral("DB.db")));
                QCOMPARE(bindingsOf(db.db(), kForm, kCertificate), shippedRows);
                QCOMPARE(bindingsOf(db.db(), kForm, changed), shippedRecordRows);
                QCOMPARE(bindingsOf(db.db(), kForm, own), ownRows);
            }
            if (run == 0) {
                const UpdateRun second = runTemplateUpdate(folder, env.path(QStringLiteral("DB.db")));
                QVERIFY2(second.ok, qPrintable(second.output));
                QVERIFY2(second.output.trimmed().isEmpty(), qPrintable(second.output));
            }
        }
    }

    // The earlier certificate whose bindings the user drew again in the designer (one cell
    // moved): the new workbook would not fit them, so both are kept, and the update says why.
    void updateKeepsAnEarlierTemplateWhoseBindingsTheUserDrew()
    {
        TestEnv env(TestEnv::NotStarted);
        const QString folder = env.path(QStringLiteral("报表"));
        const QString file = folder + QLatin1Char('/') + kCertificate;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(QStringLiteral(QK_SHIPPED_EARLIER_DIR "/") + kCertificate, file));
        QStringList drawn = earlierBindings();
        QVERIFY(drawn.first().endsWith(QStringLiteral(" 0|0 ")));
        drawn.first().replace(QStringLiteral(" 0|0 "), QStringLiteral(" 1|0 "));
        {
            Connection db(env.path(QStringLiteral("DB.db")));
            QVERIFY(setBindings(db.db(), kForm, kCertificate, drawn));
        }
        const UpdateRun update = runTemplateUpdate(folder, env.path(QStringLiteral("DB.db")));
        QVERIFY2(update.ok, qPrintable(update.output));
        QVERIFY2(saidAbout(update.output, file)
                     .contains(QStringLiteral("kept, an earlier shipped version whose bindings for Tfmyljdbj were drawn "
                                              "again in the report designer")),
                 qPrintable(update.output));
        QCOMPARE(bytesOf(file), bytesOf(QStringLiteral(QK_SHIPPED_EARLIER_DIR "/") + kCertificate));
        Connection db(env.path(QStringLiteral("DB.db")));
        QCOMPARE(bindingsOf(db.db(), kForm, kCertificate), drawn);
    }

    // The current certificate with the bindings an earlier version shipped (an update cut off
    // between the workbook and the database): the bindings are brought up to the shipped ones.
    void updateBringsEarlierShippedBindingsOfACurrentTemplateUpToDate()
    {
        TestEnv env(TestEnv::NotStarted);
        const QString folder = env.path(QStringLiteral("报表"));
        const QString file = folder + QLatin1Char('/') + kCertificate;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(shipped(kCertificate), file));
        QStringList shippedRows;
        {
            Connection tpl(TestEnv::templateDir() + QStringLiteral("/DB.db"));
            shippedRows = bindingsOf(tpl.db(), kForm, kCertificate);
            Connection db(env.path(QStringLiteral("DB.db")));
            QVERIFY(setBindings(db.db(), kForm, kCertificate, earlierBindings()));
        }
        const UpdateRun update = runTemplateUpdate(folder, env.path(QStringLiteral("DB.db")));
        QVERIFY2(update.ok, qPrintable(update.output));
        QVERIFY2(saidAbout(update.output, file).contains(QStringLiteral("its bindings for Tfmyljdbj brought up to the shipped version")),
                 qPrintable(update.output));
        Connection db(env.path(QStringLiteral("DB.db")));
        QCOMPARE(bindingsOf(db.db(), kForm, kCertificate), shippedRows);
    }

    // Versions shipped after the manifest are known from the installation's own record: a first
    // update records what it installed; a later one that ships a changed certificate (its title
    // and one binding moved) replaces the unchanged copy though no manifest lists it.
    void updateKnowsTheVersionsItShippedBefore()
    {
        TestEnv env(TestEnv::NotStarted);
        const QString folder = env.path(QStringLiteral("报表"));
        const QString file = folder + QLatin1Char('/') + kCertificate;
        const QString manifest = env.path(QStringLiteral("manifest.txt"));
        {
            QFile empty(manifest);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        const UpdateRun first = runTemplateUpdate(folder, env.path(QStringLiteral("DB.db")), manifest);
        QVERIFY2(first.ok, qPrintable(first.output));
        const int shippedCount = int(QDir(QStringLiteral(QK_REPORT_TEMPLATE_DIR)).entryList({QStringLiteral("*.xlsx")}, QDir::Files).size());
        QVERIFY2(first.output.contains(QStringLiteral("installed %1 shipped report templates into ").arg(shippedCount)),
                 qPrintable(first.output));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/.shipped")));

        // The next version of the shipped set.
        const QString next = env.path(QStringLiteral("next"));
        QVERIFY(QDir().mkpath(next));
        for (const QString &name : QDir(QStringLiteral(QK_REPORT_TEMPLATE_DIR)).entryList({QStringLiteral("*.xlsx")}, QDir::Files))
            if (name != kCertificate)
                QVERIFY(QFile::copy(shipped(name), next + QLatin1Char('/') + name));
        {
            XlsxTemplate book;
            QVERIFY(book.open(shipped(kCertificate)));
            QVERIFY(book.setCellText(0, 0, QStringLiteral("压力表检定证书（新版）")));
            QVERIFY(book.saveAs(next + QLatin1Char('/') + kCertificate));
        }
        QFile oldCsv(shipped(QStringLiteral("bb.csv"))), newCsv(next + QStringLiteral("/bb.csv"));
        QVERIFY(oldCsv.open(QIODevice::ReadOnly) && newCsv.open(QIODevice::WriteOnly));
        QByteArray csv = oldCsv.readAll();
        const QByteArray moved = (kForm + QLatin1Char(',') + kCertificate + QStringLiteral(",RzDBButtonEdit5,0|0,")).toUtf8();
        QVERIFY(csv.contains(moved));
        csv.replace(moved, QByteArray(moved).replace("0|0", "1|0"));
        newCsv.write(csv);
        newCsv.close();

        const UpdateRun second = runTemplateUpdate(folder, env.path(QStringLiteral("DB.db")), manifest, next);
        QVERIFY2(second.ok, qPrintable(second.output));
        QVERIFY2(saidAbout(second.output, file).contains(QStringLiteral("replaced by the newly shipped version")),
                 qPrintable(second.output));
        QCOMPARE(bytesOf(file), bytesOf(next + QLatin1Char('/') + kCertificate));
        Connection db(env.path(QStringLiteral("DB.db")));
        QCOMPARE(bindingsOf(db.db(), kForm, kCertificate),
                 csvBindings(next + QStringLiteral("/bb.csv"), kForm, kCertificate));
    }
};

QK_TEST(TestDatabaseInstall)
#include "test_db_install.moc"
