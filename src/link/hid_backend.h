#pragma once
// USB-HID access behind a small interface: list the attached devices with their product
// names, open one, write an output report, read input reports. hidapi (hidraw) in the
// program; a scripted fake in tests and in the calibrator simulator. hidapi has no plug
// events, so the link polls the device list.
#include <QByteArray>
#include <QList>
#include <QQueue>
#include <QString>

#include <functional>
#include <memory>

struct HidDeviceInfo {
    QString path;
    QString product;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Writes one output report: the report id first, then the payload (65 bytes).
    virtual bool write(const QByteArray &report) = 0;
    // Reads one waiting input report (payload without the report id) into report without
    // waiting. Returns its length, 0 when none waits, -1 when the device is gone.
    virtual int read(QByteArray &report) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual QList<HidDeviceInfo> enumerate() = 0;
    virtual std::unique_ptr<HidDevice> open(const QString &path) = 0;
};

// hidapi over hidraw. Non-root access needs a udev rule for the calibrator's vendor id.
class HidapiBackend : public HidBackend {
public:
    HidapiBackend();
    ~HidapiBackend() override;
    QList<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const QString &path) override;
};

// A device of the fake backend: what the program writes is collected (and handed to a
// peer when one listens); input reports are queued by the peer or the test.
class FakeHidPeer {
public:
    QString path;
    QString product;
    bool attached = true;
    QList<QByteArray> written;          // output reports, 65 bytes each
    QQueue<QByteArray> input;           // input reports waiting, 64 bytes each
    std::function<void(const QByteArray &report)> onWrite;
    // Queues an input report, padded with zeros to 64 bytes (longer ones are cut).
    void pushInput(const QByteArray &payload);
};

class FakeHidBackend : public HidBackend {
public:
    // Attaches a device; the returned peer stays valid until the backend is destroyed.
    std::shared_ptr<FakeHidPeer> attach(const QString &path, const QString &product);
    void detach(const QString &path);
    QList<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const QString &path) override;

private:
    QList<std::shared_ptr<FakeHidPeer>> peers_;
};
