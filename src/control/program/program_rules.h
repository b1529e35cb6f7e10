#pragma once
// Programmed output without windows: the step generator's checks and values, the check of a
// typed step, and the runner that plays a program one timer tick at a time.
#include "realtime_params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Message for a start/end/increment triple the generator refuses; empty when accepted.
// The numbers are returned through the pointers when all three parse.
QString CheckStepSettings(const QString &start, const QString &end, const QString &increment,
                          double *s = nullptr, double *e = nullptr, double *d = nullptr);

struct GeneratedSteps {
    QStringList values;   // formatted with the longest decimal mask of the three texts
    QString stopMessage;  // range message of the first value outside [min, max]; empty when none
    QString rejected;     // that value, not taken into the list
};
// Values from start towards end by the increment, each checked against the signal's range.
// Doubles accumulate rounding, so the end is matched within a tolerance.
GeneratedSteps GenerateSteps(const QString &start, const QString &end, const QString &increment,
                             double rangeMin, double rangeMax);

// Message refusing a step value (not a number, below or above the range); empty when fine.
QString CheckStepValue(const QString &valueText, double rangeMin, double rangeMax);

struct ProgramStep {
    QString value;       // as shown and sent
    double delay = 0;    // seconds; 0 = the operator steps by hand
};

enum class LoopMode { Once, Forward, ForwardBack };

// Ticks of 100 ms (200 ms in the binary serial family) a step's value is counted for.
int StepTicks(double delaySeconds, bool binaryFamily);

// What a tick, or a button, asks the window to do.
struct RunnerAction {
    bool send = false;          // output `value`
    QString value;
    bool finished = false;      // run over: timer off, buttons back to idle (value "0" sent)
    bool outOfRange = false;    // timer off, buttons unchanged
    bool handStepping = false;  // "手工切换"
    bool counting = false;      // `remaining` holds the rest of the step's delay
    double remaining = 0;       // seconds
    int step = 0;               // current step after the tick
};

class ProgramRunner {
public:
    enum class State { Idle, Running, Paused, Halted };

    ProgramRunner(QList<ProgramStep> steps, double typeMin, double typeMax, bool binaryFamily);

    // Step 1, counter 0, forward; the timer runs.
    void start();
    RunnerAction tick();
    void togglePause();
    RunnerAction previous();
    RunnerAction next();
    RunnerAction stop();   // "终止": idle, value "0" sent

    // Read at each step boundary, so a change takes effect there.
    LoopMode mode = LoopMode::Once;

    State state() const { return state_; }
    bool timerOn() const { return state_ == State::Running; }
    int step() const { return step_; }
    int stepCount() const { return int(steps_.size()); }
    int tickMs() const { return binary_ ? 200 : 100; }

private:
    RunnerAction finish();
    void advance();

    QList<ProgramStep> steps_;
    double min_ = 0;
    double max_ = 0;
    bool binary_ = false;
    State state_ = State::Idle;
    int step_ = 1;
    int counter_ = 0;
    int direction_ = 1;
};

// The parameter dialog a chosen output signal asks for (its mode): 1 frequency and waves,
// 8 pulse, 3 wiring (resistance, on models "026"/"086" only), 2 compensation, 0 none.
int ProgramSignalDialogMode(const QString &typeName, const QString &modelCode);
// The dialog's request for the chosen signal, nullopt when it asks nothing: waves hide the
// duty ratio for a sine wave, on the 12-channel model and in the binary family; the
// 12-channel model's compensation offers no ambient temperature.
std::optional<SignalParamRequest> ProgramSignalRequest(const QString &typeName, const QString &modelCode,
                                                       bool multiChannel, bool binaryFamily);
// The program's two parameters (fz1, fz2 as texts) after the dialog answered the request;
// what the answer does not set keeps its text.
struct ProgramParams {
    QString fz1;
    QString fz2;
};
ProgramParams ProgramParamsFromAnswer(const SignalParamRequest &request, const SignalParamAnswer &answer,
                                      const ProgramParams &current);

// How a program's signal is set on the calibrator (SetSignalType's arguments).
struct SignalTypeCall {
    int mode = 0;
    QString text;
    double value = 0;
};
SignalTypeCall ProgramSignalTypeCall(const QString &typeName, double fz1, double fz2, bool multiChannel,
                                     bool binaryFamily);
