#pragma once
// The signal parameter dialog ("档位参数选择") as the real-time windows use it: the request
// says which panel it shows, the answer carries the texts of its controls after "设定".
// The dialog itself belongs to the verification framework; the control area reaches it
// through a hook installed at start, so the windows and their tests do not depend on it.
#include <QString>

#include <functional>
#include <optional>

struct SignalParamRequest {
    enum Mode { Wave = 1, Compensation = 2, Wiring = 3, Pulse = 8 };
    int Mode = Wave;
    bool SineWave = false;     // wave: peak voltage up to 9.9 V, no duty ratio
    bool DutyDisabled = false; // wave: the duty ratio cannot be changed
    bool ShowCount = false;    // pulse: the count field "个数" is shown
    bool DutyHidden = false;   // wave: the duty ratio is not asked (its field hidden)
    bool NoAmbient = false;    // compensation: no "环境温度"; the temperature is 0 and fixed
};

struct SignalParamAnswer {
    // Wave: "峰值电压" edy and "占空比" ezkb.
    QString PeakVoltage = QStringLiteral("5");
    QString Duty = QStringLiteral("50");
    // Compensation: 1 "恒定温度" (c1), 2 "内部补偿  (TC口)" (c2), 3 "环境温度" (c3), 0 none.
    int Compensation = 1;
    QString Temperature = QStringLiteral("20");
    // Wiring: 0 "二线", 1 "三线", 2 "四线".
    int Wiring = 2;
    // Pulse: "峰值电压" epldy, "频率" eplsl, count emcgs.
    QString PulseVoltage = QStringLiteral("5");
    QString Frequency = QStringLiteral("50");
    QString Count = QStringLiteral("1000");
};

// Shows the dialog modally; nullopt when it was closed without "设定".
using SignalParamDialog = std::function<std::optional<SignalParamAnswer>(const SignalParamRequest &)>;

// The dialog in force. Until one is installed every request counts as cancelled, so the
// windows send the dialog's defaults.
SignalParamDialog &SignalParamHook();
std::optional<SignalParamAnswer> AskSignalParams(const SignalParamRequest &request);
