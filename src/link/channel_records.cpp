/*
 * Builds the fixed-size records sent to a 12-channel calibrator over HID and decodes the reports
 * it returns. Callers clear the link's outgoing buffer, append settings or queries, then send,
 * which splits a longer buffer over two reports; sending does not empty it. Incoming reports
 * update the link's channel slots, and new readings also reach the realtime window and its log. A
 * channel list must be parsed first, because it supplies the kind that decides a setting's layout
 * and the presence mark without which a channel's reports are skipped.
 */
#include "channel_records.h"

#include "dblink.h"
#include "device_link.h"
#include "numtext.h"
#include "reading_log.h"
#include "calibrator_state.h"
#include "text_codec.h"

#include <QHash>
#include <QLoggingCategory>

#include <cmath>
#include <limits>

// The default threshold is warning, so dropped records are logged while the info message about
// ignored channels stays hidden unless the category is enabled.
Q_LOGGING_CATEGORY(lcChannels, "link.channels", QtWarningMsg)

namespace chanproto {

// Gives the factor that turns a setting into the integer sent for its type; a type not listed is
// sent in whole units. Type 0 with 4.1234 gives 41234, which travels as 00 00 A1 12.
int OutputScale(int typeCode)
{
    switch (typeCode) {
    case 0: case 1: case 6: case 7: case 8: case 11:
        return 10000;
    case 2: case 3:
        return 1000000;
    case 4: case 5: case 13:
        return 100000;
    case 9:
        return 100;
    case 10: case 12:
        return 1000;
    default:
        return 1;
    }
}

namespace {
// The product reduced to what it means in decimals (15 significant digits, then 6 decimals),
// so 4.1 × 100000 = 409999.99999999994 counts as 410000, then rounded to an integer that
// four bytes hold.
bool scaled(double value, int scale, double (*toInteger)(double), std::int64_t &result)
{
    const double product = RoundDecimal(value * scale, 6);
    if (!std::isfinite(product))
        return false;
    const double v = toInteger(product);
    // The accepted range joins signed and unsigned 32-bit values, so the later cast to four bytes
    // loses nothing. Settings, which are signed, are narrowed further by FitsSettingValue.
    if (v < double(std::numeric_limits<std::int32_t>::min()) || v > double(std::numeric_limits<std::uint32_t>::max()))
        return false;
    result = std::int64_t(v);
    return true;
}
} // namespace

// Rounds towards minus infinity and keeps the sign: a product of -1.5 becomes -2. False means the
// product is not finite or does not fit, and result is then left untouched.
bool ScaledDown(double value, int scale, std::int64_t &result)
{
    return scaled(value, scale, [](double v) { return std::floor(v); }, result);
}

// Both ends are exclusive. The check matters because a negative setting gives up the top four bits
// of its first value byte to the sign mark.
bool FitsSettingValue(std::int64_t scaled)
{
    return scaled > -kSettingValueLimit && scaled < kSettingValueLimit;
}

// Scales the magnitude only and rounds it up, so a product of -12.3 becomes 13. The caller has to
// carry the sign separately.
bool ScaledUp(double value, int scale, std::int64_t &result)
{
    return scaled(std::fabs(value), scale, [](double v) { return std::ceil(v); }, result);
}

// Copies one report's worth of the buffer starting at from, which must not be negative since only
// the upper ends are checked. Data begins at index 1, after a zero byte, and positions beyond the
// valid length stay zero, so old buffer contents are not sent.
QByteArray OutputReport(const std::uint8_t *buffer, int bufferSize, int validLength, int from)
{
    QByteArray report(1 + kReportBytes + 1, '\0');
    for (int i = 0; i < kReportBytes; ++i) {
        const int at = from + i;
        if (at < validLength && at < bufferSize)
            report[1 + i] = char(buffer[at]);
    }
    return report;
}

} // namespace chanproto

namespace {
using namespace chanproto;

void putBigEndian(std::uint8_t *at, std::uint32_t v)
{
    at[0] = std::uint8_t(v >> 24);
    at[1] = std::uint8_t(v >> 16);
    at[2] = std::uint8_t(v >> 8);
    at[3] = std::uint8_t(v);
}

std::uint8_t selectorBits(int selector)
{
    return selector == 1 ? kSelector1 : selector == 2 ? kSelector2 : 0;
}

// Room for one more record in the outgoing buffer.
std::uint8_t *nextRecord(TBjb &link)
{
    // Sixteen 10-byte records fit in the 163 bytes; at length 160 the next one is refused. The
    // length is not advanced here: the caller does that once its record is written.
    if (link.ChannelLen < 0 || link.ChannelLen + kRecordSize > kChannelBufSize) {
        qCWarning(lcChannels) << "channel buffer full; record dropped";
        return nullptr;
    }
    std::uint8_t *record = link.ChannelBuf.data() + link.ChannelLen;
    std::fill(record, record + kRecordSize, 0);
    return record;
}

// Each byte as two hexadecimal digits and a blank, as the log keeps channel reports.
QString hexBytes(const QByteArray &bytes, int count)
{
    const QByteArray shown = bytes.left(count);
    // The trailing blank lets the dumps of two reports be joined directly into one log line.
    return shown.isEmpty() ? QString() : textproto::HexBytes(shown) + QLatin1Char(' ');
}

QString hexBytes(const std::uint8_t *bytes, int count)
{
    return hexBytes(QByteArray(reinterpret_cast<const char *>(bytes), count), count);
}

// Characters of record bytes, up to the first zero byte.
QString recordText(const std::uint8_t *bytes, int count)
{
    QString text;
    for (int i = 0; i < count && bytes[i] != 0; ++i)
        text += QChar(bytes[i]);
    return text;
}

bool isChannel(int c)
{
    return c >= 1 && c <= kChannelCount;
}

// Reading of an input channel: types 0 and 1 in 1e-5, 2 and 3 in 1e-4, odd types negative.
// The instrument sends no other types; they are ignored.
bool applyInputReading(Ttd &channel, const std::uint8_t *record)
{
    // Only the low four bits hold the type. A higher type is refused before the channel changes,
    // so its previous reading stays.
    const int type = record[3] & 0x0F;
    if (type > 3)
        return false;
    channel.TypeCode = type;
    const auto raw = std::int32_t(std::uint32_t(record[4]) << 24 | std::uint32_t(record[5]) << 16
                                  | std::uint32_t(record[6]) << 8 | std::uint32_t(record[7]));
    // Value bytes 00 01 86 A0 are 100000: type 0 reads 1, type 1 reads -1, type 2 reads 10 and
    // type 3 reads -10.
    double value = raw / (type < 2 ? 100000.0 : 10000.0);
    if (type % 2 == 1)
        value = -value;
    channel.Value = value;
    channel.ReadingText = channel.ValueFormat.isEmpty() ? GeneralNumberText(value) : FormatFloat(channel.ValueFormat, value);
    return true;
}

void applySwitches(Ttd &channel, const std::uint8_t *record)
{
    // Received bits are read most significant first, so 0x80 in byte 4 means switch 1 is on and
    // the other seven of that byte are off.
    const QString bits = ByteToBits(record[4]) + ByteToBits(record[5]);
    for (int i = 0; i < 16; ++i)
        channel.Switches[size_t(i)] = bits.at(i) == QLatin1Char('1') ? 1 : 0;
    channel.ReadingText = bits;
}

// The reading into the open 12-channel window and its channel's reading log.
void showReading(DeviceLink &device, int n, const Ttd &channel)
{
    ChannelRealtimeView *view = device.RtChannelWindow;
    if (!view)
        return;
    // The text display and the log row depend on the realtime flag, whereas the switch display
    // below is refreshed whenever the window exists.
    if (dm && dm->RealtimeOpen) {
        view->ShowChannelReading(n, channel.ReadingText);
        QHash<QString, QString> row{{QStringLiteral("sj"), ReadingLogTime()},
                                    {QStringLiteral("f"), channel.ReadingText},
                                    {QStringLiteral("dw"), view->ChannelUnit(n)}};
        if (channel.Kind == KindSwitchInputChannel)
            for (int i = 0; i < 16; ++i)
                row.insert(QStringLiteral("f%1").arg(i + 1), QString::number(channel.Switches[size_t(i)]));
        view->ShowLogCount(n, AppendReadingLogRow(n, row));
    }
    if (channel.Kind == KindSwitchInputChannel)
        view->ShowSwitches(n, channel.Switches);
}
} // namespace

void ClearChannelRecords(TBjb &link)
{
    link.ChannelBuf.fill(0);
    link.ChannelLen = 0;
}

// Encodes one setting according to the channel's kind, as reported by the instrument; a channel
// with no known kind is refused. False means that nothing was added to the outgoing buffer. Mode
// and value matter only for analog outputs, and switches only for the switch kinds.
bool AddChannelRecord(TBjb &link, int channel, int typeCode, double value, int mode, bool flag, int selector,
                      const QString &switches)
{
    if (!isChannel(channel))
        return false;
    Ttd &target = link.Module(channel);
    // Stored before the value is checked, so the channel keeps the new type code even when the
    // call returns false.
    target.TypeCode = typeCode;
    // The record is assembled locally and copied only when complete, so a refused value leaves no
    // partial record in the buffer.
    std::uint8_t record[kRecordSize] = {};
    record[0] = std::uint8_t(channel);
    const auto switchBytes = [&] {
        record[4] = BitsToByte(switches.left(8));
        record[5] = BitsToByte(switches.mid(8, 8));
    };
    switch (target.Kind) {
    case KindAnalogOutputChannel: {
        std::int64_t scaled = 0;
        if (mode == 3) {
            const bool thermocouple = !flag;
            record[1] = kTemperature;
            record[2] = flag ? 1 : 0;
            // Reduces the code to 0..99 even when it is negative: 128 becomes 28 and -3 becomes
            // 97.
            record[3] = std::uint8_t(((typeCode % 100) + 100) % 100);
            if (thermocouple && link.MainLink().InternalCjc)
                record[3] += kTypeOption;
            if (!ScaledUp(value, kTemperatureScale, scaled))
                return false;
            putBigEndian(record + 4, std::uint32_t(scaled));
            // Temperatures are sent as a magnitude with a sign mark, unlike settings, which start
            // from two's complement.
            if (value < 0)
                record[4] |= kNegativeTemperature;
        } else if (mode == 0) {
            record[1] = kSetting;
            record[2] = 2;
            record[3] = std::uint8_t(typeCode);
            if (!ScaledDown(value, OutputScale(typeCode), scaled) || !FitsSettingValue(scaled))
                return false;
            putBigEndian(record + 4, std::uint32_t(scaled));
            // The top four bits are replaced by the sign mark and the lower 28 stay in two's
            // complement. For -41234 the bytes are FF FF 5E EE before the mark, and only the first
            // one changes.
            if (scaled < 0)
                record[4] = std::uint8_t((record[4] & 0x0F) | kNegativeSetting);
        } else {
            return false;
        }
        break;
    }
    case KindAnalogInputChannel:
        record[2] = std::uint8_t((flag ? 1 : 0) + selectorBits(selector));
        record[3] = std::uint8_t(typeCode);
        break;
    case KindSwitchOutputChannel:
        record[3] = std::uint8_t(typeCode + (flag ? kTypeOption : 0));
        switchBytes();
        break;
    case KindSwitchInputChannel:
        record[2] = selectorBits(selector);
        record[3] = std::uint8_t(typeCode + (flag ? kTypeOption : 0));
        switchBytes();
        break;
    default:
        return false;
    }
    std::uint8_t *at = nextRecord(link);
    if (!at)
        return false;
    std::copy(record, record + kRecordSize, at);
    link.ChannelLen += kRecordSize;
    return true;
}

// Channel 0 is accepted here, unlike for settings: the channel list and the instrument's identity
// come back in reports that start with 0. No channel kind is needed, so queries can go out before
// the list is known.
bool AddChannelQuery(TBjb &link, int channel, std::uint8_t command, std::uint8_t flag)
{
    if (channel < 0 || channel > kChannelCount)
        return false;
    std::uint8_t *at = nextRecord(link);
    if (!at)
        return false;
    at[0] = std::uint8_t(channel);
    at[1] = command;
    at[2] = flag;
    link.ChannelLen += kRecordSize;
    return true;
}

bool SendChannelRecords(DeviceLink &device)
{
    // Without the HID device nothing is logged or written, and the records remain in the buffer.
    TBjb &link = *device.link();
    if (!link.HidPresent)
        return false;
    const int valid = std::clamp(link.ChannelLen, 0, kChannelBufSize);
    const QByteArray first = OutputReport(link.ChannelBuf.data(), kChannelBufSize, valid, 0);
    QStringList *log = device.commLog();
    const QString firstHex = hexBytes(first, kLoggedReportBytes);
    if (log)
        log->append(QStringLiteral("S: ") + firstHex);
    bool written = device.writeHidOutputReport(first);
    if (valid > kOneReportLimit) {
        const QByteArray second = OutputReport(link.ChannelBuf.data(), kChannelBufSize, valid, kSecondReportFrom);
        if (log)
            log->append(QStringLiteral("S: ") + firstHex + hexBytes(second, kLoggedReportBytes));
        // The write stands before the && so that the second report goes out even when the first
        // failed; the result is true only if both succeeded.
        written = device.writeHidOutputReport(second) && written;
    }
    return written;
}

// Takes the command from the first record and applies it to the whole report, while each later
// record names its own channel. A report shorter than one record is logged and otherwise ignored.
void ParseChannelRecords(DeviceLink &device)
{
    TBjb &link = *device.link();
    const std::uint8_t *in = link.ChannelInBuf.data();
    // The receive path keeps at most six records (60 bytes); never read past the buffer.
    const int length = std::clamp(link.ChannelInLen, 0, kChannelInBufSize - 1);
    // One byte beyond the counted length is logged as well; the clamp to one less than the buffer
    // size leaves room for it.
    if (QStringList *log = device.commLog())
        log->append(QStringLiteral("R: ") + hexBytes(in, length + 1));
    const int records = length / kRecordSize;
    if (records == 0)
        return;
    const int first = in[0];
    const int command = in[1];

    if (first == 0) {
        if (command == kChannelList) {
            for (int i = 0; i < records; ++i) {
                const std::uint8_t *r = in + i * kRecordSize;
                if (!isChannel(r[2]))
                    continue;
                Ttd &channel = link.Module(r[2]);
                channel.Present = true;
                // The kind comes straight from the instrument and must be set before the signal
                // types are built, since they are chosen by it.
                channel.Kind = r[3];
                BuildModuleSignalTypes(channel);
            }
        } else if (command == kIdentity) {
            // The identity text runs on across record boundaries, so it is read from the whole
            // report rather than record by record.
            link.DeviceId = textproto::TrimmedText(recordText(in + 2, length - 2));
            link.MainLink().ModelCode = QStringLiteral("096");
        }
        return;
    }
    if (!isChannel(first)) {
        qCInfo(lcChannels) << "report of channel" << first << "ignored";
        return;
    }
    for (int i = 0; i < records; ++i) {
        const std::uint8_t *r = in + i * kRecordSize;
        const int n = r[0];
        // Channels the instrument has not listed are skipped one at a time; the other records of
        // the report still count.
        if (!isChannel(n) || !link.Module(n).Present)
            continue;
        Ttd &channel = link.Module(n);
        if (command == kIdentity) {
            channel.Id = recordText(r + 2, 8);
        } else if (command == kCompensation && in[2] == 1) {
            // The two bytes are an unsigned count of hundredths: 09 C4 is 2500, which gives 25.0.
            channel.CjcValue = (r[4] * 256 + r[5]) / 100.0;
        } else if (command == kSetting && (r[0] != 0 || r[1] != 0)) {
            if (channel.Kind == KindAnalogInputChannel) {
                if (!applyInputReading(channel, r))
                    continue;
            } else if (channel.Kind == KindSwitchInputChannel) {
                applySwitches(channel, r);
            } else {
                continue;
            }
            // Reached only when a reading was really stored; the skipped cases above keep their
            // old stamp, so an old value cannot pass for a new one.
            channel.Stamp = link.StampReading();
            showReading(device, n, channel);
        }
    }
}
