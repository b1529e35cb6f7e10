#pragma once
// A started data module whose main link is on an in-memory serial line to the simulated text-protocol
// calibrator with its real-time side, parsed by the program's reply parser; or, once moved there,
// on the network link to the same calibrator.
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "reply_parser.h"
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "sim_realtime.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_time.h"

#include <QTest>

#include <optional>

struct ControlRig {
    explicit ControlRig(const QString &identity)
    {
        sim.setIdentity(identity);
        device.setReplyHandler(&parser);
        link.AwaitFirstByte = false;
        ok = pty.isOpen() && device.openSerial(pty.portPath());
        QObject::connect(&sim, &qksim::SimCalibrator::requestReceived, &sim,
                         [this](const QString &name) { arrivals << qMakePair(name, devclock::now()); });
    }
    // Moves the main link from the serial line onto the network: the calibrator serves the
    // program's TCP connection.
    bool useNetwork()
    {
        device.closeSerial();
        net.emplace(&sim);
        device.connectNetwork(QStringLiteral("127.0.0.1"), net->port());
        return qktest::waitFor([this] { return net->hasClient(); }, 3000);
    }
    // Identifies the calibrator as the connect action does, then forgets what was sent.
    bool identify()
    {
        device.SendDeviceCommand(QStringLiteral("IDN"));
        const bool identified = qktest::waitFor([this] { return !link.DeviceId.isEmpty(); }, 3000);
        qktest::wait(400); // the identity's own RTCO, 200 ms, COMI
        forget();
        return identified;
    }
    // A single-module model without the round trip: its identity and its own type lists.
    void single(const QString &model)
    {
        link.DeviceId = sim.identity();
        link.ModelCode = model;
        link.AltTypeCodes = model == QLatin1String("487") || model == QLatin1String("482");
        link.UseOwnSignalTypes();
        link.BuildModelSignalTypes();
    }
    // Lets the frames already written reach the device, then forgets them.
    void settle()
    {
        qktest::wait(150);
        forget();
    }
    void forget()
    {
        sim.received.clear();
        arrivals.clear();
    }
    // Names of the requests received since the last forget().
    QStringList names() const
    {
        QStringList out;
        for (const auto &a : arrivals)
            out << a.first;
        return out;
    }
    // Bodies of the text frames received: ":OS:1:1:24.00000:".
    QStringList bodies() const
    {
        QStringList out;
        for (const qksim::Request &r : sim.received)
            if (!r.oldProtocol)
                out << QString::fromLatin1(r.raw.mid(1, r.raw.size() - 4));
        return out;
    }
    qint64 arrival(const QString &name) const
    {
        for (const auto &a : arrivals)
            if (a.first == name)
                return a.second;
        return -1;
    }
    int count(const QString &name) const { return int(names().count(name)); }

    qksim::SimCalibrator sim;
    qksim::RealtimeDevice realtime{&sim};
    qksim::SerialEndpoint pty{&sim};
    TestEnv env;
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    TBjb &link = *dm->Link;
    QList<QPair<QString, qint64>> arrivals;
    bool ok = false;
    std::optional<qksim::NetEndpoint> net;
};
