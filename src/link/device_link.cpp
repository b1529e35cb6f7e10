#include "device_link.h"

#include "channel_records.h"
#include "comm_log.h"
#include "dblink.h"
#include "device_clock.h"
#include "publicfun.h"
#include "calibrator_state.h"
#include "transport.h"

#include <QDateTime>
#include <QLocale>
#include <QLoggingCategory>

#include <algorithm>
#include <cstring>
#include <exception>

Q_LOGGING_CATEGORY(lcLink, "link.framing", QtWarningMsg)

namespace {
const QString kNotConnected = QStringLiteral("标准表连接失败，无法发送指令！");

// A calibrator of the maker announces itself by its HID product name.
bool isCalibratorProduct(const QString &product)
{
    return product.contains(QLatin1String("QK")) || product.contains(QLatin1String("096"));
}

// Removal is acted on only for the families that are linked over HID.
bool removalEndsLink(const QString &product)
{
    return product.contains(QLatin1String("QK0")) || product.contains(QLatin1String("QK4"));
}

} // namespace

void LoggingReplyHandler::ParseDeviceReply(const QByteArray &reply, int)
{
    commlog::AppendReply(log_, reply);
}

void LoggingReplyHandler::ParseAuxReply(const QByteArray &reply, int)
{
    commlog::AppendReply(log_, reply);
}

DeviceLink::DeviceLink(TBjb *link, TBjb *auxLink, QStringList *commLog, QObject *parent)
    : QObject(parent),
      link_(link),
      aux_(auxLink),
      log_(commLog),
      loggingHandler_(commLog),
      handler_(&loggingHandler_),
      serial_(new SerialTransport(this)),
      auxSerial_(new SerialTransport(this)),
      net_(new TcpTransport(this)),
      hidPollTimer_(new DeviceTimer(this)),
      hidReadTimer_(new DeviceTimer(this)),
      packetGapTimer_(new DeviceTimer(this))
{
    HidReport = QByteArray(textproto::kHidReportSize, '\0');
    identify = [this] { defaultIdentify(); };
    // The links' own operations send through this device link.
    if (link_)
        link_->Device = this;
    if (aux_)
        aux_->Device = this;

    mainPort_ = {serial_, [this] { return ReplyDelay; },
                 &DeviceLink::handleMainChunk};
    auxPort_ = {auxSerial_, [] { return kAuxReplyDelayMs; },
                &DeviceLink::handleAuxChunk};
    connect(serial_, &Transport::bytesReceived, this, [this](const QByteArray &b) { gatherAndHandle(mainPort_, b); });
    connect(auxSerial_, &Transport::bytesReceived, this, [this](const QByteArray &b) { gatherAndHandle(auxPort_, b); });
    netReceive_ = {net_, [] { return 0; }, &DeviceLink::handleNetworkText};
    connect(net_, &Transport::bytesReceived, this, [this](const QByteArray &b) { gatherAndHandle(netReceive_, b); });
    connect(serial_, &Transport::failed, this, [this](const QString &reason) {
        link_->Connected = false;
        Q_EMIT transportFailed(reason);
    });
    connect(auxSerial_, &Transport::failed, this, [this](const QString &reason) {
        aux_->Connected = false;
        Q_EMIT transportFailed(reason);
    });
    // A socket error or the peer's close loses the link; it then reconnects.
    connect(net_, &Transport::failed, this, [this] { networkFailed(false); });
    connect(net_, &Transport::closedByPeer, this, [this] { networkFailed(true); });

    hidPollTimer_->setInterval(kHidPollMs);
    connect(hidPollTimer_, &DeviceTimer::timeout, this, &DeviceLink::pollHidDevices);
    hidReadTimer_->setInterval(kHidReadPollMs);
    connect(hidReadTimer_, &DeviceTimer::timeout, this, &DeviceLink::pollHidInput);
    packetGapTimer_->setSingleShot(true);
    connect(packetGapTimer_, &DeviceTimer::timeout, this, &DeviceLink::settleWaitingPacket);
}

DeviceLink::~DeviceLink()
{
    if (link_ && link_->Device == this)
        link_->Device = nullptr;
    if (aux_ && aux_->Device == this)
        aux_->Device = nullptr;
}

void DeviceLink::setReplyHandler(ReplyHandler *handler)
{
    handler_ = handler ? handler : &loggingHandler_;
}

void DeviceLink::appendLog(const QString &line)
{
    if (log_)
        log_->append(line);
}

void DeviceLink::LoadConfiguredDelay()
{
    if (dm)
        ConfiguredDelay = std::max(0, dm->RzReg.ReadInteger(QStringLiteral("system"), QStringLiteral("延时"), 0));
}

// --- transports -----------------------------------------------------------------------------------

bool DeviceLink::openSerial(const QString &portName, QString *error)
{
    if (!serial_->open(portName, error))
        return false;
    mainPort_.pending.clear();
    mainFrames_.clear();
    mainOldReplies_.clear();
    packets_.clear();
    link_->ForgetOutputsAndRequests(); // nothing sent on an earlier connection is answered on this one
    link_->SerialLink = true;
    link_->NetLink = false;
    link_->PortName = portName;
    link_->Connected = true;
    lossSaid_ = false;
    ++liveCount_;
    return true;
}

bool DeviceLink::openAuxSerial(const QString &portName, QString *error)
{
    if (!auxSerial_->open(portName, error))
        return false;
    auxPort_.pending.clear();
    auxFrames_.clear();
    auxOldReplies_.clear();
    aux_->ForgetOutputsAndRequests();
    aux_->SerialLink = true;
    aux_->IsAuxiliary = true;
    aux_->PortName = portName;
    aux_->Connected = true;
    aux_->OldProtocol = true;
    return true;
}

void DeviceLink::closeSerial()
{
    serial_->close();
}

void DeviceLink::closeAuxSerial()
{
    auxSerial_->close();
}

bool DeviceLink::serialOpen() const
{
    return serial_->isOpen();
}

bool DeviceLink::auxSerialOpen() const
{
    return auxSerial_->isOpen();
}

void DeviceLink::connectNetwork(const QString &host, quint16 port)
{
    netHost_ = host;
    netPort_ = port;
    link_->SerialLink = false;
    link_->NetLink = true;
    netFrames_.clear();
    link_->ForgetOutputsAndRequests();
    reconnectQueued_ = false; // a connection asked for now replaces a reconnection not begun
    net_->connectTo(host, port);
    link_->Connected = true;
    lossSaid_ = false;
    ++liveCount_;
}

void DeviceLink::closeNetwork()
{
    reconnectQueued_ = false;
    net_->close();
}

bool DeviceLink::networkActive() const
{
    return net_->isOpen();
}

void DeviceLink::useHid()
{
    link_->SerialLink = false;
    link_->NetLink = false;
}

// --- USB-HID --------------------------------------------------------------------------------------

void DeviceLink::setHidBackend(HidBackend *backend)
{
    hidDevice_.reset();
    hidPath_.clear();
    hidKnown_.clear();
    hidBackend_ = backend;
}

void DeviceLink::startHidWatch()
{
    if (!hidBackend_) {
        ownHidBackend_ = std::make_unique<HidapiBackend>();
        hidBackend_ = ownHidBackend_.get();
    }
    pollHidDevices();
    hidPollTimer_->start();
    hidReadTimer_->start();
}

void DeviceLink::stopHidWatch()
{
    hidPollTimer_->stop();
    hidReadTimer_->stop();
}

void DeviceLink::pollHidDevices()
{
    if (!hidBackend_)
        return;
    const QList<HidDeviceInfo> now = hidBackend_->enumerate();
    auto samePath = [](const HidDeviceInfo &a, const HidDeviceInfo &b) { return a.path == b.path; };
    const bool changed = now.size() != hidKnown_.size()
        || !std::equal(now.begin(), now.end(), hidKnown_.begin(), samePath);
    if (!changed)
        return;

    for (const HidDeviceInfo &old : std::as_const(hidKnown_)) {
        const bool gone = std::none_of(now.begin(), now.end(), [&](const HidDeviceInfo &d) { return d.path == old.path; });
        if (!gone)
            continue;
        if (old.path == hidPath_)
            hidDevice_.reset(); // its handle is dead; keep the path for the record
        if (!removalEndsLink(old.product))
            continue;
        link_->Connected = false;
        link_->LinkClosed();
        link_->HidPresent = false;
        Q_EMIT hidDeviceRemoved();
    }
    hidKnown_ = now;

    // Every change enumerates afresh; a later calibrator replaces an earlier one.
    const HidDeviceInfo *chosen = nullptr;
    for (const HidDeviceInfo &d : now)
        if (isCalibratorProduct(d.product))
            chosen = &d;
    if (!chosen)
        return;
    if (!hidDevice_ || hidPath_ != chosen->path) {
        std::unique_ptr<HidDevice> device = hidBackend_->open(chosen->path);
        if (!device)
            return;
        hidDevice_ = std::move(device);
        hidPath_ = chosen->path;
    }
    hidMultiChannel_ = chosen->product.contains(QLatin1String("096"));
    link_->IsMultiChannel = hidMultiChannel_;
    link_->Connected = true;
    ++liveCount_;
    link_->SerialLink = false;
    link_->HidPresent = true;
    Q_EMIT hidDeviceTaken(link_->IsMultiChannel);
}

void DeviceLink::pollHidInput()
{
    // A bounded number per tick, so a device that floods cannot hold the GUI thread.
    for (int i = 0; i < 64 && hidDevice_; ++i) {
        QByteArray report;
        const int n = hidDevice_->read(report);
        if (n < 0) {
            // The device went away between two polls of the list; the next poll tells.
            hidDevice_.reset();
            return;
        }
        if (n == 0)
            return;
        handleHidReport(report);
    }
}

bool DeviceLink::writeHidReport()
{
    return writeHidOutputReport(HidReport);
}

bool DeviceLink::writeHidOutputReport(const QByteArray &report)
{
    if (!hidDevice_)
        return false;
    return hidDevice_->write(report);
}

void DeviceLink::handleHidReport(const QByteArray &report)
{
    receivedBytes_ += report.size();
    if (link_->IsMultiChannel) {
        // The channel buffer takes one 64-byte report; records beyond it are not read.
        std::fill(link_->ChannelInBuf.begin(), link_->ChannelInBuf.begin() + 64, 0);
        const int n = int(std::min<qsizetype>(report.size(), 64));
        std::memcpy(link_->ChannelInBuf.data(), report.constData(), size_t(n));
        // Only whole records count: the zero padding after a short report is no record's rest.
        const int whole = n / kRecordSize * kRecordSize;
        link_->ChannelInLen = std::min(textproto::ChannelRecordsLength(link_->ChannelInBuf.data()), whole);
        if (link_->ChannelInLen > 0)
            NoteReplyTaken();
        try {
            handler_->ParseChannelRecords();
        } catch (const std::exception &e) {
            qCWarning(lcLink) << "channel records dropped:" << e.what();
        }
        return;
    }
    // One report is one reply, trailing zero bytes included.
    link_->HidInBytes = report;
    if (report.size() > 3) {
        try {
            handler_->ParseDeviceReply(report, 0);
        } catch (const std::exception &e) {
            qCWarning(lcLink) << "HID reply dropped:" << e.what();
        }
    }
    Q_EMIT hidReportArrived(report);
}

void DeviceLink::PrepareFirmwareReport()
{
    HidReport.fill('\0', textproto::kHidReportSize);
    HidReport[1] = char(0xA5);
    HidReport[2] = char(0x5A);
}

bool DeviceLink::SendHidReport()
{
    if (HidReport.size() < textproto::kHidReportSize)
        HidReport.append(QByteArray(textproto::kHidReportSize - HidReport.size(), '\0'));
    HidReport[0] = 0;
    return writeHidReport();
}

// --- commands --------------------------------------------------------------------------------------

QString DeviceLink::NotConnectedMessage()
{
    return kNotConnected;
}

bool DeviceLink::SendDeviceCommand(const QString &name, const QString &fields, const QString &suffix, bool aux)
{
    // A reconnecting network link carries nothing but the reconnection's identity request.
    const bool reconnectIdentity = reconnectIdentityPass_ && link_->NetLink && name == QLatin1String("IDN");
    if (reconnectIdentity)
        reconnectIdentityPass_ = false;
    if (!link_->Connected && !reconnectIdentity) {
        ShowInfo(kNotConnected);
        return false;
    }

    if (textproto::IsLegacyLine(name)) {
        SerialTransport *port = (aux && aux_->IsAuxiliary) ? auxSerial_ : serial_;
        const QByteArray line = name.toLatin1();
        if (!port->write(line)) {
            qCInfo(lcLink) << "old-protocol line not sent: port closed" << line;
            return false;
        }
        appendLog(commlog::SentLine(line));
        return true;
    }

    const QByteArray body = textproto::CommandBody(name, link_->ModuleNo, link_->SignalCode, fields, suffix);
    if (body.isEmpty()) {
        qCWarning(lcLink) << "not a command of the text protocol:" << name;
        return false;
    }
    const QByteArray frame = textproto::TextFrame(body);
    // Remote operation makes the calibrator report by itself; every output awaits its "XOS".
    if (name == QLatin1String("RTCI") || name == QLatin1String("RTCO"))
        link_->RemoteMode = name == QLatin1String("RTCI");
    const auto written = [this, &name] {
        if (name == QLatin1String("OS"))
            link_->NoteOutputSent();
        return true;
    };

    if (link_->SerialLink) {
        // An old pressure module takes no text frames.
        if (link_->OldProtocol || !serial_->isOpen())
            return false;
        // Output still queued is not thrown away: it is the command written just before
        // (the operations send two in a row), which a 9600-baud line has not sent yet.
        if (!serial_->write(frame))
            return false;
        appendLog(commlog::SentLine(frame));
        return written();
    }
    if (link_->NetLink) {
        if (!net_->isOpen()) {
            qCInfo(lcLink) << "command not sent: the network link is not open" << frame;
            return false;
        }
        net_->write(frame);
        appendLog(commlog::SentLine(frame));
        return written();
    }
    textproto::PutFrameInHidReport(HidReport, frame);
    const bool reportWritten = writeHidReport();
    appendLog(commlog::SentLine(frame));
    return reportWritten && written();
}

bool DeviceLink::WriteMainSerialRaw(const QByteArray &bytes)
{
    return serial_->isOpen() && serial_->write(bytes);
}

void DeviceLink::SendByte(quint8 byte)
{
    serial_->write(QByteArray(1, char(byte)));
}

void DeviceLink::SendWake()
{
    link_->WakeAcked = false;
    SendByte(0x55);
    appendLog(commlog::ControlByteLine(0x55));
}

void DeviceLink::SendAck()
{
    SendByte(0xA0);
    appendLog(commlog::ControlByteLine(0xA0));
}

void DeviceLink::SendWakeAck()
{
    SendByte(0xF0);
    appendLog(commlog::ControlByteLine(0xF0));
}

// --- serial receive ----------------------------------------------------------------------------------

void DeviceLink::gatherAndHandle(ReceiveState &port, const QByteArray &bytes)
{
    port.pending += bytes;
    // Bytes arriving during the reply delay or while a chunk is parsed wait for the next
    // round, as in the port's own buffer.
    if (port.busy)
        return;
    port.busy = true;
    QPointer<DeviceLink> alive(this);
    while (!port.pending.isEmpty()) {
        // Let the whole reply gather before it is read.
        const int delay = port.delay();
        if (delay > 0)
            PumpDelay(delay);
        if (!alive)
            return;
        port.pending += port.transport->takeWaiting();
        const QByteArray chunk = std::exchange(port.pending, QByteArray());
        (this->*port.handle)(chunk);
        if (!alive)
            return;
        port.pending += port.transport->takeWaiting();
    }
    port.busy = false;
}

void DeviceLink::handleMainChunk(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    receivedBytes_ += chunk.size();
    if (link_->AwaitFirstByte) {
        link_->AwaitFirstByte = false;
        if (textproto::MarksBinaryFamily(chunk))
            link_->BinarySerial = true;
    }
    if (link_->BinarySerial) {
        handleBinaryChunk(chunk);
        return;
    }

    try {
        // During a memory dump every chunk is a dump frame, also one whose bytes are all
        // small (records of small values look blank to a text trim); it is checked and
        // answered there.
        if (link_->OldProtocol && link_->ModelCode.startsWith(QLatin1String("QK386")) && handler_->DumpImporting()) {
            handler_->NotebookDumpFrame(chunk);
            return;
        }
        if (link_->OldProtocol) {
            // Old-protocol replies, a QK388's notebook replies among them, are handed over
            // once whole, however the reads cut them.
            const QList<QByteArray> replies = mainOldReplies_.take(chunk);
            for (int i = 0; i < replies.size(); ++i)
                if (!textproto::IsBlankBytes(replies.at(i)))
                    handler_->ParseDeviceReply(replies.at(i), i);
            return;
        }
        // Text frames are handed over once whole. Bytes outside them are no reply of a text
        // calibrator (the parser only logs them). Only while the line's instrument is not
        // known yet may they be an old pressure module's answer to the identity request,
        // handed over once whole too; a text calibrator's damaged frame ending in "1" or "1:"
        // is never held back as the start of one.
        const bool mayBeOldModule = IsBlank(link_->DeviceId);
        if (!mayBeOldModule)
            mainOldReplies_.clear();
        for (const QByteArray &piece : mainFrames_.take(chunk)) {
            const QList<QByteArray> replies = piece.startsWith('{') || !mayBeOldModule ? QList<QByteArray>{piece}
                                                                                       : mainOldReplies_.take(piece);
            for (const QByteArray &reply : replies)
                if (!textproto::IsBlankBytes(reply))
                    handler_->ParseDeviceReply(reply, 0);
        }
    } catch (const std::exception &e) {
        qCWarning(lcLink) << "serial chunk dropped:" << e.what();
    }
}

void DeviceLink::logBinaryByte(quint8 byte)
{
    appendLog(commlog::BinaryReplyLine(QByteArray(1, char(byte))));
}

int DeviceLink::packetGapMs() const
{
    // The reply delay stretches the gaps between a packet's reads.
    return binproto::kPacketGapMs + std::max(0, ReplyDelay);
}

void DeviceLink::handleBinaryChunk(const QByteArray &chunk)
{
    const qint64 now = devclock::now();
    longestQuietMs_ = std::max(longestQuietMs_, now - lastBinaryBytesMs_);
    lastBinaryBytesMs_ = now;
    handleBinaryItems(packets_.take(chunk, devclock::now(), packetGapMs(), ackAwaited_));
    // What waits for the rest of its packet (or a 0F for what follows it) is settled when its
    // time is up, also when no read comes any more.
    const qint64 settles = packets_.settlesIn(devclock::now(), packetGapMs());
    if (settles >= 0)
        packetGapTimer_->start(int(settles));
}

void DeviceLink::settleWaitingPacket()
{
    // Items already read are handled first: the settled ones come after them.
    if (mainPort_.busy) {
        packetGapTimer_->start(1);
        return;
    }
    handleBinaryItems(packets_.expire(devclock::now(), packetGapMs()));
    const qint64 settles = packets_.settlesIn(devclock::now(), packetGapMs());
    if (settles >= 0)
        packetGapTimer_->start(int(settles));
}

void DeviceLink::awaitAcknowledgement(bool awaiting)
{
    ackAwaited_ = awaiting;
}

DeviceLink::CommandScope::CommandScope(DeviceLink *device, Kind kind) : device_(device)
{
    if (!device)
        return;
    QList<int> &scopes = device->commandScopes_;
    if (kind == Kind::Stop)
        scopes << ++device->stops_;
    else
        scopes << (scopes.isEmpty() ? device->stops_ : scopes.last());
}

DeviceLink::CommandScope::~CommandScope()
{
    if (device_ && !device_->commandScopes_.isEmpty())
        device_->commandScopes_.removeLast();
}

qint64 DeviceLink::TakeQuietSinceReport()
{
    return std::exchange(longestQuietMs_, 0);
}

qint64 DeviceLink::binarySettlesIn() const
{
    return packets_.settlesIn(devclock::now(), packetGapMs());
}

void DeviceLink::handleBinaryItems(const QList<binproto::PacketGatherer::Item> &items)
{
    // 0F and A0 acknowledge the command that waits for its acknowledgement, and nothing while
    // none waits (a stray one would otherwise stand for the next command's).
    const auto acknowledge = [this] {
        if (ackAwaited_)
            link_->CommandAcked = true;
        ackAwaited_ = false; // a later 0F is a count again until the next packet goes
    };
    for (const binproto::PacketGatherer::Item &item : items) {
        const auto byteAt = [&item](int i) { return static_cast<quint8>(item.bytes.at(i)); };
        using Kind = binproto::PacketGatherer::Item::Kind;
        switch (item.kind) {
        case Kind::Control:
            logBinaryByte(byteAt(0));
            // Perhaps a byte of a packet that failed: it acknowledges nothing.
            if (item.afterFailure)
                break;
            switch (byteAt(0)) {
            case 0xF0:
                link_->WakeAcked = true;
                break;
            case 0x0F:
                acknowledge();
                break;
            case 0xA0:
                acknowledge();
                link_->WakeAcked = false;
                break;
            case 0x55:
                SendWakeAck(); // the instrument wants to send
                break;
            default:
                break;
            }
            break;
        case Kind::ControlPair:
            logBinaryByte(byteAt(0));
            logBinaryByte(byteAt(1));
            acknowledge();
            SendWakeAck();
            break;
        case Kind::Packet:
            handleBinaryPacket(item.bytes);
            break;
        }
    }
}

void DeviceLink::handleBinaryPacket(const QByteArray &packet)
{
    PacketHead = static_cast<quint8>(packet.at(0));
    PacketLength = int(packet.size());
    // A count byte allows at most 257 bytes; the buffer holds more from its index 501.
    const int count = int(std::min<qsizetype>(packet.size() - 1, kPacketBufSize - kPacketInStart));
    std::memcpy(link_->PacketBuf.data() + kPacketInStart, packet.constData() + 1, size_t(count));
    appendLog(commlog::BinaryReplyLine(packet));
    NoteReplyTaken();
    try {
        handler_->ParseBinaryPacket();
    } catch (const std::exception &e) {
        qCWarning(lcLink) << "binary packet dropped:" << e.what();
    }
    SendAck();
}

void DeviceLink::handleAuxChunk(const QByteArray &chunk)
{
    try {
        const QList<QByteArray> replies = auxOldReplies_.take(chunk);
        for (int i = 0; i < replies.size(); ++i)
            if (!textproto::IsBlankBytes(replies.at(i)))
                handler_->ParseAuxReply(replies.at(i), i);
        // Text frames are handed over a second time once whole; the chunk's old-protocol
        // replies are not (their first would be applied twice, after the newer ones).
        for (const QByteArray &piece : auxFrames_.take(chunk))
            if (piece.endsWith(textproto::kFrameEnd))
                handler_->ParseAuxReply(piece, 0);
    } catch (const std::exception &e) {
        qCWarning(lcLink) << "auxiliary chunk dropped:" << e.what();
    }
}

// --- network ------------------------------------------------------------------------------------------

void DeviceLink::handleNetworkText(const QByteArray &text)
{
    receivedBytes_ += text.size();
    try {
        for (const QByteArray &piece : netFrames_.take(text))
            if (!textproto::IsBlankBytes(piece))
                handler_->ParseDeviceReply(piece, 0);
    } catch (const std::exception &e) {
        qCWarning(lcLink) << "network text dropped:" << e.what();
    }
}

void DeviceLink::noteUnacknowledged(int code, int nesting)
{
    ++unacknowledged_;
    for (AcknowledgementWatch *watch : std::as_const(watches_))
        if (watch->nesting_ == nesting)
            ++watch->unacknowledged_;
    Q_EMIT commandNotAcknowledged(code);
}

DeviceLink::AcknowledgementWatch::AcknowledgementWatch(DeviceLink *device)
    : device_(device), nesting_(devclock::nesting())
{
    if (device)
        device->watches_ << this;
}

DeviceLink::AcknowledgementWatch::~AcknowledgementWatch()
{
    if (device_)
        device_->watches_.removeOne(this);
}

int DeviceLink::DroppedReceives() const
{
    return mainFrames_.droppedPieces() + auxFrames_.droppedPieces() + netFrames_.droppedPieces()
        + mainOldReplies_.droppedPieces() + auxOldReplies_.droppedPieces() + packets_.droppedPackets();
}

void DeviceLink::defaultIdentify()
{
    ++RetryCount;
    SendDeviceCommand(QStringLiteral("IDN"));
    PumpDelay(kIdentifyWaitMs);
}

void DeviceLink::noteLossSaid()
{
    lossSaid_ = true;
}

void DeviceLink::forgetConnection()
{
    link_->ForgetConnection();
    Q_EMIT connectionForgotten();
}

void DeviceLink::networkFailed(bool closedByPeer)
{
    // A lost connection is not live while it reconnects: commands are refused with a message
    // instead of going into a dead socket, and the loss is reported once, now, as a serial
    // line's is; a window's work does not resume by itself when the reconnection succeeds.
    const bool wasLive = link_->Connected;
    link_->Connected = false;
    link_->DeviceId.clear();
    if (wasLive)
        lossSaid_ = false;
    if (closedByPeer)
        Q_EMIT networkLost();
    if (wasLive)
        Q_EMIT transportFailed(QStringLiteral("network"));
    // The reconnection waits pumping events and connects anew: it starts from the event loop,
    // never inside the failing socket's own signal. One already running repeats instead.
    if (reconnecting_) {
        reconnectPending_ = true;
        return;
    }
    if (std::exchange(reconnectQueued_, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        if (std::exchange(reconnectQueued_, false))
            reconnect();
    }, Qt::QueuedConnection);
}

void DeviceLink::giveUpNetwork()
{
    // No calibrator answers on the network any more: the link stays not connected, so every
    // later command is refused with a message instead of vanishing into a closed socket. The
    // user hears of it unless a window said the loss already.
    net_->close();
    link_->Connected = false;
    qCWarning(lcLink) << "network reconnection given up after" << RetryCount << "identifications";
    if (!std::exchange(lossSaid_, true))
        ShowInfo(QStringLiteral("连接失败！"));
}

void DeviceLink::reconnect()
{
    // An error or loss during a reconnection (its waits pump events) repeats the sequence
    // once the running one ends, instead of nesting another inside it.
    if (reconnecting_) {
        reconnectPending_ = true;
        return;
    }
    reconnecting_ = true;
    QPointer<DeviceLink> alive(this);
    do {
        reconnectPending_ = false;
        if (RetryCount >= kMaxIdentifications) {
            giveUpNetwork();
            break;
        }
        net_->close();
        link_->NetLink = true;
        link_->Connected = false;
        PumpDelay(RetryCount * reconnectStepMs_ + reconnectStepMs_);
        if (!alive)
            return;
        const QLocale locale;
        Memo2.append(QStringLiteral("1. ") + QDateTime::currentDateTime().toString(
                         locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat)));
        netFrames_.clear();
        link_->ForgetOutputsAndRequests(); // nothing sent on the lost connection is answered on this one
        net_->connectTo(netHost_, netPort_);
        reconnectIdentityPass_ = true;
        identify();
        if (!alive)
            return;
        reconnectIdentityPass_ = false;
        PumpDelay(kReconnectSettleMs);
        if (!alive)
            return;
        if (!IsBlank(link_->DeviceId)) {
            // Identified again: live from now on.
            link_->Connected = true;
            RetryCount = 0;
            reconnectPending_ = false;
            lossSaid_ = false;
            ++liveCount_;
            Q_EMIT networkIdentified(link_->DeviceId);
        } else if (RetryCount >= kMaxIdentifications) {
            // The last identification went unanswered: the link is given up now, not at
            // the next socket event, which may never come.
            giveUpNetwork();
            break;
        }
    } while (reconnectPending_);
    reconnecting_ = false;
}
