#pragma once
// The thermal handbook ("热工宝典") and the calibrator error calculator ("误差计算"), both over
// the shipped thermocouple and resistance-thermometer tables.
#include "thermal_handbook.h"

#include <QDialog>

class NumericEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

class Tfmrgbd : public QDialog {
    Q_OBJECT
public:
    explicit Tfmrgbd(QWidget *parent = nullptr);
    int enteredEdit() const { return enteredEdit_; }
    HandbookDirection direction() const { return direction_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool thermocouple() const;
    void FillGraduations();
    void ShowTableRange();
    void ConvertHandbook();
    void unitChanged();

    QStringList tableNames_;
    int enteredEdit_ = 0;
    HandbookDirection direction_ = HandbookDirection::None;
    bool shown_ = false;

    QComboBox *kind_, *graduation_, *unit_;
    QLabel *range_;
    QWidget *coldPanel_, *leadPanel_, *radioPanel_;
    QCheckBox *compensate_;
    NumericEdit *coldTemperature_, *value_, *temperature_, *valueAt_, *lead_, *outputTemperature_;
    QLineEdit *coldValue_;
    QLabel *coldUnit_, *valueUnit_, *valueAtUnit_, *temperatureUnit_;
    QRadioButton *output_, *measure_;
};

class Tfmwdwcjsq : public QDialog {
    Q_OBJECT
public:
    explicit Tfmwdwcjsq(QWidget *parent = nullptr);

    void ApplyAccuracyTable();
    void ComputeCalibratorError();
    void ComputeGeneralError();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool thermocouple() const;
    void FillGraduations();
    void ShowTableRange();
    void ShowElectricalValue();

    QStringList tableNames_;
    bool shown_ = false;
    QComboBox *kind_, *graduation_, *model_, *class_;
    QLabel *range_;
    QList<QLabel *> unitLabels_;
    NumericEdit *temperature_, *value_, *reading_, *rangeError_, *actual_, *actualCelsius_;
    NumericEdit *current_, *generalReading_, *generalRange_, *generalActual_;
};
