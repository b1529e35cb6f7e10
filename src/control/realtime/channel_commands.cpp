/*
 * Builds the records the 12-channel window sends and puts them into the link's buffer. Most
 * actions are first described as ChannelRecordArgs, which AddChannelRecords hands on one by one;
 * the sampling-rate record is ten raw bytes and takes the buffer for itself. Nothing is sent here,
 * so the caller clears the buffer before adding records and sends it afterwards.
 */
#include "channel_commands.h"

#include "channel_records.h"

#include <cmath>

namespace {
const QString kAllSwitchesOn = QStringLiteral("1111111111111111");
constexpr std::uint8_t kSampleRateCommand = 0x50;
constexpr int kRtdCodesFrom = 200;
} // namespace

ChannelRecordArgs ChannelActionRecord(ChannelAction action, int kind, int typeCode, bool loop24V)
{
    ChannelRecordArgs r;
    const bool switchInput = kind == KindSwitchInputChannel;
    if (switchInput) {
        r.typeCode = 1;
        r.flag = loop24V;
        r.switches = kAllSwitchesOn;
    } else {
        // A switch output changes its type with every switch off: only its switch-output
        // record sets them.
        r.typeCode = typeCode;
    }
    switch (action) {
    case ChannelAction::ReadOnce:
        r.selector = 1;
        break;
    case ChannelAction::Continuous:
        r.selector = 2;
        break;
    case ChannelAction::Type:
    case ChannelAction::Stop:
        // Both keep selector 0, so a stop is the same record as a type change.
        break;
    }
    return r;
}

ChannelRecordArgs SwitchOutputRecord(bool loop24V, const QString &switches)
{
    ChannelRecordArgs r;
    r.typeCode = 1;
    r.flag = loop24V;
    r.selector = 1;
    r.switches = switches;
    return r;
}

QList<ChannelRecordArgs> AnalogOutputRecords(int typeCode, double value, double pulsePeak, int pulseCount)
{
    ChannelRecordArgs r;
    r.value = value;
    if (typeCode >= kTemperatureTypeFrom) {
        r.typeCode = typeCode % 100;
        r.mode = 3;
        // Integer division turns the flag on for codes 200 to 399: code 203 gives type 3 with the
        // flag on, code 151 gives type 51 with it off.
        r.flag = typeCode / kRtdCodesFrom == 1;
        return {r};
    }
    r.typeCode = typeCode;
    if (typeCode != kFrequencyCode)
        return {r};
    ChannelRecordArgs peak;
    peak.typeCode = kPeakVoltageCode;
    peak.value = pulsePeak;
    ChannelRecordArgs count;
    count.typeCode = kPulseCountCode;
    count.value = pulseCount;
    return {r, peak, count};
}

bool AddChannelRecords(TBjb &link, int channel, const QList<ChannelRecordArgs> &records)
{
    // Stops at the first refusal and leaves the records added before it in the buffer, so the
    // caller has to clear them.
    for (const ChannelRecordArgs &r : records)
        if (!AddChannelRecord(link, channel, r.typeCode, r.value, r.mode, r.flag, r.selector, r.switches))
            return false;
    return true;
}

int SampleRateCode(const QString &rateText)
{
    static const QList<QPair<QString, int>> codes{
        {"2.5", 0}, {"5", 1}, {"10", 2}, {"20", 3}, {"40", 4}, {"80", 5},
        {"100", 11}, {"400", 13}, {"800", 14}, {"1000", 17}, {"2000", 18},
    };
    const QString text = rateText.trimmed();
    for (const auto &c : codes)
        if (c.first == text)
            return c.second;
    // The same code as "2.5", so an unlisted text cannot be told from that rate.
    return 0;
}

std::array<std::uint8_t, 10> SampleRateRecord(int channel, int typeCode, const QString &rateText)
{
    // The bytes not set below stay 0. Channel 8 with type code 2 and rate "2000" gives 8, 0x50, 2,
    // 18 and six zeros.
    std::array<std::uint8_t, 10> r{};
    r[0] = std::uint8_t(channel);
    r[1] = kSampleRateCommand;
    r[2] = typeCode == 0 ? 1 : typeCode == 2 ? 2 : 0;
    r[3] = std::uint8_t(SampleRateCode(rateText));
    return r;
}

void PutSingleRecord(TBjb &link, const std::array<std::uint8_t, 10> &record)
{
    ClearChannelRecords(link);
    std::copy(record.begin(), record.end(), link.ChannelBuf.begin());
    link.ChannelLen = int(record.size());
}

QString TwoDigitText(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
