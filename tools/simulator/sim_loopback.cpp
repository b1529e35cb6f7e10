/*
 * Feeds what a simulated instrument puts out back into it as its own readings. For text and
 * old-protocol models, requests seen by SimCalibrator and values set by hand update the
 * RealtimeDevice readings or the reply lists of InstrumentState. For a binary model, a
 * BinaryReadingStream computes each reading from the value output last. Each constructor sets only
 * the pointers of its own family, so the setters test them before use.
 */
#include "sim_loopback.h"

#include "binary_device.h"
#include "sim_calibrator.h"
#include "sim_readings.h"
#include "sim_realtime.h"
#include "sim_streams.h"

namespace qksim {

namespace {
constexpr int kReadingDecimals = 4;  // how the instruments report an electrical reading
constexpr int kPressureDecimals = 3; // a pressure in kPa
const QString kVoltsWork = QStringLiteral("2");

QString readingText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}
} // namespace

// state_ has to be created before the connection below: its constructor connects to the same
// signal, and Qt calls direct slots in the order they were connected. So workCode is already up to
// date when this handler recomputes the readings.
LoopBack::LoopBack(SimCalibrator *device, RealtimeDevice *realtime)
    : QObject(device)
    , device_(device)
    , realtime_(realtime)
    , state_(new InstrumentState(device))
{
    // After the instrument state has taken the request (an old module's working type).
    connect(device, &SimCalibrator::requestReceived, this, [this] {
        const Request &r = device_->received.constLast();
        if (r.oldProtocol && r.name == QLatin1String("WORK"))
            refreshOldReadings();
        else if (!r.oldProtocol && r.name == QLatin1String("OS"))
            followOutput();
    }, Qt::DirectConnection);
    // Only modules already in the map start at 0.0000; one added later keeps its own value until
    // the next output.
    if (realtime_)
        for (auto it = realtime_->readings.begin(); it != realtime_->readings.end(); ++it)
            it->value = readingText(0, kReadingDecimals);
    setPressure(0);
}

LoopBack::LoopBack(BinaryDevice *device)
    : QObject(device)
    , stream_(new BinaryReadingStream(device))
{
    stream_->intervalMs = 1000;
    stream_->valueOf = [](double output) { return readingText(output, kReadingDecimals); };
}

void LoopBack::followOutput()
{
    // ":OS:module:type:value:..." puts the value out on that module.
    const Request &r = device_->received.constLast();
    bool ok = false;
    // With the fields 1, 2, 5.5 every module in the map then reads 5.5000. A missing field or one
    // that is no number leaves the readings as they were.
    const double value = r.fields.value(2).toDouble(&ok);
    if (!ok || !realtime_)
        return;
    for (auto it = realtime_->readings.begin(); it != realtime_->readings.end(); ++it)
        it->value = readingText(value, kReadingDecimals);
}

void LoopBack::setPressure(double kPa)
{
    pressureKpa_ = kPa;
    if (realtime_)
        realtime_->outputPressure = readingText(kPa, kPressureDecimals);
    if (state_)
        refreshOldReadings();
}

void LoopBack::setTransmitterRange(double lowKpa, double highKpa)
{
    lowKpa_ = lowKpa;
    highKpa_ = highKpa;
    if (state_)
        refreshOldReadings();
}

QString LoopBack::electricalReading() const
{
    // An empty or reversed range counts as fraction 0, which avoids dividing by zero and reads the
    // low end. With 0 to 1000 kPa and 250 applied, the fraction is 0.25 and the reading 8.0000 mA
    // or 2.0000 V. The fraction is not limited to 0 to 1.
    const double fraction = highKpa_ > lowKpa_ ? (pressureKpa_ - lowKpa_) / (highKpa_ - lowKpa_) : 0;
    if (state_ && state_->workCode == kVoltsWork)
        return readingText(1 + 4 * fraction, kReadingDecimals);
    return readingText(4 + 16 * fraction, kReadingDecimals);
}

void LoopBack::refreshOldReadings()
{
    // A text model answers its reading requests through its reporting side only.
    if (device_->protocol() != SimCalibrator::Protocol::OldAscii)
        return;
    // Past the module's range ("ORAN") it reads over range.
    const double low = device_->pressureRange.value(0).toDouble();
    const double high = device_->pressureRange.value(1).toDouble();
    const bool over = pressureKpa_ < low || pressureKpa_ > high;
    // One entry per list is enough, because InstrumentState repeats the last entry until the lists
    // are replaced here.
    state_->pressureReadings = {over ? QStringLiteral("OVER") : readingText(pressureKpa_, kPressureDecimals)};
    state_->measureReadings = {electricalReading()};
}

} // namespace qksim
