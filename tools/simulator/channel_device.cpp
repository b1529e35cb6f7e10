/*
 * Plays a multi-channel instrument behind a fake HID backend. Each report the program writes
 * arrives through the peer's callback in handleReport, which cuts it into records, logs them and
 * pushes back the answers to queries. Readings and switch states are only built here as byte
 * arrays; a caller sends them with sendRecords.
 */
#include "channel_device.h"

#include "hid_backend.h"

namespace qksim {

namespace {
constexpr int kRecord = 10;
constexpr int kRecordsPerReport = 6;

QByteArray record(int channel, int command, int flags = 0, int type = 0)
{
    QByteArray r(kRecord, '\0');
    r[0] = char(channel);
    r[1] = char(command);
    r[2] = char(flags);
    r[3] = char(type);
    return r;
}
} // namespace

ChannelDevice::ChannelDevice(FakeHidBackend *backend, const QString &path, const QString &product, QObject *parent)
    : QObject(parent), backend_(backend), path_(path)
{
    peer_ = backend_->attach(path, product);
    peer_->onWrite = [this](const QByteArray &report) { handleReport(report); };
}

void ChannelDevice::unplug()
{
    backend_->detach(path_);
}

void ChannelDevice::push(const QByteArray &payload)
{
    peer_->pushInput(payload);
}

QByteArray ChannelDevice::inputReading(int channel, int type, qint32 raw)
{
    // The value goes out high byte first over all 32 bits, so a raw of -2 becomes FF FF FF FE;
    // settings coming in use 28 bits instead.
    QByteArray r = record(channel, 0, 0, type);
    const auto u = quint32(raw);
    r[4] = char(u >> 24);
    r[5] = char(u >> 16);
    r[6] = char(u >> 8);
    r[7] = char(u);
    return r;
}

QByteArray ChannelDevice::switchStates(int channel, quint8 byte4, quint8 byte5)
{
    QByteArray r = record(channel, 0, 0, 1);
    r[4] = char(byte4);
    r[5] = char(byte5);
    return r;
}

std::optional<qint32> ChannelDevice::Record::settingValue() const
{
    if (value.size() != 4)
        return std::nullopt;
    const quint32 u = (quint32(quint8(value[0])) << 24) | (quint32(quint8(value[1])) << 16)
        | (quint32(quint8(value[2])) << 8) | quint32(quint8(value[3]));
    const quint32 low = u & 0x0FFFFFFFu;
    switch (u >> 28) {
    case 0:
        return qint32(low);
    case 1:
        // Taking off 2^28 restores the sign: 1FFFFFFF has low bits 268435455, which gives -1.
        return qint32(low) - (qint32(1) << 28);
    default:
        return std::nullopt;
    }
}

void ChannelDevice::sendRecords(const QList<QByteArray> &list)
{
    QByteArray payload;
    // Cutting or padding each entry to ten bytes keeps the ones behind it aligned. The number of
    // entries is not checked, so callers keep to six.
    for (const QByteArray &r : list)
        payload += r.left(kRecord).leftJustified(kRecord, '\0');
    push(payload);
}

void ChannelDevice::handleReport(const QByteArray &report)
{
    reports << report;
    const QByteArray payload = report.mid(1);
    QList<Record> got;
    // Six whole records; the three bytes after them are the start of a seventh, which
    // travels again at the head of the next report.
    for (int i = 0; i < kRecordsPerReport && (i + 1) * kRecord <= payload.size(); ++i) {
        const QByteArray r = payload.mid(i * kRecord, kRecord);
        // Channel 0 alone does not end the list, since device-wide queries use it with a nonzero
        // command.
        if (r.at(0) == 0 && r.at(1) == 0)
            break;
        got << Record{quint8(r.at(0)), quint8(r.at(1)), quint8(r.at(2)), quint8(r.at(3)), r.mid(4, 4)};
    }
    records << got;
    // A silent device has still logged the report and its records by now.
    if (silent || got.isEmpty())
        return;

    const Record &first = got.first();
    if (first.channel == 0 && first.command == 0x30) {
        QByteArray answer = record(0, 0x30);
        // The text starts right after channel and command and may run across 58 bytes, so it
        // bypasses sendRecords, which would cut it to ten.
        answer.truncate(2);
        answer += identity.toLatin1().left(58);
        push(answer);
        return;
    }
    if (first.channel == 0 && first.command == 0x55) {
        QList<QByteArray> list;
        for (int n = 1; n <= 12; ++n) {
            if (channels[size_t(n - 1)].kind == 0)
                continue;
            QByteArray r = record(0, 0x55, n, channels[size_t(n - 1)].kind);
            list << r;
            // Twelve fitted channels fill two reports; the list is then empty and no third one
            // follows.
            if (list.size() == kRecordsPerReport) {
                sendRecords(list);
                list.clear();
            }
        }
        if (!list.isEmpty())
            sendRecords(list);
        return;
    }
    QList<QByteArray> answers;
    for (const Record &r : std::as_const(got)) {
        // The range test must come first, as the channel number indexes the array.
        if (r.channel < 1 || r.channel > 12 || channels[size_t(r.channel - 1)].kind == 0)
            continue;
        const Channel &c = channels[size_t(r.channel - 1)];
        if (r.command == 0x30) {
            QByteArray a = record(r.channel, 0x30);
            a.replace(2, 8, c.id.toLatin1().leftJustified(8, '\0').left(8));
            answers << a;
        } else if (r.command == 2 && r.flags == 1) {
            QByteArray a = record(r.channel, 2, 1);
            // Sent as 16-bit two's complement, high byte first: 1.25 gives 00 7D, -0.5 gives FF
            // CE.
            const int hundredths = qRound(c.compensation * 100);
            a[4] = char((hundredths >> 8) & 0xFF);
            a[5] = char(hundredths & 0xFF);
            answers << a;
        }
    }
    if (!answers.isEmpty())
        sendRecords(answers);
    Q_EMIT recordsArrived(got);
}

} // namespace qksim
