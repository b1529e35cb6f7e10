#pragma once
// The binary-family calibrator on a pty and the 12-channel calibrator behind the fake HID
// backend, each with a started data module and the program's link and reply parser: the rigs
// of the windows on those lines.
#include "dblink.h"
#include "device_clock.h"
#include "device_link.h"
#include "hid_backend.h"
#include "reply_parser.h"
#include "sim_endpoints.h"
#include "sim_readings.h"
#include "sim_streams.h"
#include "calibrator_state.h"
#include "test_env.h"
#include "test_time.h"

#include <QQueue>

// Writes the instrument's bytes to the pty whole, or one byte a millisecond.
class ByteFeed : public QObject {
public:
    explicit ByteFeed(qksim::SerialEndpoint *pty) : pty_(pty)
    {
        timer_.setInterval(1);
        connect(&timer_, &DeviceTimer::timeout, this, [this] {
            if (queue_.isEmpty()) {
                timer_.stop();
                return;
            }
            pty_->write(QByteArray(1, queue_.dequeue()));
        });
    }
    bool cut = false;
    void write(const QByteArray &out)
    {
        if (!cut && queue_.isEmpty()) {
            pty_->write(out);
            return;
        }
        for (char c : out)
            queue_.enqueue(c);
        if (!timer_.isActive())
            timer_.start();
    }

private:
    qksim::SerialEndpoint *pty_;
    QQueue<char> queue_;
    DeviceTimer timer_;
};

// A binary-family calibrator (486) on a pty, linked and identified, reporting readings
// while it is in real-time control.
struct BinaryRig {
    BinaryRig()
    {
        sim.output = [this](const QByteArray &out) { feed.write(out); };
        device.setReplyHandler(&parser);
        ok = pty.isOpen() && device.openSerial(pty.portPath());
        link.AwaitFirstByte = false;
        link.BinarySerial = true;
        link.DeviceId = QStringLiteral("486A2024001");
        link.ModelCode = QStringLiteral("486");
        link.UseOwnSignalTypes();
        link.BuildModelSignalTypes();
    }
    // Packets the instrument took since the last forget().
    QList<qksim::BinaryDevice::Packet> packets(int code = -1) const
    {
        QList<qksim::BinaryDevice::Packet> out;
        for (const auto &p : sim.received)
            if (code < 0 || p.code == code)
                out << p;
        return out;
    }
    QList<QByteArray> raws() const
    {
        QList<QByteArray> out;
        for (const auto &p : sim.received)
            out << p.raw;
        return out;
    }
    void settle()
    {
        qktest::wait(150);
        sim.received.clear();
    }

    qksim::BinaryDevice sim;
    qksim::BinaryReadingStream readings{&sim};
    qksim::SerialEndpoint pty{[this](const QByteArray &in) { sim.feed(in); }};
    ByteFeed feed{&pty};
    TestEnv env;
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    TBjb &link = *dm->Link;
    bool ok = false;
};

// The 12-channel calibrator behind the fake HID backend; identify() asks it for its
// identity, channel list and channel identities as the link does when it is plugged.
struct ChannelRig {
    explicit ChannelRig(const QList<int> &kinds)
    {
        for (int n = 1; n <= int(kinds.size()); ++n) {
            sim.channels[size_t(n - 1)].kind = kinds[n - 1];
            sim.channels[size_t(n - 1)].id = QStringLiteral("C%1%2").arg(kinds[n - 1]).arg(n, 2, 10, QLatin1Char('0'));
        }
        QObject::connect(&sim, &qksim::ChannelDevice::recordsArrived, &sim,
                         [this](const QList<qksim::ChannelDevice::Record> &records) {
                             reportTimes << clock.elapsed();
                             reportSizes << int(records.size());
                         });
        device.setReplyHandler(&parser);
        device.setHidBackend(&backend);
        device.startHidWatch();
        clock.start();
    }
    bool identify()
    {
        link.IdentifyDevice();
        forget();
        return link.HidPresent && link.IsMultiChannel && link.ModelCode == QLatin1String("096");
    }
    void forget()
    {
        sim.reports.clear();
        sim.records.clear();
        reportTimes.clear();
        reportSizes.clear();
    }
    // Records per send: the reports of one send come together, sends lie 350 ms apart.
    QList<int> sends() const
    {
        QList<int> out;
        for (int i = 0; i < reportTimes.size(); ++i) {
            if (i == 0 || reportTimes[i] - reportTimes[i - 1] > 200)
                out << 0;
            out.last() += reportSizes[i];
        }
        return out;
    }
    // All records taken since the last forget(), in order.
    QList<qksim::ChannelDevice::Record> records() const
    {
        QList<qksim::ChannelDevice::Record> out;
        for (const auto &report : sim.records)
            out += report;
        return out;
    }

    TestEnv env;
    FakeHidBackend backend;
    qksim::ChannelDevice sim{&backend, QStringLiteral("/dev/hidraw7")};
    qksim::ChannelReadingStream readings{&sim};
    DeviceLink device{dm->Link, dm->AuxLink, &dm->CommLog};
    ReplyParser parser{&device};
    TBjb &link = *dm->Link;
    qktest::DeviceStopwatch clock;
    QList<qint64> reportTimes;
    QList<int> reportSizes;
};
