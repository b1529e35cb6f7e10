/*
 * Keeps a table of module readings and sends them as raw frames, on request or repeatedly during
 * real-time control. onRequest answers each text request by its name and starts or stops the
 * timer, whose ticks send the whole table. It also builds the identity answer of modular models.
 * While the device is silent, requests and ticks pass without effect.
 */
#include "sim_realtime.h"

#include "sim_uploads.h"

#include "device_clock.h"

namespace qksim {

RealtimeDevice::RealtimeDevice(SimCalibrator *device, QObject *parent)
    : QObject(parent), device_(device), timer_(new DeviceTimer(this))
{
    connect(device, &SimCalibrator::requestReceived, this, &RealtimeDevice::onRequest);
    connect(timer_, &DeviceTimer::timeout, this, &RealtimeDevice::stream);
}

void RealtimeDevice::setModules(const QStringList &identities)
{
    modules_ = identities;
    // The identity answer is built here, with the modules.
    device_->setNoReply(QStringLiteral("IDN"));
}

void RealtimeDevice::setReading(int module, const SimReading &reading)
{
    readings.insert(module, reading);
}

void RealtimeDevice::sendReading(int module)
{
    const SimReading r = readings.value(module);
    device_->sendRaw(replies::reading(QString::number(module), r.type, r.value, r.f5, r.f6, r.f7));
    ++reportsSent;
}

void RealtimeDevice::stream()
{
    if (device_->silent)
        return;
    // QMap iterates by ascending key, so the reports of a tick go out in order of module number.
    for (auto it = readings.cbegin(); it != readings.cend(); ++it)
        sendReading(it.key());
}

void RealtimeDevice::onRequest(const QString &name)
{
    if (device_->silent || device_->received.isEmpty())
        return;
    // The signal carries only the name; protocol and fields come from the newest entry in
    // received, which is why an empty list is turned away above.
    const Request &request = device_->received.last();
    if (request.oldProtocol)
        return;
    const QString model = device_->identity().left(3);
    if (name == QLatin1String("IDN") && !modules_.isEmpty()) {
        if (model == QLatin1String("086")) {
            device_->sendRaw(replies::identity(device_->identity(), modules_));
        } else {
            // Both frames go out in a single call, so nothing can come between the identity and
            // its module list.
            device_->sendRaw(replies::identity(device_->identity()) + replies::moduleList(modules_));
        }
    } else if (name == QLatin1String("RTCI")) {
        remote_ = true;
        // The interval is read here, so a changed streamIntervalMs takes effect with the next
        // RTCI.
        timer_->start(streamIntervalMs);
    } else if (name == QLatin1String("RTCO")) {
        remote_ = false;
        timer_->stop();
    } else if (name == QLatin1String("ULM")) {
        // A missing or non-numeric module becomes 0, which is answered only if the table has an
        // entry 0.
        const int module = request.fields.value(0).toInt();
        if (readings.contains(module))
            sendReading(module);
    } else if (name == QLatin1String("UYL")) {
        device_->sendRaw(replies::outputPressure(outputPressure, pressureRange));
    } else if (name == QLatin1String("OS") && request.fields.size() >= 2 && !device_->answerOutputs) {
        // (With answerOutputs the instrument itself answers an output once it is set.)
        device_->sendRaw(replies::outputState(request.fields.at(0), request.fields.at(1)));
    }
}

} // namespace qksim
