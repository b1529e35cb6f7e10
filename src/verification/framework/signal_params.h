#pragma once
// "档位参数选择": the parameters of a signal type that the calibrator needs beside its code.
// The caller sets Mode, shows the dialog modally and after OK reads the controls of that mode's
// panel; every other way of closing is cancel, and the caller keeps its own defaults.
//   Mode 1 square wave:   edy peak voltage (V), ezkb duty ratio (%)
//   Mode 2 thermocouple:  c1 "恒定温度" with ewd (℃), c2 "内部补偿  (TC口)", c3 "环境温度"
//   Mode 3 resistance:    rpom wiring, index 0 two-, 1 three-, 2 four-wire
//   Mode 8 pulse:         epldy peak voltage (V), eplsl frequency, emcgs count (hidden unless
//                         the caller shows it and Label7)
// Borderless and on top; it is moved by dragging anywhere on it.
#include <QDialog>
#include <QPoint>

class QButtonGroup;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TBjb;

class Tfmcssd : public QDialog {
    Q_OBJECT
public:
    // Reads the link's family flags and identity when shown (the data module's main link when
    // none is given).
    explicit Tfmcssd(QWidget *parent = nullptr, const TBjb *link = nullptr);

    int Mode = 0;

    // Mode 1
    QDoubleSpinBox *edy = nullptr;
    QSpinBox *ezkb = nullptr;
    QLabel *Label3 = nullptr;
    // Mode 2
    QRadioButton *c1 = nullptr;
    QRadioButton *c2 = nullptr;
    QRadioButton *c3 = nullptr;
    QDoubleSpinBox *ewd = nullptr;
    // Mode 3
    QButtonGroup *rpom = nullptr;
    int WiringIndex() const; // 0, 1, 2
    // Mode 8
    QDoubleSpinBox *epldy = nullptr;
    QSpinBox *eplsl = nullptr;
    QSpinBox *emcgs = nullptr;
    QLabel *Label7 = nullptr;

    // Which compensation is chosen: 0 c1, 1 c2, 2 c3, -1 none.
    int CompensationIndex() const;
    QFrame *panel(int mode) const;
    QPushButton *setButton(int mode) const;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QFrame *addPanel(int mode, const QString &title);
    const TBjb *link_;
    QFrame *panels_[4] = {};
    QPushButton *setButtons_[4] = {};
    QPoint dragOffset_;
    bool prepared_ = false;
};
