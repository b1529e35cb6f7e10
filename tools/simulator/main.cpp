// qksim: a simulated calibrator on a pseudo-terminal or a TCP port, for trying the
// program without an instrument.
//   qksim --pty [--id 416A2024001] [--old [--aux]] [--delay MS]
//         (--aux: an auxiliary pressure device on a second pseudo-terminal)
//   qksim --tcp 8080 [--id ...]
//   qksim --binary [--id 486A2024001]   (binary serial family, on a pseudo-terminal)
//   qksim --pty --id 026A2023001 --modules A1001,B2002,,B4004   (a modular model)
//   [--transmitter LOW,HIGH]   (MPa: the transmitter an old module's electrical input reads)
// Readings follow the instrument's own output (a loop-back); the pressure it reads is typed
// into this terminal ("0.25" or "0.25 MPa", "250 kPa"), as a hand pump would apply it.
#include "binary_device.h"
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "sim_loopback.h"
#include "sim_realtime.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {
constexpr double kKpaPerMpa = 1000;

// A typed pressure in kPa: a number in MPa, or with its unit "MPa" / "kPa".
bool typedPressure(const QString &line, double *kPa)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(-?[0-9]+(?:\\.[0-9]*)?)\\s*(mpa|kpa)?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch())
        return false;
    const double value = m.captured(1).toDouble();
    *kPa = m.captured(2).compare(QLatin1String("kpa"), Qt::CaseInsensitive) == 0 ? value : value * kKpaPerMpa;
    return true;
}

// Lines typed into this terminal set the pressure applied; the end of the input ends nothing.
void readPressureLines(QObject *parent, const std::function<void(double)> &apply)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, parent);
    auto *pending = new QByteArray;
    QObject::connect(notifier, &QObject::destroyed, [pending] { delete pending; });
    QObject::connect(notifier, &QSocketNotifier::activated, [notifier, pending, apply] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, int(n));
        int end;
        while ((end = int(pending->indexOf('\n'))) >= 0) {
            const QString line = QString::fromLocal8Bit(pending->left(end)).trimmed();
            pending->remove(0, end + 1);
            if (pending->size() > 4096)
                pending->clear();
            double kPa = 0;
            if (line.isEmpty())
                continue;
            if (!typedPressure(line, &kPa)) {
                std::printf("not a pressure: %s (type 0.25, 0.25 MPa or 250 kPa)\n", qPrintable(line));
            } else {
                apply(kPa);
                std::printf("pressure applied: %g kPa (%g MPa)\n", kPa, kPa / kKpaPerMpa);
            }
            std::fflush(stdout);
        }
    });
}
} // namespace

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
    const QCommandLineOption transmitter(QStringLiteral("transmitter"),
                                         QStringLiteral("With --old: the range in MPa of the transmitter that the "
                                                        "electrical input reads, 4-20 mA (default 0,1)."),
                                         QStringLiteral("low,high"));
    parser.addOptions({pty, tcp, id, old, delay, binary, auxDevice, modules, transmitter});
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
        // In real-time control it reports, once a second, the value it puts out.
        new qksim::LoopBack(device);
        std::printf("serial port: %s\n", qPrintable(endpoint->portPath()));
        std::fflush(stdout);
        return app.exec();
    }

    qksim::SimCalibrator device;
    if (parser.isSet(id))
        device.setIdentity(parser.value(id));
    // An old module of range -0.1 to 2.5 MPa (it reports kPa).
    const QStringList oldRange{QStringLiteral("-100"), QStringLiteral("2500")};
    if (parser.isSet(old)) {
        device.setProtocol(qksim::SimCalibrator::Protocol::OldAscii);
        device.pressureRange = oldRange;
        if (!parser.isSet(id))
            device.setIdentity(QStringLiteral("QK3886-01"));
    }
    device.replyDelayMs = parser.value(delay).toInt();
    double transmitterLow = 0;
    double transmitterHigh = 1;
    if (parser.isSet(transmitter)) {
        const QStringList range = parser.value(transmitter).split(QLatin1Char(','));
        bool lowOk = false;
        bool highOk = false;
        if (range.size() == 2) {
            transmitterLow = range.at(0).toDouble(&lowOk);
            transmitterHigh = range.at(1).toDouble(&highOk);
        }
        if (!lowOk || !highOk || transmitterHigh <= transmitterLow) {
            std::fprintf(stderr, "--transmitter takes LOW,HIGH in MPa, HIGH above LOW (0,1.6)\n");
            return 2;
        }
    }
    // In real-time control a text model reports readings by itself: module 2 of a single-module
    // model, every measurement module of a modular one.
    qksim::RealtimeDevice realtime(&device);
    if (parser.isSet(modules)) {
        const QStringList identities = parser.value(modules).split(QLatin1Char(','));
        realtime.setModules(identities);
        for (int i = 0; i < identities.size(); ++i)
            if (identities.at(i).contains(QLatin1Char('B')))
                realtime.setReading(i + 1, {});
    } else {
        realtime.setReading(2, {});
    }
    // Its readings follow its output; the pressure is the one typed here.
    QList<qksim::LoopBack *> pressureSides{new qksim::LoopBack(&device, &realtime)};
    QObject::connect(&device, &qksim::SimCalibrator::requestReceived, [](const QString &name) {
        // The reading requests a window repeats every second would bury the pressures typed.
        static const QStringList polls{QStringLiteral("ULM"), QStringLiteral("UYL"), QStringLiteral("MRMD"),
                                       QStringLiteral("MRMDD")};
        if (polls.contains(name))
            return;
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
            aux->pressureRange = oldRange;
            pressureSides << new qksim::LoopBack(aux, nullptr);
            auto *auxEndpoint = new qksim::PtyEndpoint(aux, &app);
            if (!auxEndpoint->isOpen()) {
                std::fprintf(stderr, "cannot open a second pseudo-terminal\n");
                return 1;
            }
            std::printf("auxiliary serial port: %s\n", qPrintable(auxEndpoint->portPath()));
        }
    }
    for (qksim::LoopBack *side : std::as_const(pressureSides))
        side->setTransmitterRange(transmitterLow * kKpaPerMpa, transmitterHigh * kKpaPerMpa);
    readPressureLines(&app, [pressureSides](double kPa) {
        for (qksim::LoopBack *side : pressureSides)
            side->setPressure(kPa);
    });
    std::printf("Readings follow the output. Type a pressure and Enter to apply it (0.25, 0.25 MPa, "
                "250 kPa); now 0.\n");
    std::fflush(stdout);
    return app.exec();
}
