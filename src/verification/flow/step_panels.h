#pragma once
// The step panels of the flow-totalizer tests over the four-module "026" calibrator: the
// caller fills one record set per channel (one record per step), the panel sends each step's
// values to the output modules, the operator types what the totalizer shows, and the caller
// reads the sets back when the panel returns OK. Every panel zeroes the output modules when
// it closes. Tfmsc026auto is the free manual control of the four modules.
#include "device_ops.h"
#include "step_reading.h"

#include <QDialog>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class DeviceTimer;
class HandBackGuard;
class TBjb;

namespace flow {

// One step of one channel.
struct StepRecord {
    QString tdlb;  // "输出" or "测量"
    QString tdid;  // calibrator module 1 … 4; blank: the channel carries nothing
    int xhid = 0;  // signal code on that module; 0 or less: nothing is output
    QString xhmc;  // signal type name as the module lists it
    QString lx;    // role of the channel
    QString dqz;   // the step's value: output value, or the reading
    QString bzz;   // reading rows: the standard value
    QString z1;    // compensation panel: the totalizer's displayed value
    // The reading the record holds where this record's reading goes back (blank: none). The
    // panel shows none of it: at "提交数据" it asks before clearing it for a step it took none for.
    QString stored;
};
using ChannelStepSet = QList<StepRecord>;

// The set-up of a signal type on a module: mode 0 with 5 V for a pulse output ("Hz" on an
// output), mode 2 for resistance, mode 1 with the cold-junction temperature for a
// thermocouple, mode 0 otherwise.
void ApplySignalMode(TBjb &link, const QString &signalName, const QString &kind, double coldJunction);

// A window over the calibrator's modules that zeroes its output modules, once, however it
// closes.
class ModulePanel : public QDialog {
    Q_OBJECT
protected:
    ModulePanel(TBjb &link, QWidget *parent);
    void done(int result) override;
    // Reads a module's measurement as a value edit shows it: over range as "超量程", no answer
    // as no value (said once). Nothing when the panel closed meanwhile.
    std::optional<QString> readModule(int module);
    // The panel set its outputs: readings asked for before this are of other values.
    void noteOutputsSet();
    bool closing() const { return closing_; }
    TBjb &link_;
    NoReadingNotice noReading_;

private:
    bool closing_ = false;
    ReadingStamp outputsSetAt_;
};

class StepPanel : public ModulePanel {
    Q_OBJECT
public:
    // One channel row: kind, module, signal list, role, value, and the panel's own extras.
    struct ChannelRow {
        QLineEdit *kind = nullptr, *module = nullptr, *role = nullptr, *value = nullptr, *displayed = nullptr;
        QComboBox *signal = nullptr;
        QPushButton *output = nullptr;
    };

    // Set n (1-based) is the caller's "r_temp" + n.
    ChannelStepSet &set(int n) { return sets_[n - 1]; }
    const ChannelStepSet &set(int n) const { return sets_[n - 1]; }
    int setCount() const { return int(sets_.size()); }
    int stepCount() const { return sets_.isEmpty() ? 0 : int(sets_[0].size()); }
    ChannelRow &row(int channel) { return rows_[channel - 1]; }
    const ChannelRow &row(int channel) const { return rows_[channel - 1]; }

    QLabel *headerLabel = nullptr;
    QLineEdit *stepEdit = nullptr, *countEdit = nullptr;
    QPushButton *previousButton = nullptr, *nextButton = nullptr, *submitButton = nullptr, *closeButton = nullptr;

    int StepNo = 1;
    // The thermocouple cold-junction temperature, ℃; the caller hands it over.
    double ColdJunction = 0;

    void ApplyChannelSignal(int channel);
    void ShowStep();
    virtual void StoreStepReadings() {}
    void PreviousStep();
    void NextStep();
    virtual void Submit();
    // What the caller would read back if the panel returned OK now: the operator's readings of
    // every step, the shown step's as its edits hold them. "提交数据" hands them back; the close
    // box and Esc ask before those typed since the panel opened go with it.
    virtual QStringList readings() const { return {}; }

    // A value the operator typed (or read) into the panel: its step (1-based; 0 for a value of
    // no step), the words naming it, and its text as it would hand back.
    struct TypedValue {
        int step = 0;
        QString name;
        QString text;
    };
    virtual QList<TypedValue> typedValues() const { return {}; }

protected:
    StepPanel(TBjb &link, const QString &caption, int channels, int sets, bool stepButtons, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // One field of every record of a set as the caller would read it: the shown step's from
    // its edit.
    QStringList typed(int setNo, QString StepRecord::*field, const QLineEdit *edit) const;
    // After the channels: the panel's own rows of a step.
    virtual void showReadings() {}
    // Whether a channel's output of the current record is sent: a signal code, and a value the
    // test does not exclude.
    bool sends(const StepRecord &record) const;
    // "读取": module 4's reading of the shown step into channel 4's value. It counts only once
    // the step's outputs were confirmed; with none yet the press waits for it (the wait popup,
    // up to the guard time), and says, each time, when it records nothing.
    void ReadMeasuredChannel();
    // The panel set a channel's output by hand: readings count from its confirmation on.
    void noteChannelOutput(bool set);
    QWidget *body() const { return body_; }
    // Before the readings hand back: the first typed value that is neither blank, the unused
    // mark, "超量程" nor a clean number is said, and its step shown so that only it is typed
    // again; false then, and the panel stays open with everything typed.
    bool typedValuesHandBack();
    // The sets whose field goes back into the record, each with that field.
    virtual QList<std::pair<int, QString StepRecord::*>> handedBack() const { return {}; }
    // Before the readings hand back: the steps this run took none for whose record holds one
    // (stored) are named and the operator asked (AskStoredReadings); "保留" puts the record's
    // back, "清除" leaves them blank. False when the operator went back to the panel.
    bool askStoredReadings();

private:
    QList<ChannelStepSet> sets_;
    QList<ChannelRow> rows_;
    QWidget *body_ = nullptr;
    HandBackGuard *handBack_ = nullptr;
    bool started_ = false; // set up by its first show
    StepReading step_{&link_};
    bool reading_ = false; // a press waits for the step's reading
};

// Instantaneous flow and heat: channels 1-3 output, 4 measurement, and the reading rows of
// flow (set 5), heat (set 6) and second flow (set 7).
class Tfmsc026 : public StepPanel {
    Q_OBJECT
public:
    explicit Tfmsc026(TBjb &link, QWidget *parent = nullptr);
    int HeatLevel = 0; // 0 flow, 1 flow and heat, 2 also the second flow
    struct ReadingRow {
        QLabel *role = nullptr;
        QLineEdit *standard = nullptr, *reading = nullptr;
    };
    ReadingRow flowRow, heatRow, secondFlowRow;
    QPushButton *readButton = nullptr;
    void StoreStepReadings() override;
    QStringList readings() const override;
    QList<TypedValue> typedValues() const override;

protected:
    void showReadings() override;
    QList<std::pair<int, QString StepRecord::*>> handedBack() const override;
};

// Accumulated flow or heat: rest values, then the working values for the integration time
// (heat: second-half values from half time), then the rest values again.
class Tfmsc026lj : public StepPanel {
    Q_OBJECT
public:
    explicit Tfmsc026lj(TBjb &link, QWidget *parent = nullptr);
    bool HeatMode = false;
    double IntegrationTime = 0; // s
    QDateTime StartTime;
    bool HalfPending = true;
    QLineEdit *initialEdit = nullptr, *finalEdit = nullptr;
    QLabel *startLabel = nullptr, *nowLabel = nullptr;
    QProgressBar *progress = nullptr;
    QPushButton *startButton = nullptr;

    void StartAccumulation();
    void AccumulationTick();
    void Submit() override;
    QStringList readings() const override; // the initial and final values
    QList<TypedValue> typedValues() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    DeviceTimer *timer_ = nullptr;
    qint64 startedMs_ = 0; // on the device clock
};

// Compensation display: channels 1-3, the totalizer's displayed value typed per channel.
class Tfmsc026bc : public StepPanel {
    Q_OBJECT
public:
    explicit Tfmsc026bc(TBjb &link, QWidget *parent = nullptr);
    void StoreStepReadings() override;
    QStringList readings() const override;
    QList<TypedValue> typedValues() const override;

protected:
    void showReadings() override;
    QList<std::pair<int, QString StepRecord::*>> handedBack() const override;
};

// Output signal: channels 1-3 the inputs, channel 4 the totalizer's transmitted output.
class Tfmsc026scxh : public StepPanel {
    Q_OBJECT
public:
    explicit Tfmsc026scxh(TBjb &link, QWidget *parent = nullptr);
    QPushButton *readButton = nullptr;
    // Channels 1-3 editable with their "输出" buttons.
    void OfferChannelOutputs();
    void SendChannelOutput(int channel);
    void StoreStepReadings() override;
    QStringList readings() const override;
    QList<TypedValue> typedValues() const override;

protected:
    QList<std::pair<int, QString StepRecord::*>> handedBack() const override;
};

// Free manual control of modules 1 to 4 by their kind.
class Tfmsc026auto : public ModulePanel {
    Q_OBJECT
public:
    explicit Tfmsc026auto(TBjb &link, QWidget *parent = nullptr);
    struct Channel {
        QLabel *kind = nullptr, *module = nullptr;
        QComboBox *signal = nullptr;
        QLineEdit *value = nullptr, *step = nullptr;
        QPushButton *button = nullptr, *minus = nullptr, *plus = nullptr;
        int code = 0;
        bool output = false;
    };
    Channel channels[4];
    double ColdJunction = 0;

    void ApplyChannelSignal(int n);
    void SendOrReadChannel(int n);
    void NudgeChannel(int n, int direction);
};

} // namespace flow
