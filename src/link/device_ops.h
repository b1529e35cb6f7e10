#pragma once
// The operations the verification and instrument windows drive the calibrator with (set a
// signal type, output a value, read, zero, remote mode, loop supply, outputs back to zero).
// They are members of TBjb (calibrator_state.h) and reach the transports through TBjb::Device, which the
// device link sets for the two links it serves. Each operation looks at the link's protocol
// flags and builds the command of the identified family:
// - text protocol: named commands through DeviceLink::SendDeviceCommand;
// - old ASCII protocol of the pressure modules: complete lines ("1:W:WORK:5:\n\r");
// - binary serial family: SendBinaryCommand with a code and up to three texts;
// - 12-channel model: channel records.
// A link with no flag set (nothing identified yet) is treated as a single-module text model.
// No operation waits for an answer beyond its fixed time pumping events, but AwaitMeasurement
// (a run window's press, up to the guard time for an answer outstanding); the reading
// operations return the answer to their request (ReadingRequests, calibrator_state.h). A text
// calibrator answers every output "OS" with "XOS" once it has set it: the device link notes
// each "OS" written and the parser each "XOS" (OutputConfirmations, calibrator_state.h), so a
// run window counts a step's output as set when it is confirmed (StepReading, step_reading.h).
#include "publicfun.h"
#include "calibrator_state.h"

#include <QString>

#include <optional>

// Waits after the commands, as the instruments need them.
constexpr int kOldWorkWaitMs = 200;           // old module: after switching its working type
constexpr int kChannelSettingWaitMs = 50;     // 12-channel: after an input channel's type
constexpr int kBinaryRtdSwitchWaitMs = 150;   // binary: between the two packets of an RTD input
constexpr int kBinaryPulseWaitMs = 200;       // binary: after the pulse parameters
constexpr int kBinaryCjcWaitMs = 300;         // binary: between a thermocouple's -999 and its CJC packet
constexpr int kBinaryTypeSettleMs = 100;      // binary: after every type change
constexpr int kPressureCheckWaitMs = 100;     // after "UYL", so the output pressure is fresh
constexpr int kReadMeasurementWaitMs = 200;   // the reading arrives within this
// A reading request that got no answer stays outstanding this long: what arrives meanwhile is
// its late answer. Longer than any reply delay an instrument shows (up to 3 s) and a poll.
constexpr int kLateReplyGuardMs = 4000;
// A request given up holds the line this long from its sending: until then its late answer may
// still come, and no other request is sent that it could be taken for.
constexpr int kLostAnswerHoldMs = 2 * kLateReplyGuardMs;
// The longest interval at which a calibrator reports its readings by itself (the binary family
// once a second, a text calibrator in remote operation every 0.5 or 1 s). The first report made
// after an output was set may hold a measurement begun before it; it comes within this of the
// output's confirmation.
constexpr int kSelfReportIntervalMs = 1000;
constexpr int kReadPressureWaitMs = 100;
constexpr int kRemoteSwitchPauseMs = 200;     // between the two commands of a remote switch
constexpr int kLoopPowerWaitMs = 400;         // the loop supply reports its new state within this
constexpr int kLoopPowerAttempts = 4;         // then the state is left as it is, silently
constexpr int kResetModuleWaitMs = 100;       // between the output modules set back to zero
constexpr int kChannelZeroType = 4;           // 12-channel: outputs go back to "10V" at 0

// The number a user or a window typed, or a message naming the text and false. The output
// operations refuse a text that is not a number before anything is sent.
bool OutputNumber(const QString &text, double *value);
// A stored reading shown through a format mask; a text that is no number (nothing received
// yet, an over-range word) comes back unchanged.
QString MaskedReading(const QString &mask, const QString &reading);

// Over range. Every family's parser stores an over-range reading as the mark "-99999"; every
// window shows it, and every record keeps it, as OverRangeText() ("超量程", publicfun.h), never
// as a number.
QString OverRangeMark();
// The mark, also as a mask wrote it ("-99999.000"), or the word itself.
bool IsOverRange(const QString &reading);
// What a window shows and a step records of a reading: "超量程" for over range, else the
// reading as it stands.
QString ShownReading(const QString &reading);

// What the parsers store for a reading the calibrator has no valid value for: its own "???".
QString NoValidReadingMark();
// The reading as a parser stores it: the over-range mark for a value with "OVER", "???" as it
// is, the value when it is a clean number; nothing for any other text (stray characters among
// the digits), which the parsers store as "???": an answer without a valid reading.
std::optional<QString> StoredReading(const QString &value);
// A reading that is a number or the over-range mark; "???" (the calibrator has no valid
// measurement) and any value with other characters are no reading.
bool IsCleanReading(const QString &reading);

// A reading asked for and not answered: the window shows no value and says this, once.
QString NoReadingMessage();
// The calibrator answered that it has no valid measurement ("???", or a garbled value): the
// window shows no value and says this, once.
QString NoValidReadingMessage();
// A press that stored no reading says why, every time: NoReadingMessage for no answer,
// NoValidReadingMessage for "???" or a garbled value; None says nothing.
void SayNoReading(ReadingFault fault);
// A press ended before it took its step's reading: the step changed or the window closed
// while the press was held or waited for the reading (StepReading).
QString PressEndedMessage();
class NoReadingNotice {
public:
    // Says the fault's message the first time it occurs; None says nothing.
    void tell(ReadingFault fault = ReadingFault::NoAnswer);

private:
    bool toldNoAnswer_ = false;
    bool toldInvalid_ = false;
};
