#include "binary_family.h"

#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "device_ops.h"
#include "numtext.h"
#include "publicfun.h"
#include "uploads.h"
#include "reading_log.h"
#include "calibrator_state.h"
#include "text_codec.h"

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcBinary, "link.binary", QtWarningMsg)

namespace binproto {

namespace {
// Decimals the flag byte can carry: its low four bits hold decimals + 1.
constexpr int kMaxDecimals = 14;

struct PlainNumber {
    bool negative = false;
    QString digits; // without sign and point, leading zeros kept
    int decimals = -1; // -1: no point
};

// "-12.50" -> negative, "1250", 2. Only plain decimals; anything else gives nothing.
std::optional<PlainNumber> splitPlain(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^([+-]?)([0-9]*)(\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = plain.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(4).isEmpty()))
        return std::nullopt;
    PlainNumber n;
    n.negative = m.captured(1) == QLatin1String("-");
    n.digits = m.captured(2) + m.captured(4);
    n.decimals = m.hasCaptured(3) ? int(m.captured(4).size()) : -1;
    return n;
}

// The digits as an integer; false when they do not fit 24 bits.
bool digitsValue(const QString &digits, std::uint32_t &value)
{
    std::uint64_t v = 0;
    for (const QChar c : digits) {
        v = v * 10 + std::uint64_t(c.unicode() - '0');
        if (v > kMaxDigits)
            return false;
    }
    value = std::uint32_t(v);
    return true;
}

bool allZero(const QString &digits)
{
    for (const QChar c : digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}
} // namespace

std::optional<ValueBytes> EncodeValue(const QString &text)
{
    QString t = text.trimmed();
    std::optional<PlainNumber> n = splitPlain(t);
    double number = 0;
    if (!n) {
        // A computed value that reached here in exponent notation ("5E-05"): its number,
        // written out in plain decimals.
        bool ok = false;
        number = t.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        t = GeneralNumberText(number);
        n = splitPlain(t);
        if (!n)
            return std::nullopt;
    } else {
        number = t.toDouble();
    }
    if (allZero(n->digits))
        return ValueBytes{0, 0, 0, 0};

    // More decimals than the instrument takes are rounded off, half away from zero.
    std::uint32_t value = 0;
    while (n->decimals > kMaxDecimals || !digitsValue(n->digits, value)) {
        if (n->decimals <= 0)
            return std::nullopt; // the integer part alone is too large
        const int keep = std::min(n->decimals - 1, kMaxDecimals);
        n = splitPlain(GeneralNumberText(RoundDecimal(number, keep)));
        if (!n)
            return std::nullopt;
        if (allZero(n->digits))
            return ValueBytes{0, 0, 0, 0};
    }
    const int flag = (n->negative ? kNegativeFlag : 0) + (n->decimals >= 0 ? n->decimals + 1 : 0);
    return ValueBytes{std::uint8_t(flag), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

std::optional<ValueBytes> EncodeValue(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return EncodeValue(GeneralNumberText(value));
}

std::array<QString, 4> ValueEntries(const ValueBytes &bytes)
{
    if (bytes == ValueBytes{0, 0, 0, 0})
        return {QStringLiteral("$0"), QStringLiteral("$0"), QStringLiteral("$0"), QStringLiteral("$0")};
    std::array<QString, 4> entries;
    entries[0] = QString::number(bytes[0]);
    for (int i = 1; i < 4; ++i)
        entries[size_t(i)] = QStringLiteral("$%1").arg(bytes[size_t(i)], 2, 16, QLatin1Char('0')).toUpper();
    return entries;
}

QString DecodeValue(const std::uint8_t *bytes, int count)
{
    // One flag byte and at most four digit bytes: a 32-bit integer.
    if (!bytes || count < 2 || count > 5)
        return QStringLiteral("0.00");
    const int flag = bytes[0];
    std::uint32_t value = 0;
    for (int i = 1; i < count; ++i)
        value = (value << 8) | bytes[i];
    QString text = QString::number(value);
    const int decimals = (flag & 0x0F) - 1;
    if (decimals > 0) {
        if (text.size() < decimals)
            text = text.rightJustified(decimals + 1, QLatin1Char('0'));
        text.insert(text.size() - decimals, QLatin1Char('.'));
        if (text.startsWith(QLatin1Char('.')))
            text.prepend(QLatin1Char('0'));
    }
    if (flag > 31)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString NameCodes(const QString &name)
{
    if (name.size() > kNameLength)
        return QString();
    QStringList codes;
    for (int i = name.size(); i < kNameLength; ++i)
        codes << QString::number(kNamePadding);
    for (const QChar c : name) {
        const int code = int(c.unicode()) - '0';
        // Codes 10..12 mean padding and would be lost on the way back.
        if (code < 0 || c.unicode() > 0xFF || (code >= 10 && code <= 12))
            return QString();
        codes << QString::number(code);
    }
    return codes.join(QLatin1Char(','));
}

QString DecodeNameCodes(const std::uint8_t *codes)
{
    QString name;
    for (int i = 0; i < kNameLength; ++i) {
        const int code = codes[i];
        if (code < 10)
            name += QChar('0' + code);
        else if (code > 12) {
            if (code + '0' > 0xFF)
                return QString();
            name += QChar(code + '0');
        }
    }
    return name;
}

QByteArray PacketFromText(const QString &text, QChar delimiter)
{
    QByteArray bytes;
    for (const QString &raw : text.split(delimiter)) {
        const QString piece = raw.trimmed();
        bool ok = false;
        const uint v = piece.startsWith(QLatin1Char('$')) ? piece.mid(1).toUInt(&ok, 16) : piece.toUInt(&ok, 10);
        if (!ok || v > 0xFF)
            return QByteArray();
        bytes += char(v);
    }
    return bytes;
}

std::uint8_t Checksum(const QByteArray &bytes)
{
    unsigned sum = 0;
    for (const char b : bytes)
        sum += static_cast<std::uint8_t>(b);
    return std::uint8_t(sum & 0xFF);
}

QByteArray WithChecksum(const QByteArray &bytes)
{
    return bytes + char(Checksum(bytes));
}

QString PacketHex(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QString() : QLatin1Char(' ') + textproto::HexBytes(bytes);
}

QString CommandPacketText(int code, const QString &module, const QString &signal, const QString &value,
                          const QString &argA, const QString &argB)
{
    const auto join = [](const QStringList &parts) { return parts.join(QLatin1Char(',')); };
    const auto encoded = [&value]() -> QString {
        const std::optional<ValueBytes> bytes = EncodeValue(value);
        if (!bytes)
            return QString();
        const std::array<QString, 4> e = ValueEntries(*bytes);
        return QStringList{e[0], e[1], e[2], e[3]}.join(QLatin1Char(','));
    };
    QString v;
    switch (code) {
    case 1:
        // The current module (4) takes the loop-supply choice 1..3 without a value.
        if (argB != QLatin1String("1") && module == QLatin1String("4")
            && (argA == QLatin1String("1") || argA == QLatin1String("2") || argA == QLatin1String("3")))
            return join({QStringLiteral("4"), QStringLiteral("1"), module, signal, argA});
        if ((v = encoded()).isEmpty())
            return QString();
        if (argB == QLatin1String("1"))
            return join({QStringLiteral("8"), QStringLiteral("1"), module, signal, v, QStringLiteral("1")});
        return join({QStringLiteral("8"), QStringLiteral("1"), module, signal, v,
                     module == QLatin1String("4") ? QStringLiteral("0") : argA});
    case 8: {
        const QString codes = NameCodes(value);
        return codes.isEmpty() ? QString() : QStringLiteral("11,8,") + codes;
    }
    case 26:
        if ((v = encoded()).isEmpty())
            return QString();
        if (argA == QLatin1String("7"))
            return join({QStringLiteral("7"), QStringLiteral("26"), signal, v, module});
        return join({QStringLiteral("8"), QStringLiteral("26"), signal, v, module, argA});
    case 5:
    case 14:
    case 25:
    case 37:
    case 39:
    case 41:
    case 42:
        return QStringLiteral("1,") + QString::number(code);
    default:
        return QString();
    }
}

namespace {
bool isWakeByte(std::uint8_t b)
{
    return b == kWake || b == kWakeAnswer;
}
} // namespace

bool IsInstrumentCommand(std::uint8_t code)
{
    return std::find(kInstrumentCommands.begin(), kInstrumentCommands.end(), code) != kInstrumentCommands.end();
}

qint64 PacketGatherer::settlesIn(qint64 nowMs, int maxGapMs) const
{
    if (pending_.isEmpty())
        return -1;
    qint64 due = lastMs_ + maxGapMs + 1;
    if (!heldAck_) {
        const qint64 size = static_cast<std::uint8_t>(pending_.at(0)) + 2;
        due = std::min(due, firstMs_ + maxGapMs + size * kSlowLineByteMs + 1);
    }
    return std::max<qint64>(0, due - nowMs);
}

QList<PacketGatherer::Item> PacketGatherer::expire(qint64 nowMs, int maxGapMs)
{
    QList<Item> items;
    if (pending_.isEmpty() || settlesIn(nowMs, maxGapMs) > 0)
        return items;
    // Nothing came in time: what waits is read as it stands, and no more is waited for.
    const bool inPacket = !std::exchange(heldAck_, false);
    const QByteArray bytes = std::exchange(pending_, QByteArray());
    readOn(bytes, bytes.size(), inPacket, false, true, items);
    // What came is read to its end; after a quiet gap the next read begins afresh.
    if (nowMs - lastMs_ > maxGapMs)
        misframed_ = false;
    return items;
}

QList<PacketGatherer::Item> PacketGatherer::take(const QByteArray &read, qint64 nowMs, int maxGapMs, bool ackAwaited)
{
    QList<Item> items = expire(nowMs, maxGapMs);
    if (read.isEmpty())
        return items;
    if (nowMs - lastMs_ > maxGapMs)
        misframed_ = false;
    lastMs_ = nowMs;
    // A packet begun in an earlier read goes on; a held 0x0F or 0xA0 is looked at again with what
    // follows.
    const bool inPacket = !pending_.isEmpty() && !heldAck_;
    heldAck_ = false;
    const qsizetype carried = pending_.size();
    readOn(std::exchange(pending_, QByteArray()) + read, carried, inPacket, ackAwaited, false, items);
    return items;
}

void PacketGatherer::readOn(const QByteArray &bytes, qsizetype carried, bool inPacket, bool ackAwaited, bool settled,
                            QList<Item> &items)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<std::uint8_t>(bytes.at(i)); };
    qsizetype at = 0;
    // Bytes that cannot begin a packet give back all but the first: they are read on, as what
    // came behind a false count byte (a byte of junk) may be the reply itself. A 0x0F that
    // opened them was the acknowledgement (late, when no command waited for it), unless it was
    // read on after a failure itself.
    const auto readOnFromSecond = [&](qsizetype size, const char *why) {
        if (byte(at) == kAccepted) {
            items << Item{Item::Kind::Control, bytes.mid(at, 1), misframed_};
            if (!misframed_)
                ackAwaited = false;
        } else {
            drop(bytes.mid(at, size), why);
        }
        ++at;
        misframed_ = true;
    };
    // Waits for what follows the byte at `at`, which ends what came so far.
    const auto hold = [&] {
        pending_ = bytes.mid(at);
        heldAck_ = true;
        if (at >= carried)
            firstMs_ = lastMs_;
    };
    while (at < bytes.size()) {
        const qsizetype left = bytes.size() - at;
        const std::uint8_t first = byte(at);
        if (!std::exchange(inPacket, false)) {
            const std::uint8_t second = left > 1 ? byte(at + 1) : 0;
            const bool acknowledgement = first == kAccepted || first == kAcceptedIdle;
            if (misframed_ && acknowledgement) {
                // After a failure: the acknowledgement only when nothing follows it in time.
                if (left == 1) {
                    if (!settled) {
                        hold();
                        return;
                    }
                    items << Item{Item::Kind::Control, bytes.mid(at, 1)};
                    ++at;
                    continue;
                }
                if (first == kAcceptedIdle || isWakeByte(second)) {
                    items << Item{Item::Kind::Control, bytes.mid(at, 1), true};
                    ++at;
                    continue;
                }
                // A 0x0F with bytes behind it opens a packet, as when no command waits.
            } else if (!misframed_) {
                // An acknowledgement and a wake-up that make up the rest of a read are a pair.
                const bool ackThenWake = acknowledgement && second == kWake;
                if (left == 2 && (ackThenWake || (first == kWake && second == kAcceptedIdle))) {
                    items << Item{Item::Kind::ControlPair, bytes.mid(at)};
                    return;
                }
            }
            // 0x0F is the acknowledgement while a command waits for one, whatever follows it
            // (the instrument stays awake after it and may send its report right behind), and
            // before a wake byte (the instrument has no command 0x55 or 0xF0); alone at the end
            // of what came it waits for what follows, unless nothing more is to come.
            bool control = first == kWake || first == kWakeAnswer || first == kAcceptedIdle;
            if (first == kAccepted && !misframed_) {
                if (!ackAwaited && left == 1 && !settled) {
                    hold();
                    return;
                }
                control = ackAwaited || left == 1 || isWakeByte(second);
            }
            if (control) {
                items << Item{Item::Kind::Control, bytes.mid(at, 1)};
                if (acknowledgement)
                    ackAwaited = false;
                ++at;
                continue;
            }
        }
        // A packet: count, command code, arguments, checksum.
        if (first == 0) {
            readOnFromSecond(1, "packet without a command code");
            continue;
        }
        if (left > 1 && !IsInstrumentCommand(byte(at + 1))) {
            readOnFromSecond(2, "packet of a command the instrument never sends");
            continue;
        }
        const qsizetype size = first + 2;
        if (left < size) {
            if (settled) {
                readOnFromSecond(left, "packet shorter than its count");
                continue;
            }
            pending_ = bytes.mid(at);
            if (at >= carried)
                firstMs_ = lastMs_;
            return;
        }
        const QByteArray packet = bytes.mid(at, size);
        // Damaged on the line: dropped whole, no byte of it taken for anything.
        if (Checksum(packet.chopped(1)) != static_cast<std::uint8_t>(packet.back())) {
            drop(packet, "packet whose checksum fails");
            misframed_ = true;
            at += size;
            continue;
        }
        items << Item{Item::Kind::Packet, packet};
        misframed_ = false;
        at += size;
    }
}

void PacketGatherer::drop(const QByteArray &bytes, const char *why)
{
    ++dropped_;
    qCWarning(lcBinary) << why << "- not taken, not acknowledged:" << bytes.left(64).toHex(' ');
}

} // namespace binproto

// --- sending ---------------------------------------------------------------------------------------------

namespace {
void appendLog(DeviceLink &device, const QString &line)
{
    if (QStringList *log = device.commLog())
        log->append(line);
}

// The packet text of a command on the link, with TBjb.EncodedValue filled as a side effect
// for the commands that carry a value.
// False when the port is closed: nothing can be sent. A command without a packet (unknown
// code, a value that does not encode) leaves the text empty and still costs its wake-ups.
bool prepareCommand(DeviceLink &device, int code, const QString &value, const QString &argA, const QString &argB,
                    QString &text)
{
    if (!device.serialOpen())
        return false;
    TBjb &link = *device.link();
    if (code == 1 || code == 26)
        (void)EncodeBinaryValue(link, value);
    text = binproto::CommandPacketText(code, link.ModuleNo, link.SignalCode, value, argA, argB);
    if (text.isEmpty())
        qCWarning(lcBinary) << "no packet for command" << code << "value" << value << argA << argB;
    return true;
}
} // namespace

bool EncodeBinaryValue(TBjb &link, const QString &valueText)
{
    const std::optional<binproto::ValueBytes> bytes = binproto::EncodeValue(valueText);
    if (!bytes)
        return false;
    link.EncodedValue = binproto::ValueEntries(*bytes);
    return true;
}

bool ParsePacketText(TBjb &link, const QString &text, QChar delimiter)
{
    const QByteArray bytes = binproto::PacketFromText(text, delimiter);
    // The outgoing half of the packet buffer ends where a received packet begins.
    if (bytes.isEmpty() || bytes.size() > kPacketInStart - 1)
        return false;
    int sum = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        link.PacketBuf[size_t(i)] = static_cast<std::uint8_t>(bytes.at(i));
        sum += static_cast<std::uint8_t>(bytes.at(i));
    }
    link.PacketSum = sum;
    link.PacketLast = int(bytes.size()) - 1;
    return true;
}

bool SendBinaryPacket(DeviceLink &device, const QString &text, QChar delimiter)
{
    TBjb &link = *device.link();
    if (!device.serialOpen() || !ParsePacketText(link, text, delimiter))
        return false;
    QByteArray packet;
    for (int i = 0; i <= link.PacketLast; ++i)
        packet += char(link.PacketBuf[size_t(i)]);
    packet += char(link.PacketSum & 0xFF);
    // One write per byte, as the instrument's receiver expects them.
    for (const char b : std::as_const(packet))
        device.SendByte(static_cast<quint8>(b));
    link.PacketHex = binproto::PacketHex(packet);
    appendLog(device, QStringLiteral("S: ") + link.PacketHex);
    return true;
}

bool SendBinaryCommand(DeviceLink &device, int code, const QString &value, const QString &argA, const QString &argB)
{
    TBjb &link = *device.link();
    QString text;
    if (!prepareCommand(device, code, value, argA, argB, text)) {
        // The port is closed (its line failed): nothing goes out, and the user hears of it as
        // of a text command on a lost link.
        ShowInfo(DeviceLink::NotConnectedMessage());
        return false;
    }
    // Whose command it is: the code that sends it, at its nesting of waits.
    const int nesting = devclock::nesting();
    // A stop that began while this command waited (for an answer, or the operation around it
    // between its commands) ends it: nothing more of it goes out after the stop.
    const DeviceLink::CommandScope scope(&device);
    const auto stopped = [&device] {
        if (!device.binaryCommandStopped())
            return false;
        qCInfo(lcBinary) << "command ended by a stop of the outputs";
        return true;
    };
    if (stopped())
        return false;
    QPointer<DeviceLink> alive(&device);
    // The line failed during a wait: the command is lost with it, which is said as the loss
    // of the link, not as a calibrator that did not acknowledge.
    const auto lineGone = [&device] {
        if (device.serialOpen())
            return false;
        qCInfo(lcBinary) << "line failed during a command";
        return true;
    };
    bool packetSent = false;
    // From its packet on until this returns, the command waits for its acknowledgement.
    struct AwaitingAck {
        QPointer<DeviceLink> device;
        ~AwaitingAck()
        {
            if (device)
                device->awaitAcknowledgement(false);
        }
    } awaiting{alive};
    // Bytes that came but wait to be settled (a byte of junk taken for a packet's count) may
    // hold the answer waited for: it is known once they are settled, before trying again.
    const auto settleWaiting = [&device](bool answered) {
        if (answered)
            return;
        const qint64 left = device.binarySettlesIn();
        if (left > 0)
            PumpDelay(int(left) + 1);
    };
    for (int attempt = 0; attempt < binproto::kCommandAttempts; ++attempt) {
        device.SendWake();
        PumpDelay(binproto::kWakeWaitMs);
        if (alive)
            settleWaiting(link.WakeAcked || (packetSent && link.CommandAcked));
        if (!alive || lineGone() || stopped())
            return false;
        // The acknowledgement of the packet sent last came after its wait, with the answer to
        // this wake or before it (a slow line, a USB adapter's latency): the instrument has
        // carried the command out, and sending it again would only do so once more.
        if (packetSent && link.CommandAcked)
            return true;
        if (!link.WakeAcked)
            continue;
        link.CommandAcked = false;
        if (!text.isEmpty())
            packetSent = SendBinaryPacket(device, text);
        device.awaitAcknowledgement(packetSent);
        PumpDelay(binproto::kAckWaitMs);
        if (alive)
            settleWaiting(link.CommandAcked);
        // An acknowledgement after a stop began may be the stop's own.
        if (!alive || stopped())
            return false;
        if (link.CommandAcked)
            return !text.isEmpty();
        if (lineGone())
            return false;
    }
    qCInfo(lcBinary) << "command" << code << "not acknowledged";
    if (!text.isEmpty())
        device.noteUnacknowledged(code, nesting);
    return false;
}

bool SendBinaryCommandOnce(DeviceLink &device, int code, const QString &value, const QString &argA, const QString &argB)
{
    TBjb &link = *device.link();
    QString text;
    if (!prepareCommand(device, code, value, argA, argB, text))
        return false;
    const DeviceLink::CommandScope scope(&device);
    QPointer<DeviceLink> alive(&device);
    for (int i = 0; i < binproto::kOnceWakes && !link.WakeAcked; ++i) {
        device.SendWake();
        PumpDelay(binproto::kOnceWakeWaitMs);
        if (!alive)
            return false;
    }
    return !text.isEmpty() && !device.binaryCommandStopped() && SendBinaryPacket(device, text);
}

namespace binproto {
const QString kNotAcknowledgedMessage = QStringLiteral("标准表没有确认收到指令，输出未设置，请检查标准表后重试！");
} // namespace binproto

UnacknowledgedNotice::UnacknowledgedNotice(DeviceLink *device, QObject *owner) : QObject(owner)
{
    if (!device)
        return;
    connect(device, &DeviceLink::commandNotAcknowledged, this, [this] {
        if (told_)
            return;
        told_ = true;
        ShowInfo(binproto::kNotAcknowledgedMessage);
    });
}

QString EncodeNameCodes(const QString &name)
{
    return binproto::NameCodes(name);
}

// --- receiving -------------------------------------------------------------------------------------------

namespace {
// Packet position k of the received packet (k = 1 is the command code).
constexpr int kPacketOffset = kPacketInStart - 1;
// The most packet positions the buffer holds.
constexpr int kLastPosition = kPacketBufSize - 1 - kPacketOffset;

const QString kReferencePrefix = QStringLiteral("参照值：");
const QString kNoProbe = QStringLiteral("没有安装测温探头或转接盒，无法切档！");

// Reading packet: byte 2 measurement code, 3..6 value, 8 over-range flag (above 15).
constexpr int kReadingOverRangeByte = 8;
constexpr int kOverRangeFlagLimit = 15;
// Notebook measurement over range: byte 4 = 255.
constexpr int kNotebookOverRange = 255;
constexpr int kMinYear = 2000; // the notebook's year byte counts from 2000
constexpr int kBinaryReadingLog = 2; // readings go into Tdm.rmcl2

// A notebook record being assembled from its six packets, then the rows of the download.
struct NotebookRow {
    QVariantMap columns;
    int number = 0;
    bool bad = false; // a packet of it was short: the row is not written
};

// What the binary parser keeps between packets on one device link (the rows the main window
// would hold in its query until the download ends).
class BinaryFamilyState : public QObject {
public:
    explicit BinaryFamilyState(QObject *parent) : QObject(parent), idle(new DeviceTimer(this))
    {
        idle->setSingleShot(true);
    }
    // A download that sends nothing for this long has stopped.
    DeviceTimer *idle;
    NotebookRow current;
    bool rowOpen = false;
    QList<NotebookRow> rows;
    int lastNumber = 0;
    int notebookId = 0;

    void reset(int id)
    {
        current = NotebookRow();
        rowOpen = false;
        rows.clear();
        lastNumber = 0;
        notebookId = id;
    }

    static BinaryFamilyState &of(DeviceLink &device)
    {
        static const QString name = QStringLiteral("binaryFamilyState");
        auto *state = dynamic_cast<BinaryFamilyState *>(device.findChild<QObject *>(name, Qt::FindDirectChildrenOnly));
        if (!state) {
            state = new BinaryFamilyState(&device);
            state->setObjectName(name);
        }
        return *state;
    }
};

// The received packet as the parser sees it: positions 1.. as far as they arrived.
class ReceivedPacket {
public:
    ReceivedPacket(const TBjb &link, const DeviceLink &device)
        : link_(link), count_(device.PacketHead), received_(std::min(device.PacketLength - 1, kLastPosition))
    {
    }
    int count() const { return count_; }
    int received() const { return received_; }
    bool has(int position) const { return position >= 1 && position <= received_; }
    int at(int position) const { return has(position) ? link_.PacketBuf[size_t(kPacketOffset + position)] : 0; }
    QString value(int position, int count) const
    {
        return has(position + count - 1) ? DecodeBinaryValue(link_, position, count) : QStringLiteral("0.00");
    }

private:
    const TBjb &link_;
    int count_;
    int received_;
};

// Identity text of the packet's bytes 2..last, without surrounding blanks and controls.
QString identityText(const ReceivedPacket &p, int last)
{
    QString id;
    for (int k = 2; k <= last && p.has(k); ++k)
        id += QChar(p.at(k));
    return textproto::TrimmedText(id);
}

bool realtimeOpen()
{
    return dm && dm->RealtimeOpen;
}

void parseReading(DeviceLink &device, TBjb &link, const ReceivedPacket &p)
{
    const QString value = p.at(kReadingOverRangeByte) > kOverRangeFlagLimit ? OverRangeMark() : p.value(3, 4);
    link.MeasureValue = value;
    link.MeasureStamp = link.StampReading();
    link.ReportStamps.append({link.MeasureStamp, device.TakeQuietSinceReport()});
    while (link.ReportStamps.size() > TBjb::kKeptReportStamps)
        link.ReportStamps.removeFirst();
    link.MeasureCode = QString::number(p.at(2));
    const QString &unit = link.MeasureUnit;
    if (unit.isEmpty() || unit == QLatin1String("V") || unit == QLatin1String("mV")) {
        if (p.at(2) == 1)
            link.MeasureUnit = QStringLiteral("V");
        else if (p.at(2) == 2)
            link.MeasureUnit = QStringLiteral("mV");
    }
    if (device.RtBinaryWindow && realtimeOpen()) {
        device.RtBinaryWindow->ShowMeasurement(value, link.MeasureUnit);
        AppendReadingLogRow(kBinaryReadingLog, {{QStringLiteral("sj"), ReadingLogTime()},
                                          {QStringLiteral("f"), ShownReading(value)},
                                          {QStringLiteral("dw"), link.MeasureUnit}});
    }
}

void parseReference(DeviceLink &device, TBjb &link, const ReceivedPacket &p)
{
    const QString v = p.value(4, 4);
    if (p.at(2) == 1) {
        link.ReferenceText = v;
        if (device.RtBinaryWindow && realtimeOpen())
            device.RtBinaryWindow->ShowReference(kReferencePrefix + v);
    } else {
        link.SecondValue = v;
        link.SecondStamp = link.StampReading();
        if (device.RtBinaryWindow)
            device.RtBinaryWindow->ShowSecondReference(kReferencePrefix + v);
    }
}

void parseIdentity(TBjb &link, const ReceivedPacket &p)
{
    // Binary-family identities begin with the model number: 4xx or 8xx.
    if (p.at(2) == '4' || p.at(2) == '8') {
        link.DeviceId = identityText(p, p.count());
        link.ModelCode = link.DeviceId.left(3);
        link.BuildModelSignalTypes();
        link.DeviceNumbers.clear();
    } else {
        link.DeviceId.clear();
    }
}

void parseDeviceNumber(TBjb &link, const ReceivedPacket &p)
{
    // A packet of count 2 ends the list.
    if (p.count() == 2) {
        HideWait();
        return;
    }
    if (!p.has(3 + binproto::kNameLength - 1)) {
        qCWarning(lcBinary) << "device number packet too short:" << p.received() << "bytes";
        return;
    }
    const QString number = DecodeNameCodes(link);
    if (number.isEmpty()) {
        qCWarning(lcBinary) << "device number packet without a number";
        return;
    }
    link.DeviceNumbers.append(number);
}

// Writes the downloaded rows in place of the notebook's old ones and sets its total, all or
// nothing; false when the database failed (it has shown the failing statement).
bool writeNotebook(const BinaryFamilyState &state)
{
    if (!dm || state.notebookId <= 0)
        return false;
    DbTransaction transaction(dm->ADOC);
    if (!transaction.active())
        return false;
    if (!dm->ExecSql(QStringLiteral("delete from jlbsub where fid=?"), {state.notebookId}))
        return false;
    static const QStringList columns{QStringLiteral("xh"),     QStringLiteral("rq"),     QStringLiteral("keyz"),
                                     QStringLiteral("cl_xh"),  QStringLiteral("cl_f"),   QStringLiteral("cl_dw"),
                                     QStringLiteral("cl_fz1"), QStringLiteral("cl_zt"),  QStringLiteral("sc_xh"),
                                     QStringLiteral("sc_f"),   QStringLiteral("sc_dw"),  QStringLiteral("sc_fz1")};
    const QString insert = QStringLiteral("insert into jlbsub (fid,%1) values (?%2)")
                               .arg(columns.join(QLatin1Char(',')), QStringLiteral(",?").repeated(columns.size()));
    for (const NotebookRow &row : state.rows) {
        QVariantList values{state.notebookId};
        for (const QString &c : columns)
            values << row.columns.value(c);
        if (!dm->ExecSql(insert, values))
            return false;
    }
    if (!dm->ExecSql(QStringLiteral("update jlb set zs=? where id=?"), {state.lastNumber, state.notebookId}))
        return false;
    return transaction.commit();
}

void finishNotebook(DeviceLink &device, TBjb &link)
{
    BinaryFamilyState &state = BinaryFamilyState::of(device);
    state.idle->stop();
    if (!writeNotebook(state))
        qCWarning(lcBinary) << "notebook" << state.notebookId << "not written";
    state.reset(0);
    HideWait();
    if (device.NotebookWindow)
        device.NotebookWindow->LoadNotebookTree();
    link.NotebookDownload = false;
}

void parseNotebookPacket(DeviceLink &device, TBjb &link, const ReceivedPacket &p)
{
    if (!link.NotebookDownload)
        return;
    BinaryFamilyState &waiting = BinaryFamilyState::of(device);
    if (waiting.idle->isActive())
        waiting.idle->start(); // the download goes on
    if (p.count() == 2) {
        const int marker = p.at(2);
        if (marker == 3 || marker == 4 || marker == 0x80)
            finishNotebook(device, link);
        return;
    }
    BinaryFamilyState &state = BinaryFamilyState::of(device);
    NotebookRow &row = state.current;
    // A short packet spoils its record but keeps the steps in line with the instrument.
    const auto need = [&](int last) {
        if (p.has(last))
            return true;
        row.bad = true;
        qCWarning(lcBinary) << "notebook packet of step" << link.NotebookStep << "too short";
        return false;
    };
    const auto typeOf = [&link](int code) { return link.FindSignalType(code, true); };

    switch (link.NotebookStep) {
    case 1: {
        row = NotebookRow();
        state.rowOpen = true;
        if (need(8)) {
            const tdw &type = typeOf(p.at(3));
            row.number = p.at(2);
            row.columns.insert(QStringLiteral("xh"), row.number);
            row.columns.insert(QStringLiteral("sc_xh"), type.Name);
            row.columns.insert(QStringLiteral("sc_dw"), type.Unit);
            row.columns.insert(QStringLiteral("sc_fz1"), QString());
            row.columns.insert(QStringLiteral("sc_f"), p.value(5, 4));
        }
        break;
    }
    case 2:
    case 3:
        break;
    case 4:
        if (need(8)) {
            const tdw &type = typeOf(p.at(3));
            row.columns.insert(QStringLiteral("cl_xh"), type.Name);
            row.columns.insert(QStringLiteral("cl_dw"), type.Unit);
            row.columns.insert(QStringLiteral("cl_fz1"), QString());
            if (p.at(4) == kNotebookOverRange) {
                row.columns.insert(QStringLiteral("cl_zt"), OverRangeText());
                row.columns.insert(QStringLiteral("cl_f"), QStringLiteral("0"));
            } else {
                row.columns.insert(QStringLiteral("cl_f"), p.value(5, 4));
            }
        }
        break;
    case 5:
        if (need(6))
            row.columns.insert(QStringLiteral("keyz"), p.value(3, 4));
        break;
    case 6: {
        link.NotebookStep = 1;
        if (!need(8) || !state.rowOpen || row.bad) {
            qCWarning(lcBinary) << "notebook record" << row.number << "dropped";
            state.rowOpen = false;
            return;
        }
        const QDate date(kMinYear + p.at(3), p.at(4), p.at(5));
        const QTime time(p.at(7), p.at(8), 0);
        state.rowOpen = false;
        if (!date.isValid() || !time.isValid()) {
            // A date that cannot exist: the record is left out, the download goes on.
            qCWarning(lcBinary) << "notebook record" << row.number << "with an impossible date dropped";
            return;
        }
        row.columns.insert(QStringLiteral("rq"), QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        state.rows.append(row);
        state.lastNumber = row.number;
        return;
    }
    default:
        return;
    }
    ++link.NotebookStep;
}
} // namespace

QString DecodeBinaryValue(const TBjb &link, int position, int count)
{
    if (position < 1 || count < 1 || position + count - 1 > kLastPosition)
        return QStringLiteral("0.00");
    return binproto::DecodeValue(link.PacketBuf.data() + kPacketOffset + position, count);
}

QString DecodeNameCodes(const TBjb &link)
{
    return binproto::DecodeNameCodes(link.PacketBuf.data() + kPacketOffset + 3);
}

void ParseBinaryPacket(DeviceLink &device)
{
    TBjb &link = *device.link();
    // A chunk longer than the buffer is no packet of the instrument (one holds at most 257).
    if (device.PacketLength - 1 > kLastPosition) {
        qCWarning(lcBinary) << "chunk of" << device.PacketLength << "bytes is no packet; dropped";
        return;
    }
    const ReceivedPacket p(link, device);
    if (!p.has(2))
        return; // the link hands over chunks of three bytes or more

    // The codes of binproto::kInstrumentCommands; the gatherer hands on no other.
    switch (p.at(1)) {
    case 2:
        if (p.has(kReadingOverRangeByte))
            parseReading(device, link, p);
        else
            qCWarning(lcBinary) << "reading packet too short";
        break;
    case 5:
        parseDeviceNumber(link, p);
        break;
    case 8:
        parseNotebookPacket(device, link, p);
        break;
    case 10:
        if (p.at(2) == 0xF0)
            ShowInfo(kNoProbe);
        else
            qCDebug(lcBinary) << "range answer" << p.value(2, 5);
        break;
    case 14:
        qCDebug(lcBinary) << "value answer" << p.value(2, 5);
        break;
    case 15:
        if (p.has(7))
            parseReference(device, link, p);
        break;
    case 39:
        parseIdentity(link, p);
        break;
    default:
        break;
    }
}

// --- notebook download -------------------------------------------------------------------------------

namespace {
// The id of the row found by the select, after appending it with the insert when missing.
int findOrAppend(const QString &select, const QString &insert, const QVariantList &params)
{
    for (int round = 0; round < 2; ++round) {
        QSqlQuery query(dm->ADOC);
        if (!dm->OpenQuery(query, select, params))
            return 0;
        if (query.next())
            return query.value(0).toInt();
        if (round == 0 && !dm->ExecSql(insert, params))
            return 0;
    }
    return 0;
}
} // namespace

int FindOrAppendNotebook(const QString &calibratorId, const QString &deviceNumber)
{
    if (!dm)
        return 0;
    const int calibrator = uploads::FindOrAppendCalibrator(calibratorId);
    if (calibrator <= 0)
        return 0;
    return findOrAppend(QStringLiteral("select id from jlb where fid=? and sbbh=? order by id limit 1"),
                        QStringLiteral("insert into jlb (fid,sbbh) values (?,?)"), {calibrator, deviceNumber});
}

QStringList ListNotebookDevices(DeviceLink &device, int waitMs, bool *acknowledged)
{
    TBjb &link = *device.link();
    link.DeviceNumbers.clear();
    QPointer<DeviceLink> alive(&device);
    const bool taken = SendBinaryCommand(device, 5);
    if (acknowledged)
        *acknowledged = taken;
    if (!alive || !taken)
        return QStringList();
    PumpDelay(waitMs);
    return link.DeviceNumbers;
}

bool StartBinaryNotebookDownload(DeviceLink &device, int notebookId, const QString &deviceNumber, int idleLimitMs)
{
    TBjb &link = *device.link();
    if (EncodeNameCodes(deviceNumber).isEmpty() || notebookId <= 0)
        return false;
    if (dm)
        dm->ImportNotebookId = notebookId;
    BinaryFamilyState &state = BinaryFamilyState::of(device);
    state.reset(notebookId);
    // A download whose end packet never comes ends after the wait: what came is not stored
    // (the notebook keeps its old entries) and the user is told.
    state.idle->disconnect();
    QObject::connect(state.idle, &DeviceTimer::timeout, &device, [&device] {
        TBjb &running = *device.link();
        if (!running.NotebookDownload)
            return;
        BinaryFamilyState &stopped = BinaryFamilyState::of(device);
        qCWarning(lcBinary) << "notebook download sent nothing for" << stopped.idle->interval() << "ms; given up";
        running.NotebookDownload = false;
        uploads::DropUnfilledNotebook(stopped.notebookId);
        stopped.reset(0);
        HideWait();
        if (device.NotebookWindow)
            device.NotebookWindow->LoadNotebookTree();
        ShowInfo(uploads::kNotebookDownloadStoppedMessage);
    });
    state.idle->start(idleLimitMs);
    // The state is set before the command: the first record may arrive during its wait.
    link.NotebookDownload = true;
    link.NotebookStep = 1;
    QPointer<DeviceLink> alive(&device);
    if (SendBinaryCommand(device, 8, deviceNumber))
        return true;
    if (alive && link.NotebookStep == 1 && BinaryFamilyState::of(device).rows.isEmpty()) {
        link.NotebookDownload = false;
        BinaryFamilyState::of(device).idle->stop();
        uploads::DropUnfilledNotebook(notebookId);
    }
    return false;
}
