#pragma once
// Operator accounts (table czy), the login with its remembered account, and the settings that
// the settings dialog keeps. Plain routines on the data module; the windows only collect input
// and call them. Every routine reports a refusal to the user once (through the message seam)
// and returns a flag.
#include <QList>
#include <QString>
#include <QStringList>

// The shipped account that can neither be renamed nor deleted.
QString AdministratorAccount();

struct AccountRow {
    int id = 0;
    QString name;
    QString passwordHash; // empty: no password set yet
};

// Account names in table order, for the login's account list.
QStringList AccountNames();
// Accounts whose name contains the text (all for a blank text), in table order.
QList<AccountRow> SearchAccounts(const QString &text);
bool LoadAccount(int id, AccountRow &row);

// Saves the account editor's input: id 0 adds an account, otherwise that row is changed. A
// blank password keeps the current one (a new account needs one). The administrator keeps its
// name. A changed password drops the account's remembered login.
bool SaveAccount(int id, const QString &name, const QString &password);
// Deletes after the operator confirms; the administrator is refused.
bool DeleteAccount(int id);

// What the settings file remembers of the last login ([RUN]).
struct RememberedLogin {
    bool checked = false; // "CB"
    QString account;      // "ZH"
    QString token;        // "MM": a login token, never a password
};
RememberedLogin ReadRememberedLogin();

struct LoginRequest {
    QString account;
    QString password;
    bool remember = false;
    QString inputMethod;
    // The password field was left empty while a token is remembered for this account.
    bool useRememberedToken = false;
};

enum class LoginOutcome {
    LoggedIn,
    Refused,        // told "请输出正确的密码！" (or the SQL error); stay in the dialog
    PasswordNotSet, // the account has no password yet: ask for one twice, then SetFirstPassword
};

// Checks the account; on success sets dm->CurrentUser and remembers or forgets the login. The
// chosen input method is stored in every case.
LoginOutcome Login(const LoginRequest &request);
// Sets the first password of an account that has none (typed twice) and logs in with it.
bool SetFirstPassword(const LoginRequest &request, const QString &repeated);

// The input methods offered: the desktop chooses them, so this is the desktop's current one
// and the stored choice when it differs.
QStringList InputMethodChoices(const QString &stored);
QString DesktopInputMethod();

// The settings dialog's "保存": input method, the two (hidden) port numbers and the ambient
// conditions that new records take, into the data module and the settings file.
bool SaveOtherSettings(const QString &inputMethod, int comPort, int pidPort, const QString &ambientTemp,
                       const QString &humidity);
