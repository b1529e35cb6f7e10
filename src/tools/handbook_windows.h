#pragma once
// The thermal handbook ("热工宝典") and the calibrator error calculator ("误差计算"), both over
// the shipped thermocouple and resistance-thermometer tables.
#include "thermal_handbook.h"

#include <QDialog>

#include <optional>

class NumericEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// What both windows share: the sensor kind "类型", the graduation list "信号" of the tables the
// database holds, and the range label of the chosen table.
class ReferenceTableDialog : public QDialog {
    Q_OBJECT
protected:
    explicit ReferenceTableDialog(QWidget *parent);
    // Creates the kind and graduation combos and the range label, children of `parent`.
    void createSelectors(QWidget *parent);
    bool thermocouple() const;
    bool hasGraduation() const;
    // Refills "信号" for the chosen kind and selects its first graduation, quietly.
    void fillGraduationList();
    // The range label in a temperature unit.
    void showRange(int temperatureUnit);

    void showEvent(QShowEvent *event) override;
    virtual void FillGraduations() = 0;
    virtual void ShowTableRange() = 0;
    // Runs once, after the first FillGraduations at show.
    virtual void firstShown() {}

    QComboBox *kind_ = nullptr, *graduation_ = nullptr;
    QLabel *range_ = nullptr;

private:
    QStringList tableNames_;
    bool shown_ = false;
};

class Tfmrgbd : public ReferenceTableDialog {
    Q_OBJECT
public:
    explicit Tfmrgbd(QWidget *parent = nullptr);
    int enteredEdit() const { return enteredEdit_; }
    HandbookDirection direction() const { return direction_; }

protected:
    void FillGraduations() override;
    void ShowTableRange() override;
    void firstShown() override { unitChanged(); }

private:
    void ConvertHandbook();
    void unitChanged();

    int enteredEdit_ = 0;
    HandbookDirection direction_ = HandbookDirection::None;

    QComboBox *unit_;
    QWidget *coldPanel_, *leadPanel_, *radioPanel_;
    QCheckBox *compensate_;
    NumericEdit *coldTemperature_, *value_, *temperature_, *valueAt_, *lead_, *outputTemperature_;
    QLineEdit *coldValue_;
    QLabel *coldUnit_, *valueUnit_, *valueAtUnit_, *temperatureUnit_, *notice_;
    QRadioButton *output_, *measure_;
};

class Tfmwdwcjsq : public ReferenceTableDialog {
    Q_OBJECT
public:
    explicit Tfmwdwcjsq(QWidget *parent = nullptr);

    void ApplyAccuracyTable();
    void ComputeCalibratorError();
    void ComputeGeneralError();

protected:
    void FillGraduations() override;
    void ShowTableRange() override;

private:
    void ShowElectricalValue();
    // A 电量值 typed by hand is judged at its own temperature, which 温度值 then shows.
    void ShowValueTemperature();
    // The table value of the temperature typed; none while nothing can be looked up (no
    // graduation yet, a temperature still being typed).
    std::optional<ReferenceTableResult> lookUpTemperature() const;
    // 电量值 and both 实际误差: what was computed from the temperature.
    void clearComputedValues();

    bool listed_ = false;
    // 电量值 was typed by hand after 温度值 last set it; then `valueTemperature_` is its own
    // temperature, unrounded (none while it is no number yet or the lookup failed).
    bool valueTyped_ = false;
    std::optional<TableTemperature> valueTemperature_;
    bool showingValueTemperature_ = false; // 温度值 is being written from a typed 电量值
    QComboBox *model_, *class_;
    QList<QLabel *> unitLabels_;
    NumericEdit *temperature_, *value_, *reading_, *rangeError_, *actual_, *actualCelsius_;
    NumericEdit *current_, *generalReading_, *generalRange_, *generalActual_;
};
