#pragma once
// "变送器计算": the calibrator as an analog transmitter. Every 500 ms the reading the link last
// stored is mapped from the input range onto the output range and output; each mapped
// reading is listed with its output value, with their averages below.
#include "process_run.h"
#include "calibrator_state.h"
#include "transmitter_mapping.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class DeviceTimer;

class Tfmbsq : public QDialog {
    Q_OBJECT
public:
    explicit Tfmbsq(TBjb &link, QWidget *parent = nullptr);
    ~Tfmbsq() override;

    QComboBox *ccl;
    QLabel *lcldw;
    QLabel *lcl;
    QLineEdit *e1;
    QLineEdit *e2;
    QComboBox *csc;
    QLabel *lscdw;
    QLabel *lsc;
    QLineEdit *e3;
    QLineEdit *e4;
    QPushButton *Bstart;
    QPushButton *Bend;
    QPushButton *BitBtn2; // "关闭"
    QTableView *DBGridEh1;
    QLabel *footer;       // "平均" with the averages of both columns
    QStandardItemModel *r_temp2;
    DeviceTimer *Timer1;

    std::optional<tdw> CurrentType;
    double Slope = 0;

    void FormShow();
    void cclChange();
    void cscChange();
    void BstartClick();
    void BendClick();
    void Timer1Timer();
    void ActcancelExecute();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void typeChanged(QComboBox *combo, bool outputSide);
    void updateFooter();

    TBjb &link_;
    SignalTypeList outputTypes_;
    SignalTypeList measureTypes_;
    bool shown_ = false;
    bool closing_ = false;
    // With the link lost the run stops and the loss is said once.
    DriveCheck linkCheck_;
};

// "模拟变送器": on "026"/"086" the modules and their signal types are those the menu's module
// picker (both roles) chose before; other models use output module "1" and measuring module
// "4" (binary family) or "2". The window is shown modally without a link test.
void OpenTransmitterWindow(TBjb &link, QWidget *owner);
