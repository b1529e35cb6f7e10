#pragma once
// The binary serial family (QK485, QK486, QK488, QK478, QK428, QK465, QK866). The PC wakes
// the instrument with 0x55, the instrument answers 0xF0, the PC sends a short packet
//   count n, command code, arguments..., checksum (byte sum of the bytes before it, mod 256)
// and the instrument acknowledges it with 0x0F or 0xA0. The instrument sends its own packets
// (readings, identity, notebook records) the same way after waking the PC; the PC answers
// its 0x55 with 0xF0 and acknowledges every packet with 0xA0.
//
// binproto holds the codec: pure functions over bytes and texts, no I/O. The functions after
// it send commands through the device link and parse what the link received into the main
// calibrator's TBjb, the reading log and the notebook tables.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class DeviceLink;
class TBjb;

namespace binproto {

constexpr std::uint8_t kWake = 0x55;          // PC: before a packet; instrument: it wants to send
constexpr std::uint8_t kWakeAnswer = 0xF0;    // answer to a wake byte, either way
constexpr std::uint8_t kAccepted = 0x0F;      // instrument: packet accepted
constexpr std::uint8_t kAcceptedIdle = 0xA0;  // instrument: accepted and back asleep; PC: acknowledgement
constexpr int kWakeWaitMs = 25;               // the instrument answers the wake byte within this
constexpr int kAckWaitMs = 55;                // and acknowledges a packet within this
constexpr int kCommandAttempts = 6;           // wake-ups of SendBinaryCommand before it gives up
constexpr int kOnceWakes = 3;                 // wake-ups of SendBinaryCommandOnce
constexpr int kOnceWakeWaitMs = 55;
constexpr int kNotebookListWaitMs = 3500;     // device numbers arrive this long after command 5
constexpr int kNotebookIdleLimitMs = 10000;   // a notebook download silent this long has stopped
// A command the instrument never acknowledged set nothing; the window that sent it says so.
extern const QString kNotAcknowledgedMessage;

// BinaryValue: byte 0 = decimals + 1 when the text has a point (0 without), + 32 when
// negative; bytes 1..3 = the digits without sign and point, as a 24-bit big-endian integer.
constexpr std::uint8_t kNegativeFlag = 32;
constexpr std::uint32_t kMaxDigits = 0xFFFFFF;
using ValueBytes = std::array<std::uint8_t, 4>;

// The BinaryValue of a decimal text ("12.5", "-999", "0.05"; zero of either sign is four 0
// bytes). A text in exponent notation is read as its number and written out in plain
// decimals; digits beyond 24 bits are rounded off the decimals. Empty when the text is no
// number or its integer part alone does not fit.
std::optional<ValueBytes> EncodeValue(const QString &text);
// The value's plain decimal text (GeneralNumberText), then encoded.
std::optional<ValueBytes> EncodeValue(double value);
// The four entries as TBjb.EncodedValue keeps them: the first byte in decimal, then "$" +
// two hexadecimal digits; zero gives "$0" four times.
std::array<QString, 4> ValueEntries(const ValueBytes &bytes);
// The text of a BinaryValue: a flag byte and count - 1 digit bytes (count 1..5). Decimals are
// (flag AND 0x0F) - 1, a flag above 31 means negative: 0x23 00 04 D2 is "-12.34".
QString DecodeValue(const std::uint8_t *bytes, int count);

// Notebook device numbers travel as ten codes: "10" for each missing character in front,
// then each character's code minus 48 (digits 0..9, "A" 17).
constexpr int kNameLength = 10;
constexpr int kNamePadding = 10;
// "10,10,10,10,10,10,1,2,17,18" for "12AB"; empty when the name cannot travel (longer than
// ten characters, or a character below "0" or beyond one byte).
QString NameCodes(const QString &name);
// The name of ten codes: below 10 a digit, above 12 the character code + 48, 10..12 padding.
// Empty when a code gives no character of one byte.
QString DecodeNameCodes(const std::uint8_t *codes);

// The bytes of a packet text: decimal numbers or "$" + hexadecimal, split at the delimiter.
// Empty when a piece is not a byte.
QByteArray PacketFromText(const QString &text, QChar delimiter = QLatin1Char(','));
std::uint8_t Checksum(const QByteArray &bytes);
// The packet as sent: its bytes, then the checksum.
QByteArray WithChecksum(const QByteArray &bytes);
// " 08 01 ... 0F": each byte after a blank, as the log keeps a sent packet.
QString PacketHex(const QByteArray &bytes);

// The packet text of a command ("8,1,1,4,0,$00,$00,$00,1"); module, signal and the two
// arguments as the link and the caller give them. Empty when the code is none of the
// commands or the value text does not encode.
QString CommandPacketText(int code, const QString &module, const QString &signal, const QString &value,
                          const QString &argA, const QString &argB);

// The bytes of a packet keep coming within kPacketGapMs of each other (plus the port's reply
// delay): a line may hand them on a byte per read, as a USB serial adapter does at its latency
// timer. A packet whose next byte has not come that long after its last is short and fails, and
// so does one not whole kPacketGapMs (plus the reply delay) + kSlowLineByteMs per byte of its
// size after its first byte: a byte of junk taken for a count would otherwise hold back every
// reply behind it while replies keep coming.
constexpr int kPacketGapMs = 50;
constexpr int kSlowLineByteMs = 45;

// The instrument sends a packet of its own again when the program's 0xA0 has not come within
// kInstrumentResendMs, kInstrumentSendAttempts times in all, and keeps at most
// kInstrumentQueuedReports reports waiting to go, sending the next right behind the one before.
// So the copies of the reports made before a moment are kInstrumentCopies at the most, and each
// attempt to send one comes within kInstrumentAttemptMs of the attempt before: the 300 ms wait,
// its timer's tolerance, its wake and the program's answer F0, the pause before the next report
// waiting. What the program makes of it, the step-reading rule, is stated in step_reading.h.
constexpr int kInstrumentResendMs = 300;
constexpr int kInstrumentSendAttempts = 3;
constexpr int kInstrumentQueuedReports = 2;
constexpr int kInstrumentCopies = kInstrumentQueuedReports * kInstrumentSendAttempts;
constexpr int kInstrumentAttemptMs = 450;
// All copies have come within kReportSettleMs of the first of them, whatever was lost on the line.
constexpr int kReportSettleMs = (kInstrumentCopies - 1) * kInstrumentAttemptMs;
// An instrument with a copy still to send is never silent this long: its next attempt comes
// within one attempt's time, within two when the line lost an attempt whole (its wake).
constexpr int kReportQuietMs = 2 * kInstrumentAttemptMs;

// The command codes of the packets the instrument sends: readings 2, notebook device numbers 5,
// notebook records 8, range and value answers 10 and 14, reference values 15, identity 39.
constexpr std::array<std::uint8_t, 7> kInstrumentCommands = {2, 5, 8, 10, 14, 15, 39};
bool IsInstrumentCommand(std::uint8_t code);

// Gathers the serial reads of a binary-family link into what they carry, read on item after
// item whatever their order: control bytes, acknowledgement pairs and packets.
//  - Where an item begins, 0x55, 0xF0 and 0xA0 are each a control byte (no packet of the
//    instrument counts 85, 240 or 160 bytes); an acknowledgement and a wake-up that make up the
//    rest of a read (A0 55, 55 A0, 0F 55) are a pair.
//  - 0x0F is also the count byte of a packet of 15 (an identity of 14 characters). While a
//    command of the program waits for its acknowledgement, a 0x0F where an item begins is that
//    acknowledgement whatever follows it (the instrument stays awake after it and may send its
//    report right behind), and the rest is read on; once taken, no acknowledgement is awaited
//    for the rest of the read. Otherwise it is the acknowledgement before a wake byte, and
//    waits for the next read when it ends one, at most the time the rest of a packet may take:
//    before anything else it opens a packet, with nothing after it in time it is the
//    acknowledgement (late, of a command no longer waiting).
//  - Anything else opens a packet: its count byte says how many bytes follow up to the
//    checksum, so the packet is count + 2 bytes, handed on once all of them are there and its
//    checksum (count, code and arguments summed modulo 256) holds, alone in its read or not;
//    what follows it in the read is read on as the next item.
// A packet whose count, command code and length fit but whose checksum fails is damaged: it is
// dropped whole, and no byte of it is ever taken for anything (an A0 or 0F inside a damaged
// report is no acknowledgement, a 55 no wake, an F0 no wake's answer). Only bytes that cannot
// begin such a packet are read on from their second byte: a count of 0, a command code the
// instrument never sends, a packet still short at its time (see kPacketGapMs); what came
// behind a byte of junk taken for a count may be a whole reply. A failing packet is logged and
// never handed on, so it is never a value nor acknowledged and the instrument sends it again.
// Once a packet failed, where its bytes end is not known any more: a report damaged in its count
// or code byte, or that lost a byte, is read on from its second byte, and the 0F or A0 among its
// values stands where an item begins. So until a packet whose checksum holds is taken again, or
// the line has been quiet for a packet's gap, a 0F or A0 is no acknowledgement (Item::afterFailure)
// unless it ends what came, nothing following it in time: the instrument's own acknowledgement
// behind a byte of junk ("47 A0", "3C 0F"). An acknowledgement lost so costs the command one
// more attempt; packets read on are still taken, their checksum holding.
class PacketGatherer {
public:
    struct Item {
        enum class Kind { Control, ControlPair, Packet } kind = Kind::Control;
        QByteArray bytes;
        // A 0F or A0 read on after a packet that failed, with bytes behind it: it may be a byte of
        // that packet, so it acknowledges nothing (nor puts the instrument to sleep).
        bool afterFailure = false;
    };
    // What the read completes, in order of arrival; first, what waited too long (see expire).
    // nowMs is a steady clock; maxGapMs the time the next byte of a packet may take (see
    // kPacketGapMs); ackAwaited tells whether a command of the program waits for its
    // acknowledgement now.
    QList<Item> take(const QByteArray &read, qint64 nowMs, int maxGapMs, bool ackAwaited);
    // Settles what waited for its rest too long: a 0x0F that nothing followed is the
    // acknowledgement, a short packet fails and its bytes but the first are read on. The link
    // calls it when that time has passed without a read.
    QList<Item> expire(qint64 nowMs, int maxGapMs);
    // Milliseconds from nowMs until what waits is settled by expire (0: due now); -1 when
    // nothing waits.
    qint64 settlesIn(qint64 nowMs, int maxGapMs) const;
    void clear()
    {
        pending_.clear();
        heldAck_ = false;
        misframed_ = false;
    }
    // The packet gathered so far (or the 0x0F or 0xA0 waiting for what follows it).
    const QByteArray &pending() const { return pending_; }
    // Packets that failed since the link was made.
    int droppedPackets() const { return dropped_; }

private:
    // Reads the bytes on item after item; inPacket: they go on a packet begun earlier;
    // settled: no more bytes come in time, so a short packet fails and a lone 0x0F is the
    // acknowledgement.
    // carried: how many of the bytes came in earlier reads (a packet that begins among them
    // keeps the time of its first byte).
    void readOn(const QByteArray &bytes, qsizetype carried, bool inPacket, bool ackAwaited, bool settled,
                QList<Item> &items);
    void drop(const QByteArray &bytes, const char *why);

    QByteArray pending_;
    // pending_ is a lone 0x0F or 0xA0: an acknowledgement or not, not known yet (a 0x0F may be a
    // count; after a failure either is one only when nothing follows it).
    bool heldAck_ = false;
    // A packet failed since a packet was last taken in this run of reads (see the class).
    bool misframed_ = false;
    qint64 lastMs_ = 0;
    qint64 firstMs_ = 0; // when the first byte of the packet gathered came
    int dropped_ = 0;
};

} // namespace binproto

// --- operations on the main calibrator's link ------------------------------------------------------

// Fills link.EncodedValue with the value's four entries; false (entries unchanged) when the
// text does not encode.
bool EncodeBinaryValue(TBjb &link, const QString &valueText);
// Fills link.PacketBuf from index 0 with the bytes of the packet text, PacketSum and
// PacketLast; false when a piece is not a byte.
bool ParsePacketText(TBjb &link, const QString &text, QChar delimiter = QLatin1Char(','));
// Writes the packet and its checksum byte by byte to the serial port and logs
// "S: " + PacketHex. False when the text is no packet or the port took nothing.
bool SendBinaryPacket(DeviceLink &device, const QString &text, QChar delimiter = QLatin1Char(','));
// One command with wake-up and acknowledgement: up to six attempts of a wake byte and a
// 25 ms wait; when the instrument answered, the packet and a 55 ms wait for its
// acknowledgement. True when acknowledged; an acknowledgement that comes later, by the end
// of the next wake's wait, counts too (the packet is not sent again). Values computed as numbers are handed over as
// GeneralNumberText, never in exponent notation.
bool SendBinaryCommand(DeviceLink &device, int code, const QString &value = QString(),
                       const QString &argA = QString(), const QString &argB = QString());
// The same packet after at most three wake-ups (55 ms each), sent once whether the
// instrument woke or not, without waiting for an acknowledgement. True when written.
bool SendBinaryCommandOnce(DeviceLink &device, int code, const QString &value = QString(),
                           const QString &argA = QString(), const QString &argB = QString());
// The ten name codes of a notebook device number, comma-separated (see binproto::NameCodes).
QString EncodeNameCodes(const QString &name);
// BinaryValue text of the received packet's bytes position.. (packet positions, command
// code = 1); "0.00" when the packet does not hold them.
QString DecodeBinaryValue(const TBjb &link, int position, int count);
// Device number in the received packet's bytes 3..12.
QString DecodeNameCodes(const TBjb &link);

// Handles the packet the link just received (TBjb.PacketBuf from 501, the count in
// DeviceLink::PacketHead): readings, device numbers, notebook records, messages, reference
// values and the identity. A packet shorter than its command's fields is dropped.
void ParseBinaryPacket(DeviceLink &device);

// --- notebook download --------------------------------------------------------------------------------

// The id of the notebook row (jlb) of a device number on the calibrator, appending the
// calibrator (jlysb) and the notebook when they are new; 0 when the database failed.
int FindOrAppendNotebook(const QString &calibratorId, const QString &deviceNumber);
// Asks for the notebook device numbers (command 5) and collects them for waitMs; they are
// in TBjb.DeviceNumbers afterwards. acknowledged (when given) tells whether the calibrator took
// the command; when it did not, nothing is collected and nothing waited for.
QStringList ListNotebookDevices(DeviceLink &device, int waitMs = binproto::kNotebookListWaitMs,
                                bool *acknowledged = nullptr);
// Starts the download of one notebook into the jlb row notebookId: sets Tdm.ImportNotebookId
// and the download state, then sends command 8 with the device number. The records arrive
// as packets; at the end marker the notebook's rows are replaced in one transaction and its
// total set. A download that sends nothing for idleLimitMs (its end packet never comes) is
// given up with a message, storing nothing. False when the number cannot be sent or the
// instrument did not take it.
bool StartBinaryNotebookDownload(DeviceLink &device, int notebookId, const QString &deviceNumber,
                                 int idleLimitMs = binproto::kNotebookIdleLimitMs);

// Says once, for the window that owns it, that the calibrator left a binary-family command
// unacknowledged (kNotAcknowledgedMessage), however many more follow while it is open.
class UnacknowledgedNotice : public QObject {
public:
    UnacknowledgedNotice(DeviceLink *device, QObject *owner);

private:
    bool told_ = false;
};

// The binary family's real-time window as the packet parser writes into it.
class BinaryRealtimeView {
public:
    virtual ~BinaryRealtimeView() = default;
    virtual void ShowMeasurement(const QString &value, const QString &unit) = 0; // ecl, lcldw
    virtual void ShowReference(const QString &caption) = 0;                      // lscfz
    virtual void ShowSecondReference(const QString &caption) = 0;                // lclfz
};

// The notebook window: its tree is rebuilt when a download ends.
class NotebookView {
public:
    virtual ~NotebookView() = default;
    virtual void LoadNotebookTree() = 0;
};
