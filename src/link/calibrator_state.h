#pragma once
// A calibrator link: what is known of the connected calibrator (identity, model, transport
// and protocol), the parameters of the next command, the signal types it offers, its
// modules or channels, the last readings and the protocol buffers. The data module owns
// two: the main calibrator and the auxiliary pressure device.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class DeviceLink;
class Tdm;

// When a reading was stored, or a mark taken. Replies carry no request number, so a reading is
// told apart from an earlier one by when it arrived: its place in the program's one sequence of
// stored readings and marks (two replies can share a millisecond; readings of the main and the
// auxiliary link compare with marks of either) and its time on the device clock. Serial 0:
// nothing stored.
struct ReadingStamp {
    quint64 serial = 0;
    qint64 atMs = 0;
};
// True when the reading was stored after the mark and, when withinMs is given, no later than
// that many ms after it.
bool StoredAfter(const ReadingStamp &reading, const ReadingStamp &mark, std::optional<int> withinMs = std::nullopt);

// The stamp of one kind of reading (a slot: the main reading, a module's, the pressure): when
// its reading was stored, and the serial of the reading of that kind stored before it. A
// parser stores a new stamp by assigning it; the one it replaces becomes the previous. So a
// reading is told to be at least the second of its kind after a mark (previousSerial after it).
struct SlotStamp : ReadingStamp {
    quint64 previousSerial = 0;
    SlotStamp() = default;
    SlotStamp(const SlotStamp &) = default;
    SlotStamp &operator=(const ReadingStamp &next)
    {
        if (next.serial != serial)
            previousSerial = serial;
        serial = next.serial;
        atMs = next.atMs;
        return *this;
    }
    SlotStamp &operator=(const SlotStamp &next) { return *this = static_cast<const ReadingStamp &>(next); }
};

// Why the last ReadMeasurement gave no reading.
enum class ReadingFault {
    None,
    NoAnswer,       // nothing answered a request sent for the caller's step
    NoValidReading, // the calibrator answered "???" or a value that is no clean number
};

// The reading requests of a line that is asked for its readings (text and old protocols).
// Replies carry no request number, so at most one request is outstanding: while it is, no other
// is sent, and the next reading stored for what it asked is its answer. A request unanswered
// for the guard time is given up: its caller has no reading; the line still sends no other
// until the next reading of that kind came (the late answer, which answers nothing) or twice
// the guard time passed (the answer was lost). So a late answer is never taken for the answer
// to a later request. An answer is handed out once, together with when its request was sent,
// so a caller counts it only for the step that was set before that.
struct ReadingRequests {
    bool open = false;      // a request is outstanding: no other is sent
    bool givenUp = false;   // ... past the guard time: what answers it is no reading
    int slot = 0;           // what it asked for (device_ops.cpp)
    ReadingStamp asked;     // the mark taken as it was sent
    qint64 sentMs = 0;
    bool answered = false;  // an answer not handed out yet
    int answerSlot = 0;
    ReadingStamp answerAsked;
    qint64 answerAtMs = 0;      // when the answer was stored
    QString answer;
};

// Where an output the program sent stands.
enum class OutputState {
    Pending,     // sent, the calibrator has not confirmed it yet
    Confirmed,   // the calibrator confirmed it (binary family: acknowledged)
    Unconfirmed, // not set, or no confirmation came within twice the guard time
};

// One output sent: its number among the outputs awaiting a confirmation (0: the family confirms
// none, or it was acknowledged before the command returned) and the mark taken as it was sent.
struct OutputTicket {
    quint64 id = 0;
    ReadingStamp sent;
};

// The text family answers every output ("OS") with "XOS" once it has set it, in the order the
// outputs came. Replies carry no request number, so the outputs awaiting an answer are kept in
// order and each "XOS" confirms the oldest: every output sent up to the one answered has been
// carried out, as the calibrator takes its commands in order. An output unconfirmed after twice
// the guard time is given up (its answer was lost).
struct OutputConfirmations {
    struct Pending {
        quint64 id = 0;
        qint64 sentMs = 0;
    };
    struct Confirmed {
        quint64 id = 0;
        ReadingStamp at;
    };
    quint64 lastId = 0;
    QList<Pending> pending;   // oldest first
    QList<Confirmed> recent;  // the latest confirmations, oldest first
};

// One signal type: the code sent to the device, its range, display format, name and unit.
struct tdw {
    int Code = 0;
    double MinValue = 0;
    double MaxValue = 0;
    QString ValueFormat; // a FormatFloat mask, blank where the list gives none
    QString Name;        // "热电偶 K"; pickers look types up by it
    QString Unit;
};

using SignalTypeList = QList<tdw>;

// Module kinds of the modular models and channel kinds of the 12-channel model.
enum ModuleKind : int {
    KindNone = 0,
    KindOutputModule = 1,
    KindMeasureModule = 2,
    KindAnalogOutputChannel = 16,
    KindAnalogInputChannel = 32,
    KindSwitchOutputChannel = 48,
    KindSwitchInputChannel = 64,
};

// One module of a modular calibrator or one channel of the 12-channel model.
class Ttd {
public:
    QString Id;                 // identity text; blank = empty slot
    QString ReadingText;        // last reading as display text
    SlotStamp Stamp;            // when ReadingText was stored
    QString SecondReadingText;  // raw mV or Ω behind a temperature reading
    bool Present = false;       // 12-channel model: the channel exists
    double Value = 0;           // last reading of an input channel
    QString ValueFormat;
    int PulseCount = 0;         // 0 = continuous frequency
    double PeakVoltage = 0;
    int TypeCode = 0;
    int Kind = KindNone;
    SignalTypeList SignalTypes;
    std::array<std::uint8_t, 16> Switches{}; // switch 1 first, 0 or 1
    double CjcValue = 0;
};

// Buffer sizes the protocols fix.
constexpr int kChannelBufSize = 163;   // outgoing channel records, 10 bytes each
constexpr int kChannelInBufSize = 164; // the last 12-channel report
constexpr int kPacketBufSize = 1003;   // binary packet out (from 0) and in (from 501)
constexpr int kPacketInStart = 501;    // where a received packet's command byte lands
constexpr int kModuleCount = 12;

class TBjb {
public:
    TBjb();
    ~TBjb() = default;
    TBjb(const TBjb &) = delete;
    TBjb &operator=(const TBjb &) = delete;

    // --- transport and protocol state ------------------------------------------------------
    bool SerialLink = false;
    bool NetLink = false;
    bool HidPresent = false;
    bool Connected = false;
    bool IsAuxiliary = false;     // auxiliary link only: the pressure device was chosen
    bool IsMultiChannel = false;  // 12-channel HID model
    bool BinarySerial = false;    // the first serial chunk after connecting was 0xF0
    bool OldProtocol = false;     // old ASCII protocol of the pressure modules
    bool AltTypeCodes = false;    // QK487 / QK482: other thermocouple and RTD codes
    bool AwaitFirstByte = true;   // the next serial chunk is the first after connecting
    int PortNumber = 0;
    QString PortName;             // the system's name of the serial port ("ttyUSB0")

    // --- identity ----------------------------------------------------------------------------
    QString DeviceId;   // blank when nothing is identified
    QString ModelCode;  // "416", "QK3886", "096", ...
    QStringList DeviceNumbers;

    // --- parameters of the next command ------------------------------------------------------
    QString ModuleNo;
    QString SignalCode;
    QString RangeCode;
    QString OutputModule;
    QString MeasureModule;
    QString ReplyModule;

    // --- signal types offered now ----------------------------------------------------------
    // Point at the link's own lists, or at a module's list lent by a module picker.
    SignalTypeList *OutputTypes = nullptr;
    SignalTypeList *MeasureTypes = nullptr;
    // Points both lists back at the link's own.
    void UseOwnSignalTypes();
    SignalTypeList &OwnOutputTypes() { return ownOutputTypes_; }
    SignalTypeList &OwnMeasureTypes() { return ownMeasureTypes_; }

    // Modules 1..12; a number outside that range gives a scratch module that belongs to no
    // slot, so a module number sent by the device can never reach outside the array.
    Ttd &Module(int number);
    const Ttd &Module(int number) const;
    std::array<Ttd, kModuleCount> Modules;

    // --- readings and display texts ----------------------------------------------------------
    QString MeasureValue;
    QString MeasureCode;
    QString SecondValue;
    QString SecondUnit;
    QString ReferenceText;
    QString MeasureUnit;
    QString OutputUnit;
    QString OutputModeText;
    QString MeasureModeText;
    QString OutputCjcText;
    QString MeasureCjcText;
    QString OutputPressure;
    QString OutputPressureUnit;
    QString PressureFormat;
    double PressureScale = 1.0;
    double PulseVoltage = 0;
    double PulseFrequency = 0;
    std::uint8_t LoopPowerState = 0;
    // When MeasureValue, SecondValue and OutputPressure were last stored by a parser.
    SlotStamp MeasureStamp;
    SlotStamp SecondStamp;
    SlotStamp OutputPressureStamp;
    // A new stamp for a reading a parser stores now.
    ReadingStamp StampReading();
    // A mark of this moment: a reading stored later is newer than it, one stored earlier older,
    // and a mark taken later is later.
    ReadingStamp ReadingMark() const;
    // Kept by ReadMeasurement and ReadOutputPressure.
    ReadingRequests Requests;
    ReadingFault LastReadingFault = ReadingFault::None;
    // Remote operation ("RTCI" sent, until "RTCO"): a text calibrator then reports its readings
    // by itself, as the binary family always does.
    bool RemoteMode = false;
    bool ReportsBySelf() const { return BinarySerial || RemoteMode; }
    // The outputs of the text family awaiting their confirmation, and the last output sent
    // (SetOutputValue starts it blank; the device link fills it when it writes an "OS").
    OutputConfirmations Outputs;
    OutputTicket LastOutput;
    // An "OS" was written: it awaits its "XOS" (device link).
    OutputTicket NoteOutputSent();
    // An "XOS" arrived: the oldest output awaiting one is confirmed (reply parser).
    void NoteOutputConfirmed();
    // Where the output stands; *at is when it was confirmed.
    OutputState OutputConfirmation(const OutputTicket &ticket, ReadingStamp *at = nullptr);
    // A new connection: nothing sent before is confirmed or answered on it.
    void ForgetOutputsAndRequests();
    // Everything a connection and its calibrator's answers set, back to a fresh start's: the
    // protocol and family, identity and model, modules or channels and their signal types, the
    // parameters of the next command, the pressure range, the readings and what was sent. The
    // transport (port, socket, HID device and whether it is the 12-channel model, connected)
    // stays: it is the user's choice and the plugged device's, not the identified calibrator's.
    // Every connection starts here (DeviceLink::forgetConnection), so nothing of the calibrator
    // linked before carries over to the next one.
    void ForgetConnection();
    // Bytes of the last HID report of a text-protocol device; HidInByte(1) is the first.
    QByteArray HidInBytes;
    std::uint8_t HidInByte(int k) const;

    // --- 12-channel model ----------------------------------------------------------------------
    std::array<std::uint8_t, kChannelBufSize> ChannelBuf{};
    int ChannelLen = 0;
    std::array<std::uint8_t, kChannelInBufSize> ChannelInBuf{};
    int ChannelInLen = 0;
    bool InternalCjc = false;

    // --- binary serial family ------------------------------------------------------------------
    std::array<std::uint8_t, kPacketBufSize> PacketBuf{};
    int PacketSum = 0;
    int PacketLast = 0;
    QString PacketHex;
    std::array<QString, 4> EncodedValue;
    bool WakeAcked = false;
    bool CommandAcked = false;
    // When the latest reports (readings) were stored, oldest first, at most kKeptReportStamps,
    // each with the longest the line stayed silent since the report before it: a report counts
    // for a step by what came since the first stored after the step's acknowledgement
    // (step_reading.h).
    struct ReportStamp {
        ReadingStamp stored;
        qint64 quietBeforeMs = 0;
    };
    static constexpr int kKeptReportStamps = 64;
    QList<ReportStamp> ReportStamps;
    bool NotebookDownload = false;
    int NotebookStep = 0;

    // --- operations ----------------------------------------------------------------------------
    // Empties the lists OutputTypes and MeasureTypes refer to and fills them for ModelCode.
    void BuildModelSignalTypes();
    // First type with the code in the output (true) or measurement list; the empty type
    // (code 0, range 0..0, blank texts) when none has it.
    const tdw &FindSignalType(int code, bool fromOutput) const;
    // Name of the first type with the code in the measurement (measure = true) or output
    // list; its unit goes to MeasureUnit / OutputUnit of the main link. Nothing changes when
    // no type matches.
    void SignalNameAndUnit(int code, bool measure, QString &name) const;
    // The FormatFloat mask for showing or sending a value of the current signal type.
    QString DisplayFormat(bool fine, double value) const;
    // The value formatted with the fine display format, as it is sent.
    QString FormatOutputValue(double value) const;
    // Number 1..4 of the first measurement module, 0 when none.
    int FirstMeasureModule() const;
    // Called after the link's HID device was removed; nothing needs releasing.
    void LinkClosed() {}

    // --- device operations (device_ops.cpp, identify.cpp) --------------------------------------
    // The transports this link's commands go through: the device link sets it for its main
    // and auxiliary link while it exists. Without one every command is refused.
    DeviceLink *Device = nullptr;
    // Each operation builds the command of the link's protocol family, sends it and waits a
    // fixed time pumping events; the answers are parsed into the link meanwhile.
    void SetSignalType(int mode, const QString &pulseText, double value);
    // False when nothing was sent: the value or pulse text is not a number (refused with a
    // message) or the link refused.
    bool SetOutputValue(const QString &valueText, const QString &moduleText, const QString &pulseText);
    // The reading the calibrator sent, formatted with the mask ("-99999", over range, is
    // returned as it is); blank when there is none, LastReadingFault saying why. A request is
    // sent unless an earlier one is still outstanding (ReadingRequests), then the 200 ms wait:
    // the answer that came meanwhile, to this request or a late one to the earlier, is
    // returned once, and only when its request was sent after `since` (the moment the calibrator
    // confirmed the caller's step output; without it, the request must be this call's own). The modular models give the reading of the module asked. auxPort
    // sends the old-protocol request to the auxiliary port. The binary family is not asked, it
    // reports by itself: its reading counts when it arrived after `since`, or during the wait
    // without one. "???" and a value that is no clean number are no reading.
    //
    // With `since` (the moment the step's output was confirmed), a line that reports by itself
    // gives no reading that may be the first report made after the output was set, which may hold
    // a measurement begun before: the binary family's reports while a copy of one made before the
    // acknowledgement can still come (one queued before the command, or the repeat of one whose
    // A0 was lost), a text calibrator's readings in remote operation within kSelfReportIntervalMs
    // of the confirmation. The rule and why: step_reading.h.
    QString ReadMeasurement(const QString &mask, const QString &moduleText, bool auxPort = false,
                            std::optional<ReadingStamp> since = std::nullopt);
    // ReadMeasurement for a step whose output was confirmed at `since`, waiting for a reading that
    // counts: it asks again after an answer that does not count, and waits while a request is
    // outstanding within its guard time, and at least the guard time in all. A request given up
    // holds the line (kLostAnswerHoldMs): it waits that out once and asks again. It ends early on
    // "???" (LastReadingFault NoValidReading) or when keepGoing says no.
    QString AwaitMeasurement(const QString &mask, const QString &moduleText, const ReadingStamp &since,
                             const std::function<bool()> &keepGoing);
    // The output pressure the calibrator sent ("UYL", the 100 ms wait), one request at a time as
    // ReadMeasurement asks; blank when none came.
    QString ReadOutputPressure(std::optional<ReadingStamp> since = std::nullopt);
    void ZeroChannel(int kind);
    void SwitchRemoteMode(const QString &name);
    void SetLoopPower(bool on);
    void ResetOutputModules();
    // Sends the identification requests of the link's transport and waits; the parsers fill
    // DeviceId and ModelCode. auxPort: the auxiliary pressure device on its own port.
    void IdentifyDevice(bool auxPort = false);

    // The main calibrator's link that the format rules consult (Tdm.Link); this link when no
    // data module runs.
    const TBjb &MainLink() const;
    TBjb &MainLink();

private:
    SignalTypeList ownOutputTypes_;
    SignalTypeList ownMeasureTypes_;
    Ttd scratchModule_;
};

// Empties the module's signal types and fills them by its kind.
void BuildModuleSignalTypes(Ttd &module);

// Gives the data module fresh link objects for the main calibrator and the auxiliary
// pressure device (replacing any it had); done once its start has succeeded.
void CreateLinkObjects(Tdm &data);
// Code of the first type of the module whose name equals the name exactly; 0 when none.
int FindSignalCode(const Ttd &module, const QString &name);
// "0"/"1" text, first character = bit 0; other characters add nothing; bits past 8 are lost.
std::uint8_t BitsToByte(const QString &bits);
// The 8-character "0"/"1" text of the byte, most significant bit first.
QString ByteToBits(std::uint8_t value);
