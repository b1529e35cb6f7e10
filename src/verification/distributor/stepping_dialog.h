#pragma once
// "检定流程": the power distributor's run. For each step the calibrator sources the step's
// input current on the input channel (the distributor's input) and measures the distributor's
// output on the output channel; the live reading refreshes once a second and "记录" keeps it
// for the step. A reading is the step's only when it cannot predate the step's confirmed input
// (StepReading); the live box keeps the step's last one until a newer one comes or the step
// changes. "记录" with none yet waits for it (the wait popup, up to the guard time for an
// outstanding answer) and says so, each time, when none came. "提交数据" hands the readings
// back (QDialog::Accepted).
// Caller contract: create, set OutputUnit ("mA" or "V"), setSteps() with the readings the record
// holds, exec(); on Accepted read steps() (each step's reading this run recorded, or none, or the
// record's where the operator kept it when asked at "提交数据", in the order given). Any other result leaves the caller's data
// as it was.
#include "device_ops.h"
#include "process_run.h"
#include "step_reading.h"
#include "stepping_sequence.h"
#include "calibrator_state.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DeviceTimer;
class HandBackGuard;

class Tfmsc2xh : public QDialog {
    Q_OBJECT
public:
    // The data module's main link unless another is given.
    explicit Tfmsc2xh(QWidget *parent = nullptr, TBjb *link = nullptr);
    ~Tfmsc2xh() override;

    QString OutputUnit = QStringLiteral("mA");

    void setSteps(const QList<distributor::RunStep> &steps);
    const QList<distributor::RunStep> &steps() const { return sequence_.steps(); }
    int StepNo() const { return sequence_.current(); }
    int ChannelCount() const { return channelCount_; }

    // --- operations -------------------------------------------------------------------------
    void ChooseInputChannel();
    void ChooseOutputChannel();
    void ApplyOutputSignal();
    void ApplyMeasuredSignal();
    void ShowStep(const distributor::StepView &view);
    void PollReading();

    // --- controls ---------------------------------------------------------------------------
    QComboBox *inputChannelBox() const { return inputChannel_; }
    QComboBox *outputChannelBox() const { return outputChannel_; }
    QComboBox *outputSignalBox() const { return outputSignal_; }
    QComboBox *measuredSignalBox() const { return measuredSignal_; }
    QLineEdit *inputValue() const { return inputValue_; }
    QLineEdit *theoreticalValue() const { return theoretical_; }
    QLineEdit *liveValue() const { return live_; }
    QLineEdit *progress() const { return progress_; }
    QLineEdit *stepNumber() const { return stepNumber_; }
    QLineEdit *stepCount() const { return stepCount_; }
    QLabel *outputUnitLabel() const { return outputUnitLabel_; }
    QLabel *measureUnitLabel() const { return measureUnitLabel_; }
    QPushButton *button(const QString &caption) const;
    DeviceTimer *pollTimer() const { return timer_; }
    // The set-up has run and the first step is shown.
    bool started() const { return started_; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void setUp();
    void showStep(const distributor::StepView &view);
    void move(bool forward);
    bool record(bool checkSignal); // true: the step's reading was recorded
    // Sources the shown step's input with the chosen output signal on the chosen input channel;
    // notes whether it reached the calibrator (the binary family: was acknowledged).
    void sourceStep();
    // Sources the shown step's input again, as it was (its confirmation did not come); true
    // when it was sent.
    bool sourceAgain();
    // The live box shows no value: nothing read for the shown step.
    void clearLive();
    // The live box shows the step's reading that counted last.
    void showStepReading();
    // Where the measured signal is read, set on the link for a read; false when there is
    // nothing to read yet (no measured signal or output channel chosen, or the binary family's
    // measured signal not set).
    bool prepareRead(QString *module);
    // "记录" with no reading of the step yet: waits for one.
    void awaitReading();
    // The offered channels of a channel list.
    static QStringList choices(const QComboBox *box);
    // True while the dialog may drive the calibrator: not closing and the link up (a lost link
    // is said once and the polling stops).
    bool mayDrive();
    const tdw *chosenType(const QComboBox *box, const SignalTypeList &types) const;
    void fillSignals(QComboBox *box, SignalTypeList *types, const SignalTypeList &from, const QStringList &names);
    const SignalTypeList &typesOf(bool output, const QString &channel) const;

    TBjb *link_;
    distributor::Family family_ = distributor::Family::SingleModule;
    distributor::SteppingSequence sequence_{{}};
    int channelCount_ = 4;
    SignalTypeList outputTypes_;   // entries of the output signal list
    SignalTypeList measuredTypes_; // entries of the measured signal list

    QComboBox *inputChannel_ = nullptr;
    QComboBox *outputChannel_ = nullptr;
    QComboBox *outputSignal_ = nullptr;
    QComboBox *measuredSignal_ = nullptr;
    QLineEdit *inputValue_ = nullptr;
    QLineEdit *theoretical_ = nullptr;
    QLineEdit *live_ = nullptr;
    QLineEdit *progress_ = nullptr;
    QLineEdit *stepNumber_ = nullptr;
    QLineEdit *stepCount_ = nullptr;
    QLabel *outputUnitLabel_ = nullptr;
    QLabel *measureUnitLabel_ = nullptr;
    DeviceTimer *timer_ = nullptr;
    HandBackGuard *handBack_ = nullptr;
    QString LastReading;
    QStringList stored_; // the record's readings of the steps as setSteps was given them
    // Readings belong to the step whose input the calibrator confirmed before they were asked
    // for (StepReading); a step change makes the shown one no reading of the new step.
    int stepSerial_ = 0;          // counts the steps shown
    bool measureSet_ = true;      // the measured signal's set-up reached it
    StepReading step_{link_};
    bool liveForStep_ = false;    // the live box holds a reading of the shown step
    bool started_ = false;
    bool settingUp_ = false;
    bool closing_ = false;
    bool polling_ = false;        // a poll or a press reads: no other starts meanwhile
    bool awaiting_ = false;       // "记录" waits for the step's reading
    // A move that comes while a step's input is being sent waits for it (sent meanwhile, the
    // next step's input would be overtaken by this one): the moves waiting, forward or back.
    bool sourcing_ = false;
    QList<bool> movesWaiting_;
    DriveCheck driveCheck_;
};
