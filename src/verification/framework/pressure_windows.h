#pragma once
// The pressure signal windows: the calibrator reads the applied pressure (channel one) and the
// output signal of the instrument under test (channel two) once a second while the operator
// walks through the steps the caller prepared and records each step's output reading.
//   Tfmsc386 "QK3886信号": old pressure modules on the old ASCII protocol;
//   Tfmsc41x "QK4信号":    the QK4 families, text protocol or binary family (the pressure then
//                          comes from the auxiliary pressure device).
// Caller contract: create; append one row per step to r_temp3 (nominal pressure), r_temp5
// (theoretical output) and r_temp4 (the reading the caller's grid holds); for Tfmsc386
// optionally preselect row two's signal; exec(). On QDialog::Accepted ("提交数据") read
// r_temp4 from the first row, one value per step: the reading this run recorded, or none, or
// the reading the caller handed in where the operator chose to keep it ("提交数据" asks when
// steps this run recorded nothing for hold one: AskStoredReadings).
#include "device_ops.h"
#include "process_run.h"
#include "calibrator_state.h"
#include "step_reading.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class DeviceTimer;
class HandBackGuard;

// Which window a pressure module opens for the main link.
enum class PressureWindowKind { None, Qk41x, Qk386 };
// An identity beginning "4" opens Tfmsc41x, else an old pressure module Tfmsc386, else none.
PressureWindowKind ChoosePressureWindow(const QString &deviceId, bool oldProtocol);
PressureWindowKind ChoosePressureWindow(const TBjb &link);

// A stored reading as the windows show it: "-99999" (over range) as "超量程"; otherwise the
// pressure through its format mask, and a text that is no number (nothing received yet) as
// nothing.
QString PressureReadingText(const QString &reading, const QString &format);
// The signal reading: "超量程" for "-99999", else as received.
QString SignalReadingText(const QString &reading);

// The binary family's set-up of row two's signal: the parameter dialog the signal needs (3
// wiring for "Ω"/"热电阻", 2 compensation for "热电偶", 0 none), and SetSignalType's option
// and value from the dialog's answer (confirmed or not, wiring index, compensation index
// 0 c1 / 1 c2 / 2 c3, fixed temperature).
int TransmitterParameterMode(const QString &signalName);
struct TransmitterSetup {
    int option = 0;
    double value = 0;
};
TransmitterSetup BinaryTransmitterSetup(const QString &signalName, bool confirmed, int wiringIndex,
                                        int compensationIndex, double temperature);
// Asks the operator, through the signal parameter dialog over `parent`, what the measured signal
// needs (wiring or compensation) and gives SetSignalType's option and value; a signal without
// parameters asks nothing. Empty when `parent` went away while the dialog was open.
std::optional<TransmitterSetup> AskBinaryTransmitterSetup(const QString &signalName, QWidget *parent, TBjb *link);

// Where the operator is among the steps (1-based, within 1..count).
class PressureSteps {
public:
    explicit PressureSteps(const QStringList *rows) : rows_(rows) {}
    int current() const { return current_; }
    int count() const { return int(rows_->size()); }
    void first() { current_ = 1; }
    // False at the first / past the last step; the step stays.
    bool previous();
    bool next();

private:
    const QStringList *rows_;
    int current_ = 1;
};

class PressureSignalWindow : public QDialog {
    Q_OBJECT
public:
    ~PressureSignalWindow() override;

    QStringList r_temp3; // nominal pressure of each step
    QStringList r_temp4; // recorded output reading of each step
    QStringList r_temp5; // theoretical output of each step

    // Row two's signal combo: the transmitter's output signal.
    QComboBox *signalCombo() const { return signal_; }
    QComboBox *pressureCombo() const { return pressure_; }

    void ShowStep();
    // "记录": the signal reading of the current step into it. With none read for the step yet
    // it waits for one (the wait popup, up to the guard time); a press that records nothing
    // says so, every time.
    void RecordStepValue();
    void PollReadings();
    virtual void ChooseTransmitterSignal() = 0;

    int currentStep() const { return steps_.current(); }
    QLabel *stepLine() const { return stepLine_; }
    QLabel *recordedValue() const { return recorded_; }
    QLabel *pressureValue() const { return pressureValue_; }
    QLabel *signalValue() const { return signalValue_; }
    QLabel *pressureReading() const { return pressureReading_; }
    QLabel *signalReading() const { return signalReading_; }
    QLabel *pressureUnit() const { return pressureUnit_; }
    QLabel *signalUnit() const { return signalUnit_; }
    QPushButton *button(const QString &caption) const;
    DeviceTimer *pollTimer() const { return timer_; }

protected:
    PressureSignalWindow(const QString &caption, const QString &readingHeader, TBjb *link, TBjb *auxLink,
                         QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // The window's own part of being shown, of polling and of closing.
    virtual void prepare() = 0;
    virtual void poll() = 0;
    virtual void handBack() = 0;
    // Where a press reads the transmitter's signal, set on the link; false when there is
    // nothing to read it from (no signal set up).
    virtual bool prepareSignalRead(QString *module) = 0;
    // True while the window may drive the calibrator (not closing, link up; a lost link is
    // said once, the polling stops and the readings shown are cleared).
    bool mayDrive();
    bool closing() const { return closing_; }
    // Readings of the shown step. A step change clears both shown readings; a poll that was
    // asked for another step shows nothing; a poll without a pressure reading leaves the step's
    // last one shown, and is said once.
    int stepSerial() const { return stepSerial_; }
    void showPressure(const QString &text, int serial, ReadingFault fault = ReadingFault::NoAnswer);
    // The live signal reading, read by the step's rule (StepReading, as a press reads it) from
    // where prepareSignalRead says: only a reading that counts for the step is shown, and the
    // last that counted stays until a newer one counts. asked: the reading is requested, so a
    // poll without one is said once per window (the binary family reports by itself).
    void pollSignal(bool asked);
    ReadingStamp stepShownAt() const { return stepShownAt_; }
    bool signalForStep() const { return signalForStep_; }
    // Another signal chosen: the reading shown was of the one before, and only what is read
    // after now counts for the step.
    void clearSignal();
    // The pressure shown is no reading any more; a unit that came with it goes with it.
    void clearPressure();
    // A change of row two's signal drives the calibrator only once the window is up.
    bool live() const { return started_ && !closing_; }
    void setUnitCaptions(bool shown);

    TBjb *link_;
    TBjb *aux_;
    QComboBox *pressure_ = nullptr;
    QComboBox *signal_ = nullptr;
    QLabel *pressureReading_ = nullptr;
    QLabel *signalReading_ = nullptr;
    QLabel *pressureUnit_ = nullptr;
    QLabel *signalUnit_ = nullptr;
    // The pressure's unit is the one its reading came with (not a caption of the signal).
    bool unitWithReading_ = false;

private:
    bool signalChosen();
    void move(bool forward);
    // The signal reading into the current step; a press (not "提交数据") waits for the step's
    // reading when it has none and says when it records nothing.
    // True when it recorded the step's reading.
    bool record(bool press);
    // Waits for the step's signal reading and shows it; the fault when none came.
    ReadingFault awaitSignal();
    // Shows a reading that counted for the step (blank: nothing shown changes).
    void showSignal(const QString &reading, int serial);
    PressureSteps steps_{&r_temp3};
    DeviceTimer *timer_ = nullptr;
    HandBackGuard *handBack_ = nullptr;
    QLabel *stepLine_ = nullptr;
    QLabel *recorded_ = nullptr;
    QLabel *pressureValue_ = nullptr;
    QLabel *signalValue_ = nullptr;
    bool started_ = false;
    bool closing_ = false;
    bool polling_ = false;
    DriveCheck driveCheck_;
    int stepSerial_ = 0;
    ReadingStamp stepShownAt_;
    bool signalForStep_ = false;
    NoReadingNotice noReading_;
    // When a reading counts for the shown step (after it was shown and the signal set), and a
    // press's wait.
    StepReading step_{link_};
    bool awaiting_ = false;
    QList<bool> recordedHere_; // the steps this run recorded
};

class Tfmsc386 : public PressureSignalWindow {
    Q_OBJECT
public:
    // The data module's main link unless another is given.
    explicit Tfmsc386(QWidget *parent = nullptr, TBjb *link = nullptr);
    void ChooseTransmitterSignal() override;

protected:
    void prepare() override;
    void poll() override;
    void handBack() override;
    bool prepareSignalRead(QString *module) override;
};

class Tfmsc41x : public PressureSignalWindow {
    Q_OBJECT
public:
    // The data module's main and auxiliary links unless others are given.
    explicit Tfmsc41x(QWidget *parent = nullptr, TBjb *link = nullptr, TBjb *auxLink = nullptr);
    void ChooseTransmitterSignal() override;
    void SelectPressureChannel();

protected:
    void prepare() override;
    void poll() override;
    void handBack() override;
    bool prepareSignalRead(QString *module) override;

private:
    SignalTypeList signalTypes_; // the measurement types offered in row two
    // Binary family: the measured signal's set-up was acknowledged (readings count from then
    // on: the set-up starts the step's reading anew).
    bool signalSet_ = false;
};
