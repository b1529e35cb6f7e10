/*
 * Implements the HID interface twice, once over hidapi and once over scripted peers in memory. In
 * both, enumerate() yields paths, open() turns a path into a device or returns null, and the
 * device then exchanges reports without waiting. A fake device shares its peer with the backend,
 * so what one side queues or records is seen by the other.
 */
#include "hid_backend.h"

#include <QLoggingCategory>

#include <hidapi.h>

Q_LOGGING_CATEGORY(lcHid, "link.hid", QtWarningMsg)

namespace {
constexpr int kInputReportSize = 64;

// Owns the handle from construction and closes it on destruction, so exactly one object may hold a
// given handle.
class HidapiDevice : public HidDevice {
public:
    explicit HidapiDevice(hid_device *device) : device_(device) {}
    ~HidapiDevice() override { hid_close(device_); }

    bool write(const QByteArray &report) override
    {
        // hidapi expects the report id in the first byte, so the caller's report must already
        // begin with it.
        const int n = hid_write(device_, reinterpret_cast<const unsigned char *>(report.constData()),
                                size_t(report.size()));
        if (n < 0)
            qCWarning(lcHid) << "write failed";
        return n >= 0;
    }

    int read(QByteArray &report) override
    {
        unsigned char buffer[kInputReportSize];
        // A timeout of 0 makes this a poll. When nothing waits or the read fails, report keeps its
        // old content, so callers must look at the returned length first.
        const int n = hid_read_timeout(device_, buffer, sizeof buffer, 0);
        if (n > 0)
            report = QByteArray(reinterpret_cast<const char *>(buffer), n);
        return n;
    }

private:
    hid_device *device_;
};
} // namespace

HidapiBackend::HidapiBackend()
{
    hid_init();
}

HidapiBackend::~HidapiBackend()
{
    hid_exit();
}

QList<HidDeviceInfo> HidapiBackend::enumerate()
{
    QList<HidDeviceInfo> list;
    // Vendor and product 0 match every device. The returned list belongs to this function and is
    // freed below, after its strings have been copied.
    hid_device_info *all = hid_enumerate(0, 0);
    for (hid_device_info *d = all; d; d = d->next) {
        HidDeviceInfo info;
        info.path = QString::fromLocal8Bit(d->path);
        // A device may give no product string; its entry is still listed, with an empty name.
        if (d->product_string)
            info.product = QString::fromWCharArray(d->product_string);
        list.append(info);
    }
    hid_free_enumeration(all);
    return list;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const QString &path)
{
    hid_device *device = hid_open_path(path.toLocal8Bit().constData());
    if (!device) {
        qCWarning(lcHid) << "cannot open" << path;
        return nullptr;
    }
    return std::make_unique<HidapiDevice>(device);
}

void FakeHidPeer::pushInput(const QByteArray &payload)
{
    // Cutting first keeps the padding count from going negative: 3 bytes get 61 zeros, 70 bytes
    // become 64 and get none.
    QByteArray report = payload.left(kInputReportSize);
    report.append(QByteArray(kInputReportSize - report.size(), '\0'));
    input.enqueue(report);
}

namespace {
class FakeHidDevice : public HidDevice {
public:
    explicit FakeHidDevice(std::shared_ptr<FakeHidPeer> peer) : peer_(std::move(peer)) {}

    bool write(const QByteArray &report) override
    {
        if (!peer_->attached)
            return false;
        peer_->written.append(report);
        // The report is recorded before the callback runs, so the callback finds it in written,
        // and a reply it queues is there for the next read().
        if (peer_->onWrite)
            peer_->onWrite(report);
        return true;
    }

    int read(QByteArray &report) override
    {
        // Detaching wins over queued input: waiting reports are no longer delivered.
        if (!peer_->attached)
            return -1;
        if (peer_->input.isEmpty())
            return 0;
        report = peer_->input.dequeue();
        return int(report.size());
    }

private:
    std::shared_ptr<FakeHidPeer> peer_;
};
} // namespace

std::shared_ptr<FakeHidPeer> FakeHidBackend::attach(const QString &path, const QString &product)
{
    auto peer = std::make_shared<FakeHidPeer>();
    peer->path = path;
    peer->product = product;
    peers_.append(peer);
    return peer;
}

void FakeHidBackend::detach(const QString &path)
{
    for (qsizetype i = 0; i < peers_.size(); ++i) {
        if (peers_.at(i)->path == path) {
            // Open devices keep the peer alive through their shared pointer, so the flag is what
            // tells them that it is gone. Removing it from the list only hides it from enumerate()
            // and open().
            peers_.at(i)->attached = false;
            peers_.removeAt(i);
            return;
        }
    }
}

QList<HidDeviceInfo> FakeHidBackend::enumerate()
{
    QList<HidDeviceInfo> list;
    for (const auto &p : peers_)
        list.append({p->path, p->product});
    return list;
}

std::unique_ptr<HidDevice> FakeHidBackend::open(const QString &path)
{
    for (const auto &p : peers_)
        if (p->path == path)
            return std::make_unique<FakeHidDevice>(p);
    return nullptr;
}
