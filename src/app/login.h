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

    // Asks for the first password of an account twice; false when cancelled. Replaceable so
    // the flow runs without a second modal dialog.
    std::function<bool(const QString &account, QString &password, QString &repeated)> askNewPassword;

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

// Asks twice for the first password of an account.
class Tfmszmm : public QDialog {
    Q_OBJECT
public:
    explicit Tfmszmm(const QString &account, QWidget *parent = nullptr);
    QLineEdit *first;
    QLineEdit *second;
};
