// Login, operator accounts, the settings dialog, backup and restore and the confirmation code:
// what the operator sees (messages, rows, the settings file) and what an attacker could read
// from the database or the settings file.
#include "account_window.h"
#include "accounts.h"
#include "action_registry.h"
#include "data_maintenance.h"
#include "data_maintenance_dialog.h"
#include "dblink.h"
#include "login.h"
#include "password.h"
#include "settings_dialog.h"
#include "test_env.h"
#include "test_registry.h"
#include "ui_seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// Name of the account in row 1 of czy, the row a fresh test database starts with. Tests log in by
// this name and address the same row as id 1 in SQL, so the two have to stay in step.
const QString kAdmin = QStringLiteral("系统管理员");

// Writes the hash straight into czy, without SaveAccount or SetFirstPassword: nobody gets logged
// in and no message is shown. QVERIFY leaves only this helper, so after a failed update the
// calling test is marked failed but runs on.
void setPassword(int id, const QString &password)
{
    QVERIFY(dm->ExecSql(QStringLiteral("update czy set mm = ? where id = ?"), {HashPassword(password), id}));
}

// Gives an invalid QVariant both when the query fails and when there is no such row, and isNull()
// is also true for a stored NULL. The column name is put into the text with arg() because SQL can
// bind values but not identifiers; pass literal column names only.
QVariant czyValue(const QString &column, int id)
{
    QSqlQuery q(dm->ADOC);
    q.prepare(QStringLiteral("select %1 from czy where id = ?").arg(column));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0) : QVariant();
}

// A failed query gives -1 rather than 0, so a check that an account is gone cannot pass merely
// because the query broke.
int czyCount(const QString &name)
{
    QSqlQuery q(dm->ADOC);
    q.prepare(QStringLiteral("select count(*) from czy where zh = ?"));
    q.addBindValue(name);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// Where each window is made: its place when its native window is created, by class.
class WindowsMade : public QObject {
public:
    // A filter on the application object sees the events of all objects in the GUI thread, so
    // windows created deep inside the code under test are caught too. The destructor takes it off
    // again, which keeps it from outliving the test.
    WindowsMade() { qApp->installEventFilter(this); }
    ~WindowsMade() override { qApp->removeEventFilter(this); }
    // Keyed by class name: a second window of the same class, or a new native window for the same
    // one, replaces the earlier entry.
    QHash<QString, QRect> places;

protected:
    // Only looks on: it returns false on every path, so the event goes on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends WinIdChange as the native window id is set, which is before the window appears.
        // The geometry taken here is therefore the place it was created at, not the one it may be
        // moved to later.
        if (event->type() == QEvent::WinIdChange)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow())
                places.insert(QString::fromLatin1(w->metaObject()->className()), w->frameGeometry());
        return false;
    }
};

// An unreadable file and an empty one both come back as an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Equal digests before and after a step mean the file kept its content byte for byte. The whole
// file is read into memory first.
QByteArray fileDigest(const QString &path)
{
    return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256);
}

// Rows of czy in a database file, read through a connection of the test's own.
QStringList accountsIn(const QString &path)
{
    // If the file cannot be opened as a database the list stays empty, which then fails the
    // comparison in the calling test.
    QStringList names;
    {
        // The inner block ends the life of the connection object and its query before
        // removeDatabase runs; Qt warns and leaves queries unusable when a connection is removed
        // while still in use. The name of its own keeps this connection apart from the one the
        // program holds.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("select zh from czy order by id"));
            while (q.next())
                names << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return names;
}

// Names starting with a dot are hidden files on Unix, and entryList passes over them unless
// QDir::Hidden is given. Without that flag the list would be empty even with such files left
// behind.
QStringList leftoverTempFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral(".qk-*")}, QDir::Files | QDir::Hidden);
}

// Builds what the login window would hand over. The input method is fixed, so tests that call
// Login directly differ only in account, password and the remember flag.
LoginRequest request(const QString &account, const QString &password, bool remember = false)
{
    LoginRequest r;
    r.account = account;
    r.password = password;
    r.remember = remember;
    r.inputMethod = QStringLiteral("fcitx");
    return r;
}
} // namespace

// Checks the stored form of passwords and tokens through the functions alone; no test environment
// or database is set up here.
class TestPassword : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hashIsSaltedPbkdf2()
    {
        // The password mixes Chinese characters, a space and Latin letters, so the round trip
        // below also covers text outside ASCII.
        const QString hash = HashPassword(QStringLiteral("秘密 pass"));
        // The stored text is scheme, iteration count, salt and key, joined by dollar signs. Base64
        // never produces a dollar sign, so the split gives exactly four parts whatever the salt
        // and key are.
        const QStringList parts = hash.split(QLatin1Char('$'));
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts.at(0), QStringLiteral("pbkdf2-sha256"));
        QCOMPARE(parts.at(1).toInt(), 100000);
        // The salt is 16 bytes and the key 32, the length of one SHA-256 result. Both are measured
        // after decoding, as Base64 makes them longer.
        QCOMPARE(QByteArray::fromBase64(parts.at(2).toLatin1()).size(), 16);
        QCOMPARE(QByteArray::fromBase64(parts.at(3).toLatin1()).size(), 32);
        QVERIFY(!hash.contains(QStringLiteral("秘密")));
        QVERIFY(VerifyPassword(QStringLiteral("秘密 pass"), hash));
        QVERIFY(!VerifyPassword(QStringLiteral("秘密 pas"), hash));
        QVERIFY(!VerifyPassword(QString(), hash));
        // Hashing the same password again gives another text because the salt is new each time.
        // Stored hashes can therefore not be compared with each other; a password is checked by
        // VerifyPassword, which reads the salt from the stored text.
        QVERIFY(HashPassword(QStringLiteral("秘密 pass")) != hash);
    }

    // Besides the arithmetic this fixes that VerifyPassword takes the iteration count from the
    // stored text: 4096 here, while HashPassword writes 100000. Raising the count for new
    // passwords thus leaves accounts with older hashes able to log in.
    void knownVector()
    {
        // PBKDF2-HMAC-SHA256("password", "salt", 4096 iterations, 32 bytes), a published test vector.
        const QString stored = QStringLiteral("pbkdf2-sha256$4096$") + QString::fromLatin1(QByteArray("salt").toBase64())
                               + QLatin1Char('$')
                               + QString::fromLatin1(QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a").toBase64());
        QVERIFY(VerifyPassword(QStringLiteral("password"), stored));
        QVERIFY(!VerifyPassword(QStringLiteral("Password"), stored));
    }

    // The rows are tried with the password "secret". The row "plain text" stores exactly that
    // word, so it would match if an unhashed entry were ever compared directly.
    void damagedHashesNeverMatch_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain text") << QStringLiteral("secret");
        QTest::newRow("three parts") << QStringLiteral("pbkdf2-sha256$100000$c2FsdA==");
        QTest::newRow("other scheme") << QStringLiteral("pbkdf2-sha1$100000$c2FsdA==$c2FsdA==");
        // Ten iterations are too few to be taken, while the 4096 of knownVector pass, so a lower
        // bound in VerifyPassword has to lie between the two.
        QTest::newRow("too few iterations") << QStringLiteral("pbkdf2-sha256$10$c2FsdA==$c2FsdA==");
        QTest::newRow("bad base64") << QStringLiteral("pbkdf2-sha256$100000$!!!$***");
    }
    void damagedHashesNeverMatch()
    {
        QFETCH(QString, stored);
        QVERIFY(!VerifyPassword(QStringLiteral("secret"), stored));
    }

    // A token has 43 characters: 32 bytes are 256 bits, at 6 bits a character that is 42.67,
    // rounded up, with no padding signs.
    void tokens()
    {
        const QString a = NewLoginToken();
        QCOMPARE(a.size(), 43);
        QVERIFY(a != NewLoginToken());
        // The expected text is the well-known SHA-256 of "abc" in lower-case hex. There is no
        // salt, so the same token gives the same hash each time and can be compared with the
        // stored column directly.
        QCOMPARE(LoginTokenHash(QStringLiteral("abc")),
                 QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }
};

// Each test builds its own TestEnv, so accounts, settings and recorded messages do not carry over
// from one to the next. CurrentUser.Id is 0 until a login succeeds, which the tests use as the
// sign that nobody got in.
class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstLoginSetsPassword()
    {
        TestEnv env;
        // A new database has no password for the administrator. toString() turns a NULL into an
        // empty string, so this holds for NULL and for empty text alike.
        QCOMPARE(czyValue(QStringLiteral("mm"), 1).toString(), QString());
        // With no password stored the typed one is not judged at all. The outcome is a case of its
        // own and comes without a message, leaving the caller to ask for a first password.
        QCOMPARE(Login(request(kAdmin, QStringLiteral("guess"))), LoginOutcome::PasswordNotSet);
        QVERIFY(env.seam.infos.isEmpty());
        QCOMPARE(dm->CurrentUser.Id, 0);

        // The first call fails because the entries differ. In the second both are empty and so
        // agree, which leaves the check for an empty entry as the one that refuses it. The
        // messages are expected in that same order, and nothing is written either time.
        QVERIFY(!SetFirstPassword(request(kAdmin, QStringLiteral("one")), QStringLiteral("two")));
        QVERIFY(!SetFirstPassword(request(kAdmin, QString()), QString()));
        QCOMPARE(env.seam.infos, QStringList({QStringLiteral("两次输入的密码不一致！"), QStringLiteral("请输入新密码！")}));
        QCOMPARE(czyValue(QStringLiteral("mm"), 1).toString(), QString());

        // Success does two things: it stores the hash and logs the account in, so CurrentUser is
        // filled without a further call of Login.
        QVERIFY(SetFirstPassword(request(kAdmin, QStringLiteral("Start-2024")), QStringLiteral("Start-2024")));
        QCOMPARE(dm->CurrentUser.Id, 1);
        QCOMPARE(dm->CurrentUser.Caption, kAdmin);
        QVERIFY(czyValue(QStringLiteral("mm"), 1).toString().startsWith(QStringLiteral("pbkdf2-sha256$")));

        // Drops the two messages from the refused first passwords, so the list below holds only
        // what the following logins say.
        env.seam.clear();
        QCOMPARE(Login(request(kAdmin, QStringLiteral("Start-2024"))), LoginOutcome::LoggedIn);
        QCOMPARE(Login(request(kAdmin, QStringLiteral("guess"))), LoginOutcome::Refused);
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请输出正确的密码！")});
    }

    void firstLoginThroughDialog()
    {
        TestEnv env;
        Tfmlogin dialog;
        QVERIFY(!dialog.hint->text().contains(QStringLiteral("密码为")));
        QString askedFor;
        // Takes the place of the modal 设置密码 dialog. The callback hands both entries to submit and
        // passes its verdict back, which is how the login learns whether it may close. The second
        // argument is not used here.
        dialog.askNewPassword = [&](const QString &account, const QString &, const Tfmlogin::FirstPasswordSubmit &submit) {
            askedFor = account;
            return submit(QStringLiteral("Neu-Pw-77"), QStringLiteral("Neu-Pw-77"));
        };
        // The account list is filled by the constructor; the dialog is never shown in this test.
        QCOMPARE(dialog.ezh->currentText(), kAdmin);
        // click() returns only after the handler has run through, callback included, so the
        // results can be checked right below.
        dialog.RzBitBtn1->click();
        QCOMPARE(askedFor, kAdmin);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(VerifyPassword(QStringLiteral("Neu-Pw-77"), czyValue(QStringLiteral("mm"), 1).toString()));
    }

    // The login opens centred over the program's window and 设置密码 over the login, each window
    // made where it shows. Made at the screen's corner and moved as it showed, the frameless
    // login kept, under a window manager, a native place at 0,0, and what opened over it
    // (设置密码, the account list's drop-down) opened at the screen's top left.
    void startWindowsOpenOverTheirWindow()
    {
        TestEnv env;
        QWidget program; // the main window, where the login is asked for
        program.setGeometry(20, 10, 780, 560);
        program.show();
        // The parent is a global setting, so the guard resets it on every way out, also when a
        // QVERIFY returns early. The guard is declared after the window and is therefore destroyed
        // first: the pointer never refers to a window already gone.
        SetDialogParent(&program);
        auto noParent = qScopeGuard([] { SetDialogParent(nullptr); });
        // Set up after the main window is shown, so from here on the windows recorded are the
        // dialogs.
        WindowsMade made;
        QRect login, ask;
        // ExecLoginDialog blocks until the login closes, so the checks have to be queued
        // beforehand. The zero timer fires from the event loop the dialog runs.
        QTimer::singleShot(0, [&] {
            auto *shown = qobject_cast<Tfmlogin *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            login = shown->frameGeometry();
            // Queued before the keys are sent: Enter opens 设置密码 with a loop of its own, and the
            // key click below does not return until that dialog is closed.
            QTimer::singleShot(0, [&, shown] {
                auto *asking = qobject_cast<Tfmszmm *>(QApplication::activeModalWidget());
                QVERIFY(asking);
                ask = asking->frameGeometry();
                asking->reject();
                // The login is rejected on a later turn of the event loop, not while its own
                // handler still waits for 设置密码 to return.
                QTimer::singleShot(0, shown, &QDialog::reject);
            });
            QTest::keyClicks(shown->emm, QStringLiteral("Erst-Pw-9"));
            QTest::keyClick(shown->emm, Qt::Key_Return);
        });
        QVERIFY(!ExecLoginDialog());
        // The place at creation has to equal the place once shown; a window created elsewhere and
        // then moved would differ here.
        QCOMPARE(made.places.value(QStringLiteral("Tfmlogin")), login);
        QCOMPARE(made.places.value(QStringLiteral("Tfmszmm")), ask);
        // Integer halves, traced: 20 + 23 / 2 = 31 across and 10 + 79 / 2 = 49 down, so a 757 by
        // 481 login sits at 31,49 over the 780 by 560 window.
        QCOMPARE(login, QRect(20 + (780 - 757) / 2, 10 + (560 - 481) / 2, 757, 481));
        // Centred as the dialog was sized before it showed: its polished size differs by a few points.
        const QPoint off = ask.center() - login.center();
        QVERIFY2(std::abs(off.x()) <= 4 && std::abs(off.y()) <= 4,
                 qPrintable(QStringLiteral("设置密码 at %1,%2 %3x%4").arg(ask.x()).arg(ask.y()).arg(ask.width()).arg(ask.height())));
    }

    // The real first-password dialog stays open on a mismatch or an empty entry, keeping what
    // was typed, and closes once both entries agree.
    void firstPasswordDialogStaysOnMistakes()
    {
        TestEnv env;
        Tfmlogin dialog;
        dialog.show();
        QStringList stillOpen;
        // Queued before the click further down, since that click blocks while the first-password
        // dialog is open. The steps inside go from both fields empty to differing entries to equal
        // ones.
        QTimer::singleShot(0, [&] {
            auto *ask = qobject_cast<Tfmszmm *>(QApplication::activeModalWidget());
            QVERIFY(ask);
            ask->okButton->click();
            // An open dialog is noted as first entry, bar, second entry, so two empty fields give
            // "|" and a closed dialog gives "closed".
            stillOpen << (ask->isVisible() ? ask->first->text() + "|" + ask->second->text() : QStringLiteral("closed"));
            QTest::keyClicks(ask->first, QStringLiteral("Erst-1"));
            QTest::keyClicks(ask->second, QStringLiteral("Erst-2"));
            ask->okButton->click();
            stillOpen << (ask->isVisible() ? ask->first->text() + "|" + ask->second->text() : QStringLiteral("closed"));
            // Only the second field is cleared. The dialog keeps what was typed, and typing on
            // without clearing would give "Erst-2Erst-1".
            ask->second->clear();
            QTest::keyClicks(ask->second, QStringLiteral("Erst-1"));
            ask->okButton->click();
        });
        dialog.RzBitBtn1->click();
        QCOMPARE(env.seam.infos, QStringList({QStringLiteral("请输入新密码！"), QStringLiteral("两次输入的密码不一致！")}));
        QCOMPARE(stillOpen, QStringList({QStringLiteral("|"), QStringLiteral("Erst-1|Erst-2")}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(VerifyPassword(QStringLiteral("Erst-1"), czyValue(QStringLiteral("mm"), 1).toString()));
    }

    // A password typed in the login window at the first login is the first of the two
    // entries: the dialog holds it and asks only for its repetition.
    void firstLoginTakesTypedPassword()
    {
        TestEnv env;
        Tfmlogin dialog;
        dialog.show();
        QStringList seen;
        // Runs inside the first-password dialog, which the Enter key below opens. It notes three
        // things before typing: the text carried over, whether it is masked and which field has
        // the focus.
        QTimer::singleShot(0, [&] {
            auto *ask = qobject_cast<Tfmszmm *>(QApplication::activeModalWidget());
            QVERIFY(ask);
            seen << ask->first->text() << (ask->first->echoMode() == QLineEdit::Password ? "masked" : "shown")
                 << (ask->focusWidget() == ask->second ? "asks the repetition" : "asks elsewhere");
            QTest::keyClicks(ask->second, QStringLiteral("Erst-Pw-9"));
            ask->okButton->click();
            // An open modal dialog would keep the key click below from ever returning, so a
            // refused entry is closed by hand and the comparisons after it can report the failure.
            if (ask->isVisible()) // refused: nothing more to see
                ask->reject();
        });
        QTest::keyClicks(dialog.emm, QStringLiteral("Erst-Pw-9"));
        QTest::keyClick(dialog.emm, Qt::Key_Return);
        QCOMPARE(seen, (QStringList{"Erst-Pw-9", "masked", "asks the repetition"}));
        QVERIFY(env.seam.infos.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(VerifyPassword(QStringLiteral("Erst-Pw-9"), czyValue(QStringLiteral("mm"), 1).toString()));
    }

    void wrongPasswordStaysAndKeepsInputMethod()
    {
        TestEnv env;
        // The account needs a password here; without one the login would ask for a first password
        // instead of refusing the wrong one.
        setPassword(1, QStringLiteral("right"));
        dm->RzReg.WriteString(QStringLiteral("system"), QStringLiteral("srf"), QStringLiteral("fcitx"));
        // The environment names ibus while the settings file says fcitx, and the dialog is
        // expected to show fcitx: the saved choice wins. The variable is unset straight after
        // construction so that it does not reach later tests in the same process.
        qputenv("QT_IM_MODULE", "ibus");
        Tfmlogin dialog;
        qunsetenv("QT_IM_MODULE");
        dialog.show();
        QCOMPARE(dialog.esrf->currentText(), QStringLiteral("fcitx"));
        // Picks something other than the saved value, so the check at the end can tell a newly
        // written choice from the old one.
        dialog.esrf->setCurrentIndex(dialog.esrf->findText(QStringLiteral("ibus")));
        // Enter in the account list only moves on to the password.
        QTest::keyClick(dialog.ezh, Qt::Key_Return);
        QVERIFY(env.seam.infos.isEmpty());
        dialog.emm->setText(QStringLiteral("wrong"));
        QTest::keyClick(dialog.emm, Qt::Key_Return);

        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请输出正确的密码！")});
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(dm->CurrentUser.Id, 0);
        // The choice of input method is kept even though the login was refused, both in the
        // running program and on disk. The RUN section, which holds the remembered login, must not
        // appear after a refusal.
        QCOMPARE(dm->ImeName, QStringLiteral("ibus"));
        IniFile ini(env.path(QStringLiteral("sysfile.ini")));
        QCOMPARE(ini.ReadString(QStringLiteral("system"), QStringLiteral("srf")), QStringLiteral("ibus"));
        QVERIFY(!ini.SectionExists(QStringLiteral("RUN")));
    }

    void accountListAndVersionLine()
    {
        TestEnv env;
        // An id of 0 asks SaveAccount for a new row; any other id used in these tests edits the
        // row with that id.
        QVERIFY(SaveAccount(0, QStringLiteral("检定员甲"), QStringLiteral("x1")));
        Tfmlogin dialog;
        QCOMPARE(dialog.ezh->count(), 2);
        QCOMPARE(dialog.ezh->itemText(1), QStringLiteral("检定员甲"));
        QCOMPARE(dialog.ezh->currentIndex(), 0);
        QVERIFY(dialog.RzLabel3->text().startsWith(QStringLiteral("版本：")));
        // 10 February 2024 is the first day of the lunar year, so one date covers the year in
        // Chinese digits, the cyclic year, the animal, the lunar day and the festival.
        QCOMPARE(Tfmlogin::VersionLine(QDate(2024, 2, 10)),
                 QStringLiteral("版本：1.0.0   二O二四 甲辰 龙年 正月初一   春节"));
        // The day's festival appears once.
        QCOMPARE(Tfmlogin::VersionLine(QDate(2024, 1, 1)).count(QStringLiteral("元旦")), 1);
    }
};

// "记住密码": what is remembered, and what forgets it.
class TestRememberedLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The token goes into the settings file and only its hash into czy, so LoginTokenHash links
    // the two. Section RUN holds CB for the tick, ZH for the account and MM for the token.
    void rememberKeepsTokenNeverPassword()
    {
        TestEnv env;
        const QString password = QStringLiteral("Kalib-9531");
        setPassword(1, password);
        const QString settings = env.path(QStringLiteral("sysfile.ini"));
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // The file starts out readable for group and others. Otherwise the later check could pass
        // without the login having narrowed the permissions.
        QVERIFY(QFile::setPermissions(settings, ownerOnly | QFile::ReadGroup | QFile::ReadOther));
        {
            Tfmlogin dialog;
            dialog.cb1->setChecked(true);
            dialog.emm->setText(password);
            dialog.RzBitBtn1->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        IniFile ini(env.path(QStringLiteral("sysfile.ini")));
        // Read before the second login, which replaces the token.
        const QString token = ini.ReadString(QStringLiteral("RUN"), QStringLiteral("MM"));
        QCOMPARE(ini.ReadString(QStringLiteral("RUN"), QStringLiteral("CB")), QStringLiteral("1"));
        QCOMPARE(ini.ReadString(QStringLiteral("RUN"), QStringLiteral("ZH")), kAdmin);
        QCOMPARE(token.size(), 43);
        // The file holding the token is its owner's only.
        QCOMPARE(QFile::permissions(settings) & others, QFileDevice::Permissions());
        QCOMPARE(czyValue(QStringLiteral("token"), 1).toString(), LoginTokenHash(token));

        // Neither the settings file nor the database gives back the password, nor the database the token.
        QVERIFY(!fileBytes(env.path(QStringLiteral("sysfile.ini"))).contains(password.toUtf8()));
        // The raw file is searched rather than the rows, so text left in pages no longer in use
        // would be found as well.
        const QByteArray database = fileBytes(dm->DatabasePath());
        QVERIFY(!database.contains(password.toUtf8()));
        QVERIFY(!database.contains(token.toUtf8()));
        // The token could also be stored as the bytes it encodes, which a search for its text
        // would miss, so the decoded form is looked for too.
        QVERIFY(!database.contains(QByteArray::fromBase64(token.toLatin1(), QByteArray::Base64UrlEncoding)));

        // The next start logs in with the token; the token is renewed.
        dm->CurrentUser = Tbglb();
        // A new dialog reads the settings anew, as at a program start. CurrentUser was emptied
        // above, so the id checked after the click can only come from this second login.
        Tfmlogin again;
        QVERIFY(again.cb1->isChecked());
        QCOMPARE(again.ezh->currentText(), kAdmin);
        // The password field stays empty and only the placeholder tells that something is
        // remembered. Clicking with the field empty is what makes the login use the token.
        QCOMPARE(again.emm->text(), QString());
        QCOMPARE(again.emm->placeholderText(), QStringLiteral("已记住密码"));
        again.RzBitBtn1->click();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(dm->CurrentUser.Id, 1);
        // A new IniFile reads the file again after the second login, instead of asking the object
        // made before it.
        const QString renewed = IniFile(env.path(QStringLiteral("sysfile.ini"))).ReadString(QStringLiteral("RUN"), QStringLiteral("MM"));
        QVERIFY(renewed != token);
        // Renewing the token writes the file again, so the narrowed permissions are checked a
        // second time.
        QCOMPARE(QFile::permissions(settings) & others, QFileDevice::Permissions());
        // The column now holds the hash of the new token, which makes the previous one useless.
        QCOMPARE(czyValue(QStringLiteral("token"), 1).toString(), LoginTokenHash(renewed));
        QVERIFY(env.seam.infos.isEmpty());
    }

    void untickingForgets()
    {
        TestEnv env;
        setPassword(1, QStringLiteral("pw-1"));
        // Sets up a remembered login without the dialog, through the remember flag of the request.
        QCOMPARE(Login(request(kAdmin, QStringLiteral("pw-1"), true)), LoginOutcome::LoggedIn);
        QVERIFY(dm->RzReg.ValueExists(QStringLiteral("RUN"), QStringLiteral("MM")));

        Tfmlogin dialog;
        QVERIFY(dialog.cb1->isChecked());
        dialog.cb1->setChecked(false);
        dialog.emm->setText(QStringLiteral("pw-1"));
        dialog.RzBitBtn1->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        IniFile ini(env.path(QStringLiteral("sysfile.ini")));
        // Forgetting works on both sides: account and token leave the settings file, and the
        // column in czy becomes NULL, so a copy of the old token kept elsewhere would not open the
        // account either. CB stays, as "0", to record the missing tick.
        QVERIFY(!ini.ValueExists(QStringLiteral("RUN"), QStringLiteral("ZH")));
        QVERIFY(!ini.ValueExists(QStringLiteral("RUN"), QStringLiteral("MM")));
        QCOMPARE(ini.ReadString(QStringLiteral("RUN"), QStringLiteral("CB")), QStringLiteral("0"));
        QVERIFY(czyValue(QStringLiteral("token"), 1).isNull());
    }

    void staleTokenIsRemoved()
    {
        TestEnv env;
        setPassword(1, QStringLiteral("pw-2"));
        QCOMPARE(Login(request(kAdmin, QStringLiteral("pw-2"), true)), LoginOutcome::LoggedIn);
        // The account was remembered again elsewhere since: this token no longer opens it.
        QVERIFY(dm->ExecSql(QStringLiteral("update czy set token = ? where id = 1"), {LoginTokenHash(NewLoginToken())}));
        // The login above had set the id to 1; it is emptied so that the check for 0 after the
        // refusal means something.
        dm->CurrentUser = Tbglb();

        Tfmlogin dialog;
        dialog.show();
        dialog.RzBitBtn1->click();
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("请输出正确的密码！")});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dm->CurrentUser.Id, 0);
        // A refused token is dropped from the settings and the placeholder goes with it. The next
        // empty entry is then no longer taken as a remembered login.
        QVERIFY(!dm->RzReg.ValueExists(QStringLiteral("RUN"), QStringLiteral("MM")));
        QCOMPARE(dialog.emm->placeholderText(), QString());

        // The password still works.
        dialog.emm->setText(QStringLiteral("pw-2"));
        dialog.RzBitBtn1->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void olderDatabaseGainsTokenColumn()
    {
        // The files are laid out but the data module is not opened yet, so the table can be
        // altered before the program first reads it.
        TestEnv env(TestEnv::NotStarted);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(env.path(QStringLiteral("DB.db")));
            QVERIFY(db.open());
            // The query is a temporary and is gone at the end of the statement, so nothing still
            // uses the connection when it is closed and removed.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("alter table czy drop column token")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        // The missing column has to be added during this start. The remembered login after it
        // writes to that column, and the empty list of SQL errors shows that no statement failed
        // along the way.
        QVERIFY(env.startDataModule());
        setPassword(1, QStringLiteral("pw-3"));
        QCOMPARE(Login(request(kAdmin, QStringLiteral("pw-3"), true)), LoginOutcome::LoggedIn);
        QVERIFY(!czyValue(QStringLiteral("token"), 1).isNull());
        QVERIFY(env.seam.sqlErrors.isEmpty());
    }
};

class TestAccounts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void administratorKeepsName()
    {
        TestEnv env;
        Tfmzhbj editor;
        // Both fields come before Prepare, which fills the window according to them. The test for
        // new accounts calls Prepare without setting either.
        editor.AccountId = 1;
        editor.EditExisting = true;
        editor.Prepare();
        QCOMPARE(editor.zh->text(), kAdmin);
        QVERIFY(!editor.zh->isEnabled());
        // The password field stays empty when an account is loaded; the stored hash is not shown
        // in it.
        QCOMPARE(editor.mm->text(), QString());
        // setText also works on a disabled field. The changed name therefore reaches the save
        // step, which has to keep the administrator's name by itself and not rely on the field
        // being locked.
        editor.zh->setText(QStringLiteral("改名"));
        editor.mm->setText(QStringLiteral("Neues-1"));
        editor.btnSave->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(czyValue(QStringLiteral("zh"), 1).toString(), kAdmin);
        QVERIFY(VerifyPassword(QStringLiteral("Neues-1"), czyValue(QStringLiteral("mm"), 1).toString()));
        QCOMPARE(Login(request(kAdmin, QStringLiteral("Neues-1"))), LoginOutcome::LoggedIn);
    }

    // An empty message marks the row in which saving has to succeed. The blank account is two
    // spaces, so the name must be trimmed before it is tested for being empty.
    void editorRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank account") << QStringLiteral("  ") << QStringLiteral("pw") << QStringLiteral("请输入账号！");
        QTest::newRow("new without password") << QStringLiteral("检定员乙") << QString() << QStringLiteral("请输入密码！");
        QTest::newRow("saved") << QStringLiteral("检定员乙") << QStringLiteral("pw-b") << QString();
    }
    void editorRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestEnv env;
        Tfmzhbj editor;
        editor.Prepare();
        QVERIFY(editor.zh->isEnabled());
        editor.zh->setText(name);
        editor.mm->setText(password);
        editor.btnSave->click();
        QCOMPARE(env.seam.infos, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(editor.result() == QDialog::Accepted, message.isEmpty());
        // The refused rows must leave no row behind, and the accepted one exactly one.
        QCOMPARE(czyCount(name), message.isEmpty() ? 1 : 0);
        if (message.isEmpty())
            QCOMPARE(Login(request(name, password)), LoginOutcome::LoggedIn);
    }

    void editKeepsOrChangesPassword()
    {
        TestEnv env;
        QVERIFY(SaveAccount(0, QStringLiteral("检定员丙"), QStringLiteral("alt")));
        // SaveAccount reports only success, so the id is derived: NextId gives the number for the
        // next row, and one less is the row just added.
        const int id = dm->NextId(QStringLiteral("czy")) - 1;
        const QString before = czyValue(QStringLiteral("mm"), id).toString();
        // An empty password means "keep the old one" when editing, while a new account is refused
        // without one. The hash must stay the same character for character; hashing again would
        // change the salt.
        QVERIFY(SaveAccount(id, QStringLiteral("检定员丁"), QString()));
        QCOMPARE(czyValue(QStringLiteral("mm"), id).toString(), before);
        QCOMPARE(czyValue(QStringLiteral("zh"), id).toString(), QStringLiteral("检定员丁"));
        // Logs in with the remember flag so that there is a token for the password change below to
        // end.
        QCOMPARE(Login(request(QStringLiteral("检定员丁"), QStringLiteral("alt"), true)), LoginOutcome::LoggedIn);
        QVERIFY(!czyValue(QStringLiteral("token"), id).isNull());
        // A new password ends the remembered login.
        QVERIFY(SaveAccount(id, QStringLiteral("检定员丁"), QStringLiteral("neu")));
        QVERIFY(czyValue(QStringLiteral("token"), id).isNull());
        QCOMPARE(Login(request(QStringLiteral("检定员丁"), QStringLiteral("alt"))), LoginOutcome::Refused);
        QCOMPARE(Login(request(QStringLiteral("检定员丁"), QStringLiteral("neu"))), LoginOutcome::LoggedIn);
    }

    void listDeletes()
    {
        TestEnv env;
        TFmyccl list;
        QCOMPARE(list.grid->model()->rowCount(), 1);
        // Deleting acts on the current row. For the administrator it stops before the question is
        // asked, which the empty list of questions proves.
        list.grid->setCurrentIndex(list.grid->model()->index(0, 0));
        list.btnDelete->click();
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("系统管理员不能删除！")});
        QVERIFY(env.seam.questions.isEmpty());
        QCOMPARE(czyCount(kAdmin), 1);

        // Replaces the modal editor. Returning true tells the list that something was saved, and
        // it then shows the new row without being asked to reload.
        list.editAccount = [](int, bool) { return SaveAccount(0, QStringLiteral("检定员戊"), QStringLiteral("pw")); };
        list.btnAdd->click();
        QCOMPARE(list.grid->model()->rowCount(), 2);
        list.grid->setCurrentIndex(list.grid->model()->index(1, 0));
        QCOMPARE(list.grid->model()->index(1, 0).data().toString(), QStringLiteral("检定员戊"));

        // Answers are queued ahead, one for each question: the first deletion is declined and
        // leaves the row, the second is confirmed and removes it.
        env.seam.answers << false;
        list.btnDelete->click();
        QCOMPARE(env.seam.questions, QStringList{QStringLiteral("确定要删除该操作员吗？")});
        QCOMPARE(czyCount(QStringLiteral("检定员戊")), 1);
        env.seam.answers << true;
        list.btnDelete->click();
        QCOMPARE(czyCount(QStringLiteral("检定员戊")), 0);
        QCOMPARE(list.grid->model()->rowCount(), 1);
    }

    void listSearches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        // Each search runs against two accounts, the administrator and the one the test adds. A
        // single space counts as no search text and lists both.
        QTest::newRow("blank lists all") << QStringLiteral(" ") << 2;
        QTest::newRow("part of a name") << QStringLiteral("管理") << 1;
        // Put into the SQL text as it stands, the quote would end the string and the condition
        // after it would be true for all rows. Getting no rows and no SQL error shows that the
        // entry is treated as text to look for.
        QTest::newRow("quote and wildcard") << QStringLiteral("%' or '1'='1") << 0;
    }
    void listSearches()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        TestEnv env;
        QVERIFY(SaveAccount(0, QStringLiteral("检定员己"), QStringLiteral("pw")));
        TFmyccl list;
        list.RzButtonEdit1->setText(text);
        list.btnSearch->click();
        QCOMPARE(list.grid->model()->rowCount(), rows);
        QVERIFY(env.seam.sqlErrors.isEmpty());
        // An empty list has no current row, and editing and deleting both answer with the same
        // message instead of acting.
        if (rows == 0) {
            list.btnEdit->click();
            list.btnDelete->click();
            QCOMPARE(env.seam.infos, QStringList({QStringLiteral("请选择有效的数据！"), QStringLiteral("请选择有效的数据！")}));
        }
    }

    void actionsOpenWindows()
    {
        TestEnv env;
        RegisterAccountActions();
        ActionRegistry &registry = ActionRegistry::instance();
        QVERIFY(registry.contains(QStringLiteral("act_xt_czy")));
        QVERIFY(registry.contains(QStringLiteral("act_xt_sj")));
        QVERIFY(registry.contains(QStringLiteral("N35Click")));
        // find() gives a callable, which is run at once. The second run further down must bring
        // back the window already open, not make another.
        registry.find(QStringLiteral("act_xt_czy"))();
        TFmyccl *first = TFmyccl::instance();
        QVERIFY(first && first->isVisible());
        registry.find(QStringLiteral("act_xt_czy"))();
        QCOMPARE(TFmyccl::instance(), first);
        first->close();
        // Deletion requested with deleteLater waits for the event loop, which does not run here,
        // so the pending deletions are sent by hand. Only then can instance() be expected to give
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!TFmyccl::instance());
    }
};

class TestSettingsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesAmbientAndInputMethod()
    {
        TestEnv env;
        // Set before the dialog is built, as its fields are filled in the constructor.
        dm->ComPort = 3;
        TFmsrfsz dialog;
        QCOMPARE(dialog.ehjwd->text(), QStringLiteral("25"));
        QCOMPARE(dialog.exdsd->text(), QStringLiteral("70"));
        // The serial port field is hidden but still filled, and saving writes its value: the 3 set
        // above turns up in the settings file below.
        QVERIFY(dialog.com->isHidden());
        QCOMPARE(dialog.com->currentText(), QStringLiteral("3"));
        dialog.ehjwd->setText(QStringLiteral("23.5"));
        dialog.exdsd->setText(QStringLiteral("55"));
        dialog.btnSave->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dm->AmbientTemp, QStringLiteral("23.5"));
        QCOMPARE(dm->Humidity, QStringLiteral("55"));
        IniFile ini(env.path(QStringLiteral("sysfile.ini")));
        // Two sections are in use: the climate values and ports go to 系统, the input method to
        // system, the section where the login window keeps it too.
        QCOMPARE(ini.ReadString(QStringLiteral("系统"), QStringLiteral("环境温度")), QStringLiteral("23.5"));
        QCOMPARE(ini.ReadString(QStringLiteral("系统"), QStringLiteral("相对湿度")), QStringLiteral("55"));
        QCOMPARE(ini.ReadString(QStringLiteral("系统"), QStringLiteral("串口")), QStringLiteral("3"));
        QCOMPARE(ini.ReadString(QStringLiteral("系统"), QStringLiteral("PID串口")), QStringLiteral("1"));
        QCOMPARE(ini.ReadString(QStringLiteral("system"), QStringLiteral("srf")), dialog.selectedInputMethod());
        QCOMPARE(dm->ImeName, dialog.selectedInputMethod());
    }

    void unwritableSettingsFileIsReported()
    {
        TestEnv env;
        // The path lies in a folder this test never creates, so writing fails without any change
        // to permissions, which would not stop a privileged user.
        dm->RzReg.setFileName(env.path(QStringLiteral("gone/sysfile.ini")));
        TFmsrfsz dialog;
        dialog.ehjwd->setText(QStringLiteral("21"));
        dialog.btnSave->click();
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("设定未能写入配置文件，仅本次运行有效！")});
        // The value is taken over for the running program although it could not be saved, as the
        // message says.
        QCOMPARE(dm->AmbientTemp, QStringLiteral("21"));
    }

    void cancelChangesNothing()
    {
        TestEnv env;
        // The whole file is compared byte by byte, so a cancel that merely wrote the same values
        // in another layout would fail as well.
        const QByteArray before = fileBytes(env.path(QStringLiteral("sysfile.ini")));
        TFmsrfsz dialog;
        dialog.ehjwd->setText(QStringLiteral("30"));
        dialog.btnCancel->click();
        QCOMPARE(dm->AmbientTemp, QStringLiteral("25"));
        QCOMPARE(fileBytes(env.path(QStringLiteral("sysfile.ini"))), before);
    }
};

class TestBackupRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backupCopiesTheOpenDatabase()
    {
        // The database named in the settings file, whatever its name.
        TestEnv env(TestEnv::NotStarted);
        // Has to come before startDataModule, which opens whatever file the settings name. With
        // the file renamed and database1 pointing to it, a backup that assumed DB.db would find
        // nothing.
        QVERIFY(QFile::rename(env.path(QStringLiteral("DB.db")), env.path(QStringLiteral("工作库.db"))));
        IniFile(env.path(QStringLiteral("sysfile.ini"))).WriteString(QStringLiteral("system"), QStringLiteral("database1"), QStringLiteral("工作库.db"));
        QVERIFY(env.startDataModule());
        // Added through the open connection after the start, so the copy has to contain current
        // rows, not just those from when the file was laid out.
        QVERIFY(SaveAccount(0, QStringLiteral("备份前"), QStringLiteral("pw")));

        // The name is chosen without an extension; the backup is expected under the same name with
        // .CF added.
        env.seam.fileNames << env.path(QStringLiteral("mybackup"));
        RunBackup();
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("备份成功！")});
        const QString backup = env.path(QStringLiteral("mybackup.CF"));
        QVERIFY(IsProgramDatabase(backup));
        QCOMPARE(accountsIn(backup), QStringList({kAdmin, QStringLiteral("备份前")}));
        QVERIFY(leftoverTempFiles(env.dir()).isEmpty());
    }

    // Both rows end at the same file. The name "old" does not exist as such, but becomes "old.CF",
    // so the extension has to be added before looking whether the name is taken.
    void backupNeverOverwrites_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("same name") << QStringLiteral("old.CF");
        QTest::newRow("name without extension") << QStringLiteral("old");
    }
    // A taken name is refused with the reason and the dialog comes again; the old file stays.
    void backupNeverOverwrites()
    {
        QFETCH(QString, chosen);
        TestEnv env;
        QFile old(env.path(QStringLiteral("old.CF")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("keep me");
        old.close();
        // Two names are queued because the dialog comes twice: the first is refused, the second is
        // used. The two recorded captions confirm it.
        env.seam.fileNames << env.path(chosen) << env.path(QStringLiteral("new"));
        RunBackup();
        QCOMPARE(env.seam.infos, QStringList({QStringLiteral("文件“old.CF”已经存在，备份不覆盖已有的文件，请另选一个文件名！"),
                                              QStringLiteral("备份成功！")}));
        QCOMPARE(env.seam.dialogCaptions, QStringList({QStringLiteral("备份数据库"), QStringLiteral("备份数据库")}));
        QCOMPARE(fileBytes(env.path(QStringLiteral("old.CF"))), QByteArray("keep me"));
        QVERIFY(IsProgramDatabase(env.path(QStringLiteral("new.CF"))));
        QVERIFY(leftoverTempFiles(env.dir()).isEmpty());
    }

    void backupNames()
    {
        // Each part is padded to its full width: 8:09:10 becomes 080910, which makes names sort by
        // time.
        QCOMPARE(ProposedBackupName(QDateTime(QDate(2024, 2, 10), QTime(8, 9, 10))), QStringLiteral("20240210080910.CF"));
        QCOMPARE(WithBackupExtension(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a.CF"));
        QCOMPARE(WithBackupExtension(QStringLiteral("/tmp/a.CF")), QStringLiteral("/tmp/a.CF"));
        TestEnv env;
        // With no file name queued, the file dialog counts as cancelled, and a cancelled backup
        // ends without a word.
        RunBackup(); // cancelled
        QVERIFY(env.seam.infos.isEmpty());
    }

    void restoreReplacesDatabase()
    {
        TestEnv env;
        // Kept without the extension on purpose of the check: the copy is written to "stand.CF"
        // while the dialog later returns "stand", so restoring has to add the extension as well.
        const QString backup = env.path(QStringLiteral("stand"));
        QVERIFY(BackupDatabaseTo(dm->ADOC, backup + QStringLiteral(".CF")));
        // Added after the backup, so this account has to be gone once the older state is back.
        QVERIFY(SaveAccount(0, QStringLiteral("还原后消失"), QStringLiteral("pw")));
        const QString database = dm->DatabasePath();

        QString reason;
        env.seam.fileNames << backup;
        // The verification step is passed in, so no code window opens here. It receives the reason
        // to display, and its return value decides whether the restore goes on.
        RunRestore([&reason](const QString &r) {
            reason = r;
            return true;
        });
        QCOMPARE(env.seam.questions, QStringList{QStringLiteral("本操作会覆盖调现在的数据，数据将会恢复到备份前的状态，确定继续吗？")});
        QCOMPARE(reason, QStringLiteral("你正在还原数据库，系统为了防止误操作，请验证！"));
        QCOMPARE(env.seam.infos, QStringList{QStringLiteral("还原成功，系统将自动退出，请重新运行本系统！")});
        // The exit is recorded instead of ending the process: 0 after a successful restore, 1
        // after a failed one.
        QCOMPARE(env.seam.exits, QList<int>{0});
        // Read through a separate connection, so the result shows what is in the file and does not
        // depend on the state of the program's own connection.
        QCOMPARE(accountsIn(database), QStringList{kAdmin});
        QVERIFY(leftoverTempFiles(env.dir()).isEmpty());
    }

    void restoreRefusesBadFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a database") << QStringLiteral("garbage");
        QTest::newRow("another program's database") << QStringLiteral("foreign");
        QTest::newRow("damaged backup") << QStringLiteral("damaged");
        // This kind has no branch below, so the file is simply never made.
        QTest::newRow("missing file") << QStringLiteral("missing");
        QTest::newRow("only the tables czy and szwd") << QStringLiteral("bare");
        QTest::newRow("a column the start reads dropped") << QStringLiteral("column");
    }
    void restoreRefusesBadFiles()
    {
        QFETCH(QString, kind);
        TestEnv env;
        QVERIFY(SaveAccount(0, QStringLiteral("留下"), QStringLiteral("pw")));
        const QString file = env.path(QStringLiteral("bad.CF"));
        if (kind == QLatin1String("garbage")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 8192 equal bytes: a file of plausible size that lacks the header of an SQLite
            // database.
            f.write(QByteArray(8192, 'x'));
        } else if (kind == QLatin1String("foreign")) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                db.setDatabaseName(file);
                QVERIFY(db.open());
                // A sound SQLite file that opens without error but has none of the program's
                // tables, so being readable is not enough to be accepted.
                QSqlQuery(db).exec(QStringLiteral("create table notes (id integer primary key, t text)"));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        } else if (kind == QLatin1String("bare") || kind == QLatin1String("column")) {
            // "column" starts from a full backup and then loses one column. "bare" starts from
            // nothing, as SQLite creates the file when it is opened.
            if (kind == QLatin1String("column"))
                QVERIFY(BackupDatabaseTo(dm->ADOC, file));
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("partial"));
                db.setDatabaseName(file);
                QVERIFY(db.open());
                QSqlQuery q(db);
                if (kind == QLatin1String("bare")) {
                    QVERIFY(q.exec(QStringLiteral("create table czy (id integer primary key, zh text, mm text)")));
                    QVERIFY(q.exec(QStringLiteral("create table szwd (id integer primary key)")));
                } else {
                    QVERIFY(q.exec(QStringLiteral("alter table bzj rename column zhyxq to zhyxq_old")));
                }
                // The query object still exists at this point, so its statement is released before
                // the connection is closed.
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("partial"));
            QString why;
            QVERIFY(!IsProgramDatabase(file, &why));
            // The reason names what is missing: the table bzj when it is not there at all,
            // bzj.zhyxq when only the column is gone.
            QVERIFY2(why.contains(kind == QLatin1String("bare") ? QStringLiteral("bzj") : QStringLiteral("bzj.zhyxq")), qPrintable(why));
        } else if (kind == QLatin1String("damaged")) {
            QVERIFY(BackupDatabaseTo(dm->ADOC, file));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Ensures that the overwritten range, bytes 8192 to 12287, lies inside the file with
            // more data after it; a smaller file would be extended instead of damaged.
            QVERIFY(f.size() > 3 * 4096);
            // With pages of 4096 bytes this is the third one. The file header in the first page
            // stays whole, so the damage shows only when the content itself is checked.
            f.seek(2 * 4096);
            f.write(QByteArray(4096, char(0x5A)));
        }
        QVERIFY(!IsProgramDatabase(file));
        const QString database = dm->DatabasePath();
        // Taken just before the restore, so it includes the account added at the start and only
        // the restore can make the later digest differ.
        const QByteArray before = fileDigest(database);

        env.seam.fileNames << file;
        // Verification passes and the question is not declined, so the file itself is the one
        // thing left that can stop the restore.
        RunRestore([](const QString &) { return true; });
        // The refusal says why, on a line of its own after the failure message.
        QCOMPARE(env.seam.infos.size(), 1);
        const QStringList lines = env.seam.infos.first().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QStringLiteral("还原失败，系统将自动退出，请重新运行本系统！"));
        QVERIFY2(lines.last().contains(QStringLiteral("bad.CF")), qPrintable(lines.last()));
        QCOMPARE(env.seam.exits, QList<int>{1});
        // A failed restore must leave the database file untouched, down to the byte.
        QCOMPARE(fileDigest(database), before);
        // This count goes through the program's own connection, which must therefore still be
        // usable after the failure.
        QCOMPARE(czyCount(QStringLiteral("留下")), 1);
        QVERIFY(leftoverTempFiles(env.dir()).isEmpty());
    }

    // Each row says no at exactly one of the three steps, so each step is shown to stop the
    // restore by itself.
    void restoreStopsWhenDeclined_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("fileChosen");
        QTest::newRow("question declined") << false << true << true;
        QTest::newRow("code not confirmed") << true << false << true;
        QTest::newRow("no file chosen") << true << true << false;
    }
    void restoreStopsWhenDeclined()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, verified);
        QFETCH(bool, fileChosen);
        TestEnv env;
        const QString backup = env.path(QStringLiteral("b.CF"));
        QVERIFY(BackupDatabaseTo(dm->ADOC, backup));
        // Added after the backup was made: had the restore run in spite of the refusal, this
        // account would be missing at the end.
        QVERIFY(SaveAccount(0, QStringLiteral("留下"), QStringLiteral("pw")));
        env.seam.answers << confirm;
        if (fileChosen)
            env.seam.fileNames << backup;
        RunRestore([verified](const QString &) { return verified; });
        QVERIFY(env.seam.infos.isEmpty());
        QVERIFY(env.seam.exits.isEmpty());
        QCOMPARE(czyCount(QStringLiteral("留下")), 1);
    }
};

class TestConfirmationCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The code starts with a zero, so it has to be compared as text; as a number it would lose a
    // digit. Spaces around it are ignored, a space inside is not, and the same digits in another
    // order do not count.
    void accepts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << QStringLiteral("0427") << true;
        QTest::newRow("surrounding spaces") << QStringLiteral("  0427 ") << true;
        QTest::newRow("other order") << QStringLiteral("7240") << false;
        QTest::newRow("space inside") << QStringLiteral("04 27") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void accepts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(ConfirmationCode::Accepts(QStringLiteral("0427"), typed), accepted);
    }

    void dialog()
    {
        // The dialog needs no database, so only the recorder for messages is set up, not a whole
        // TestEnv.
        RecordingSeam seam;
        Tfmtpyz confirm;
        confirm.setReason(QStringLiteral("你正在还原数据库，系统为了防止误操作，请验证！"));
        // The constructor has already drawn a code, and each of its digits is shown as a picture
        // on a button.
        QCOMPARE(confirm.Code.size(), 4);
        for (QToolButton *digit : confirm.digits)
            QVERIFY(!digit->icon().isNull());

        // Replaces the random code by a known one, so that a wrong and a right entry can be typed
        // on purpose.
        confirm.setCode(QStringLiteral("1234"));
        confirm.RzEdit1->setText(QStringLiteral("4321"));
        confirm.btnOk->click();
        QCOMPARE(seam.infos, QStringList{QStringLiteral("验证码错误！")});
        QVERIFY(confirm.result() != QDialog::Accepted);

        confirm.RzEdit1->setText(QStringLiteral(" 1234 "));
        confirm.btnOk->click();
        QCOMPARE(confirm.result(), int(QDialog::Accepted));
        // Still the one message from the wrong entry: a correct code closes the dialog silently.
        QCOMPARE(seam.infos.size(), 1);
    }

    void codesAndPictures()
    {
        // A fixed seed makes every run draw the same fifty codes, so a failure can be repeated.
        QRandomGenerator random(42);
        for (int i = 0; i < 50; ++i) {
            const QString code = ConfirmationCode::Draw(random);
            QCOMPARE(code.size(), 4);
            for (QChar c : code)
                QVERIFY(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        }
        QCOMPARE(Tfmtpyz::DigitPicture(3).size(), QSize(32, 32));
        // Compared as images, since QPixmap has no comparison of its content. Two digits must not
        // share a picture, or the code could not be read off.
        QVERIFY(Tfmtpyz::DigitPicture(1).toImage() != Tfmtpyz::DigitPicture(7).toImage());
    }
};

// The classes above use Q_OBJECT inside a .cpp file, so the generated moc code has to be included
// here, after their definitions; without it their meta-objects would be missing at link time.
QK_TEST(TestPassword)
QK_TEST(TestLogin)
QK_TEST(TestRememberedLogin)
QK_TEST(TestAccounts)
QK_TEST(TestSettingsDialog)
QK_TEST(TestBackupRestore)
QK_TEST(TestConfirmationCode)
#include "test_login.moc"
