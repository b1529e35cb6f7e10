#pragma once
// Readings that instruments report by themselves:
// - a binary-family instrument in real-time control (command 14 until command 25) sends a
//   reading packet (2, measurement code, value, 0, over-range flag) at a steady pace, and a
//   reference packet (15, side, 0, value) when asked to;
// - the 12-channel instrument answers a read request of an input channel (flag bit 0x10)
//   with one reading, streams readings while a channel is set to continuous reading (0x20)
//   and stops when the channel's record comes without either.
#include "binary_device.h"
#include "channel_device.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class DeviceTimer;

namespace qksim {

class BinaryReadingStream : public QObject {
    Q_OBJECT
public:
    explicit BinaryReadingStream(BinaryDevice *device);
    int measureCode = 1;          // 1 volts, 2 millivolts
    QString value = QStringLiteral("1.2345");
    bool overRange = false;
    int intervalMs = 300;
    // When set, the value reported is the reading of the instrument under test for the value
    // the calibrator outputs (the last command 1 setting the source, module 1).
    std::function<QString(double output)> valueOf;
    double lastOutput = 0;
    // A report is queued as a command of the PC begins (its wake byte), measured before the
    // command is carried out; it reaches the PC after the command's acknowledgement (the wake,
    // the packet and the acknowledgement hold the line first), sendGapMs after it was queued.
    bool reportBeforeCommand = false;
    // How many reports the instrument keeps waiting at most: at its pace it queues a new one
    // while fewer wait (1: one at a time, none while it sends anything).
    int queueDepth = 1;
    // false: the instrument measures and reports nothing more (its cable to the instrument under
    // test pulled); a report it queued before still goes.
    bool measuring = true;
    bool streaming() const;
    // A reference packet: side 1 is the output side, any other the measurement side.
    void sendReference(int side, const QString &value);

private:
    BinaryDevice *device_;
    DeviceTimer *timer_;
};

class ChannelReadingStream : public QObject {
    Q_OBJECT
public:
    explicit ChannelReadingStream(ChannelDevice *device);
    // What an input channel reports: the type byte (0/1 volts in 1e-5, 2/3 in 1e-4, odd
    // negative) and the raw magnitude; a switch input its two switch bytes.
    struct Reading {
        int type = 0;
        qint32 raw = 0;
        quint8 switchesLow = 0;
        quint8 switchesHigh = 0;
    };
    QHash<int, Reading> readings; // by channel
    int intervalMs = 200;
    QSet<int> streamingChannels() const { return streaming_; }

private:
    void onRecords(const QList<ChannelDevice::Record> &records);
    QByteArray readingOf(int channel) const;
    void tick();

    ChannelDevice *device_;
    QSet<int> streaming_;
    DeviceTimer *timer_;
};

} // namespace qksim
