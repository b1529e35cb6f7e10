/*
 * Plays the device end of a byte-level serial exchange in which either side wakes the other, sends
 * a counted and checksummed packet and waits for an acknowledgement. Incoming bytes pass through
 * feed() into the rx_ state machine; a complete packet is checked, acknowledged and answered by
 * queueing replies. Replies wait in outbox_, and tx_ steps its head through a gap, a wake, the
 * PC's answer and the packet until the PC acknowledges it or the attempts run out. The two state
 * machines run side by side and meet in controlByte() and packetDone(). Public settings make the
 * line lose, damage, delay or reorder bytes.
 */
#include "binary_device.h"

#include "device_clock.h"

#include <algorithm>
#include <utility>


namespace qksim {

namespace {
constexpr quint8 kWake = 0x55;
constexpr quint8 kWakeAnswer = 0xF0;
constexpr quint8 kPcAck = 0xA0;
// Bytes of one packet that arrive further apart than this belong to a new exchange.
constexpr qint64 kPacketGapMs = 200;

quint8 sum(const QByteArray &bytes)
{
    unsigned total = 0;
    for (char c : bytes)
        total += quint8(c);
    return quint8(total % 256);
}
} // namespace

BinaryDevice::BinaryDevice(QObject *parent) : QObject(parent), timer_(new DeviceTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &DeviceTimer::timeout, this, &BinaryDevice::timedOut);
}

// Packs a decimal text into four bytes: a format byte, then the digits without their point, high
// byte first. The format byte is 0 without a point, otherwise decimals plus one, with 0x20 added
// for a minus: "-12.5" gives 22 00 00 7D. Zero, or text that is no number, gives four zero bytes,
// so its decimals are lost. Only 24 bits of the digits are kept, so they must not exceed 16777215.
QByteArray BinaryDevice::valueBytes(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith('-')) {
        negative = true;
        t.remove(0, 1);
    }
    const int point = t.indexOf('.');
    const int decimals = point < 0 ? -1 : int(t.size()) - point - 1;
    t.remove('.');
    const quint32 digits = t.toUInt();
    if (digits == 0)
        return QByteArray(4, '\0');
    QByteArray out;
    out += char((decimals >= 0 ? decimals + 1 : 0) | (negative ? 0x20 : 0));
    out += char((digits >> 16) & 0xFF);
    out += char((digits >> 8) & 0xFF);
    out += char(digits & 0xFF);
    return out;
}

// Left-pads with code 10 up to ten bytes, so "123" becomes seven tens followed by 1, 2, 3. The
// name may have at most ten characters; nameFromCodes() drops the padding again.
QByteArray BinaryDevice::nameCodes(const QString &name)
{
    QByteArray codes(10 - int(name.size()), char(10));
    for (QChar c : name)
        codes += char(c.toLatin1() - '0');
    return codes;
}

QString BinaryDevice::nameFromCodes(const QByteArray &codes)
{
    QString name;
    for (char c : codes) {
        const int code = quint8(c);
        if (code >= 10 && code <= 12)
            continue;
        name += QChar(code + '0');
    }
    return name;
}

void BinaryDevice::sendPacket(const QByteArray &commandAndArgs)
{
    outbox_.enqueue(commandAndArgs);
    // A transfer under way needs no start here: its acknowledgement or its final timeout goes on
    // to the next queued packet.
    if (tx_ == Tx::Idle)
        startNext();
}

void BinaryDevice::sendReading(int measureCode, const QString &value, bool overRange)
{
    QByteArray p;
    p += char(2);
    p += char(measureCode);
    p += valueBytes(value);
    p += char(0);
    p += char(overRange ? 16 : 0);
    sendPacket(p);
}

bool BinaryDevice::busy() const
{
    return tx_ != Tx::Idle || !outbox_.isEmpty();
}

void BinaryDevice::write(const QByteArray &bytes)
{
    if (!output)
        return;
    if (junkOnly) {
        QByteArray noise;
        while (noise.size() < bytes.size()) {
            junkState_ = junkState_ * 1103515245u + 12345u;
            const quint8 b = quint8(junkState_ >> 16);
            // No control byte, and no code of a packet of its own: the noise makes up nothing.
            static const QByteArray kept = QByteArray::fromHex("55F0A00F0205080A0E0F27");
            if (!kept.contains(char(b)))
                noise += char(b);
        }
        output(noise);
        return;
    }
    QByteArray junk;
    if (junkBeforeWrites > 0) {
        // The junk's length cycles from 1 to the setting: with 3, successive writes get 1, 2, 3,
        // then 1 byte again.
        const int count = 1 + junkWrites_++ % junkBeforeWrites;
        while (junk.size() < count) {
            junkState_ = junkState_ * 1103515245u + 12345u;
            const quint8 b = quint8(junkState_ >> 16);
            if (b != kWake && b != kWakeAnswer && b != kPcAck && b != 0x0F)
                junk += char(b);
        }
    }
    if (lineByteMs <= 0) {
        output(junk + bytes);
        return;
    }
    const qint64 now = devclock::now();
    // A write starts no earlier than the end of the one before, so bytes of two writes never
    // interleave. At 2 ms a byte, three bytes written at 100 go out at 100, 102 and 104; a write
    // at 101 then starts at 106.
    qint64 at = std::max(now, lineFreeMs_);
    for (const char c : junk + bytes) {
        DeviceTimer::singleShot(int(at - now), this, [this, c] {
            if (output)
                output(QByteArray(1, c));
        });
        at += lineByteMs;
    }
    lineFreeMs_ = at;
}

// Frames the queue's head without removing it, so a retry sends the same packet again. Retries
// count in packetWrites too, which means corruptEvery can hit them as well.
QByteArray BinaryDevice::ownPacketOnLine()
{
    QByteArray packet = framed(outbox_.head());
    ++packetWrites;
    if (badChecksums)
        packet[packet.size() - 1] = char(quint8(packet.back()) + 1);
    else if (corruptEvery > 0 && packetWrites % corruptEvery == 0)
        packet[std::max<qsizetype>(1, packet.size() - 4)] ^= 0x01;
    return packet;
}

void BinaryDevice::answerPc(quint8 byte, int delayMs)
{
    // Wake answers and acknowledgements share this one counter.
    if (loseEvery > 0 && ++answersCounted_ % loseEvery == 0) {
        ++answersLost;
        return;
    }
    const int delay = delayMs + answerDelayMs;
    if (delay > 0)
        DeviceTimer::singleShot(delay, this, [this, byte] { write(QByteArray(1, char(byte))); });
    else
        write(QByteArray(1, char(byte)));
}

QByteArray BinaryDevice::damagedReport(ReportDamage damage, int bit)
{
    // The closing C1 is the right sum of the bytes before it and is left as it is, so changing any
    // one of them makes the checksum fail.
    QByteArray report = QByteArray::fromHex("08020404000FA00000C1");
    switch (damage) {
    case ReportDamage::StatusByte:
        report[7] = char(1);
        break;
    case ReportDamage::CountByte:
        report[0] = char(quint8(report.at(0)) ^ (1 << bit));
        break;
    case ReportDamage::CodeByte:
        report[1] = char(quint8(report.at(1)) ^ (1 << bit));
        break;
    }
    return report;
}

QByteArray BinaryDevice::framed(const QByteArray &commandAndArgs)
{
    // The count covers the command and its arguments but not itself or the checksum, while the sum
    // includes the count: 05 00 becomes 02 05 00 07.
    QByteArray packet = char(commandAndArgs.size()) + commandAndArgs;
    packet += char(sum(packet));
    return packet;
}

void BinaryDevice::feed(const QByteArray &bytes)
{
    for (char c : bytes)
        receiveByte(quint8(c));
}

void BinaryDevice::receiveByte(quint8 b)
{
    const qint64 now = devclock::now();
    // The gap also ends the Awake state: a count byte coming more than 200 ms after the wake is
    // taken as a control byte and ignored.
    if (rx_ != Rx::Idle && now - lastByteMs_ > kPacketGapMs)
        rx_ = Rx::Idle; // the PC gave up on that packet
    lastByteMs_ = now;

    switch (rx_) {
    case Rx::Idle:
        controlByte(b);
        return;
    case Rx::Awake:
        // Another wake byte while waiting for a packet: the PC missed the answer.
        if (b == kWake || b == kWakeAnswer || b == kPcAck) {
            controlByte(b);
            return;
        }
        packet_ = QByteArray(1, char(b));
        expected_ = b + 2; // count, n bytes, checksum
        rx_ = Rx::InPacket;
        return;
    case Rx::InPacket:
        packet_ += char(b);
        if (packet_.size() >= expected_) {
            rx_ = Rx::Idle;
            packetDone();
        }
        return;
    }
}

void BinaryDevice::controlByte(quint8 b)
{
    if (b == kWake) {
        ++wakesReceived;
        if (silent)
            return;
        Q_EMIT wakeReceived();
        rx_ = Rx::Awake;
        // A collision needs a packet that is queued but not yet woken for. wakePc() moves tx_ out
        // of Gap, so the pending gap timer will not send a second wake.
        if (wakeCollisions > 0 && !outbox_.isEmpty() && (tx_ == Tx::Idle || tx_ == Tx::Gap)) {
            --wakeCollisions;
            if (ownWakeFirst) {
                wakePc();
                answerPc(kWakeAnswer, wakeAnswerDelayMs);
            } else {
                answerPc(kWakeAnswer, wakeAnswerDelayMs);
                wakePc();
            }
            return;
        }
        answerPc(kWakeAnswer, wakeAnswerDelayMs);
        return;
    }
    if (b == kWakeAnswer && tx_ == Tx::AwaitWakeAnswer) {
        tx_ = Tx::AwaitAck;
        timer_->start(answerTimeoutMs);
        QByteArray packet = ownPacketOnLine();
        nextWoken_ = wakeBehindPacket && outbox_.size() > 1;
        if (nextWoken_)
            packet += char(kWake);
        write(packet);
        return;
    }
    if (b == kPcAck && tx_ == Tx::AwaitAck) {
        // Every n-th acknowledgement starts a run of lost ones, and those inside a run are not
        // counted. With 3 and a run of 2, the 3rd and 4th are lost, then the 7th and 8th. The
        // timer keeps running, so a loss ends in timedOut() and a new attempt.
        if (programAcksToLose_ == 0 && loseProgramAcksEvery > 0 && ++programAcksCounted_ % loseProgramAcksEvery == 0)
            programAcksToLose_ = std::max(1, programAcksLostInARow);
        if (programAcksToLose_ > 0) {
            --programAcksToLose_;
            ++programAcksLost;
            return;
        }
        timer_->stop();
        // A packet leaves the queue only here or when timedOut() gives it up.
        delivered << outbox_.dequeue();
        tx_ = Tx::Idle;
        attempt_ = 0;
        if (std::exchange(nextWoken_, false) && !outbox_.isEmpty()) {
            // Its wake went out already: the PC's F0 to it sends the packet.
            attempt_ = 1;
            tx_ = Tx::AwaitWakeAnswer;
            timer_->start(answerTimeoutMs);
            return;
        }
        startNext();
    }
}

void BinaryDevice::packetDone()
{
    Packet p;
    p.raw = packet_;
    p.code = packet_.size() > 1 ? quint8(packet_.at(1)) : 0;
    p.args = packet_.mid(2, packet_.size() - 3);
    p.checksumOk = sum(packet_.left(packet_.size() - 1)) == quint8(packet_.back());
    // A missed packet is neither recorded in received nor acknowledged, as if it had not arrived.
    if (p.checksumOk && p.code == 1 && missOutputEvery > 0 && ++outputsCounted_ % missOutputEvery == 0) {
        ++outputsMissed;
        if (damagedReportInMissedWait)
            write(damagedReport(missedWaitDamage, missedWaitBit));
        return;
    }
    received << p;
    Q_EMIT packetReceived(p.code);
    // A packet with a bad checksum is not acknowledged: the PC sends it again.
    if (silent || !p.checksumOk || !ackPackets)
        return;
    if (neverAcknowledged.contains(p.code)) {
        answer(p);
        return;
    }
    // Here the device's packet goes out without a wake, in one write with the acknowledgement,
    // which therefore bypasses the losses and delays of answerPc(). If both settings are on, the
    // acknowledgement goes first.
    if ((ackBehindOwnPacket || ownPacketBehindAck) && tx_ == Tx::Gap && !outbox_.isEmpty()) {
        tx_ = Tx::AwaitAck;
        attempt_ = 1;
        timer_->start(answerTimeoutMs);
        const QByteArray own = ownPacketOnLine();
        write(ownPacketBehindAck ? char(ackByte) + own : own + char(ackByte));
        answer(p);
        return;
    }
    answerPc(ackByte, ackDelayMs);
    answer(p);
}

void BinaryDevice::answer(const Packet &packet)
{
    switch (packet.code) {
    case 39:
        sendPacket(char(39) + identity.toLatin1());
        break;
    case 5: {
        int index = 1;
        for (const QString &number : std::as_const(deviceNumbers))
            sendPacket(QByteArray(1, char(5)) + char(index++) + nameCodes(number));
        // Index 0 closes the list, since the numbers themselves count from 1.
        sendPacket(QByteArray::fromHex("0500"));
        break;
    }
    case 8:
        queueNotebook(nameFromCodes(packet.args));
        break;
    default:
        break;
    }
}

void BinaryDevice::queueNotebook(const QString &name)
{
    // Each entry becomes six packets of eight bytes. The last three (measurement, key value, time)
    // all begin with 8 and 0, so only their place in the sequence tells them apart; keep this
    // order. A name without entries yields just the end packet, if that is enabled.
    for (const NotebookEntry &e : notebooks.value(name)) {
        QByteArray out;
        out += char(8);
        out += char(e.number);
        out += char(e.outputCode);
        out += char(0);
        out += valueBytes(e.outputValue);
        sendPacket(out);
        sendPacket(QByteArray::fromHex("0802000000000000"));
        sendPacket(QByteArray::fromHex("0803000000000000"));
        QByteArray measure;
        measure += char(8);
        measure += char(0);
        measure += char(e.measureCode);
        measure += char(e.overRange ? 255 : 0);
        measure += valueBytes(e.measureValue);
        sendPacket(measure);
        QByteArray key;
        key += char(8);
        key += char(0);
        key += valueBytes(e.keyValue);
        key += QByteArray(2, '\0');
        sendPacket(key);
        QByteArray when;
        when += char(8);
        when += char(0);
        // The year travels as one byte counted from 2000, so 2024 is sent as 24.
        when += char(e.year - 2000);
        when += char(e.month);
        when += char(e.day);
        when += char(0);
        when += char(e.hour);
        when += char(e.minute);
        sendPacket(when);
    }
    if (sendNotebookEnd)
        sendPacket(QByteArray::fromHex("0803"));
}

void BinaryDevice::startNext()
{
    if (tx_ != Tx::Idle || outbox_.isEmpty())
        return;
    tx_ = Tx::Gap;
    attempt_ = 0;
    DeviceTimer::singleShot(sendGapMs, this, [this] {
        if (tx_ == Tx::Gap) // not woken already by a collision
            wakePc();
    });
}

void BinaryDevice::wakePc()
{
    if (outbox_.isEmpty()) {
        tx_ = Tx::Idle;
        return;
    }
    ++attempt_;
    tx_ = Tx::AwaitWakeAnswer;
    timer_->start(answerTimeoutMs);
    write(QByteArray(1, char(kWake)));
}

// Both waits share one attempt count, and a retry begins again with the wake even if only the
// acknowledgement was missing. With sendAttempts at 3, the third timeout moves the packet to
// dropped and the queue goes on.
void BinaryDevice::timedOut()
{
    if (tx_ != Tx::AwaitWakeAnswer && tx_ != Tx::AwaitAck)
        return;
    if (attempt_ < sendAttempts) {
        wakePc();
        return;
    }
    dropped << outbox_.dequeue();
    tx_ = Tx::Idle;
    startNext();
}

} // namespace qksim
