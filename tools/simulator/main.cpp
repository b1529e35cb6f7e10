// qksim: a simulated calibrator on a pseudo-terminal or a TCP port, for trying the
// program without an instrument.
//   qksim --pty [--id 416A2024001] [--old [--aux]] [--delay MS]
//         (--aux: an auxiliary pressure device on a second pseudo-terminal)
//   qksim --tcp 8080 [--id ...]
//   qksim --binary [--id 486A2024001]   (binary serial family, on a pseudo-terminal)
//   qksim --pty --id 026A2023001 --modules A1001,B2002,,B4004   (a modular model)
#include "binary_device.h"
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "sim_realtime.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated QK calibrator"));
    parser.addHelpOption();
    const QCommandLineOption pty(QStringLiteral("pty"), QStringLiteral("Serve on a pseudo-terminal."));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Serve on a loopback TCP port."),
                                 QStringLiteral("port"));
    const QCommandLineOption id(QStringLiteral("id"), QStringLiteral("Identity text."), QStringLiteral("text"));
    const QCommandLineOption old(QStringLiteral("old"), QStringLiteral("Speak the old ASCII protocol."));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Reply delay in ms."),
                                   QStringLiteral("ms"));
    const QCommandLineOption binary(QStringLiteral("binary"),
                                    QStringLiteral("A binary-family instrument on a pseudo-terminal: it answers "
                                                   "the wake byte, sends a reading every second and keeps one "
                                                   "notebook \"1\"."));
    const QCommandLineOption auxDevice(QStringLiteral("aux"),
                                       QStringLiteral("With --old: an auxiliary pressure device (QK3555) on a "
                                                      "second pseudo-terminal."));
    const QCommandLineOption modules(QStringLiteral("modules"),
                                     QStringLiteral("Module identities of a modular model, slot 1 first, separated "
                                                    "by commas (\"A\": output, \"B\": measurement)."),
                                     QStringLiteral("list"));
    parser.addOptions({pty, tcp, id, old, delay, binary, auxDevice, modules});
    parser.process(app);

    if (parser.isSet(binary)) {
        auto *device = new qksim::BinaryDevice(&app);
        if (parser.isSet(id))
            device->identity = parser.value(id);
        device->deviceNumbers = {QStringLiteral("1")};
        device->notebooks.insert(QStringLiteral("1"), {{1, 1, QStringLiteral("5.0000"), 1, QStringLiteral("4.9998"),
                                                        false, QStringLiteral("1"), 2024, 3, 5, 10, 30}});
        auto *endpoint = new qksim::PtyEndpoint([device](const QByteArray &b) { device->feed(b); }, &app);
        if (!endpoint->isOpen()) {
            std::fprintf(stderr, "cannot open a pseudo-terminal\n");
            return 1;
        }
        device->output = [endpoint](const QByteArray &b) { endpoint->write(b); };
        QObject::connect(device, &qksim::BinaryDevice::packetReceived, [](int code) {
            std::printf("packet %d\n", code);
            std::fflush(stdout);
        });
        auto *readings = new QTimer(&app);
        QObject::connect(readings, &QTimer::timeout, device, [device] {
            if (!device->busy())
                device->sendReading(1, QStringLiteral("1.2345"));
        });
        readings->start(1000);
        std::printf("serial port: %s\n", qPrintable(endpoint->portPath()));
        std::fflush(stdout);
        return app.exec();
    }

    qksim::SimCalibrator device;
    if (parser.isSet(id))
        device.setIdentity(parser.value(id));
    if (parser.isSet(old)) {
        device.setProtocol(qksim::SimCalibrator::Protocol::OldAscii);
        if (!parser.isSet(id))
            device.setIdentity(QStringLiteral("QK3886-01"));
    }
    device.replyDelayMs = parser.value(delay).toInt();
    // In real-time control a text model reports readings by itself: module 2 of a single-module
    // model, every measurement module of a modular one.
    qksim::RealtimeDevice realtime(&device);
    if (parser.isSet(modules)) {
        const QStringList identities = parser.value(modules).split(QLatin1Char(','));
        realtime.setModules(identities);
        for (int i = 0; i < identities.size(); ++i)
            if (identities.at(i).contains(QLatin1Char('B')))
                realtime.setReading(i + 1, {QStringLiteral("1"), QStringLiteral("1.2345")});
    } else {
        realtime.setReading(2, {QStringLiteral("1"), QStringLiteral("1.2345")});
    }
    QObject::connect(&device, &qksim::SimCalibrator::requestReceived, [](const QString &name) {
        std::printf("request %s\n", qPrintable(name));
        std::fflush(stdout);
    });

    if (parser.isSet(tcp)) {
        auto *endpoint = new qksim::TcpEndpoint(&device, quint16(parser.value(tcp).toUInt()), &app);
        std::printf("listening on 127.0.0.1:%u\n", endpoint->port());
    } else {
        auto *endpoint = new qksim::PtyEndpoint(&device, &app);
        if (!endpoint->isOpen()) {
            std::fprintf(stderr, "cannot open a pseudo-terminal\n");
            return 1;
        }
        std::printf("serial port: %s\n", qPrintable(endpoint->portPath()));
        if (parser.isSet(old) && parser.isSet(auxDevice)) {
            auto *aux = new qksim::SimCalibrator(&app);
            aux->setProtocol(qksim::SimCalibrator::Protocol::OldAscii);
            aux->setIdentity(QStringLiteral("QK3555-01"));
            auto *auxEndpoint = new qksim::PtyEndpoint(aux, &app);
            if (!auxEndpoint->isOpen()) {
                std::fprintf(stderr, "cannot open a second pseudo-terminal\n");
                return 1;
            }
            std::printf("auxiliary serial port: %s\n", qPrintable(auxEndpoint->portPath()));
        }
    }
    std::fflush(stdout);
    return app.exec();
}
