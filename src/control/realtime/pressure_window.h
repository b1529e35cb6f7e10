#pragma once
// "实时控制" of the old-protocol pressure modules (QK3886, QK3866): the pressure with its
// unit-conversion panel on the left, an electrical measurement with the 24 V loop supply on
// the right (QK3866 has none). Both sides read on request or every second; nothing switches
// the module into real-time control and the reply parser writes nothing into this window.
#include "device_ops.h"
#include "process_run.h"
#include "reading_log.h"
#include "calibrator_state.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class DeviceTimer;
class QToolButton;

class Tfmsskz386 : public QDialog {
    Q_OBJECT
public:
    explicit Tfmsskz386(TBjb &link, QWidget *parent = nullptr);
    ~Tfmsskz386() override;

    // Pressure side.
    QComboBox *RzComboBox1;
    QLineEdit *esc;
    QLabel *lscdw;
    QPushButton *RzBitBtn1;   // "读取"
    QCheckBox *RzCheckBox1;   // "连续读取"
    QPushButton *bjl4;        // "校零"
    QToolButton *SpeedButton1;
    QCheckBox *RzCheckBox4;   // "单位转换"
    QFrame *RzPanel1;
    // The panel's edits by their unit index in UnitFactors() (null for units not shown).
    std::array<QLineEdit *, 14> panelEdits{};
    // Electrical side.
    QComboBox *CCL;
    QLineEdit *ecl;
    QLabel *lcldw;
    QLabel *lcl;
    QPushButton *RzBitBtn2;   // "读取"
    QCheckBox *RzCheckBox2;   // "连续读取"
    QCheckBox *RzCheckBox3;   // "24V"
    QToolButton *SpeedButton2;
    QPushButton *RzBitBtn3;   // close
    DeviceTimer *Timer2;

    std::optional<tdw> CurrentType;

    void FormShow();
    void FormClose();
    void CCLChange();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void Timer2Timer();
    void bjl4Click();
    void RzCheckBox3Click();
    void ContinuousChanged();
    void Convert();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void readPressure();
    void readElectrical();

    // The link is lost: the continuous read stops and the readings shown are cleared.
    void stopOnLostLink();

    TBjb &link_;
    SignalTypeList measureTypes_;
    DriveCheck linkCheck_;
    // The two reading logs, open while the window is.
    std::optional<ReadingLogUse> pressureLog_;
    std::optional<ReadingLogUse> electricalLog_;
    bool shown_ = false;
    bool closed_ = false;
    NoReadingNotice noReading_;
};
