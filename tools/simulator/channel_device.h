#pragma once
// The 12-channel calibrator (QK096) behind the fake HID backend. Written from the
// description of the instrument: output reports hold 10-byte records (channel, command,
// flags, type, four value bytes, two zero bytes), six to a report after the report id;
// input reports hold up to six records the same way. It answers the identity query
// (0, 0x30), the channel list query (0, 0x55), the channel identity queries (n, 0x30) and
// the compensation query (n, 2, 1); settings (n, 0) and temperature records (n, 3) are kept.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class FakeHidBackend;
struct FakeHidPeer;

namespace qksim {

class ChannelDevice : public QObject {
    Q_OBJECT
public:
    ChannelDevice(FakeHidBackend *backend, const QString &path, const QString &product = QStringLiteral("QK096"),
                  QObject *parent = nullptr);

    struct Channel {
        int kind = 0;          // 0 none, 16 output, 32 input, 48 switch output, 64 switch input
        QString id;            // 8 characters
        double compensation = 0;
    };
    // A record as the instrument read it.
    struct Record {
        int channel = 0;
        int command = 0;
        int flags = 0;
        int type = 0;
        QByteArray value; // bytes 4..7

        // The value of a setting (command 0) as the instrument reads it: 28 bits in two's
        // complement under a top nibble of 0 (positive) or 0001 (negative); nullopt for any
        // other top nibble, which it cannot read.
        std::optional<qint32> settingValue() const;
    };

    QString identity = QStringLiteral("QK096A2024001");
    std::array<Channel, 12> channels; // channel n at index n - 1
    bool silent = false;              // answers no query

    QList<QByteArray> reports;        // every output report, id first
    QList<QList<Record>> records;     // the records of each report

    // One input report of these 10-byte records (up to six).
    void sendRecords(const QList<QByteArray> &records);
    static QByteArray inputReading(int channel, int type, qint32 raw);
    static QByteArray switchStates(int channel, quint8 byte4, quint8 byte5);
    void unplug();

Q_SIGNALS:
    // The records of an output report, after the device answered its queries.
    void recordsArrived(const QList<qksim::ChannelDevice::Record> &records);

private:
    void handleReport(const QByteArray &report);
    void push(const QByteArray &payload);

    FakeHidBackend *backend_;
    std::shared_ptr<FakeHidPeer> peer_;
    QString path_;
};

} // namespace qksim
