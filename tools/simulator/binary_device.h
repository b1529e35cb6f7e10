#pragma once
// A calibrator of the binary serial family (QK485, QK486, ...) on the far side of a serial
// port. Written from the description of the instrument, not from the program's codec:
// - the PC sends 0x55; the instrument answers 0xF0 and then takes one packet
//   (count n, n bytes of command and arguments, checksum = byte sum mod 256) and
//   acknowledges it with 0x0F (or 0xA0);
// - to send, the instrument writes 0x55, waits for the PC's 0xF0, writes its packet and
//   waits for the PC's 0xA0; unanswered, it tries again a few times and then gives up.
// Its packets: 39 identity, 5 notebook device numbers (ended by a count-2 packet), 8 the
// records of a notebook as six packets each (ended by a count-2 packet with 3), 2 readings.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

class DeviceTimer;

namespace qksim {

class BinaryDevice : public QObject {
    Q_OBJECT
public:
    explicit BinaryDevice(QObject *parent = nullptr);

    // One record of a notebook as the instrument keeps it.
    struct NotebookEntry {
        int number = 1;
        int outputCode = 0;
        QString outputValue;
        int measureCode = 0;
        QString measureValue;
        bool overRange = false;
        QString keyValue;
        int year = 2024;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
    };
    struct Packet {
        QByteArray raw;  // count, command, arguments, checksum
        int code = 0;
        QByteArray args;
        bool checksumOk = true;
    };

    QString identity = QStringLiteral("486A2024001");
    QStringList deviceNumbers;                      // offered for command 5
    QHash<QString, QList<NotebookEntry>> notebooks; // sent for command 8

    // Fault switches.
    bool silent = false;          // answers no wake byte, acknowledges nothing
    // Every byte it writes reaches the PC as junk: never a control byte (55, F0, 0F, A0) nor the
    // code of a packet of its own, so nothing of it makes up an answer.
    bool junkOnly = false;
    int wakeAnswerDelayMs = 0;    // the 0xF0 comes this late
    int answerDelayMs = 0;        // every answer to the PC (0xF0 and acknowledgement) this late
    int loseEvery = 0;            // > 0: every n-th answer to the PC is not sent
    int answersLost = 0;
    quint8 ackByte = 0x0F;        // how packets are acknowledged: 0x0F or 0xA0
    int ackDelayMs = 0;           // the acknowledgement of a packet comes this much later still
    bool ackPackets = true;       // false: still wakes, takes packets, acknowledges and does none
    QList<int> neverAcknowledged; // command codes it takes and carries out, never acknowledging them
    bool sendNotebookEnd = true;  // false: a notebook's records come without the end packet
    int sendGapMs = 30;           // pause before the instrument wakes the PC for its own packet
    int answerTimeoutMs = 300;    // waits this long for the PC's 0xF0 or 0xA0 ...
    int sendAttempts = 3;         // ... and tries a packet this often
    // Both sides wake at once: while a packet of its own waits to go, the next this many wake
    // bytes of the PC are answered together with the instrument's own wake, written at the
    // same moment (its wake first, or its answer first).
    int wakeCollisions = 0;
    bool ownWakeFirst = true;
    // A packet of the PC that comes while a packet of its own waits to go (a report measured
    // as the PC woke it) is acknowledged in one write behind that packet: the report goes out
    // first, without a wake of its own, and waits for the PC's 0xA0 as any other.
    bool ackBehindOwnPacket = false;
    // The same, the acknowledgement first: 0F (or A0) and its own packet in one write (it stays
    // awake after acknowledging).
    bool ownPacketBehindAck = false;
    // Line faults of its own packets: > 0, every n-th write of one has a value byte flipped
    // (the last before the two flag bytes of a reading), so its checksum fails; or every one
    // goes with a checksum that fails. A packet the PC does not acknowledge is sent again.
    int corruptEvery = 0;
    bool badChecksums = false;
    int packetWrites = 0;
    // > 0: every write of the instrument comes after 1..n bytes of junk (never 55, F0, 0F or
    // A0), the count going round.
    int junkBeforeWrites = 0;

    // > 0: every n-th 0xA0 the PC sends for one of its packets is lost on the line, and the
    // next programAcksLostInARow - 1 with it: the instrument sends that packet again once its
    // wait is over.
    int loseProgramAcksEvery = 0;
    int programAcksLostInARow = 1;
    int programAcksLost = 0;
    // > 0: every n-th output command (code 1) of the PC is missed: neither taken, carried out
    // nor acknowledged (the PC sends it again). With damagedReportInMissedWait a damaged report
    // (damagedReport(missedWaitDamage, missedWaitBit)) reaches the PC in the wait for that
    // acknowledgement.
    int missOutputEvery = 0;
    bool damagedReportInMissedWait = false;
    int outputsMissed = 0;
    // Where the line damaged a report: a status byte, its count byte or its command code byte.
    enum class ReportDamage { StatusByte, CountByte, CodeByte };
    ReportDamage missedWaitDamage = ReportDamage::StatusByte;
    int missedWaitBit = 0; // the bit of the count or code byte that was flipped
    // A reading of 4.000 (type 4, flag 4, digits 0x000FA0, so 0F and A0 inside), `08 02 04 04 00
    // 0F A0 00 00 C1` as the instrument sends it, damaged on the line: its first status byte
    // flipped (01 for 00), so its byte sum fails; or the bit of its count byte (08) or its code
    // byte (02).
    static QByteArray damagedReport(ReportDamage damage = ReportDamage::StatusByte, int bit = 0);
    // With two of its own packets waiting, the instrument writes the next one's wake (55) behind
    // a packet, in the same write, and sends that next packet once the PC answered F0 after its
    // A0 for the first.
    bool wakeBehindPacket = false;
    // > 0: a slow line: every byte the instrument writes reaches the PC alone, this many ms after
    // the one before.
    int lineByteMs = 0;
    // Own packets waiting to go, the one being sent included.
    int waiting() const { return int(outbox_.size()); }

    // What happened.
    QList<Packet> received;       // packets from the PC, bad checksums included
    int wakesReceived = 0;
    QList<QByteArray> delivered;  // own packets the PC acknowledged
    QList<QByteArray> dropped;    // own packets given up

    // Queues a packet of the instrument: command code and arguments; count and checksum added.
    void sendPacket(const QByteArray &commandAndArgs);
    // A reading: measurement code, value, over-range flag in byte 8.
    void sendReading(int measureCode, const QString &value, bool overRange = false);
    bool busy() const;

    // The instrument's number format: flag (decimals + 1, + 32 when negative) and 3 digit bytes.
    static QByteArray valueBytes(const QString &text);
    // Ten name codes of a device number, padding 10 in front, characters minus 48.
    static QByteArray nameCodes(const QString &name);
    static QString nameFromCodes(const QByteArray &codes);

    // Bytes from the PC.
    void feed(const QByteArray &bytes);
    // Where the instrument's bytes go; the endpoint sets it.
    std::function<void(const QByteArray &)> output;

Q_SIGNALS:
    void packetReceived(int code);
    // The PC's wake byte came: a packet of the PC follows.
    void wakeReceived();

private:
    enum class Rx { Idle, Awake, InPacket };
    enum class Tx { Idle, Gap, AwaitWakeAnswer, AwaitAck };
    void receiveByte(quint8 b);
    void controlByte(quint8 b);
    void packetDone();
    void answer(const Packet &packet);
    void queueNotebook(const QString &name);
    void startNext();
    void wakePc();
    void timedOut();
    void write(const QByteArray &bytes);
    // An answer to the PC (wake answer or acknowledgement), with the answer faults applied.
    void answerPc(quint8 byte, int delayMs = 0);
    // The packet as it goes on the line: count, command and arguments, byte sum.
    static QByteArray framed(const QByteArray &commandAndArgs);
    // The next packet of its own as this write puts it on the line, the line faults applied.
    QByteArray ownPacketOnLine();

    Rx rx_ = Rx::Idle;
    QByteArray packet_;
    int expected_ = 0;
    qint64 lastByteMs_ = 0;
    Tx tx_ = Tx::Idle;
    QQueue<QByteArray> outbox_;
    int attempt_ = 0;
    int answersCounted_ = 0;
    int junkWrites_ = 0;
    int programAcksCounted_ = 0;
    int programAcksToLose_ = 0; // of the run being lost
    int outputsCounted_ = 0;
    bool nextWoken_ = false; // the next packet's wake went behind the one being sent
    qint64 lineFreeMs_ = 0;  // slow line: when its last byte reaches the PC
    quint32 junkState_ = 12345;
    DeviceTimer *timer_;
};

} // namespace qksim
