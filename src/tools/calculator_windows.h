#pragma once
// The linear table calculator and the transmitter calculator windows.
#include "calculators.h"

#include <QDialog>

class NumericEdit;
class QLineEdit;
class QRadioButton;

// "线性查表计算器": a value inside a 2 × 2 table.
class Tfmxxcb : public QDialog {
    Q_OBJECT
public:
    explicit Tfmxxcb(QWidget *parent = nullptr);
    // "计算".
    void InterpolateTable();

private:
    QLineEdit *edit(const char *name);
    QLineEdit *result_;
};

// "变送器计算": a transmitter's output from its input and back.
class Tfmbsqzh : public QDialog {
    Q_OBJECT
public:
    explicit Tfmbsqzh(QWidget *parent = nullptr);
    int activeEdit() const { return active_; }

private:
    void ConvertTransmitter(int source);
    TransmitterLaw law() const;

    NumericEdit *e_[6];
    QRadioButton *linear_, *square_, *root_;
    int active_ = 0;
};
