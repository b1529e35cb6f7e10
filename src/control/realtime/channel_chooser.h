#pragma once
// The channel chooser "通道选择": which of the sixteen switch columns of a reading log to chart.
#include <QDialog>
#include <QList>

class QGroupBox;
class QPushButton;
class QRadioButton;

class Tfmchsel : public QDialog {
    Q_OBJECT
public:
    explicit Tfmchsel(QWidget *parent = nullptr);

    QGroupBox *RzRadioGroup1;
    QList<QRadioButton *> items; // "CH1" ... "CH16"
    QPushButton *RzBitBtn1;      // "选择"

    // 0 for "CH1"; -1 while nothing is chosen.
    int ChosenIndex() const;
    void RzBitBtn1Click();
};
