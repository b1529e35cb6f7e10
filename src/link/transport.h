#pragma once
// Transports move bytes and nothing else: open, write, close, and two events, bytes that
// arrived and a failure (port gone, socket error). The serial port and the TCP client
// implement it; the HID device has its own small interface (hid_backend.h) because it
// moves whole reports.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QSerialPort;
class QTcpSocket;

class Transport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isOpen() const = 0;
    // False when the bytes could not be handed to the system.
    virtual bool write(const QByteArray &bytes) = 0;
    virtual void close() = 0;
    // Takes bytes that arrived but were not announced: a receive event is not raised again
    // while its handler still runs (the reply delay pumps events inside it).
    virtual QByteArray takeWaiting() { return QByteArray(); }

Q_SIGNALS:
    void bytesReceived(const QByteArray &bytes);
    // The transport failed (port removed, read error, socket error); it may be closed.
    void failed(const QString &reason);
    // The peer closed the connection (TCP only).
    void closedByPeer();
};

// The far end of an in-memory serial line or TCP connection: a simulated calibrator offers
// one under a name, and the serial and TCP transports open that name instead of a system
// port or socket. Bytes cross on the device clock, so tests that use it run in virtual time.
class MemoryPeer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Bytes the program wrote, one call per write.
    virtual void receiveFromProgram(const QByteArray &bytes) = 0;
    // TCP: whether a connection is taken now (false: refused).
    virtual bool acceptsConnection() const { return true; }
    virtual void programConnected() {}
    virtual void programClosed() {}

Q_SIGNALS:
    // Bytes for the program: one signal is one read of the program's port.
    void sendToProgram(const QByteArray &bytes);
    // The line is gone (a serial adapter pulled, a TCP peer closing).
    void hangUp();
};

namespace memoryport {
// Serial lines by port name; TCP peers by host + ":" + port.
void add(const QString &name, MemoryPeer *peer);
void remove(const QString &name);
MemoryPeer *find(const QString &name);
} // namespace memoryport

// A serial port at 9600 baud, 8 data bits, no parity, 1 stop bit.
class SerialTransport : public Transport {
    Q_OBJECT
public:
    explicit SerialTransport(QObject *parent = nullptr);
    ~SerialTransport() override;

    // Opens the port by its system name ("ttyUSB0") or path ("/dev/pts/3").
    bool open(const QString &portName, QString *error = nullptr);
    bool isOpen() const override;
    bool write(const QByteArray &bytes) override;
    void close() override;
    QByteArray takeWaiting() override;
    QString portName() const;

private:
    void detachPeer();

    QSerialPort *port_;
    QPointer<MemoryPeer> peer_; // an in-memory line in place of the port
    QString peerName_;
};

// The TCP client of the network link. "Active" from the moment a connection is asked for
// until it is closed or fails, as bytes written while connecting go out once connected.
// Every connection runs on a socket of its own: a closed one is let go, never reused, so what
// its own signals are still doing cannot touch the next connection.
class TcpTransport : public Transport {
    Q_OBJECT
public:
    explicit TcpTransport(QObject *parent = nullptr);
    ~TcpTransport() override;

    void connectTo(const QString &host, quint16 port);
    bool isOpen() const override;
    bool isConnected() const;
    bool write(const QByteArray &bytes) override;
    void close() override;
    QByteArray takeWaiting() override;

private:
    void detachPeer();
    // Lets the current socket go: no more of its signals reach here, deleted once its own
    // handling is over.
    void dropSocket();

    QTcpSocket *socket_ = nullptr; // none while closed
    // An in-memory connection in place of the socket: connecting until the peer takes it.
    QPointer<MemoryPeer> peer_;
    bool peerConnected_ = false;
    QByteArray peerOutbox_; // written while connecting
};
