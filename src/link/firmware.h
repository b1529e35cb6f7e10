#pragma once
// Firmware update of a calibrator linked over USB-HID, without any window.
//
// The program writes 65-byte reports: report id 0, head A5 5A, a command, an argument, the
// length byte 59 in data reports, then up to 59 bytes of the file (zeros after the data).
// Commands: 00 preparation (argument 01), 80 start of a file (argument the version digit),
// 81 data packet (the version digit, + 16 in the file's final packet), 83 end (01).
//
// A file goes out in blocks of 1024 bytes, each 17 packets of 59 bytes and one of 21; the
// last block of a file whose size is not a multiple of 1024 holds the rest in packets of 59
// bytes but the last. The calibrator alone sets the pace through its status reports (their
// first bytes): A5 5A 00 ready for an update, A5 5A 80 01 start of a file accepted (it has
// cleared its flash), A5 5A 80 and A5 5A 88 send a packet, A5 5A 81 a block was received
// whole. A packet is sent only on a prompt; nothing is retried. Every wait for the
// calibrator has a bound; a calibrator that stops answering ends the update with a message.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class DeviceLink;
class DeviceTimer;
class TBjb;

namespace firmware {

// Report layout and commands.
constexpr quint8 kHead1 = 0xA5;
constexpr quint8 kHead2 = 0x5A;
constexpr quint8 kPrepare = 0x00;
constexpr quint8 kStartFile = 0x80;
constexpr quint8 kData = 0x81;
constexpr quint8 kEnd = 0x83;
constexpr quint8 kArgumentOne = 0x01;   // argument of preparation and end
constexpr quint8 kFinalPacketFlag = 16; // added to the version digit in the final packet
constexpr quint8 kDataLengthByte = 59;  // byte 5 of every data report, short packets too
constexpr int kCommandByte = 3;
constexpr int kArgumentByte = 4;
constexpr int kLengthByte = 5;
constexpr int kDataStart = 6;

// File cutting.
constexpr int kBlockSize = 1024;
constexpr int kPacketSize = 59;
constexpr int kPacketsPerBlock = 18;   // 17 x 59 + 21 = 1024
constexpr int kBlockTailSize = kBlockSize - (kPacketsPerBlock - 1) * kPacketSize;

// Status codes (third byte after A5 5A).
constexpr quint8 kStatusReady = 0x00;
constexpr quint8 kStatusFirstPacket = 0x80; // with fourth byte 01: the start was accepted
constexpr quint8 kStatusStartAccepted = 0x01;
constexpr quint8 kStatusNextPacket = 0x88;
constexpr quint8 kStatusBlockDone = 0x81;

// Timings.
constexpr int kPrepareWaitMs = 50;          // after the preparation report
constexpr int kClearingTickMs = 1000;       // the clearing progress grows once a second
// The calibrator clears its flash before it accepts a file, about 100 blocks a second; the
// wait for that answer allows a base plus ten times the expected pace.
constexpr int kStartAnswerBaseMs = 30000;
constexpr int kStartAnswerPerBlockMs = 100;
constexpr int kPromptTimeoutMs = 5000;      // a packet is answered within milliseconds
constexpr qint64 kMaxFileSize = 64LL * 1024 * 1024; // far above any calibrator firmware

// How a file of a given size is cut.
struct FileLayout {
    qint64 size = 0;
    int blocks = 0;
    int lastBlockPackets = 0;     // packets of the last block
    int lastPacketLength = 0;     // bytes of the file's final packet
    int packetsIn(int block) const;
    int packetLength(int block, int packet) const;
    qint64 offset(int block, int packet) const;
    bool isFinal(int block, int packet) const;
    bool isValid(int block, int packet) const;
};
FileLayout CutFile(qint64 size);

// The version digit: the character just before the first "." of the file's own name
// ("update3.bin" gives 3); folders with dots in their names do not count.
std::optional<int> VersionDigit(const QString &path);

// Step of the clearing progress: one per 100 blocks, at least 1.
int ClearingStep(int blocks);
// Whole percent, rounded up; 0 for an empty whole.
int CeilPercent(qint64 part, qint64 whole);
// Overall progress while file index (from 0) of count stands at filePercent.
int OverallPercent(int index, int count, int filePercent);

enum class Status { Other, Ready, StartAccepted, FirstPacket, NextPacket, BlockDone };
// What the first bytes of an input report mean for the update.
Status StatusOf(const QByteArray &report);
// The calibrator's last report says it is ready for an update (A5 5A 00).
bool DeviceReady(const TBjb &link);

struct UpdateFile {
    QString path;
    QByteArray data;
    int versionDigit = 0;
    FileLayout layout;
};
// Reads every file and checks it (readable, not empty, not oversized, a version digit in
// its name) before anything is sent. On failure error holds the message for the user.
[[nodiscard]] bool LoadFiles(const QStringList &paths, QList<UpdateFile> *files, QString *error);

} // namespace firmware

// The update's state machine, driven by the calibrator's status reports as DeviceLink
// hands them on. Sends through DeviceLink's HID report buffer; never logs.
class FirmwareUpdate : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Preparing, WaitingStart, Streaming, FileDone, Failed };

    explicit FirmwareUpdate(DeviceLink *link, QObject *parent = nullptr);
    ~FirmwareUpdate() override;

    // Sends the preparation report and then the files one after another. False (and
    // nothing sent) when an update runs already or the link has no device.
    bool start(const QList<firmware::UpdateFile> &files);
    // Stops at once; nothing more is sent.
    void abort();
    bool running() const { return state_ != State::Idle && state_ != State::Failed; }
    State state() const { return state_; }

    int fileIndex() const { return fileIndex_; }
    int fileCount() const { return int(files_.size()); }
    int block() const { return block_; }
    int packet() const { return packet_; }
    const firmware::FileLayout &layout() const;
    // Seconds since the update started.
    qint64 elapsedSeconds() const;

    // Bounds of the waits; tests shorten them.
    void setStartAnswerTimeout(int baseMs, int perBlockMs);
    void setPromptTimeout(int ms) { promptTimeoutMs_ = ms; }

Q_SIGNALS:
    // A file's start report went out; the calibrator clears its flash now.
    void clearingStarted(int fileIndex, int clearingStep);
    // The calibrator accepted the file; packets follow.
    void streamingStarted(int fileIndex);
    // A data packet (block and packet from 1) went out.
    void packetSent(int block, int packet);
    // A file's final packet and the end report went out (delivered after the current
    // report has been handled). The next file starts once the receivers have returned.
    void fileFinished(int fileIndex);
    void allFinished();
    // The update stopped: the message for the user.
    void failed(const QString &message);

private:
    void onReport(const QByteArray &report);
    void beginFile();
    void sendPacket();
    bool send(quint8 command, quint8 argument, const QByteArray &data = QByteArray());
    void clearStatus();
    void finishFile();
    void fail(const QString &message);
    void armAnswerTimer(int ms);

    DeviceLink *link_;
    QList<firmware::UpdateFile> files_;
    State state_ = State::Idle;
    int fileIndex_ = 0;
    int block_ = 0;
    int packet_ = 0;
    qint64 startedMs_ = -1; // on the device clock; -1 before the first start
    DeviceTimer *prepareTimer_;
    DeviceTimer *answerTimer_;
    QString timeoutMessage_;
    int startBaseMs_ = firmware::kStartAnswerBaseMs;
    int startPerBlockMs_ = firmware::kStartAnswerPerBlockMs;
    int promptTimeoutMs_ = firmware::kPromptTimeoutMs;
};
