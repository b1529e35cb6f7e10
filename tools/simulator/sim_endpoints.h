#pragma once
// Where the simulated calibrator meets the program: an in-memory serial line or TCP
// connection on the device clock (what the tests use, in virtual time), a pseudo-terminal
// (the program opens its slave side as a serial port) or a loopback TCP server (the program
// connects as to the instrument's port 8080), both in real time, or a device of the fake HID
// backend.
#include "sim_calibrator.h"
#include "transport.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class FakeHidBackend;
struct FakeHidPeer;

namespace qksim {

// An in-memory serial line: the program opens portPath() as its serial port. Every write of
// the simulator is one read of the program's port, handed over on the next turn of the device
// clock; the program's writes reach the simulator the same way, each at the time it was made.
class SerialEndpoint : public MemoryPeer {
    Q_OBJECT
public:
    explicit SerialEndpoint(SimCalibrator *device, QObject *parent = nullptr);
    explicit SerialEndpoint(std::function<void(const QByteArray &)> feed, QObject *parent = nullptr);
    ~SerialEndpoint() override;
    bool isOpen() const { return open_; }
    QString portPath() const { return name_; }
    // Bytes the program wrote, in arrival order (also fed to the device), and each write with
    // the device-clock time it was made.
    QByteArray receivedBytes;
    QList<QPair<qint64, QByteArray>> writes;
    // The line breaks: the program's port fails.
    void close();
    void write(const QByteArray &bytes);
    // Writes made at one time reach the program as one read (several frames joined).
    bool joinReads = false;
    // > 0: the next write of the device longer than this reaches the program in two reads, cut
    // after this many bytes, the rest cutGapMs later (a USB serial adapter's latency timer
    // expiring inside a burst). Once; set it again for the next.
    int cutNextWriteAt = 0;
    int cutGapMs = 10;
    // > 0: the line holds the program's bytes and hands them to the device together this long
    // after the first of them, as a USB serial adapter's latency timer does: writes made
    // within that time arrive as one burst.
    int holdProgramBytesMs = 0;

    void receiveFromProgram(const QByteArray &bytes) override;

private:
    SimCalibrator *device_ = nullptr;
    std::function<void(const QByteArray &)> feed_;
    QString name_;
    bool open_ = true;
    QByteArray joined_;
    QByteArray held_;
};

// An in-memory TCP server for the program's network link, on a port number of its own that no
// real socket uses: the program connects to 127.0.0.1 and port().
class NetEndpoint : public MemoryPeer {
    Q_OBJECT
public:
    explicit NetEndpoint(SimCalibrator *device, QObject *parent = nullptr);
    ~NetEndpoint() override;
    quint16 port() const { return port_; }
    bool hasClient() const { return connected_; }
    int acceptedCount() const { return accepted_; }
    // Closes the current connection as an instrument that lost power would.
    void dropConnection();
    // Stops accepting (connections are refused) or starts again on the same port.
    void stopListening() { listening_ = false; }
    bool listenAgain()
    {
        listening_ = true;
        return true;
    }
    QByteArray receivedBytes;

    void receiveFromProgram(const QByteArray &bytes) override;
    bool acceptsConnection() const override { return listening_; }
    void programConnected() override;
    void programClosed() override { connected_ = false; }

private:
    SimCalibrator *device_;
    quint16 port_ = 0;
    QString name_;
    bool listening_ = true;
    bool connected_ = false;
    int accepted_ = 0;
};

class PtyEndpoint : public QObject {
    Q_OBJECT
public:
    explicit PtyEndpoint(SimCalibrator *device, QObject *parent = nullptr);
    // A pty for any simulated device: the program's bytes go to feed, the device answers
    // through write().
    explicit PtyEndpoint(std::function<void(const QByteArray &)> feed, QObject *parent = nullptr);
    ~PtyEndpoint() override;
    bool isOpen() const { return master_ >= 0; }
    // The path the program opens as its serial port ("/dev/pts/7").
    QString portPath() const { return slavePath_; }
    // Bytes the program wrote, in arrival order (also fed to the device).
    QByteArray receivedBytes;
    // Closes the pty: the program's port loses its peer.
    void close();
    void write(const QByteArray &bytes);

private:
    void open();
    void readMaster();

    SimCalibrator *device_ = nullptr;
    std::function<void(const QByteArray &)> feed_;
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    QSocketNotifier *notifier_ = nullptr;
};

class TcpEndpoint : public QObject {
    Q_OBJECT
public:
    // Listens on the loopback interface; port 0 picks a free one.
    explicit TcpEndpoint(SimCalibrator *device, quint16 port = 0, QObject *parent = nullptr);
    quint16 port() const;
    bool hasClient() const;
    int acceptedCount() const { return accepted_; }
    // Closes the current connection as an instrument that lost power would.
    void dropConnection();
    // Stops accepting (connections are refused) or starts again on the same port.
    void stopListening();
    bool listenAgain();
    QByteArray receivedBytes;

private:
    SimCalibrator *device_;
    QTcpServer *server_;
    QPointer<QTcpSocket> client_;
    quint16 port_ = 0;
    int accepted_ = 0;
};

class HidEndpoint : public QObject {
    Q_OBJECT
public:
    // Attaches a device with the product name to the fake backend; its output reports go
    // to the simulated calibrator, its answers come back as 64-byte input reports.
    HidEndpoint(SimCalibrator *device, FakeHidBackend *backend, const QString &path, const QString &product,
                QObject *parent = nullptr);
    void unplug();
    std::shared_ptr<FakeHidPeer> peer() const { return peer_; }

private:
    FakeHidBackend *backend_;
    std::shared_ptr<FakeHidPeer> peer_;
    QString path_;
};

} // namespace qksim
