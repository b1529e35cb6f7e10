#pragma once
// "实时控制" of the single-module text-protocol calibrators (the 41x family, 487 and 482):
// an output half that sets a type and value, a measurement half that shows what the
// calibrator reports while it is in real-time control. The reply parser writes into the
// controls by their names; this window registers them with the parser while it is open.
#include "device_ops.h"
#include "process_run.h"
#include "reading_log.h"
#include "realtime_rules.h"
#include "reply_parser.h"
#include "calibrator_state.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DeviceTimer;
class QToolButton;

class Tfmsskz : public QDialog {
    Q_OBJECT
public:
    explicit Tfmsskz(TBjb &link, QWidget *parent = nullptr);
    ~Tfmsskz() override;

    // Output half.
    QComboBox *CSC;
    QLabel *llc;
    QLineEdit *esc;
    QLabel *lscdw;
    QPushButton *RzBitBtn1;
    QLabel *lsc;
    QLabel *lscfz;
    // Measurement half.
    QComboBox *CCL;
    QLineEdit *ecl;
    QLabel *lcldw;
    QLabel *lcl;
    QLabel *lclfz;
    QPushButton *bjl4;      // "校零"
    QPushButton *RzBitBtn2; // pulse count
    QToolButton *SpeedButton2; // "数据记录"
    QPushButton *RzBitBtn3;    // close
    DeviceTimer *Timer1; // output pressure poll
    DeviceTimer *Timer2; // AC voltage request

    std::optional<tdw> CurrentType;
    QString LastOutput;

    // The binary family's window (Tfmsskz455) is this window with its own commands: the
    // steps that differ are virtual.
    virtual void FormShow();
    virtual void FormClose();
    virtual void CSCChange();
    virtual void CCLChange();
    virtual void RzBitBtn1Click();
    virtual void bjl4Click();
    void RzBitBtn2Click();
    void Timer1Timer();
    void Timer2Timer();
    void SpeedButton2Click();

    const ZeroSequence &zeroState() const { return zero_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // The loop-supply interlock after a type change on one side: when both sides would feed
    // the loop, the user is told, the side that changed steps back one entry and its change
    // runs again; true then.
    bool steppedBackFromLoopSupply(bool outputSide);
    // The chosen output type into the output half and the link (module "1").
    void takeOutputType(const tdw &type);
    // Sends the output type with its parameters and shows them.
    void applyOutputOutcome(const ParamOutcome &out);
    // "校零" for the measurement module: the chosen type is used, the zero kind alternates.
    void pressZero(const QString &module);
    // The link was found lost (said once): nothing more is sent, closing commands neither.
    bool linkLost() const { return linkCheck_.lost(); }

    TBjb &link_;
    SignalTypeList outputTypes_;
    SignalTypeList measureTypes_;
    ZeroSequence zero_{ZeroSequence::RestartOnTypeChange};
    // The reading log of this window, open while the window is.
    std::optional<ReadingLogUse> log_;
    bool open_ = false;
    bool closed_ = false;

private:
    void buildControls();
    void detachFromParser();
    // Whether the timed requests may go on; with the link lost they stop.
    bool linkStillThere();
    // The link is lost: the timers stop and the readings shown are cleared.
    void stopOnLostLink();

    WidgetRealtimeControls controls_;
    QPointer<ReplyParser> parser_;
    bool shown_ = false;
    bool inTick_ = false;
    DriveCheck linkCheck_;
    NoReadingNotice noReading_;
};
