#pragma once
// A calibrator in its firmware-update mode, as a device of the fake HID backend. Written
// from the description of the instrument's boot loader, not from the program's code.
//
// The boot loader reads 65-byte output reports (report id, then A5 5A, a command byte, an
// argument byte, a length byte, 59 data bytes) and answers with 64-byte input reports
// whose first bytes are its status:
//   00 preparation (argument 01)        -> no answer
//   80 start of a file (argument: the version digit)
//                                       -> clears its flash, then A5 5A 80 01
//   81 data packet (argument: the version digit, + 16 for the file's last packet)
//                                       -> A5 5A 88 for the next packet; after the 18th
//                                          packet of a block (17 x 59 + 21 bytes) or the
//                                          last packet, A5 5A 81
//   83 end (argument 01)                -> no answer; the image is complete
// When it enters update mode it reports A5 5A 00 (ready); other reports it ignores.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class FakeHidBackend;
struct FakeHidPeer;

namespace qksim {

class SimFirmwareDevice : public QObject {
    Q_OBJECT
public:
    SimFirmwareDevice(FakeHidBackend *backend, const QString &path, const QString &product,
                      QObject *parent = nullptr);
    ~SimFirmwareDevice() override;

    // Reports A5 5A 00, as on entering update mode.
    void announceReady();
    // Sends a status report A5 5A code fourth.
    void sendStatus(quint8 code, quint8 fourth = 0);
    void unplug();
    std::shared_ptr<FakeHidPeer> peer() const { return peer_; }

    // Fault switches and pacing.
    int clearDelayMs = 0;        // flash clearing before the start is accepted
    int answerDelayMs = 0;       // every packet answer comes this late
    int answerPackets = -1;      // >= 0: after answering this many data packets, silence
    bool ignoreStart = false;    // never accepts a start report
    bool neverBlockDone = false; // asks for the next packet even after a whole block

    // What arrived.
    struct Packet {
        quint8 argument = 0;
        quint8 lengthByte = 0;
        QByteArray data; // the 59 data bytes as they stand in the report
    };
    QList<QByteArray> reports;        // every update report (65 bytes)
    int preparations = 0;
    int ends = 0;
    QList<int> versionDigits;         // from the start reports
    QList<Packet> packets;            // data packets of the current file
    int allPackets = 0;               // data packets of all files
    QByteArray image;                 // the flash as written for the current file
    QList<QByteArray> images;         // images completed by an end report
    QList<QList<Packet>> filePackets; // data packets of each completed file

private:
    void handleReport(const QByteArray &report);
    void answer(quint8 code, quint8 fourth, int delayMs);

    FakeHidBackend *backend_;
    QString path_;
    std::shared_ptr<FakeHidPeer> peer_;
    int packetInBlock_ = 0;
};

} // namespace qksim
