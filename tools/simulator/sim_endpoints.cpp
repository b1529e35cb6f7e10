#include "sim_endpoints.h"

#include "device_clock.h"
#include "hid_backend.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace qksim {

namespace {
constexpr int kSlaveHoldMs = 2000;
// In-memory TCP ports lie above the ephemeral range, so none can be a real socket's.
constexpr quint16 kFirstMemoryNetPort = 61100;
int memoryLines = 0;
} // namespace

SerialEndpoint::SerialEndpoint(SimCalibrator *device, QObject *parent)
    : SerialEndpoint([device](const QByteArray &bytes) { device->feed(bytes); }, parent)
{
    device_ = device;
    device_->output = [this](const QByteArray &bytes) { write(bytes); };
}

SerialEndpoint::SerialEndpoint(std::function<void(const QByteArray &)> feed, QObject *parent)
    : MemoryPeer(parent), feed_(std::move(feed)), name_(QStringLiteral("sim-serial-%1").arg(++memoryLines))
{
    memoryport::add(name_, this);
}

SerialEndpoint::~SerialEndpoint()
{
    if (device_)
        device_->output = nullptr;
    close(); // a line whose far end is gone fails, as a pulled adapter does
}

void SerialEndpoint::close()
{
    if (!open_)
        return;
    open_ = false;
    memoryport::remove(name_);
    Q_EMIT hangUp();
}

void SerialEndpoint::write(const QByteArray &bytes)
{
    if (!open_ || bytes.isEmpty())
        return;
    if (cutNextWriteAt > 0 && bytes.size() > cutNextWriteAt) {
        const int cut = std::exchange(cutNextWriteAt, 0);
        const QByteArray rest = bytes.mid(cut);
        DeviceTimer::singleShot(0, this, [this, head = bytes.left(cut)] {
            if (open_)
                Q_EMIT sendToProgram(head);
        });
        DeviceTimer::singleShot(cutGapMs, this, [this, rest] {
            if (open_)
                Q_EMIT sendToProgram(rest);
        });
        return;
    }
    if (!joinReads) {
        DeviceTimer::singleShot(0, this, [this, bytes] {
            if (open_)
                Q_EMIT sendToProgram(bytes);
        });
        return;
    }
    const bool first = joined_.isEmpty();
    joined_ += bytes;
    if (first)
        DeviceTimer::singleShot(0, this, [this] {
            const QByteArray all = std::exchange(joined_, QByteArray());
            if (open_)
                Q_EMIT sendToProgram(all);
        });
}

void SerialEndpoint::receiveFromProgram(const QByteArray &bytes)
{
    if (!open_)
        return;
    receivedBytes += bytes;
    writes.append(qMakePair(devclock::now(), bytes));
    if (holdProgramBytesMs > 0) {
        const bool first = held_.isEmpty();
        held_ += bytes;
        if (first)
            DeviceTimer::singleShot(holdProgramBytesMs, this, [this] {
                const QByteArray burst = std::exchange(held_, QByteArray());
                if (open_ && feed_)
                    feed_(burst);
            });
        return;
    }
    if (feed_)
        feed_(bytes);
}

NetEndpoint::NetEndpoint(SimCalibrator *device, QObject *parent)
    : MemoryPeer(parent), device_(device), port_(quint16(kFirstMemoryNetPort + ++memoryLines))
{
    name_ = QStringLiteral("127.0.0.1:%1").arg(port_);
    memoryport::add(name_, this);
    device_->output = [this](const QByteArray &bytes) {
        DeviceTimer::singleShot(0, this, [this, bytes] {
            if (connected_)
                Q_EMIT sendToProgram(bytes);
        });
    };
}

NetEndpoint::~NetEndpoint()
{
    device_->output = nullptr;
    memoryport::remove(name_);
}

void NetEndpoint::programConnected()
{
    connected_ = true;
    ++accepted_;
}

void NetEndpoint::receiveFromProgram(const QByteArray &bytes)
{
    if (!connected_)
        return;
    receivedBytes += bytes;
    device_->feed(bytes);
}

void NetEndpoint::dropConnection()
{
    if (!connected_)
        return;
    connected_ = false;
    Q_EMIT hangUp();
}

PtyEndpoint::PtyEndpoint(SimCalibrator *device, QObject *parent)
    : QObject(parent), device_(device), feed_([device](const QByteArray &bytes) { device->feed(bytes); })
{
    open();
    if (isOpen())
        device_->output = [this](const QByteArray &bytes) { write(bytes); };
}

PtyEndpoint::PtyEndpoint(std::function<void(const QByteArray &)> feed, QObject *parent)
    : QObject(parent), feed_(std::move(feed))
{
    open();
}

void PtyEndpoint::open()
{
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    // Raw bytes both ways: no echo, no line editing, no CR/LF translation.
    termios tio{};
    tcgetattr(slave_, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slavePath_ = QString::fromLocal8Bit(name);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PtyEndpoint::readMaster);
}

namespace {
// Pty descriptors of endpoints that are gone, closed only when the process ends. Closing the
// master frees the pty's number at once, even while the program's serial port on the other
// end still holds its lock file: a test running beside this one could then be given the
// same number and fail to lock it. Kept open, the number stays ours until exit.
struct RetiredPtys {
    std::vector<int> fds;
    ~RetiredPtys()
    {
        for (int fd : fds)
            ::close(fd);
    }
};
RetiredPtys &retiredPtys()
{
    static RetiredPtys retired;
    return retired;
}
} // namespace

PtyEndpoint::~PtyEndpoint()
{
    if (device_)
        device_->output = nullptr;
    if (notifier_) {
        notifier_->setEnabled(false);
        delete notifier_;
        notifier_ = nullptr;
    }
    for (int fd : {master_, slave_})
        if (fd >= 0)
            retiredPtys().fds.push_back(fd);
    master_ = slave_ = -1;
}

void PtyEndpoint::close()
{
    if (notifier_) {
        notifier_->setEnabled(false);
        delete notifier_;
        notifier_ = nullptr;
    }
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0) {
        // The pty's number is free again once its last slave descriptor closes. The
        // program's serial port closes its descriptor a moment before it removes its lock
        // file; were our own slave closed already, another process could get the number in
        // that moment and find it locked. Holding ours a little longer keeps the number
        // taken until the port is surely gone.
        const int slave = slave_;
        if (QCoreApplication::instance())
            QTimer::singleShot(kSlaveHoldMs, QCoreApplication::instance(), [slave] { ::close(slave); });
        else
            ::close(slave);
    }
    master_ = slave_ = -1;
}

void PtyEndpoint::readMaster()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        const QByteArray bytes(buffer, int(n));
        receivedBytes += bytes;
        if (feed_)
            feed_(bytes);
    }
}

void PtyEndpoint::write(const QByteArray &bytes)
{
    if (master_ < 0)
        return;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return;
        }
        at += n;
    }
}

TcpEndpoint::TcpEndpoint(SimCalibrator *device, quint16 port, QObject *parent)
    : QObject(parent), device_(device), server_(new QTcpServer(this))
{
    server_->listen(QHostAddress::LocalHost, port);
    port_ = server_->serverPort();
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_->nextPendingConnection()) {
            if (client_)
                client_->abort();
            client_ = socket;
            ++accepted_;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                const QByteArray bytes = socket->readAll();
                receivedBytes += bytes;
                device_->feed(bytes);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    device_->output = [this](const QByteArray &bytes) {
        if (client_)
            client_->write(bytes);
    };
}

quint16 TcpEndpoint::port() const
{
    return port_;
}

bool TcpEndpoint::hasClient() const
{
    return client_ && client_->state() == QAbstractSocket::ConnectedState;
}

void TcpEndpoint::dropConnection()
{
    if (client_)
        client_->disconnectFromHost();
}

void TcpEndpoint::stopListening()
{
    server_->close();
}

bool TcpEndpoint::listenAgain()
{
    return server_->listen(QHostAddress::LocalHost, port_);
}

HidEndpoint::HidEndpoint(SimCalibrator *device, FakeHidBackend *backend, const QString &path,
                         const QString &product, QObject *parent)
    : QObject(parent), backend_(backend), path_(path)
{
    peer_ = backend_->attach(path, product);
    peer_->onWrite = [device](const QByteArray &report) { device->feedHidReport(report); };
    std::weak_ptr<FakeHidPeer> weak = peer_;
    device->output = [weak](const QByteArray &bytes) {
        // Each answer is one input report of 64 bytes, padded with zeros.
        if (auto peer = weak.lock())
            peer->pushInput(bytes);
    };
}

void HidEndpoint::unplug()
{
    backend_->detach(path_);
}

} // namespace qksim
