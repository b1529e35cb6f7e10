#include "transport.h"

#include "device_clock.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QTcpSocket>

Q_LOGGING_CATEGORY(lcTransport, "link.transport", QtWarningMsg)

namespace {
QHash<QString, QPointer<MemoryPeer>> &memoryPorts()
{
    static QHash<QString, QPointer<MemoryPeer>> ports;
    return ports;
}

// A line hands bytes over on the next turn of the device clock, never inside the write.
void deliverToPeer(MemoryPeer *peer, const QByteArray &bytes)
{
    DeviceTimer::singleShot(0, peer, [peer, bytes] { peer->receiveFromProgram(bytes); });
}
} // namespace

void memoryport::add(const QString &name, MemoryPeer *peer)
{
    memoryPorts().insert(name, peer);
}

void memoryport::remove(const QString &name)
{
    memoryPorts().remove(name);
}

MemoryPeer *memoryport::find(const QString &name)
{
    return memoryPorts().value(name);
}

SerialTransport::SerialTransport(QObject *parent)
    : Transport(parent), port_(new QSerialPort(this))
{
    connect(port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_->readAll();
        if (!bytes.isEmpty())
            Q_EMIT bytesReceived(bytes);
    });
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A port that vanished (USB adapter pulled) or cannot be read any more is a lost
        // link; other errors (a setting a pty cannot take) are harmless.
        if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError
            && error != QSerialPort::WriteError)
            return;
        const QString reason = port_->errorString();
        qCWarning(lcTransport) << "serial port" << port_->portName() << "failed:" << reason;
        port_->clearError();
        if (port_->isOpen())
            port_->close();
        Q_EMIT failed(reason);
    });
}

SerialTransport::~SerialTransport() = default;

bool SerialTransport::open(const QString &portName, QString *error)
{
    close();
    if (MemoryPeer *peer = memoryport::find(portName)) {
        peer_ = peer;
        peerName_ = portName;
        connect(peer, &MemoryPeer::sendToProgram, this, &Transport::bytesReceived);
        connect(peer, &MemoryPeer::hangUp, this, [this] {
            detachPeer();
            Q_EMIT failed(QStringLiteral("端口已断开"));
        });
        return true;
    }
    port_->setPortName(portName);
    if (!port_->open(QIODevice::ReadWrite)) {
        if (error) {
            // What the user can act on; the system's own words otherwise.
            switch (port_->error()) {
            case QSerialPort::DeviceNotFoundError:
                *error = QStringLiteral("端口不存在");
                break;
            case QSerialPort::PermissionError:
                *error = QStringLiteral("端口已被其它程序占用或没有访问权限");
                break;
            case QSerialPort::OpenError:
                *error = QStringLiteral("端口已经打开");
                break;
            default:
                *error = port_->errorString();
                break;
            }
        }
        qCWarning(lcTransport) << "cannot open" << portName << port_->errorString();
        port_->clearError();
        return false;
    }
    // A pty takes neither parity settings nor DTR/RTS; those failures do not matter.
    port_->setBaudRate(QSerialPort::Baud9600);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    port_->clearError();
    return true;
}

bool SerialTransport::isOpen() const
{
    return peer_ || port_->isOpen();
}

bool SerialTransport::write(const QByteArray &bytes)
{
    if (peer_) {
        deliverToPeer(peer_, bytes);
        return true;
    }
    if (!port_->isOpen())
        return false;
    if (port_->write(bytes) != bytes.size())
        return false;
    // Handed to the system now, not at the next turn of the event loop: a wake byte must leave
    // on its own, before the next one is written, or the instrument answers both at once.
    port_->flush();
    return true;
}

void SerialTransport::close()
{
    detachPeer();
    if (port_->isOpen())
        port_->close();
}

void SerialTransport::detachPeer()
{
    if (peer_)
        peer_->disconnect(this);
    peer_ = nullptr;
}

QByteArray SerialTransport::takeWaiting()
{
    return port_->isOpen() ? port_->readAll() : QByteArray();
}

QString SerialTransport::portName() const
{
    return peer_ ? peerName_ : port_->portName();
}

TcpTransport::TcpTransport(QObject *parent) : Transport(parent) {}

TcpTransport::~TcpTransport()
{
    dropSocket();
}

void TcpTransport::dropSocket()
{
    if (!socket_)
        return;
    QTcpSocket *socket = std::exchange(socket_, nullptr);
    // Our own close is not the peer's: its events are not wanted any more.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void TcpTransport::connectTo(const QString &host, quint16 port)
{
    close();
    MemoryPeer *peer = memoryport::find(host + QLatin1Char(':') + QString::number(port));
    if (!peer) {
        auto *socket = new QTcpSocket(this);
        socket_ = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            const QByteArray bytes = socket->readAll();
            if (!bytes.isEmpty())
                Q_EMIT bytesReceived(bytes);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket == socket_)
                Q_EMIT closedByPeer();
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
            // The peer's close is reported as a disconnection right after.
            if (socket != socket_ || error == QAbstractSocket::RemoteHostClosedError)
                return;
            qCInfo(lcTransport) << "socket error" << socket->errorString();
            // A failed socket carries nothing more (what was written while it connected is
            // not flushed into it): it is let go once its own signal is over.
            QMetaObject::invokeMethod(this, [this, socket] {
                if (socket == socket_)
                    dropSocket();
            }, Qt::QueuedConnection);
            Q_EMIT failed(socket->errorString());
        });
        socket->connectToHost(host, port);
        return;
    }
    // Connecting takes a turn of the device clock, as a socket's does an event.
    peer_ = peer;
    DeviceTimer::singleShot(0, this, [this, peer = QPointer<MemoryPeer>(peer)] {
        if (peer_ != peer || !peer)
            return;
        if (!peer->acceptsConnection()) {
            detachPeer();
            Q_EMIT failed(QStringLiteral("Connection refused"));
            return;
        }
        peerConnected_ = true;
        connect(peer, &MemoryPeer::sendToProgram, this, &Transport::bytesReceived);
        connect(peer, &MemoryPeer::hangUp, this, [this] {
            detachPeer();
            Q_EMIT closedByPeer();
        });
        peer->programConnected();
        if (!peerOutbox_.isEmpty())
            deliverToPeer(peer, std::exchange(peerOutbox_, QByteArray()));
    });
}

bool TcpTransport::isOpen() const
{
    if (peer_)
        return true;
    return socket_ && socket_->state() != QAbstractSocket::UnconnectedState
        && socket_->state() != QAbstractSocket::ClosingState;
}

bool TcpTransport::isConnected() const
{
    if (peer_)
        return peerConnected_;
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void TcpTransport::detachPeer()
{
    if (peer_) {
        peer_->disconnect(this);
        if (peerConnected_)
            peer_->programClosed();
    }
    peer_ = nullptr;
    peerConnected_ = false;
    peerOutbox_.clear();
}

bool TcpTransport::write(const QByteArray &bytes)
{
    if (peer_) {
        if (peerConnected_)
            deliverToPeer(peer_, bytes);
        else
            peerOutbox_ += bytes;
        return true;
    }
    if (!isOpen())
        return false;
    return socket_->write(bytes) == bytes.size();
}

void TcpTransport::close()
{
    detachPeer();
    dropSocket();
}

QByteArray TcpTransport::takeWaiting()
{
    return socket_ && socket_->bytesAvailable() > 0 ? socket_->readAll() : QByteArray();
}
