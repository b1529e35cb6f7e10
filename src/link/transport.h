#pragma once
// Transports move bytes and nothing else: open, write, close, and two events, bytes that
// arrived and a failure (port gone, socket error). The serial port and the TCP client
// implement it; the HID device has its own small interface (hid_backend.h) because it
// moves whole reports.
#include <QByteArray>
#include <QObject>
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
    QSerialPort *port_;
};

// The TCP client of the network link. "Active" from the moment a connection is asked for
// until it is closed or fails, as bytes written while connecting go out once connected.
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
    QTcpSocket *socket_;
    bool closing_ = false;
};
