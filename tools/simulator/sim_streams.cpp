/*
 * Makes the binary instruments send readings by themselves. BinaryReadingStream follows the
 * packets that set an output or switch real-time control, and sends one reading per timer tick if
 * the device has room for it. ChannelReadingStream follows the read records: single reads are
 * answered at once, while continuous ones add the channel to a set that each tick reports in full.
 * Both read intervalMs only when they start their timer.
 */
#include "sim_streams.h"

#include "device_clock.h"

#include <algorithm>
#include <cmath>

namespace qksim {

namespace {
constexpr int kEnterRealtime = 14;
constexpr int kLeaveRealtime = 25;
constexpr int kReferencePacket = 15;
constexpr int kReadOnce = 0x10;
constexpr int kReadContinuously = 0x20;
constexpr int kStreamRecordsPerReport = 6;
constexpr int kSetOutput = 1;

// The number in the instrument's four bytes: decimals + 1 in the low bits of the flag (+ 32
// when negative), then the digits as a 24-bit integer.
double valueOf4(const QByteArray &bytes)
{
    const int flag = quint8(bytes.at(0));
    const double digits = double(quint32(quint8(bytes.at(1))) << 16 | quint32(quint8(bytes.at(2))) << 8
                                 | quint32(quint8(bytes.at(3))));
    // A flag of 0x23 with the digit bytes 0x00, 0x30, 0x39 means 12345 with two decimals and a
    // minus sign, so -123.45. Low bits of 0 would give -1 decimals, which counts as none.
    const int decimals = std::max(0, (flag & 0x0F) - 1);
    const double value = digits / std::pow(10.0, decimals);
    return flag & 0x20 ? -value : value;
}
} // namespace

BinaryReadingStream::BinaryReadingStream(BinaryDevice *device)
    : QObject(device), device_(device), timer_(new DeviceTimer(this))
{
    // One reading waits for the PC at a time unless the instrument keeps a queue of them.
    const auto room = [this] { return queueDepth > 1 ? device_->waiting() < queueDepth : !device_->busy(); };
    // A tick that finds no room is dropped and not made up for later. The reading is computed only
    // when it is sent, so it follows the latest output. room is captured by copy because the local
    // variable ends with the constructor.
    connect(timer_, &DeviceTimer::timeout, this, [this, room] {
        if (measuring && room())
            device_->sendReading(measureCode, valueOf ? valueOf(lastOutput) : value, overRange);
    });
    // A wake can bring a reading outside the timer's rhythm, under the same limit on waiting
    // readings and only during real-time control.
    connect(device, &BinaryDevice::wakeReceived, this, [this, room] {
        if (measuring && reportBeforeCommand && timer_->isActive() && room())
            device_->sendReading(measureCode, valueOf ? valueOf(lastOutput) : value, overRange);
    });
    connect(device, &BinaryDevice::packetReceived, this, [this](int code) {
        // Command 1 on module 1 with a value: module, signal, the value's four bytes, a flag.
        const QByteArray args = device_->received.isEmpty() ? QByteArray() : device_->received.last().args;
        // The size check guarantees the four bytes that valueOf4 reads, at positions 2 to 5 after
        // module and signal.
        if (code == kSetOutput && args.size() == 7 && args.at(0) == 1)
            lastOutput = valueOf4(args.mid(2, 4));
        if (code == kEnterRealtime)
            timer_->start(intervalMs);
        else if (code == kLeaveRealtime)
            timer_->stop();
    });
}

bool BinaryReadingStream::streaming() const
{
    return timer_->isActive();
}

void BinaryReadingStream::sendReference(int side, const QString &text)
{
    QByteArray p;
    p += char(kReferencePacket);
    p += char(side);
    p += char(0);
    p += BinaryDevice::valueBytes(text);
    device_->sendPacket(p);
}

ChannelReadingStream::ChannelReadingStream(ChannelDevice *device)
    : QObject(device), device_(device), timer_(new DeviceTimer(this))
{
    connect(timer_, &DeviceTimer::timeout, this, &ChannelReadingStream::tick);
    connect(device, &ChannelDevice::recordsArrived, this, &ChannelReadingStream::onRecords);
}

QByteArray ChannelReadingStream::readingOf(int channel) const
{
    const Reading r = readings.value(channel);
    // Channels are numbered from 1 but stored from 0, so the number must be at least 1; both
    // callers keep it within 1 to 12.
    const ChannelDevice::Channel &c = device_->channels[size_t(channel - 1)];
    if (c.kind == 64)
        return ChannelDevice::switchStates(channel, r.switchesLow, r.switchesHigh);
    return ChannelDevice::inputReading(channel, r.type, r.raw);
}

void ChannelReadingStream::onRecords(const QList<ChannelDevice::Record> &records)
{
    QList<QByteArray> once;
    for (const ChannelDevice::Record &r : records) {
        if (r.channel < 1 || r.channel > 12 || r.command != 0)
            continue;
        const int kind = device_->channels[size_t(r.channel - 1)].kind;
        if (kind != 32 && kind != 64)
            continue;
        // The single read wins if both flags are set, and it leaves a running stream of that
        // channel as it is. A record with neither flag ends the stream.
        if (r.flags & kReadOnce) {
            once << readingOf(r.channel);
        } else if (r.flags & kReadContinuously) {
            streaming_.insert(r.channel);
        } else {
            streaming_.remove(r.channel);
        }
    }
    // Seven single reads go out as one report of six records and one of a single record; mid stops
    // at the end of the list.
    for (int i = 0; i < once.size(); i += kStreamRecordsPerReport)
        device_->sendRecords(once.mid(i, kStreamRecordsPerReport));
    // A timer already running is left alone, so adding a channel does not shift the rhythm of the
    // others.
    if (streaming_.isEmpty())
        timer_->stop();
    else if (!timer_->isActive())
        timer_->start(intervalMs);
}

void ChannelReadingStream::tick()
{
    QList<QByteArray> all;
    // Counting through the numbers puts the records in channel order, whatever order the set keeps
    // them in.
    for (int n = 1; n <= 12; ++n)
        if (streaming_.contains(n))
            all << readingOf(n);
    for (int i = 0; i < all.size(); i += kStreamRecordsPerReport)
        device_->sendRecords(all.mid(i, kStreamRecordsPerReport));
}

} // namespace qksim
