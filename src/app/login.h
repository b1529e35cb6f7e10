#pragma once
// The login dialog Tfmlogin and the entry points the main window uses: ExecLoginDialog at
// start and RegisterAccountActions for the menu actions of accounts, data maintenance and the
// settings dialog.
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Shows the login dialog modally; true only after a successful login (dm->CurrentUser set).
bool ExecLoginDialog();
// Registers "act_xt_czy" (account list), "act_xt_sj" (data maintenance) and "N35Click"
// ("其它设定", the settings dialog) in ActionRegistry.
void RegisterAccountActions();

class Tfmlogin : public QDialog {
    Q_OBJECT
public:
    explicit Tfmlogin(QWidget *parent = nullptr);

    // The version and calendar line of the given day.
    static QString VersionLine(const QDate &today);

    // The two texts typed for a first password; true when they were accepted and stored.
    using FirstPasswordSubmit = std::function<bool(const QString &password, const QString &repeated)>;
    // Asks for the first password of an account twice, the password already typed in the login
    // window (when any) standing as the first of the two, and hands each try to submit, until
    // one is accepted (true) or the user cancels (false). Replaceable so the flow runs without a
    // second modal dialog.
    std::function<bool(const QString &account, const QString &typed, const FirstPasswordSubmit &submit)>
        askNewPassword;

    QLabel *RzLabel3;
    QLabel *hint;
    QComboBox *ezh;
    QLineEdit *emm;
    QCheckBox *cb1;
    QComboBox *esrf;
    QPushButton *RzBitBtn1;
    QPushButton *suiImageButton1;

public Q_SLOTS:
    void okClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void load();
    void updateRememberedHint();
    // The password field is empty and a token is remembered for the chosen account.
    bool usesRememberedToken() const;

    QString rememberedAccount_;
    bool tokenAvailable_ = false;
    QPoint dragOffset_;
};

// Asks twice for the first password of an account; a password typed in the login window
// stands as the first entry, and only its repetition is asked. "确定" hands both texts to
// submit and closes only when it accepts them; otherwise (a mismatch, nothing typed) the dialog
// stays open with what was typed, the reason having been shown by submit.
class Tfmszmm : public QDialog {
    Q_OBJECT
public:
    Tfmszmm(const QString &account, Tfmlogin::FirstPasswordSubmit submit, QWidget *parent = nullptr,
            const QString &typed = QString());
    QLineEdit *first;
    QLineEdit *second;
    QPushButton *okButton;

private:
    Tfmlogin::FirstPasswordSubmit submit_;
};
