#pragma once
// What the run windows need of a simulated instrument beyond scripted answers: readings that
// change from one request to the next, the remote-operation state, and the working type of an
// old pressure module. Attached to a simulated instrument; it answers through it.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DeviceTimer;

namespace qksim {

class BinaryDevice;
class SimCalibrator;

class InstrumentState : public QObject {
    Q_OBJECT
public:
    explicit InstrumentState(SimCalibrator *device);

    // Readings given out one per request in order; the last one repeats. Text protocol: "ULM"
    // is answered with a reading of measuring module 2 ("XMS") and "UYL" with the output
    // pressure ("XYL", in kPa of the range below); old protocol: "MRMDD" electrical, "MRMD"
    // pressure ("OVER" for over range).
    QStringList measureReadings;
    QStringList pressureReadings;
    // Text protocol: when set, "ULM" is answered with the reading of the instrument under test
    // for the value output last ("OS" on module 1), instead of the list above: what it measures
    // when the request comes. With the instrument's answerOutputs, an output is in effect from
    // when its answer goes out (SimCalibrator::outputSet), else from when it came.
    // The old protocol's "MRMDD" is answered the same way (an old module outputs nothing: the
    // function gives what the instrument under test measures now).
    std::function<QString(double output)> measureOf;
    double lastOutput = 0;
    // Text protocol, with measureOf: in remote operation ("RTCI" until "RTCO") the instrument
    // reports module 2's reading ("XMS") by itself every reportEveryMs (0: never). A measurement
    // takes one report interval: each report holds what was measured at the report before, so
    // the first report after an output took effect may still hold the output before.
    int reportEveryMs = 0;
    int reportsSent = 0;
    QString measureCode = QStringLiteral("4");   // type code reported with a text reading
    // The instrument has no valid measurement: every reading request is answered "???", the
    // single-module models' word for it (text "XMS", old protocol "MRMDD").
    bool noValidMeasurement = false;
    QString pressureRangeKpa = QStringLiteral("1000");
    int measureRequests = 0;
    int pressureRequests = 0;

    // Remote operation: "RTCI" on, "RTCO" off.
    bool remote = false;
    int remoteSwitches = 0;
    // Old pressure module: the working type of the last "W:WORK" line (empty before one).
    QString workCode;

private:
    void onRequest();
    void report();
    QString take(const QStringList &list, int &counter);
    SimCalibrator *device_;
    DeviceTimer *reportTimer_;
    QString measured_; // the measurement the next report holds
};

// Remote operation of a binary-family instrument: command 14 on, 25 off.
class BinaryRemoteState : public QObject {
    Q_OBJECT
public:
    explicit BinaryRemoteState(BinaryDevice *device);
    bool remote = false;
    QList<int> switches; // 14 and 25 in order of arrival
};

} // namespace qksim
