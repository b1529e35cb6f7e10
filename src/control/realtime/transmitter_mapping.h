#pragma once
// The simulated transmitter's mapping: a reading x on the input range r1..r2 becomes
// y = (x - r1) * k + o1 on the output range o1..o2, k = (o2 - o1) / (r2 - r1).
#include "realtime_rules.h"

#include <QString>

#include <optional>

struct TransmitterRanges {
    double r1 = 0;
    double r2 = 0;
    double o1 = 0;
    double o2 = 0;
    double slope() const { return (o2 - o1) / (r2 - r1); }
};

// Reads the four range fields at start; the message to show when they cannot start a run
// ("请输入范围、转化数据！", "范围数据不能相等！", "转化数据不能相等！"), in that order of tests.
std::optional<QString> ReadTransmitterRanges(const QString &r1, const QString &r2, const QString &o1,
                                             const QString &o2, TransmitterRanges &ranges);

// The reading a tick maps: a blank reading or "???" (nothing reported yet) counts as 0; a
// text that is no number (a switch state "断开") gives nullopt and the tick is skipped.
std::optional<double> TransmitterInput(const QString &reading);

// y = (x - r1) * slope + o1.
double MapTransmitterReading(double x, double r1, double slope, double o1);

// A range field as a number; nullopt when it holds none (emptied during a run).
std::optional<double> RangeFieldValue(const QString &text);

// --- signal types of the transmitter ------------------------------------------------------------
// What choosing a type on the input (Measure) or output side sends, with the parameter
// dialog's answer (nullopt: cancelled or no dialog). The binary family numbers the
// cold-junction choices one lower than the text protocol (constant 0, ambient 1, internal 2),
// takes no duty ratio with the peak voltage and has a 24 V mode of its own.
std::optional<SignalParamRequest> TransmitterParamRequest(const QString &name, PanelSide side, bool binary);
ParamOutcome TransmitterParamOutcome(const QString &name, PanelSide side, bool binary,
                                     const std::optional<SignalParamAnswer> &answer);
