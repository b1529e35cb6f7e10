#pragma once
// What the framework's window tests share: running a modal dialog with a scripted user, and
// simulated calibrators on a pty with the program's device link and reply parser.
#include "binary_device.h"
#include "dblink.h"
#include "device_link.h"
#include "reply_parser.h"
#include "sim_calibrator.h"
#include "sim_endpoints.h"
#include "sim_readings.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_time.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vftest {

// Runs the dialog modally; the user's part starts once the dialog's loop runs. A dialog the
// user's part left open (a failed check returns early) is cancelled, so a test never hangs.
inline int execWith(QDialog &dialog, const std::function<void()> &user)
{
    QTimer::singleShot(0, &dialog, [&] {
        user();
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.exec();
}

// A radio button is clicked on its indicator: its middle may lie beyond its caption.
inline void clickRadio(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

inline bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    return qktest::waitFor(condition, ms);
}

// Bodies of the text frames the instrument received (":OS:1:20:0:"), and old-protocol lines.
inline QStringList bodies(const qksim::SimCalibrator &sim)
{
    QStringList out;
    for (const qksim::Request &r : sim.received)
        out << (r.oldProtocol ? QString::fromLatin1(r.raw) : QString::fromLatin1(r.raw.mid(1, r.raw.size() - 4)));
    return out;
}

inline QStringList named(const qksim::SimCalibrator &sim, const QString &name)
{
    QStringList out;
    const QStringList all = bodies(sim);
    for (int i = 0; i < sim.received.size(); ++i)
        if (sim.received.at(i).name == name)
            out << all.at(i);
    return out;
}

// The main link on a pty to a simulated text or old-protocol calibrator whose answers come
// one byte at a time (or in chunks of another size; 0: whole).
struct SerialRig {
    explicit SerialRig(qksim::SimCalibrator::Protocol protocol = qksim::SimCalibrator::Protocol::Text,
                       const QString &identity = QStringLiteral("416A2024001"), const QString &model = QStringLiteral("416"),
                       int chunkSize = 1)
    {
        sim.setProtocol(protocol);
        sim.chunkSize = chunkSize;
        // A text calibrator answers each output once it has set it.
        sim.answerOutputs = true;
        device.setReplyHandler(&parser);
        link.AwaitFirstByte = false;
        ok = pty.isOpen() && device.openSerial(pty.portPath());
        link.DeviceId = identity;
        link.ModelCode = model;
        link.OldProtocol = protocol == qksim::SimCalibrator::Protocol::OldAscii;
        link.BuildModelSignalTypes();
    }
    qksim::SimCalibrator sim;
    qksim::InstrumentState state{&sim};
    qksim::SerialEndpoint pty{&sim};
    TestEnv env;
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    TBjb &link = *dm->Link;
    bool ok = false;
};

// A binary-family calibrator on a pty.
struct BinaryRig {
    BinaryRig()
    {
        sim.output = [this](const QByteArray &bytes) { pty.write(bytes); };
        device.setReplyHandler(&parser);
        ok = pty.isOpen() && device.openSerial(pty.portPath());
        link.AwaitFirstByte = false;
        link.BinarySerial = true;
        link.DeviceId = QStringLiteral("486A2024001");
        link.ModelCode = QStringLiteral("486");
    }
    qksim::BinaryDevice sim;
    qksim::BinaryRemoteState remote{&sim};
    qksim::SerialEndpoint pty{[this](const QByteArray &bytes) { sim.feed(bytes); }};
    TestEnv env;
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    TBjb &link = *dm->Link;
    bool ok = false;
};

} // namespace vftest
