/*
 * Decides, at the moment a request arrives, what the simulated instrument will answer to it.
 * InstrumentState listens to SimCalibrator, follows outputs, remote operation and the working
 * type, and stores the reply in the device before the device looks one up. A measurement comes
 * from the first source that applies: the no-measurement switch, the measureOf function, then the
 * scripted list. In remote operation a timer also sends readings unasked, one interval behind.
 * BinaryRemoteState merely records the switching packets of the binary family.
 */
#include "sim_readings.h"

#include "binary_device.h"
#include "sim_calibrator.h"

#include "device_clock.h"

#include <optional>

namespace qksim {

namespace {
// An output "OS" on module 1 with a value: the value.
std::optional<double> outputOnModule1(const QStringList &fields)
{
    // value(0) gives an empty string when there are no fields, but at(2) below needs the size
    // check.
    if (fields.value(0) != QLatin1String("1") || fields.size() < 3)
        return std::nullopt;
    bool ok = false;
    const double value = fields.at(2).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}
} // namespace

InstrumentState::InstrumentState(SimCalibrator *device)
    : QObject(device)
    , device_(device)
    , reportTimer_(new DeviceTimer(this))
{
    // The answer is chosen when the request arrives, before the instrument looks it up.
    connect(device, &SimCalibrator::requestReceived, this, &InstrumentState::onRequest, Qt::DirectConnection);
    connect(device, &SimCalibrator::outputSet, this, [this](const QStringList &fields) {
        if (const std::optional<double> value = outputOnModule1(fields))
            lastOutput = *value;
    });
    connect(reportTimer_, &DeviceTimer::timeout, this, &InstrumentState::report);
}

// Sends the measurement taken one tick ago, then takes the next. If the output goes from 1 to 5
// between two ticks, the second tick still sends the reading for 1 and measures 5 for the third.
void InstrumentState::report()
{
    if (!measureOf || device_->silent)
        return;
    if (!measured_.isEmpty()) {
        device_->sendReport(SimCalibrator::textFrame(QStringLiteral("XMS"), {QStringLiteral("2"), measureCode, measured_}));
        ++reportsSent;
    }
    measured_ = measureOf(lastOutput);
}

QString InstrumentState::take(const QStringList &list, int &counter)
{
    // The counter keeps rising while the index stops at the last entry: three readings are given
    // out as entries 0, 1, 2, 2 and so on, and the counter still tells how many requests came.
    const int i = counter++;
    return list.isEmpty() ? QString() : list.at(qMin(i, int(list.size()) - 1));
}

void InstrumentState::onRequest()
{
    const Request &r = device_->received.constLast();
    if (!r.oldProtocol) {
        if (r.name == QLatin1String("RTCI") || r.name == QLatin1String("RTCO")) {
            remote = r.name == QLatin1String("RTCI");
            ++remoteSwitches;
            // A measurement from before the switch must not be reported, so the first tick after
            // RTCI only measures and sends nothing.
            measured_.clear();
            if (remote && reportEveryMs > 0)
                reportTimer_->start(reportEveryMs);
            else
                reportTimer_->stop();
        } else if (r.name == QLatin1String("OS")) {
            // When the device answers outputs itself, the outputSet signal updates lastOutput;
            // doing it here as well would put the output in effect too early.
            if (!device_->answerOutputs)
                if (const std::optional<double> value = outputOnModule1(r.fields))
                    lastOutput = *value;
        } else if (r.name == QLatin1String("ULM") && noValidMeasurement) {
            // The count is also the position in measureReadings: after two answers of this kind,
            // the list would go on at its third entry.
            ++measureRequests;
            device_->setTextReply(QStringLiteral("ULM"), QStringLiteral("XMS"),
                                  {QStringLiteral("2"), measureCode, QStringLiteral("???")});
        } else if (r.name == QLatin1String("ULM") && measureOf) {
            ++measureRequests;
            device_->setTextReply(QStringLiteral("ULM"), QStringLiteral("XMS"),
                                  {QStringLiteral("2"), measureCode, measureOf(lastOutput)});
        } else if (r.name == QLatin1String("ULM") && !measureReadings.isEmpty()) {
            // take raises measureRequests itself, so it is not raised here as in the branches
            // above.
            device_->setTextReply(QStringLiteral("ULM"), QStringLiteral("XMS"),
                                  {QStringLiteral("2"), measureCode, take(measureReadings, measureRequests)});
        } else if (r.name == QLatin1String("UYL") && !pressureReadings.isEmpty()) {
            device_->setTextReply(QStringLiteral("UYL"), QStringLiteral("XYL"),
                                  {QStringLiteral("12"), take(pressureReadings, pressureRequests),
                                   QStringLiteral("kPa"), pressureRangeKpa});
        }
        return;
    }
    // A WORK line with another verb leaves the working type alone; a written one without a field
    // empties it.
    if (r.verb == QLatin1String("W") && r.name == QLatin1String("WORK")) {
        workCode = r.fields.value(0);
    } else if (r.name == QLatin1String("MRMDD") && noValidMeasurement) {
        ++measureRequests;
        device_->setOldReply(QStringLiteral("MRMDD"), {QStringLiteral("???")});
    } else if (r.name == QLatin1String("MRMDD") && measureOf) {
        ++measureRequests;
        device_->setOldReply(QStringLiteral("MRMDD"), {measureOf(lastOutput)});
    } else if (r.name == QLatin1String("MRMDD") && !measureReadings.isEmpty()) {
        device_->setOldReply(QStringLiteral("MRMDD"), {take(measureReadings, measureRequests)});
    } else if (r.name == QLatin1String("MRMD") && !pressureReadings.isEmpty()) {
        device_->setOldReply(QStringLiteral("MRMD"), {take(pressureReadings, pressureRequests), QStringLiteral("KPA")});
    }
}

BinaryRemoteState::BinaryRemoteState(BinaryDevice *device)
    : QObject(device)
{
    connect(device, &BinaryDevice::packetReceived, this, [this](int code) {
        if (code != 14 && code != 25)
            return;
        // Both codes pass the test above, so anything but 14 is 25 here. Repeated switches are
        // recorded too, even if the state stays the same.
        remote = code == 14;
        switches << code;
    });
}

} // namespace qksim
