#pragma once
// "检定过程": the modal run window in which a verification editor steps the main calibrator
// through its test points. Caller contract, in this order: check the link; create the window;
// set SignalType and, as needed, Compensation, MeasureSignalCode, SearchMode, AutoOffset,
// ResumeFromLast, LoopPower (StepCount, GraduationName, WiringText are the caller's own);
// write the unit into ldw; append the steps to r_sub in run order, each with the reading its
// record holds in ds; exec(). Only "完成" gives QDialog::Accepted; then the caller reads ds of
// every step of r_sub: what this run read or had typed for the step, or none (what ds held
// before is an earlier run's), or, for a step marked kept, the record's reading as it came in.
// "完成" refuses a typed reading that is no number on its step, and asks before the record's
// readings of steps this run took none for are cleared (AskStoredReadings).
#include "device_ops.h"
#include "process_run.h"
#include "step_reading.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class DeviceTimer;
class HandBackGuard;
class QToolButton;
class QWidget;

class Tfmsc : public QDialog {
    Q_OBJECT
public:
    // Drives the data module's main link unless another is given.
    explicit Tfmsc(QWidget *parent = nullptr, TBjb *link = nullptr);
    ~Tfmsc() override;

    // --- set by the caller before showing ------------------------------------------------------
    tdw SignalType;
    QString Compensation;
    QString MeasureSignalCode;
    bool SearchMode = false;
    bool AutoOffset = false;
    bool ResumeFromLast = false;
    bool LoopPower = false;
    int StepCount = 0;
    QString GraduationName;
    QString WiringText;
    StepTable r_sub;

    // --- controls callers touch ----------------------------------------------------------------
    QLabel *ldw = nullptr;          // unit of the range
    QTabWidget *pc = nullptr;       // page 0 "标准表输出"
    QPushButton *RzBitBtn7 = nullptr; // "读取", hidden unless the caller shows it

    // --- kept by the window ----------------------------------------------------------------------
    QString LastRecorded;

    // Operations (buttons and the opening sequence call them).
    void ShowStep();
    void OutputStepValue();
    void AutoOutputStep();
    void PreviousStep();
    void NextStep();
    void NudgeOutputDown();
    void NudgeOutputUp();
    void RecordStepValue();
    void ReadStepValue();
    void FinishRun();

    // Controls, for the opening sequence and tests.
    QLineEdit *outputEdit() const { return outputEdit_; }
    QLineEdit *readingEdit() const { return readingEdit_; }
    QCheckBox *autoOutputBox() const { return autoOutput_; }
    QComboBox *stepList() const { return stepList_; }
    QComboBox *offsetList() const { return offsetList_; }
    QComboBox *wiringList() const { return wiringList_; }
    QLabel *linkLine() const { return linkLine_; }
    QLabel *progressLine() const { return progress_; }
    QLabel *strokeLine() const { return stroke_; }
    QLabel *channelLine() const { return channels_; }
    QPushButton *outputButton() const { return outputButton_; }
    QPushButton *previousButton() const { return previous_; }
    QPushButton *nextButton() const { return next_; }
    QPushButton *finishButton() const { return finish_; }
    QPushButton *recordButton() const { return record_; }
    QToolButton *downButton() const { return down_; }
    QToolButton *upButton() const { return up_; }
    bool setUpFinished() const { return setUpDone_; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void openingSequence();
    void openingSteps();
    bool switchRange(const std::function<bool()> &keepGoing);
    void nudge(QToolButton *button, bool up);
    void loadStep();
    // Shows the step at index, without outputting it (a typed reading is typed again there).
    void showStepAt(int index);
    // True while the window may drive the calibrator: not closed, and the link is up (a lost
    // link is said once).
    bool mayDrive();
    // Outputs the current step's value and notes whether it reached the calibrator; a
    // range the calibrator never took is set again first.
    void outputCurrentStep();
    // False, with a message, while the current step (or, finishing, any step) could not be
    // output: its reading is not taken.
    bool stepOutputSet(bool anyStep);
    ProcessSettings settings() const;
    int chosenWiring() const;

    TBjb *link_;
    ProcessRun run_{&r_sub};
    QStringList stored_; // the record's readings of the steps as the caller handed them in
    bool started_ = false;
    bool setUpDone_ = false;
    bool rangeSet_ = false; // the set-up reached the calibrator
    // The link's live count when the range was set: a link live again since (reconnected, the
    // calibrator handed back to its keys or restarted) has its range set anew before an output.
    int rangeLive_ = 0;
    bool closing_ = false;
    HandBackGuard *handBack_ = nullptr;
    DriveCheck driveCheck_;
    // A reading is of the shown step when it cannot predate the step's output as the
    // calibrator confirmed it (StepReading). "读取" waits for it (the wait popup, up to the guard
    // time for an outstanding answer) and says so, each time, when none came.
    int stepSerial_ = 0;       // counts the steps shown
    int outputSerial_ = -1;    // the step shown when an output last reached the calibrator
    int outputTried_ = -1;     // the step shown when an output was last sent or tried
    StepReading step_{link_};
    QString sentValue_;        // the value the step's output sent
    bool reading_ = false;     // "读取" waits for a reading
    // A move that comes while a step's output is being sent waits for it (sent meanwhile, the
    // other step's output would be overtaken by this one): the moves waiting, forward or back.
    bool stepping_ = false;
    QList<bool> movesWaiting_;
    // Makes the moves that waited, in order.
    void movesAfterWait();

    QLabel *linkLine_ = nullptr;
    QLineEdit *outputEdit_ = nullptr;
    QLineEdit *readingEdit_ = nullptr;
    QPushButton *outputButton_ = nullptr;
    QCheckBox *autoOutput_ = nullptr;
    QToolButton *down_ = nullptr;
    QToolButton *up_ = nullptr;
    QComboBox *stepList_ = nullptr;
    QWidget *offsetPanel_ = nullptr;
    QComboBox *offsetList_ = nullptr;
    QWidget *recordPanel_ = nullptr;
    QPushButton *record_ = nullptr;
    QWidget *channelPanel_ = nullptr;
    QLabel *channels_ = nullptr;
    QLabel *wiringLabel_ = nullptr;
    QComboBox *wiringList_ = nullptr;
    QLabel *stroke_ = nullptr;
    QLabel *progress_ = nullptr;
    QPushButton *previous_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *finish_ = nullptr;
    DeviceTimer *noLinkClose_ = nullptr;
};
