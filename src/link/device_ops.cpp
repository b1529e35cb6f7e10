#include "device_ops.h"

#include "binary_family.h"
#include "channel_records.h"
#include "device_clock.h"
#include "device_link.h"
#include "numtext.h"
#include "publicfun.h"
#include "calibrator_state.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <functional>

Q_LOGGING_CATEGORY(lcOps, "link.operations", QtWarningMsg)

namespace {
const QString kOpsNotConnected = QStringLiteral("标准表连接失败，无法发送指令！");

bool isModular(const QString &model)
{
    return model == QLatin1String("026") || model == QLatin1String("086");
}

// The main calibrator's link: the one the device link serves first.
TBjb &mainOf(TBjb &self)
{
    return self.Device ? *self.Device->link() : self.MainLink();
}

// SendDeviceCommand of the main window; refused without a device link as without a link.
bool send(TBjb &self, const QString &name, const QString &fields = QString(), const QString &suffix = QString(),
          bool aux = false)
{
    if (!self.Device) {
        ShowInfo(kOpsNotConnected);
        return false;
    }
    return self.Device->SendDeviceCommand(name, fields, suffix, aux);
}

bool binary(TBjb &self, int code, const QString &value = QString(), const QString &argA = QString(),
            const QString &argB = QString())
{
    if (!self.Device)
        return false;
    const bool acked = SendBinaryCommand(*self.Device, code, value, argA, argB);
    if (!acked)
        qCInfo(lcOps) << "binary command" << code << "not acknowledged";
    return acked;
}

bool sendChannelRecords(TBjb &self)
{
    return self.Device && SendChannelRecords(*self.Device);
}

// Values go into command texts in general form: 20 -> "20", 0.5 -> "0.5".
QString text(double value)
{
    return GeneralNumberText(value);
}

QString colon(const QString &piece)
{
    return piece + QLatin1Char(':');
}

bool isPulseType(const TBjb &link)
{
    const QString &s = link.SignalCode;
    return s == QLatin1String("7") || s == QLatin1String("6") || s == QLatin1String("8")
        || link.RangeCode == QLatin1String("30");
}

// Range codes 19..22 are compared as texts, as the instruments' tables are kept.
bool rangeSelectsWiring(const QString &range)
{
    return QString::compare(range, QLatin1String("19")) >= 0 && QString::compare(range, QLatin1String("22")) <= 0;
}

// Pulse and frequency outputs: the peak voltage and the frequency follow the type; 0 V
// means the instrument's default of 5 V at 50 Hz.
bool sendPulseOutput(TBjb &self, const QString &pulseText, double value)
{
    if (value == 0) {
        send(self, QStringLiteral("OS"), QStringLiteral("0:"), QStringLiteral("5:50:"));
        self.PulseVoltage = 5;
        self.PulseFrequency = 50;
        return true;
    }
    const QString pulse = IsBlank(pulseText) ? QStringLiteral("50") : pulseText.trimmed();
    double frequency = 0;
    if (!OutputNumber(pulse, &frequency))
        return false;
    send(self, QStringLiteral("OS"), QStringLiteral("0:"), colon(text(value)) + colon(pulse));
    self.PulseVoltage = value;
    self.PulseFrequency = frequency;
    return true;
}

// The measurement side of a type below 17 (thermocouples and RTDs excluded).
void sendMeasureType(TBjb &self, int mode, bool voltsForMillivolts)
{
    const QString s = self.SignalCode;
    if (s == QLatin1String("5") || rangeSelectsWiring(self.RangeCode)) {
        send(self, QStringLiteral("MS"), mode == 0 ? QStringLiteral("3:") : colon(QString::number(mode)));
    } else if (voltsForMillivolts && s == QLatin1String("2")) {
        // The measurement module of the modular models reads millivolts in its volt type.
        self.SignalCode = QStringLiteral("1");
        send(self, QStringLiteral("MS"));
        self.SignalCode = s;
    } else {
        send(self, QStringLiteral("MS"));
    }
    if (s == QLatin1String("8"))
        send(self, QStringLiteral("PULS"), QStringLiteral("2:0:"));
}

void setTextSignalType(TBjb &self, int mode, const QString &pulseText, double value)
{
    const int c = self.SignalCode.toInt();
    const QString m = QString::number(mode);
    const QString cjcSuffix = colon(m) + colon(text(value));
    const QString os = QStringLiteral("OS");
    const QString ms = QStringLiteral("MS");
    const QString zero = QStringLiteral("0:");

    if (isModular(self.ModelCode)) {
        const int kind = self.Module(self.ModuleNo.toInt()).Kind;
        if (c < 17) {
            if (kind == KindOutputModule) {
                if (isPulseType(self))
                    sendPulseOutput(self, pulseText, value);
                else if (self.SignalCode == QLatin1String("5"))
                    send(self, os, zero, colon(m));
                else
                    send(self, os, zero);
            } else {
                sendMeasureType(self, mode, true);
            }
        } else if (c <= 32) {
            if (kind == KindMeasureModule)
                send(self, ms, QString(), cjcSuffix);
            else
                send(self, os, zero, cjcSuffix);
        } else if (kind == KindMeasureModule) {
            send(self, ms, colon(m));
        } else {
            send(self, os, zero, colon(m));
        }
        return;
    }

    // Single-module models: module 1 outputs, module 2 measures.
    const bool output = self.ModuleNo == QLatin1String("1");
    const bool measure = self.ModuleNo == QLatin1String("2");
    if (c < 17) {
        if (output) {
            if (isPulseType(self))
                sendPulseOutput(self, pulseText, value);
            else
                send(self, os, zero);
        } else {
            sendMeasureType(self, mode, false);
        }
    } else if (c <= 32) {
        if (measure)
            send(self, ms, QString(), cjcSuffix);
        else
            send(self, os, zero, cjcSuffix);
    } else if (measure) {
        send(self, ms, colon(m));
    } else {
        send(self, os, zero);
    }
}

void setBinarySignalType(TBjb &self, int mode, double value)
{
    // One operation: a stop of the outputs during one of its waits ends what is left of it.
    const DeviceLink::CommandScope operation(self.Device);
    const QString s = self.SignalCode;
    const int c = s.toInt();
    const QString m = QString::number(mode);
    const QString z = QStringLiteral("0");
    const QString one = QStringLiteral("1");
    if (s == QLatin1String("4")) {
        if (mode == 24)
            binary(self, 1, z, one, one);
        else
            binary(self, 1, z, z, z);
    } else if (s == QLatin1String("5")) {
        binary(self, 1, z, m, z);
    } else if (c >= 19 && self.ModuleNo != QLatin1String("1")) {
        // A resistance thermometer on the measurement side: the wiring goes with the
        // resistance type first, then the thermometer type itself.
        self.SignalCode = QStringLiteral("5");
        binary(self, 1, z, m, z);
        PumpDelay(kBinaryRtdSwitchWaitMs);
        self.SignalCode = QString::number(c);
        binary(self, 1, z, z, z);
    } else if (s == QLatin1String("7") || s == QLatin1String("6")) {
        binary(self, 26, text(value), QStringLiteral("7"), z);
        PumpDelay(kBinaryPulseWaitMs);
        binary(self, 1, z, z, one);
    } else if (c >= 8 && c < 19) {
        // A thermocouple: the output is parked at -999 before the compensation is set.
        binary(self, 1, QStringLiteral("-999"), z, one);
        PumpDelay(kBinaryCjcWaitMs);
        binary(self, 26, text(value), m, z);
    } else {
        binary(self, 1, z, z, one);
    }
    PumpDelay(kBinaryTypeSettleMs);
}

void setChannelSignalType(TBjb &self, int mode)
{
    mainOf(self).InternalCjc = mode == 3;
    const int channel = self.OutputModule.toInt();
    if (self.Module(channel).Kind != KindAnalogInputChannel)
        return;
    ClearChannelRecords(self);
    if (!AddChannelRecord(self, channel, self.SignalCode.toInt(), 0, 0, false))
        qCInfo(lcOps) << "no channel record for channel" << channel << "type" << self.SignalCode;
    sendChannelRecords(self);
    PumpDelay(kChannelSettingWaitMs);
}
} // namespace

bool OutputNumber(const QString &text, double *value)
{
    if (ParseDecimal(text.trimmed(), value))
        return true;
    ShowInfo(QStringLiteral("“%1”不是有效的数值，未向设备发送指令！").arg(text));
    return false;
}

QString OverRangeMark()
{
    return QStringLiteral("-99999");
}

bool IsOverRange(const QString &reading)
{
    const QString t = reading.trimmed();
    if (t == OverRangeText())
        return true;
    double value = 0;
    return ParseDecimal(t, &value) && SameDecimal(value, -99999);
}

QString ShownReading(const QString &reading)
{
    return IsOverRange(reading) ? OverRangeText() : reading;
}

QString NoReadingMessage()
{
    return QStringLiteral("标准表没有应答，未取得读数！");
}

QString NoValidReadingMessage()
{
    return QStringLiteral("标准表没有给出有效读数，未取得读数！");
}

QString PressEndedMessage()
{
    return QStringLiteral("该步的读数尚未取得，未记录！");
}

void SayNoReading(ReadingFault fault)
{
    if (fault != ReadingFault::None)
        ShowInfo(fault == ReadingFault::NoValidReading ? NoValidReadingMessage() : NoReadingMessage());
}

void NoReadingNotice::tell(ReadingFault fault)
{
    bool &told = fault == ReadingFault::NoValidReading ? toldInvalid_ : toldNoAnswer_;
    if (fault == ReadingFault::None || told)
        return;
    told = true;
    ShowInfo(fault == ReadingFault::NoValidReading ? NoValidReadingMessage() : NoReadingMessage());
}

QString MaskedReading(const QString &mask, const QString &reading)
{
    double value = 0;
    if (IsBlank(mask) || !ParseDecimal(reading.trimmed(), &value))
        return reading;
    return FormatFloat(mask, value);
}

void TBjb::SetSignalType(int mode, const QString &pulseText, double value)
{
    if (OldProtocol) {
        send(*this, QStringLiteral("1:W:WORK:") + SignalCode + QStringLiteral(":\n\r"));
        PumpDelay(kOldWorkWaitMs);
    } else if (IsMultiChannel) {
        setChannelSignalType(*this, mode);
    } else if (BinarySerial) {
        setBinarySignalType(*this, mode, value);
    } else {
        setTextSignalType(*this, mode, pulseText, value);
    }
    // The pressure types of the QK41x read the output pressure, so it is fresh afterwards.
    if (mainOf(*this).ModelCode.contains(QLatin1String("41")) && SignalCode == QLatin1String("12")) {
        send(*this, QStringLiteral("UYL"), QStringLiteral("0:"));
        PumpDelay(kPressureCheckWaitMs);
    }
}

bool TBjb::SetOutputValue(const QString &valueText, const QString &moduleText, const QString &pulseText)
{
    const QString module = IsBlank(moduleText) ? QStringLiteral("1") : moduleText.trimmed();
    const QString valueIn = valueText.isEmpty() ? QStringLiteral("0") : valueText.trimmed();
    double value = 0;
    double pulse = 0;
    if (!OutputNumber(valueIn, &value) || (!IsBlank(pulseText) && !OutputNumber(pulseText, &pulse)))
        return false;
    TBjb &main = mainOf(*this);
    // The "OS" written below fills it with the output awaiting its confirmation; the other
    // families leave it blank (confirmed when the command returns).
    main.LastOutput = OutputTicket{0, main.ReadingMark()};

    if (BinarySerial) {
        ModuleNo = QStringLiteral("1");
        // The module text carries the loop-supply choice "24" here.
        if (SignalCode == QLatin1String("4")) {
            const QString flag = module == QLatin1String("24") ? QStringLiteral("1") : QStringLiteral("0");
            return binary(*this, 1, valueIn, flag, flag);
        }
        return binary(*this, 1, valueIn, QStringLiteral("1"), QStringLiteral("0"));
    }

    if (main.IsMultiChannel) {
        ClearChannelRecords(*this);
        const int c = main.SignalCode.toInt();
        const int channel = OutputModule.toInt();
        bool ok = true;
        if (c > 50) // temperatures 100..107 (thermocouples) and 200..205 (RTDs)
            ok = AddChannelRecord(*this, channel, c % 100, value, 3, c / 200 == 1);
        else
            ok = AddChannelRecord(*this, channel, c, std::fabs(value), 0);
        if (c == 12) {
            ok = AddChannelRecord(*this, channel, 13, pulse, 0) && ok;
            ok = AddChannelRecord(*this, channel, 14, 0, 0) && ok;
        }
        if (!ok)
            qCInfo(lcOps) << "channel record not added for channel" << channel << "type" << c;
        return sendChannelRecords(*this);
    }

    ModuleNo = isModular(ModelCode) ? module : QStringLiteral("1");
    const QString shown = FormatOutputValue(value);
    const QString fields = IsBlank(pulseText) ? colon(shown) : colon(shown) + colon(pulseText.trimmed());
    const bool sent = send(*this, QStringLiteral("OS"), fields);
    if (SignalCode == QLatin1String("8"))
        send(*this, QStringLiteral("PULS"), QStringLiteral("2:") + colon(shown));
    return sent;
}

namespace {
// What a reading request asked for: the main reading, an old module's pressure, the output
// pressure, or a module's (channel's) own reading.
constexpr int kMainSlot = 0;
constexpr int kPressureSlot = -1;
constexpr int kOutputPressureSlot = -2;

QString slotValue(const TBjb &link, int slot)
{
    switch (slot) {
    case kMainSlot:
        return link.MeasureValue;
    case kPressureSlot:
        return link.SecondValue;
    case kOutputPressureSlot:
        return link.OutputPressure;
    default:
        return link.Module(slot).ReadingText;
    }
}

const SlotStamp &slotStamp(const TBjb &link, int slot)
{
    switch (slot) {
    case kMainSlot:
        return link.MeasureStamp;
    case kPressureSlot:
        return link.SecondStamp;
    case kOutputPressureSlot:
        return link.OutputPressureStamp;
    default:
        return link.Module(slot).Stamp;
    }
}

// The outstanding request of the line: answered when a reading of what it asked for was stored
// after it was sent (its answer waits to be handed out). Unanswered for the guard time it is
// given up, and what answers it then answers nothing; unanswered for twice the guard time its
// answer was lost, and the line may ask again.
void settleRequest(TBjb &line)
{
    ReadingRequests &r = line.Requests;
    if (!r.open)
        return;
    const SlotStamp &stamp = slotStamp(line, r.slot);
    const qint64 now = devclock::now();
    if (StoredAfter(stamp, r.asked)) {
        r.open = false;
        // The reading came after the guard time (the one before it, of its kind, came earlier and
        // answered in time when it too came after the request).
        const bool late = r.givenUp || (stamp.atMs - r.sentMs >= kLateReplyGuardMs && stamp.previousSerial <= r.asked.serial);
        r.givenUp = false;
        if (late) {
            qCInfo(lcOps) << "late answer to a request given up: no reading";
            return;
        }
        r.answered = true;
        r.answerSlot = r.slot;
        r.answerAsked = r.asked;
        r.answerAtMs = stamp.atMs;
        r.answer = slotValue(line, r.slot);
    } else if (r.slot > 0 && StoredAfter(line.MeasureStamp, r.asked)) {
        // A modular calibrator answered with another module's reading: the request is answered,
        // with no reading of the module asked.
        r.open = false;
        r.givenUp = false;
    } else if (now - r.sentMs >= kLostAnswerHoldMs) {
        r.open = false;
        r.givenUp = false;
        qCInfo(lcOps) << "reading request unanswered after" << kLostAnswerHoldMs << "ms: its answer is lost";
    } else if (!r.givenUp && now - r.sentMs >= kLateReplyGuardMs) {
        r.givenUp = true;
        qCInfo(lcOps) << "reading request unanswered after" << kLateReplyGuardMs << "ms: given up";
    }
}

// Sends a reading request unless one is outstanding; false when the link refused it.
bool askOnce(TBjb &line, int slot, const std::function<bool()> &sendRequest)
{
    settleRequest(line);
    ReadingRequests &r = line.Requests;
    if (r.open)
        return true; // the line waits for the earlier request's answer
    const ReadingStamp asked = line.ReadingMark();
    if (!sendRequest())
        return false;
    r.open = true;
    r.slot = slot;
    r.asked = asked;
    r.sentMs = asked.atMs;
    return true;
}

// A text calibrator in remote operation reports by itself, and its first report made after an
// output was set may hold a measurement begun before; frames leave it in the order it makes them,
// so that report comes within a report interval of the output's confirmation. A reading stored
// later is a later report or the answer to a request sent after the confirmation. (An answer may
// come before that first report: being the second reading after the confirmation is not enough.)
bool pastFirstReport(qint64 atMs, const ReadingStamp &since)
{
    return atMs - since.atMs > kSelfReportIntervalMs;
}

// The answer not handed out yet to a request for the slot sent after `since`; an answer to a
// request sent before `since` is of an earlier step (or call) and is dropped. With selfReports
// (the line reports by itself), so is a reading that may be the first report after `since`.
std::optional<QString> takeAnswer(TBjb &line, int slot, const ReadingStamp &since, bool selfReports = false)
{
    settleRequest(line);
    ReadingRequests &r = line.Requests;
    if (!r.answered || r.answerSlot != slot)
        return std::nullopt;
    r.answered = false;
    if (r.answerAsked.serial <= since.serial)
        return std::nullopt;
    if (selfReports && !pastFirstReport(r.answerAtMs, since))
        return std::nullopt;
    return r.answer;
}

// Whether the binary family's latest report counts for an output acknowledged at `since` (the
// step-reading rule and why: step_reading.h): it came after the first report stored after
// `since`, and no copy of a report made before can come any more: kInstrumentCopies reports were
// stored from that first one on before it, or it came more than kReportSettleMs after that first
// one, or the line was silent for more than kReportQuietMs since then. When every report kept
// came later, the oldest kept stands for that first.
bool binaryReportCounts(const TBjb &line, const ReadingStamp &since)
{
    if (!StoredAfter(line.MeasureStamp, since))
        return false;
    const QList<TBjb::ReportStamp> &reports = line.ReportStamps;
    qsizetype first = 0;
    while (first < reports.size() && reports.at(first).stored.serial <= since.serial)
        ++first;
    const qsizetype latest = reports.size() - 1;
    if (first >= latest || reports.at(latest).stored.serial != line.MeasureStamp.serial)
        return false;
    if (latest - first >= binproto::kInstrumentCopies)
        return true;
    if (reports.at(latest).stored.atMs - reports.at(first).stored.atMs > binproto::kReportSettleMs)
        return true;
    for (qsizetype i = first + 1; i <= latest; ++i)
        if (reports.at(i).quietBeforeMs > binproto::kReportQuietMs)
            return true;
    return false;
}

constexpr int kRecentConfirmations = 32; // confirmations kept for the windows to look up
} // namespace

QString NoValidReadingMark()
{
    return QStringLiteral("???");
}

std::optional<QString> StoredReading(const QString &value)
{
    if (value.contains(QLatin1String("OVER")))
        return OverRangeMark();
    if (value.trimmed() == NoValidReadingMark())
        return NoValidReadingMark();
    double number = 0;
    if (ParseDecimal(value.trimmed(), &number))
        return value;
    return std::nullopt;
}

bool IsCleanReading(const QString &reading)
{
    double value = 0;
    return IsOverRange(reading) || ParseDecimal(reading.trimmed(), &value);
}

namespace {
// What a stored value gives as a step's reading: over range is the mark, a value that is no clean
// number ("???", garbage) is no reading and the fault is kept for the window to say; a raw value
// (an old module's pressure) is handed on unmasked.
QString acceptedReading(ReadingFault &fault, const QString &value, const QString &mask, bool raw)
{
    if (IsOverRange(value)) {
        fault = ReadingFault::None;
        return raw ? value : OverRangeMark();
    }
    if (!IsCleanReading(value)) {
        fault = ReadingFault::NoValidReading;
        return QString();
    }
    fault = ReadingFault::None;
    return raw ? value : MaskedReading(mask, value);
}
} // namespace

QString TBjb::ReadMeasurement(const QString &mask, const QString &moduleText, bool auxPort,
                             std::optional<ReadingStamp> since)
{
    TBjb &main = mainOf(*this);
    const bool binaryFamily = main.BinarySerial && !OldProtocol;
    LastReadingFault = ReadingFault::NoAnswer;
    // Without a step to count for, only the answer to a request this call sends is a reading:
    // a late answer to an earlier call is of an earlier moment.
    const ReadingStamp called = ReadingMark();
    if (binaryFamily) {
        // The binary family reports its readings by itself: nothing is asked.
        PumpDelay(kReadMeasurementWaitMs);
        const bool fresh = since ? binaryReportCounts(*this, *since)
                                 : StoredAfter(MeasureStamp, called, kReadMeasurementWaitMs);
        if (!fresh)
            return QString();
        return acceptedReading(LastReadingFault, MeasureValue, mask, false);
    }

    // The modular models and the 12-channel model keep each module's reading apart: the
    // module asked is the one read, whatever another module reported meanwhile.
    const bool pressure = OldProtocol && moduleText == QLatin1String("2");
    const bool perModule = !OldProtocol && (isModular(ModelCode) || main.IsMultiChannel);
    int slot = kMainSlot;
    if (pressure)
        slot = kPressureSlot;
    else if (perModule) {
        // A number outside 1..12 names the scratch module, which nothing answers.
        const int n = moduleText.toInt();
        slot = n >= 1 && n <= kModuleCount ? n : kModuleCount + 1;
    }
    if (!OldProtocol) {
        ModuleNo = moduleText;
        if (!isModular(ModelCode))
            main.ModuleNo = QStringLiteral("2");
    }
    const bool sent = askOnce(*this, slot, [&] {
        if (OldProtocol) {
            const QString line = pressure ? QStringLiteral("1:R:MRMD:0:\n\r") : QStringLiteral("1:R:MRMDD:0:\n\r");
            return send(*this, line, QString(), QString(), auxPort);
        }
        return send(*this, QStringLiteral("ULM"));
    });
    PumpDelay(kReadMeasurementWaitMs);
    if (!sent)
        return QString();
    const std::optional<QString> answer = takeAnswer(*this, slot, since.value_or(called), since && ReportsBySelf());
    if (!answer)
        return QString();
    return acceptedReading(LastReadingFault, *answer, mask, pressure);
}

QString TBjb::AwaitMeasurement(const QString &mask, const QString &moduleText, const ReadingStamp &since,
                              const std::function<bool()> &keepGoing)
{
    const TBjb &main = mainOf(*this);
    const bool asked = !(main.BinarySerial && !OldProtocol);
    const qint64 started = devclock::now();
    // On a line that reports by itself nothing stored within a report interval of `since`
    // counts: nothing is asked before an answer would come after it.
    const qint64 countsFrom = since.atMs + kSelfReportIntervalMs + 1;
    if (asked && ReportsBySelf() && started < countsFrom) {
        PumpDelay(int(countsFrom - started));
        if (!keepGoing())
            return QString();
    }
    bool askedAgain = false;
    quint64 held = 0;      // the given-up request whose hold the press waits out
    bool askedAfterHold = false;
    for (;;) {
        const bool awaited = asked && Requests.open;
        const QString reading = ReadMeasurement(mask, moduleText, false, since);
        if (!keepGoing())
            return QString();
        if (!reading.isEmpty() || LastReadingFault == ReadingFault::NoValidReading)
            return reading;
        // A request given up (its answer lost, or later than the guard) holds the line: nothing
        // else is asked until its late answer came or the hold is over. The press waits that out
        // once and asks again, so a lost answer does not leave the step without its reading;
        // the answer to that one request is waited for its guard time only.
        if (asked && !askedAfterHold) {
            if (held == 0 && Requests.open && Requests.givenUp)
                held = Requests.asked.serial;
            if (held != 0) {
                if (!Requests.open || Requests.asked.serial != held)
                    askedAfterHold = true; // the line is free: the next round asks
                continue;
            }
        }
        // Waits the guard time in all, and while a request asked meanwhile may still be answered.
        qint64 until = started + kLateReplyGuardMs;
        if (asked && Requests.open && !Requests.givenUp)
            until = std::max(until, Requests.sentMs + kLateReplyGuardMs);
        if (devclock::now() < until)
            continue;
        // A request answered by a reading that does not count (within a report interval of
        // `since`): the next request's answer does, however late the first came.
        if (awaited && !Requests.open && !Requests.givenUp && !askedAgain) {
            askedAgain = true;
            continue;
        }
        return QString();
    }
}

// --- outputs and their confirmations ------------------------------------------------------------

namespace {
// Outputs awaiting a confirmation longer than this are given up: their answer was lost.
constexpr int kOutputConfirmLimitMs = 2 * kLateReplyGuardMs;

void expireOutputs(OutputConfirmations &outputs)
{
    const qint64 now = devclock::now();
    while (!outputs.pending.isEmpty() && now - outputs.pending.first().sentMs >= kOutputConfirmLimitMs) {
        qCInfo(lcOps) << "output" << outputs.pending.first().id << "unconfirmed after" << kOutputConfirmLimitMs
                      << "ms: given up";
        outputs.pending.removeFirst();
    }
}
} // namespace

OutputTicket TBjb::NoteOutputSent()
{
    OutputTicket ticket{++Outputs.lastId, ReadingMark()};
    Outputs.pending.append({ticket.id, ticket.sent.atMs});
    LastOutput = ticket;
    return ticket;
}

void TBjb::NoteOutputConfirmed()
{
    expireOutputs(Outputs);
    if (Outputs.pending.isEmpty()) {
        qCInfo(lcOps) << "output confirmation with no output awaiting one";
        return;
    }
    Outputs.recent.append({Outputs.pending.takeFirst().id, ReadingMark()});
    while (Outputs.recent.size() > kRecentConfirmations)
        Outputs.recent.removeFirst();
}

OutputState TBjb::OutputConfirmation(const OutputTicket &ticket, ReadingStamp *at)
{
    if (ticket.id == 0) {
        if (at)
            *at = ticket.sent;
        return ticket.sent.serial > 0 ? OutputState::Confirmed : OutputState::Unconfirmed;
    }
    expireOutputs(Outputs);
    for (const OutputConfirmations::Confirmed &c : std::as_const(Outputs.recent)) {
        if (c.id != ticket.id)
            continue;
        if (at)
            *at = c.at;
        return OutputState::Confirmed;
    }
    for (const OutputConfirmations::Pending &p : std::as_const(Outputs.pending))
        if (p.id == ticket.id)
            return OutputState::Pending;
    return OutputState::Unconfirmed;
}

void TBjb::ForgetOutputsAndRequests()
{
    Requests = {};
    Outputs.pending.clear();
    Outputs.recent.clear();
    LastOutput = {};
    RemoteMode = false;
}

QString TBjb::ReadOutputPressure(std::optional<ReadingStamp> since)
{
    TBjb &main = mainOf(*this);
    const ReadingStamp called = main.ReadingMark();
    const bool sent = askOnce(main, kOutputPressureSlot, [&] { return send(*this, QStringLiteral("UYL"), QStringLiteral("0:")); });
    PumpDelay(kReadPressureWaitMs);
    if (!sent)
        return QString();
    return takeAnswer(main, kOutputPressureSlot, since.value_or(called)).value_or(QString());
}

void TBjb::ZeroChannel(int kind)
{
    const TBjb &main = mainOf(*this);
    if (main.OldProtocol)
        send(*this, QStringLiteral("1:W:WZERO:0:0:\n\r"));
    else if (main.BinarySerial)
        binary(*this, 37, QString(), QStringLiteral("0"), QString());
    else if (SignalCode != QLatin1String("8"))
        send(*this, QStringLiteral("ZERO"), colon(QString::number(kind)));
    else
        send(*this, QStringLiteral("PULS"), QStringLiteral("6:0:"));
}

void TBjb::SwitchRemoteMode(const QString &name)
{
    if (OldProtocol)
        return;
    const bool on = name == QLatin1String("RTCI");
    if (mainOf(*this).BinarySerial) {
        binary(*this, on ? 14 : 25);
        PumpDelay(kRemoteSwitchPauseMs);
        return;
    }
    send(*this, on ? QStringLiteral("COMO") : QStringLiteral("RTCO"));
    PumpDelay(kRemoteSwitchPauseMs);
    send(*this, on ? QStringLiteral("RTCI") : name);
}

void TBjb::SetLoopPower(bool on)
{
    const std::uint8_t before = LoopPowerState;
    const QString line = on ? QStringLiteral("1:W:PW24V:1:\n\r") : QStringLiteral("1:W:PW24V:0:\n\r");
    for (int attempt = 0; attempt < kLoopPowerAttempts; ++attempt) {
        if (!send(*this, line))
            return;
        PumpDelay(kLoopPowerWaitMs);
        // A "PW24V" reply changed the state: the supply switched.
        if (LoopPowerState != before)
            return;
    }
}

void TBjb::ResetOutputModules()
{
    TBjb &main = mainOf(*this);
    // The old pressure modules source nothing.
    if (OldProtocol)
        return;
    // The 12-channel model: every analogue output channel to 0 V in one send.
    if (main.IsMultiChannel) {
        ClearChannelRecords(*this);
        bool any = false;
        for (int n = 1; n <= kModuleCount; ++n) {
            if (Module(n).Kind != KindAnalogOutputChannel)
                continue;
            any = AddChannelRecord(*this, n, kChannelZeroType, 0, 0) || any;
        }
        if (any)
            sendChannelRecords(*this);
        return;
    }
    // The modular models reset each output module; the single-module models (text or binary)
    // have one source, module 1, which no module list names.
    QList<int> outputs;
    if (isModular(ModelCode)) {
        for (int n = 1; n <= 4; ++n)
            if (Module(n).Kind == KindOutputModule)
                outputs << n;
    } else {
        outputs << 1;
    }
    for (int n : std::as_const(outputs)) {
        ModuleNo = QString::number(n);
        SignalCode = QStringLiteral("1");
        SetOutputValue(QStringLiteral("0"), ModuleNo, QString());
        PumpDelay(kResetModuleWaitMs);
    }
}
