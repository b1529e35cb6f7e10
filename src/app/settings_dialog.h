#pragma once
// The settings dialog TFmsrfsz ("输入法及其他设定"): input method and the ambient conditions
// that new verification records take.
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TFmsrfsz : public QDialog {
    Q_OBJECT
public:
    explicit TFmsrfsz(QWidget *parent = nullptr);

    QString selectedInputMethod() const;
    void Save();

    QGroupBox *rg1;
    QButtonGroup *imeButtons;
    QLineEdit *ehjwd;
    QLineEdit *exdsd;
    QComboBox *com;
    QComboBox *cpid;
    QPushButton *btnSave;
    QPushButton *btnCancel;
};
