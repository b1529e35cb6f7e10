/*
 * Manages the operator accounts in table czy and the login data in the settings file, both through
 * the shared data module dm, which must exist before the routines that use it run. Login fetches
 * the rows of one name and checks either the remembered token or the typed password;
 * PasswordNotSet sends the caller on to SetFirstPassword. Successful paths of both end in logIn,
 * which renews or drops the token and then fills dm->CurrentUser. The settings file holds the
 * token itself and the table its hash, and a token login needs the two to match.
 */
#include "accounts.h"

#include "dblink.h"
#include "password.h"
#include "publicfun.h"

#include <QLoggingCategory>
#include <QSqlQuery>
#include <QVariant>

// With this threshold the info message in logIn appears only when logging rules enable it.
Q_LOGGING_CATEGORY(lcLogin, "app.login", QtWarningMsg)

namespace {
const QString kRun = QStringLiteral("RUN");
const QString kRememberKey = QStringLiteral("CB");
const QString kAccountKey = QStringLiteral("ZH");
const QString kTokenKey = QStringLiteral("MM");

struct LoginRow {
    AccountRow account;
    QString tokenHash;
};

// Returns false only when the query fails; an unknown name gives true and no rows. It collects a
// list because callers allow for several rows with the same name, tried in id order.
bool rowsNamed(const QString &name, QList<LoginRow> &rows)
{
    QSqlQuery query(dm->ADOC);
    if (!dm->OpenQuery(query, QStringLiteral("select id, zh, mm, token from czy where zh = ? order by id"), {name}))
        return false;
    while (query.next())
        rows.append({{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()},
                     query.value(3).toString()});
    return true;
}

void refuse()
{
    ShowInfo(QStringLiteral("请输出正确的密码！"));
}

void storeInputMethod(const QString &inputMethod)
{
    // The running program takes the choice even when the file cannot be written; that failure is
    // only logged and does not stop a login.
    dm->ImeName = inputMethod;
    if (!dm->RzReg.WriteString(QStringLiteral("system"), QStringLiteral("srf"), inputMethod))
        qCWarning(lcLogin) << "settings file not writable";
}

// The remembered-login token is a secret: the settings file holding it is the owner's only.
void guardToken()
{
    dm->RzReg.KeepPrivateWhile(kRun, kTokenKey);
}

// Keeps at most one login token: the settings file has room for one remembered account.
void rememberOrForget(const AccountRow &row, bool remember)
{
    // Comes before the writes below, so that the guard is requested before a new token goes into
    // the file.
    guardToken();
    if (remember) {
        const QString token = NewLoginToken();
        // One statement sets the hash on the chosen row and clears all others: with ids 1, 2 and 3
        // and id 2 chosen, 1 and 3 lose their token. The settings follow only on success,
        // otherwise the file would hold a token whose hash was not stored.
        if (dm->ExecSql(QStringLiteral("update czy set token = case when id = ? then ? else null end"),
                        {row.id, LoginTokenHash(token)})) {
            dm->RzReg.WriteString(kRun, kAccountKey, row.name);
            dm->RzReg.WriteString(kRun, kTokenKey, token);
        }
    } else {
        (void)dm->ExecSql(QStringLiteral("update czy set token = null where token is not null"));
        // Done whatever the update returned, so the settings file gives up the token even if the
        // table still has its hash.
        dm->RzReg.DeleteKey(kRun, kAccountKey);
        dm->RzReg.DeleteKey(kRun, kTokenKey);
    }
    dm->RzReg.WriteBool(kRun, kRememberKey, remember);
}

void logIn(const AccountRow &row, bool remember)
{
    rememberOrForget(row, remember);
    // Starts from a fresh object so that nothing set for the previous user carries over.
    dm->CurrentUser = Tbglb();
    dm->CurrentUser.Id = row.id;
    dm->CurrentUser.Caption = row.name;
    qCInfo(lcLogin) << "logged in, account id" << row.id;
}
} // namespace

// The administrator is recognised by this name, not by an id: SaveAccount, DeleteAccount and the
// account editor compare against it. Changing the text would take the protection from an existing
// row.
QString AdministratorAccount()
{
    return QStringLiteral("系统管理员");
}

QStringList AccountNames()
{
    QStringList names;
    QSqlQuery query(dm->ADOC);
    // A failed query yields an empty list, which the caller cannot tell from an empty table.
    if (dm->OpenQuery(query, QStringLiteral("select zh from czy order by id")))
        while (query.next())
            names << query.value(0).toString();
    return names;
}

// Leaves passwordHash empty in the rows it returns, so an empty hash here does not mean that no
// password is set; LoadAccount fills it.
QList<AccountRow> SearchAccounts(const QString &text)
{
    QList<AccountRow> rows;
    QSqlQuery query(dm->ADOC);
    // Bound twice: an empty needle satisfies the first condition and lists everything, otherwise
    // instr looks for it. " 12 " becomes "12" and finds "A123". Unlike with LIKE, % and _ are
    // ordinary characters and case matters.
    const QString needle = IsBlank(text) ? QString() : text.trimmed();
    if (dm->OpenQuery(query, QStringLiteral("select id, zh from czy where ifnull(?, '') = '' or instr(zh, ?) > 0 order by id"),
                      {needle, needle}))
        while (query.next())
            rows.append({query.value(0).toInt(), query.value(1).toString(), QString()});
    return rows;
}

bool LoadAccount(int id, AccountRow &row)
{
    QSqlQuery query(dm->ADOC);
    // A failed query and a missing id both return false, and row is then left untouched.
    if (!dm->OpenQuery(query, QStringLiteral("select id, zh, mm from czy where id = ?"), {id}) || !query.next())
        return false;
    row = {query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()};
    return true;
}

bool SaveAccount(int id, const QString &name, const QString &password)
{
    if (IsBlank(name)) {
        ShowInfo(QStringLiteral("请输入账号！"));
        return false;
    }
    if (id <= 0) {
        // An account without a password could be claimed by whoever logs in first.
        if (password.isEmpty()) {
            ShowInfo(QStringLiteral("请输入密码！"));
            return false;
        }
        return dm->ExecSql(QStringLiteral("insert into czy (zh, mm) values (?, ?)"), {name, HashPassword(password)});
    }
    AccountRow row;
    // Checked first because an update for a missing id would change no row and still count as a
    // successful statement.
    if (!LoadAccount(id, row)) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return false;
    }
    // The administrator's old name is kept without a message, while a new password is still
    // accepted.
    const QString newName = row.name == AdministratorAccount() ? row.name : name;
    if (password.isEmpty())
        return dm->ExecSql(QStringLiteral("update czy set zh = ? where id = ?"), {newName, id});
    // Password and token change in one statement, so a login remembered under the old password
    // cannot outlast it.
    return dm->ExecSql(QStringLiteral("update czy set zh = ?, mm = ?, token = null where id = ?"),
                       {newName, HashPassword(password), id});
}

bool DeleteAccount(int id)
{
    AccountRow row;
    if (!LoadAccount(id, row)) {
        ShowInfo(QStringLiteral("请选择有效的数据！"));
        return false;
    }
    if (row.name == AdministratorAccount()) {
        ShowInfo(QStringLiteral("系统管理员不能删除！"));
        return false;
    }
    if (!ConfirmYesNo(QStringLiteral("确定要删除该操作员吗？")))
        return false;
    return dm->ExecSql(QStringLiteral("delete from czy where id = ?"), {id});
}

RememberedLogin ReadRememberedLogin()
{
    guardToken();
    RememberedLogin remembered;
    remembered.checked = dm->RzReg.ReadBool(kRun, kRememberKey, false);
    // Without a stored account the administrator's name is offered.
    remembered.account = dm->RzReg.ReadString(kRun, kAccountKey, AdministratorAccount());
    remembered.token = dm->RzReg.ReadString(kRun, kTokenKey);
    return remembered;
}

LoginOutcome Login(const LoginRequest &request)
{
    storeInputMethod(request.inputMethod);
    QList<LoginRow> rows;
    if (!rowsNamed(request.account, rows))
        return LoginOutcome::Refused;

    // This branch returns in every case, so an empty password field neither reaches the password
    // check nor leads to PasswordNotSet.
    if (request.useRememberedToken) {
        const RememberedLogin remembered = ReadRememberedLogin();
        // The token counts only for the account it was stored with; choosing another name is
        // refused even though a token exists.
        if (!remembered.token.isEmpty() && remembered.account == request.account) {
            const QByteArray hash = LoginTokenHash(remembered.token).toLatin1();
            for (const LoginRow &row : std::as_const(rows))
                if (!row.tokenHash.isEmpty() && SameSecret(row.tokenHash.toLatin1(), hash)) {
                    // With remember set, logIn issues a new token in place of the one just used;
                    // otherwise it removes it.
                    logIn(row.account, request.remember);
                    return LoginOutcome::LoggedIn;
                }
        }
        // A token that no longer opens the account is of no further use.
        dm->RzReg.DeleteKey(kRun, kTokenKey);
        refuse();
        return LoginOutcome::Refused;
    }

    // Rows without a hash are skipped, so they cannot be opened here with an empty password. The
    // first row that accepts the password wins.
    for (const LoginRow &row : std::as_const(rows))
        if (!row.account.passwordHash.isEmpty() && VerifyPassword(request.password, row.account.passwordHash)) {
            logIn(row.account, request.remember);
            return LoginOutcome::LoggedIn;
        }
    // Looked at only after every row with a hash has turned the password down.
    for (const LoginRow &row : std::as_const(rows))
        if (row.account.passwordHash.isEmpty())
            return LoginOutcome::PasswordNotSet;
    refuse();
    return LoginOutcome::Refused;
}

bool SetFirstPassword(const LoginRequest &request, const QString &repeated)
{
    if (request.password.isEmpty()) {
        ShowInfo(QStringLiteral("请输入新密码！"));
        return false;
    }
    if (request.password != repeated) {
        ShowInfo(QStringLiteral("两次输入的密码不一致！"));
        return false;
    }
    QList<LoginRow> rows;
    if (!rowsNamed(request.account, rows))
        return false;
    for (const LoginRow &row : std::as_const(rows)) {
        if (!row.account.passwordHash.isEmpty())
            continue;
        AccountRow account = row.account;
        account.passwordHash = HashPassword(request.password);
        if (!dm->ExecSql(QStringLiteral("update czy set mm = ? where id = ? and ifnull(mm, '') = ''"),
                         {account.passwordHash, account.id}))
            return false;
        storeInputMethod(request.inputMethod);
        logIn(account, request.remember);
        return true;
    }
    // Reached when the name is unknown or all its rows have a password already; an existing
    // password is not replaced this way.
    refuse();
    return false;
}

QString DesktopInputMethod()
{
    QString name = qEnvironmentVariable("QT_IM_MODULE");
    if (name.isEmpty()) {
        const QString modifiers = qEnvironmentVariable("XMODIFIERS");
        // For "@im=fcitx@x=y" the text after the four characters of "@im=" is cut at the next "@",
        // leaving "fcitx". If nothing remains, GTK_IM_MODULE is tried next.
        const qsizetype at = modifiers.indexOf(QLatin1String("@im="));
        if (at >= 0)
            name = modifiers.mid(at + 4).section(QLatin1Char('@'), 0, 0).trimmed();
    }
    if (name.isEmpty())
        name = qEnvironmentVariable("GTK_IM_MODULE");
    return name.isEmpty() ? QStringLiteral("系统默认") : name;
}

QStringList InputMethodChoices(const QString &stored)
{
    // DesktopInputMethod falls back to a fixed text, so the list has at least one entry.
    QStringList choices{DesktopInputMethod()};
    if (!stored.isEmpty() && !choices.contains(stored))
        choices << stored;
    return choices;
}

bool SaveOtherSettings(const QString &inputMethod, int comPort, int pidPort, const QString &ambientTemp,
                       const QString &humidity)
{
    const QString section = QStringLiteral("系统");
    // The data module is set before the file is written, so the new values apply to the running
    // program even if a write fails.
    dm->ImeName = inputMethod;
    dm->ComPort = comPort;
    dm->PidPort = pidPort;
    dm->AmbientTemp = ambientTemp;
    dm->Humidity = humidity;
    bool written = dm->RzReg.WriteString(QStringLiteral("system"), QStringLiteral("srf"), inputMethod);
    // The write stands left of && so that it runs even after an earlier failure; the other way
    // round, one failed write would skip the rest.
    written = dm->RzReg.WriteInteger(section, QStringLiteral("串口"), comPort) && written;
    written = dm->RzReg.WriteInteger(section, QStringLiteral("PID串口"), pidPort) && written;
    written = dm->RzReg.WriteString(section, QStringLiteral("环境温度"), ambientTemp) && written;
    written = dm->RzReg.WriteString(section, QStringLiteral("相对湿度"), humidity) && written;
    return written;
}
