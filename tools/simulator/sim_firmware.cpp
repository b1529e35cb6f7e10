/*
 * Plays the receiving end of a firmware transfer. Reports written to the fake HID peer arrive
 * through a callback, are logged, and are acted on by their command byte: a start resets the state
 * of the current file, data packets grow its image, and an end files the image and its packets
 * away. Answers go back as input reports, at once or after a delay, and the public switches can
 * change or withhold them.
 */
#include "sim_firmware.h"

#include "device_clock.h"

#include "hid_backend.h"

#include <QPointer>

namespace qksim {

namespace {
constexpr char kHead[] = "\xA5\x5A";
constexpr int kPayloadStart = 1;    // after the report id
constexpr int kDataOffset = 6;      // report id, A5, 5A, command, argument, length
constexpr int kDataBytes = 59;
constexpr int kBlockPackets = 18;
constexpr int kBlockTail = 21;      // 1024 - 17 x 59
constexpr quint8 kLastPacketFlag = 16;
} // namespace

SimFirmwareDevice::SimFirmwareDevice(FakeHidBackend *backend, const QString &path, const QString &product,
                                     QObject *parent)
    : QObject(parent), backend_(backend), path_(path)
{
    peer_ = backend_->attach(path, product);
    // The peer is shared and can outlive this object, so the callback holds a guarded pointer and
    // does nothing once the device is gone.
    QPointer<SimFirmwareDevice> self(this);
    peer_->onWrite = [self](const QByteArray &report) {
        if (self)
            self->handleReport(report);
    };
}

SimFirmwareDevice::~SimFirmwareDevice()
{
    peer_->onWrite = nullptr;
}

void SimFirmwareDevice::unplug()
{
    backend_->detach(path_);
}

void SimFirmwareDevice::announceReady()
{
    sendStatus(0x00);
}

void SimFirmwareDevice::sendStatus(quint8 code, quint8 fourth)
{
    QByteArray status(kHead, 2);
    status.append(char(code));
    status.append(char(fourth));
    peer_->pushInput(status);
}

void SimFirmwareDevice::answer(quint8 code, quint8 fourth, int delayMs)
{
    if (delayMs <= 0) {
        sendStatus(code, fourth);
        return;
    }
    // Code and fourth byte are captured by value: a late answer sends what was decided when the
    // report came, even if the switches change meanwhile.
    DeviceTimer::singleShot(delayMs, this, [this, code, fourth] { sendStatus(code, fourth); });
}

void SimFirmwareDevice::handleReport(const QByteArray &report)
{
    const QByteArray payload = report.mid(kPayloadStart);
    if (!payload.startsWith(QByteArray(kHead, 2)))
        return; // the boot loader speaks nothing else
    reports.append(report);
    // Payload bytes 2 to 4 are read below, so a shorter report is logged but goes no further.
    if (payload.size() < 5)
        return;
    const quint8 command = quint8(payload.at(2));
    const quint8 argument = quint8(payload.at(3));
    switch (command) {
    case 0x00:
        ++preparations;
        break;
    case 0x80:
        versionDigits.append(argument);
        packets.clear();
        image.clear();
        packetInBlock_ = 0;
        if (!ignoreStart)
            answer(0x80, 0x01, clearDelayMs);
        break;
    case 0x81: {
        Packet packet;
        packet.argument = argument;
        packet.lengthByte = quint8(payload.at(4));
        packet.data = report.mid(kDataOffset, kDataBytes);
        packets.append(packet);
        ++allPackets;
        // The boot loader counts the packets of a block: the 18th holds the block's last
        // 21 bytes. The file's last packet is written whole; the flash page is padded.
        ++packetInBlock_;
        // The flag is added to the version digit, so with digit 3 the last packet carries 19. The
        // comparison relies on digits below 16.
        const bool last = argument >= kLastPacketFlag;
        image += packet.data.left(!last && packetInBlock_ == kBlockPackets ? kBlockTail : kDataBytes);
        const bool blockDone = last || packetInBlock_ == kBlockPackets;
        // A last packet that comes earlier in a block leaves the counter part way; the next start
        // report sets it back to 0.
        if (packetInBlock_ == kBlockPackets)
            packetInBlock_ = 0;
        // The count runs across files and already includes this packet. With answerPackets at 2
        // the third packet is stored but not answered; with 0 even the first gets no answer.
        if (answerPackets >= 0 && allPackets > answerPackets)
            break; // gone silent
        answer(blockDone && !neverBlockDone ? 0x81 : 0x88, 0, answerDelayMs);
        break;
    }
    case 0x83:
        ++ends;
        images.append(image);
        filePackets.append(packets);
        break;
    default:
        break;
    }
}

} // namespace qksim
