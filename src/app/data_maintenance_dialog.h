#pragma once
// The data maintenance dialog Tfmsj ("数据维护") with backup and restore, and the confirmation
// dialog Tfmtpyz that makes the operator type four digits shown as pictures.
#include <QDialog>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class Tfmsj : public QDialog {
    Q_OBJECT
public:
    explicit Tfmsj(QWidget *parent = nullptr);

    QPushButton *btnBackup;
    QPushButton *btnRestore;
    QPushButton *btnExit;
};

class Tfmtpyz : public QDialog {
    Q_OBJECT
public:
    explicit Tfmtpyz(QWidget *parent = nullptr);

    // The picture of a digit 0..9 (32 × 32).
    static QPixmap DigitPicture(int digit);

    void setReason(const QString &reason);
    // Shows the pictures of a code of four digits (drawn anew when the dialog opens).
    void setCode(const QString &code);
    void okClicked();

    QString Code;
    QLabel *lyy;
    QToolButton *digits[4];
    QLineEdit *RzEdit1;
    QPushButton *btnOk;
    QPushButton *btnCancel;
};
