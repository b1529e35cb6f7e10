/*
 * Turns calibrator readings into numbered samples, keeps a run's base unit, extremes and decimal
 * masks, decides when a recording ends, and runs the requests of one timer tick. Timed and manual
 * samples share appendRow(), where the first sample fixes the base unit; appendTimed() then
 * corrects the value in place before masks and extremes are updated. load() rebuilds the same
 * state from stored samples. A tick sends its requests with a wait after each and takes the sample
 * last, so that the answers can arrive first.
 */
#include "monitor_rules.h"

#include "device_ops.h"
#include "numtext.h"
#include "publicfun.h"

#include <QScopedValueRollback>

namespace {
constexpr int kOldProtocolWaitMs = 250;  // the old calibrators answer each read within 250 ms
constexpr int kChannelReadWaitMs = 100;  // a 12-channel read-once record is answered within 100 ms

// "OVER" anywhere in the text, or the parsers' over-range mark, means over range; a text that is
// no number is stored as such too.
double ReadingValue(const QString &text)
{
    if (text.contains(QLatin1String("OVER")) || IsOverRange(text))
        return kOverRangeValue;
    double value = 0;
    return ParseDecimal(text.trimmed(), &value) ? value : kOverRangeValue;
}
} // namespace

double ToBaseUnitA(double value, const QString &unit, const QString &baseUnit)
{
    // With equal units the value passes unchanged; otherwise the base alone picks the direction: 5
    // becomes 5000 against "mV" and 0.005 against "V".
    if (unit == baseUnit)
        return value;
    if (baseUnit == QLatin1String("mV"))
        return value * 1000;
    if (baseUnit == QLatin1String("V"))
        return value / 1000;
    return value;
}

double ToBaseUnitB(double value, const QString &unit, const QString &baseUnit)
{
    if (unit == baseUnit)
        return value;
    return baseUnit == QLatin1String("mV") ? value * 1000 : value / 1000;
}

// The returned reference points into samples_, so appendTimed() can correct the stored value
// itself; it must not be held across the next append or clear().
MonitorSample &MonitorRun::appendRow(const MonitorReading &reading, const QTime &now)
{
    MonitorSample sample;
    sample.xh = next_++;
    sample.sj = now;
    sample.dw = reading.unit;
    // For a switch signal the unit column carries the contact state: a reading of 1 gives "断开",
    // another number "闭合".
    if (reading.switchSignal)
        sample.dw = ReadingValue(reading.value) == 1 ? QStringLiteral("断开") : QStringLiteral("闭合");
    sample.xssj = ReadingValue(reading.value);
    // xssj1 stays unset for the other protocols, and that is how later code tells that a sample
    // has no second measurement.
    if (reading.oldProtocol) {
        sample.xssj1 = ReadingValue(reading.secondValue);
        sample.dw1 = reading.secondUnit.left(10);
    }
    samples_.append(sample);
    if (samples_.size() == 1)
        base_ = samples_.first().dw;
    return samples_.last();
}

const MonitorSample &MonitorRun::appendTimed(const MonitorReading &reading, const QTime &now)
{
    MonitorSample &sample = appendRow(reading, now);
    // The over-range mark must not be scaled: -88888 / 1000 would be stored as an ordinary
    // -88.888.
    if (sample.xssj != kOverRangeValue) {
        // The calibrator reports some ranges in the other unit than it names.
        if (!reading.oldProtocol && reading.unit == QLatin1String("V") && reading.code == QLatin1String("2"))
            sample.xssj /= 1000;
        if (reading.unit == QLatin1String("mV") && reading.code == QLatin1String("1"))
            sample.xssj *= 1000;
    }
    // Done after the correction, so that the mask fits the value as stored and shown.
    growMask(mask1_, sample.xssj);
    if (sample.xssj1) {
        growMask(mask2_, *sample.xssj1);
        max2_ = std::max(max2_, *sample.xssj1);
        min2_ = std::min(min2_, *sample.xssj1);
    }
    const double v = ToBaseUnitB(sample.xssj, sample.dw, base_);
    max1_ = std::max(max1_, v);
    min1_ = std::min(min1_, v);
    return sample;
}

const MonitorSample &MonitorRun::appendManual(const MonitorReading &reading, const QTime &now)
{
    return appendRow(reading, now);
}

void MonitorRun::load(const QList<MonitorSample> &samples)
{
    clear();
    for (const MonitorSample &sample : samples) {
        samples_.append(sample);
        if (samples_.size() == 1)
            base_ = sample.dw;
        growMask(mask1_, sample.xssj);
        if (sample.xssj1) {
            growMask(mask2_, *sample.xssj1);
            max2_ = std::max(max2_, *sample.xssj1);
            min2_ = std::min(min2_, *sample.xssj1);
        } else if (mask1_.size() > mask2_.size()) {
            // Without a second value its mask follows the first one's whenever that is longer.
            mask2_ = mask1_;
        }
        const double v = ToBaseUnitA(sample.xssj, sample.dw, base_);
        max1_ = std::max(max1_, v);
        min1_ = std::min(min1_, v);
        // Numbering goes on after the highest stored number, gaps included: 1, 2, 5 continues with
        // 6.
        next_ = std::max(next_, sample.xh + 1);
    }
}

void MonitorRun::clear()
{
    samples_.clear();
    next_ = 1;
    base_.clear();
    max1_ = max2_ = kNoLargest;
    min1_ = min2_ = kNoSmallest;
    mask1_ = mask2_ = QStringLiteral("0");
}

double MonitorRun::chartValue(const MonitorSample &sample) const
{
    return ToBaseUnitB(sample.xssj, sample.dw, base_);
}

void MonitorRun::growMask(QString &mask, double value)
{
    const QString m = FloatFormatMask(GeneralNumberText(value));
    // A mask is replaced by a longer one only, so "0.00" survives a later value that needs just
    // "0".
    if (m.size() > mask.size())
        mask = m;
}

QString MonitorRun::extremesLabel() const
{
    if (max1_ == kNoLargest)
        return {};
    return QStringLiteral("Max:%1 Min:%2(%3)").arg(GeneralNumberText(max1_), GeneralNumberText(min1_), base_);
}

QString MonitorRun::extremesLabelTwo(bool loaded) const
{
    if (max2_ == kNoLargest)
        return {};
    if (loaded)
        return QStringLiteral("最大值:%1   最小值:%2").arg(GeneralNumberText(max2_), GeneralNumberText(min2_));
    return QStringLiteral("Max:%1 Min:%2").arg(GeneralNumberText(max2_), GeneralNumberText(min2_));
}

void AutoEnd::configure(bool enabled, int amount, const QString &unit)
{
    enabled_ = enabled;
    amount_ = amount;
    unit_ = unit;
}

void AutoEnd::start(const QDateTime &now)
{
    started_ = now;
    count_ = 0;
}

// The end is tested only when a sample is taken. With 3 "秒", a sample at 2990 ms goes on and one
// at 3990 ms ends the run.
bool AutoEnd::sampleTaken(const QDateTime &now)
{
    if (!enabled_)
        return false;
    const double ms = double(started_.msecsTo(now));
    if (unit_ == QStringLiteral("分"))
        return ms / 60000.0 >= amount_;
    if (unit_ == QStringLiteral("秒"))
        return ms / 1000.0 >= amount_;
    // A unit that is neither minutes nor seconds counts samples: an amount of 3 ends on the third.
    return ++count_ >= amount_;
}

QList<MonitorRequest> MonitorTickRequests(bool oldProtocol, bool multiChannel)
{
    if (oldProtocol)
        return {{MonitorRequest::Text, QStringLiteral("1:R:MRMD:0:\n\r"), kOldProtocolWaitMs},
                {MonitorRequest::Text, QStringLiteral("1:R:MRMDD:0:\n\r"), kOldProtocolWaitMs}};
    if (multiChannel)
        return {{MonitorRequest::ChannelRecord, QString(), kChannelReadWaitMs}};
    return {};
}

bool MonitorTicker::tick(bool oldProtocol, bool multiChannel)
{
    if (busy_)
        return false;
    // busy_ falls back to false on every way out, an exception included.
    QScopedValueRollback<bool> guard(busy_, true);
    for (const MonitorRequest &request : MonitorTickRequests(oldProtocol, multiChannel)) {
        if (send)
            send(request);
        if (wait)
            wait(request.waitMs);
    }
    // Still under the guard, so a tick arriving while the sample is taken is refused too.
    if (takeSample)
        takeSample();
    return true;
}
