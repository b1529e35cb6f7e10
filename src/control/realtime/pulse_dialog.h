#pragma once
// "参数设置": the peak voltage and pulse count of the 12-channel model's frequency output.
// "频率" keeps the count at 0 (a continuous frequency); "脉冲" lets it be typed.
#include <QDialog>

class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class Tfmsz : public QDialog {
    Q_OBJECT
public:
    explicit Tfmsz(QWidget *parent = nullptr);

    QRadioButton *cpl; // "频率"
    QRadioButton *cmc; // "脉冲"
    QDoubleSpinBox *edy; // peak voltage, V
    QSpinBox *esl;       // pulse count, 0 = frequency
    QPushButton *RzBitBtn1; // "开始"

    void cplClick();
    void cmcClick();
};
