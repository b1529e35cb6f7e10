#pragma once
// The pressure controller module on the pressure-family editor (list "Tfmylkzq", editor
// "Tfmylkzqbj", djlx "压力控制器"): two set points tried with the switching differential at its
// minimum and at its maximum, three upper and three lower switching values of each, in the
// fixed 15 × 5 grid advs4 that one szwd_subylkzq row per record holds. The set-point dialog
// Tfmjlckzqbj gives the set values; the rules live in controller_math.h.
#include "controller_math.h"
#include "instrument_pages.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The columns of szwd_subylkzq (memory table "q_sub") but id and fid.
QStringList ControllerColumns();

VerificationConfig YlkzqConfig();

// "检定点编辑": the range shown, set point 1 always used, set point 2 optional; a share of the
// range in percent gives each set value, which may also be typed.
class Tfmjlckzqbj : public QDialog {
    Q_OBJECT
public:
    explicit Tfmjlckzqbj(QWidget *parent = nullptr);

    QLineEdit *elc0 = nullptr;
    QLineEdit *elc1 = nullptr;
    QLineEdit *elcdw = nullptr;
    QCheckBox *RzCheckBox1 = nullptr;        // "设定点1", always ticked
    QCheckBox *RzCheckBox2 = nullptr;        // "设定点2"
    QDoubleSpinBox *RzNumericEdit1 = nullptr; // share of set point 1, %
    QDoubleSpinBox *RzNumericEdit2 = nullptr; // share of set point 2, %
    QDoubleSpinBox *RzNumericEdit3 = nullptr; // set value 1
    QDoubleSpinBox *RzNumericEdit4 = nullptr; // set value 2
    QPushButton *saveButton() const { return save_; }

    // Set point 0 or 1: its value from its share of the range, while its box is ticked.
    void PercentToSetValue(int point);
    // The set value in full: the share's result, or what the operator typed (the edits show
    // three decimals only).
    double setValue(int point) const { return values_[point]; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QDoubleSpinBox *valueEdit(int point) const { return point == 0 ? RzNumericEdit3 : RzNumericEdit4; }
    double values_[2] = {};
    bool computing_ = false;
    QPushButton *save_ = nullptr;
};

class Tfmylkzqbj : public InstrumentPages {
    Q_OBJECT
public:
    explicit Tfmylkzqbj(VerificationEditor &editor);
    static Tfmylkzqbj *of(VerificationEditor &editor);

    void SetPoints();
    void RunProcess();
    void ComputeErrors();
    void RenderGrid();
    bool ReadGrid();
    bool readGrids() override { return ReadGrid(); }

protected:
    void setPointsOf(int) override { SetPoints(); }
    void runOf(int) override { RunProcess(); }
    void computeOf(int) override { ComputeErrors(); }
    void renderPage(int) override { RenderGrid(); }
};
