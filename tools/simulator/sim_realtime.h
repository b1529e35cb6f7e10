#pragma once
// The real-time side of a text-protocol calibrator. "RTCI" puts it into real-time control (the
// single-module models get "COMO" before it, the modular ones not), in which it reports its
// measurement modules' readings by itself ("XMS", every streamIntervalMs); "RTCO" ends that.
// It answers a reading request "ULM" with one "XMS", the output-pressure request "UYL" with
// "XYL" and an output "OS" with "XOS".
//
// A modular model announces its modules with its identity: the "086" in its "XIDN" reply,
// the "026" in an "XID" frame that follows its "XIDN". A module identity holding "A" is an
// output module, one holding "B" a measurement module.
#include "sim_calibrator.h"

#include <QMap>
#include <QObject>
#include <QStringList>

class DeviceTimer;

namespace qksim {

struct SimReading {
    QString type = QStringLiteral("1");  // signal code
    QString value = QStringLiteral("0"); // reading, or the raw mV / Ω of a temperature type
    QString f5 = QStringLiteral("0");
    QString f6 = QStringLiteral("0");
    QString f7 = QStringLiteral("0");
};

class RealtimeDevice : public QObject {
    Q_OBJECT
public:
    explicit RealtimeDevice(SimCalibrator *device, QObject *parent = nullptr);

    // The modules of a modular model, slot 1 first; answered with the identity.
    void setModules(const QStringList &identities);
    QStringList modules() const { return modules_; }

    // What module n reports (single-module models: module 2).
    void setReading(int module, const SimReading &reading);
    QMap<int, SimReading> readings;

    // The output pressure and its range (kPa) answered to "UYL".
    QString outputPressure = QStringLiteral("101.325");
    QString pressureRange = QStringLiteral("700");

    int streamIntervalMs = 100;
    bool remote() const { return remote_; }
    int reportsSent = 0;

private:
    void onRequest(const QString &name);
    void sendReading(int module);
    void stream();

    SimCalibrator *device_;
    QStringList modules_;
    DeviceTimer *timer_;
    bool remote_ = false;
};

} // namespace qksim
