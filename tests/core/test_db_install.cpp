// The install step of an update: the program's build puts its freshly built database beside
// the program with "dbbuild install", which must bring an existing user database the tables
// and the report bindings of newer modules without touching what the user has drawn.
#include "test_env.h"
#include "test_registry.h"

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

} // namespace

class TestDatabaseInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An installation from before the barometer modules: no table szwd_qyj and no bindings of
    // the digital barometer's certificate; its user has drawn the aneroid certificate's bindings
    // (one cell) and a template of their own. The update brings the table and the shipped
    // bindings of the certificate it had none for, and leaves the user's pairs as they were;
    // a second update adds nothing.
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
};

QK_TEST(TestDatabaseInstall)
#include "test_db_install.moc"
