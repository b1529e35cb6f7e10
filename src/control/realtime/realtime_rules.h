#pragma once
// The rules of the real-time control windows, apart from their widgets: the loop-supply
// interlock, the output value check, the zero command sequence, the timers a signal type
// needs and what the signal parameter dialog's answer turns into. The windows call these and
// only move texts between them and their controls.
#include "realtime_params.h"

#include <QString>

#include <optional>

class TBjb;
struct tdw;

// "量程: " + low + " ～  " + high, each limit in general form.
QString RangeText(const tdw &type);

// --- loop supply ------------------------------------------------------------------------------
// The calibrator feeds one 24 V loop at a time: choosing a "24V" type on one side while the
// other side shows one is refused with the message returned; the window then steps back one
// entry on the side that changed.
std::optional<QString> LoopSupplyConflict(bool outputSide, const QString &otherSideText, const QString &chosenName);

// --- output value ---------------------------------------------------------------------------------
struct OutputDecision {
    enum Kind { Send, OutOfRange, NotNumber, NoType } kind = Send;
    // Send and NotNumber: the text that goes into the value field and to the calibrator
    // (NotNumber: the last accepted one, possibly empty, which the link sends as 0).
    QString text;
};

// Checks a typed output value against the type's range (both limits allowed) and formats an
// accepted one the way the link sends it. `lastAccepted` is what a text that is no number
// falls back on. Without a type nothing can be checked (NoType).
OutputDecision CheckOutputValue(const QString &typed, const tdw *type, const QString &lastAccepted, const TBjb &link);

// The messages of the output check.
QString RealtimeOutOfRangeMessage();
QString NotNumberMessage();
QString NoSignalTypeMessage();

// --- zeroing ----------------------------------------------------------------------------------------
// The zero button's state, kept in its Tag. The single-module window alternates 1, 2, 1, ...
// from the last measurement-type change; the multi-module window alternates 1, 2, 1, ... for
// the life of the window.
class ZeroSequence {
public:
    enum Style { RestartOnTypeChange, Continuous };
    explicit ZeroSequence(Style style) : style_(style) {}
    // The zero kind (1 or 2) to send for this press.
    int press();
    // A measurement-type change: restarts the single-module sequence, leaves the other alone.
    void typeChanged();
    int tag() const { return tag_; }

private:
    Style style_;
    int tag_ = 0;
};

// --- timers -------------------------------------------------------------------------------------------
constexpr int kPressurePollMs = 800;   // the output pressure is read back this often
constexpr int kAcVoltageRequestMs = 1000; // AC voltage is reported only on request
constexpr int kRealtimeSwitchWaitMs = 200; // between the two commands of entering/leaving remote
constexpr int kAcVoltageCode = 13;
constexpr int kFirstTemperatureCode = 17;

// The output pressure is polled while a pressure output type is chosen.
bool NeedsPressurePoll(const QString &outputName);
// AC voltage is requested while it is the measurement type, except on the models with the
// other type codes, which report it by themselves.
bool NeedsAcVoltageRequest(int measureCode, bool altTypeCodes);

// --- signal parameters -------------------------------------------------------------------------------
// What a chosen type sends and shows after its parameter dialog (or without one).
struct ParamOutcome {
    // SetSignalType(mode, pulseText, value)
    int mode = 0;
    QString pulseText;
    double value = 0;
    // The parameter label's text ("峰值电压：5V", "线制：4", ...).
    QString text;
    // Link fields the choice sets, when it sets them.
    std::optional<double> pulseVoltage;
    std::optional<double> pulseFrequency;
    std::optional<QString> modeText; // OutputModeText or MeasureModeText
    // Pulse output: the count becomes the value field's text.
    std::optional<QString> valueText;
};

enum class PanelSide { Output, Measure };
enum class WindowStyle { Single, Modular };

// The dialog a chosen type asks for, or none. The modular window asks no pulse dialog and
// keeps the duty ratio off; it asks for the wave only on output panels.
std::optional<SignalParamRequest> ParamRequestFor(const QString &name, PanelSide side, WindowStyle style);
// The outcome of the type with the dialog's answer (nullopt: cancelled or no dialog).
ParamOutcome ParamOutcomeFor(const QString &name, PanelSide side, WindowStyle style,
                             const std::optional<SignalParamAnswer> &answer);
