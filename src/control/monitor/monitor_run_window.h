#pragma once
// "测量检测执行": the modal run window of measurement monitoring. It takes samples of one
// measurement signal, by timer or by hand, shows them in the grid and two charts, and writes
// the run with its samples on "保存". The rules live in MonitorRun, AutoEnd and MonitorTicker;
// the window wires them to its controls and to the calibrator.
#include "device_ops.h"
#include "monitor_model.h"
#include "monitor_rules.h"
#include "process_run.h"
#include "calibrator_state.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QTableView;
class DeviceTimer;
class QValueAxis;
class QWidget;

// The calibrator operations a run uses; the main link's by default. Tests replace them to
// record what is sent or to run without waiting.
struct MonitorDevice {
    // A text command with its fields, or a whole old-protocol line as the name.
    std::function<void(const QString &name, const QString &fields)> command;
    std::function<void(int code)> binaryCommand;          // binary family, argument "0"
    std::function<void(int channel, int typeCode)> channelRead; // 12-channel read-once record
    std::function<void(int mode, double value)> setSignalType;
    std::function<void(int kind)> zero;
    std::function<void(int ms)> wait;
    std::function<QDateTime()> now;
};

// The calibrator's last reading as one sample takes it: the reading text of the chosen module
// (multi-module models, and the 12-channel model's chosen channel) or the main reading.
MonitorReading MonitorReadingOf(const TBjb &link, bool switchSignal, bool manual);

class Tfmcljcbj : public QDialog {
    Q_OBJECT
public:
    // editMode 0: a new run; 1: the stored run recordId, whose samples it continues.
    Tfmcljcbj(int editMode, int recordId, TBjb *link, QWidget *parent = nullptr,
              const MonitorDevice &device = MonitorDevice());
    ~Tfmcljcbj() override;

    int EditMode = 0;
    int RecordId = 0;

    QLineEdit *RzDBEdit1 = nullptr;    // mc
    QComboBox *CSC = nullptr;
    QLineEdit *RzDBEdit2 = nullptr;    // cs1
    QLineEdit *RzDBEdit3 = nullptr;    // cs2
    QCheckBox *RzDBCheckBox1 = nullptr; // "自动记录"
    QWidget *RzPanel1 = nullptr;
    QSpinBox *RzDBSpinEdit1 = nullptr;  // ys
    QCheckBox *RzDBCheckBox4 = nullptr; // "自动"
    QSpinBox *RzDBSpinEdit3 = nullptr;  // endsj
    QComboBox *RzDBComboBox1 = nullptr; // enddw
    QPushButton *RzBitBtn7 = nullptr;   // "校零"
    QPushButton *RzBitBtn5 = nullptr;   // "切换档位"
    QPushButton *act_ok = nullptr;
    QPushButton *act_cancel = nullptr;
    QTableView *DBGridEh1 = nullptr;
    QLabel *footer = nullptr;
    QPushButton *Bstart = nullptr, *bpause = nullptr, *Bend = nullptr, *Bwrite = nullptr;
    QPushButton *RzBitBtn3 = nullptr;   // "清空数据"
    QPushButton *RzBitBtn4 = nullptr;   // "Excel"
    QLabel *Label5 = nullptr, *Label9 = nullptr;
    QLineEdit *rmax = nullptr, *rmin = nullptr, *rmax1 = nullptr, *rmin1 = nullptr;
    QLineSeries *series1 = nullptr, *series2 = nullptr;
    QValueAxis *axisY1 = nullptr, *axisY2 = nullptr;
    DeviceTimer *Timer1 = nullptr;

    const MonitorRun &run() const { return run_; }
    MonitorSampleModel *sampleModel() const { return model_; }
    const ChartFeed &chartOne() const { return *feed1_; }
    const ChartFeed &chartTwo() const { return *feed2_; }

    // One timed sample (the timer's handler); false when a tick was already running.
    bool Timer1Timer();
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void openRun();
    void CSCChange();
    void RzBitBtn5Click();
    void RzBitBtn7Click();
    void BstartClick();
    void BwriteClick();
    void bpauseClick();
    void BendClick();
    void StopMonitoring();
    void RzBitBtn3Click();
    // "保存": true when the run was written and the window closed with OK.
    bool act_okExecute();
    void takeTimedSample();
    bool takesSample(const MonitorReading &reading, bool newEnough);
    void charted(const MonitorSample &sample);
    void showAverages();
    void showRanges();
    void setDelayMinimum(int ms);
    void setColumnFormats(const QString &one, const QString &two);
    const tdw *chosenType() const;

    TBjb *link_;
    MonitorDevice device_;
    MonitorRun run_;
    MonitorSampleModel *model_ = nullptr;
    ChartFeed *feed1_ = nullptr;
    ChartFeed *feed2_ = nullptr;
    AutoEnd autoEnd_;
    MonitorTicker ticker_;
    // With the link lost the run stops and the loss is said once.
    DriveCheck linkCheck_;
    QString dwmc_, dwh_, jd1_, jd_;
    QString format1_, format2_;
    bool zeroToggle_ = false;
    bool closed_ = false;
    ReadingStamp sampleSince_; // what a timed sample must be newer than
    ReadingStamp lastSampleAt_; // when the last sample was taken: a manual one must be newer
    bool manualBusy_ = false;   // a manual sample waits for its requests' answers
    NoReadingNotice noReading_;
    double sum1_ = 0, sum2_ = 0;
    int count2_ = 0;
};
