#pragma once
// The calibrator link's transports and framing, without any window: the main and the
// auxiliary serial port, the TCP client with its reconnection, the USB-HID device with
// its polled plug and unplug; building and writing commands (SendDeviceCommand), cutting
// what arrives into replies for the reply handler, and the communication log.
//
// Exchanges follow one pattern: a caller writes a command, then waits with a
// message-pumping delay; replies arriving meanwhile are parsed into the link object, and
// the caller reads the stored state after its wait. Replies carry no request number; the
// reading operations keep one reading request outstanding per line (ReadingRequests, calibrator_state.h).
#include "binary_family.h"
#include "hid_backend.h"
#include "reply_handler.h"
#include "text_codec.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class BinaryRealtimeView;
class ChannelRealtimeView;
class NotebookView;
class DeviceTimer;
class SerialTransport;
class TBjb;
class TcpTransport;
class Transport;

// Timings and sizes the protocols and the devices fix.
constexpr quint16 kNetPort = 8080;          // the calibrator's TCP port
constexpr int kAuxReplyDelayMs = 35;        // the auxiliary device's reply gathers this long
constexpr int kOldModuleReplyDelayMs = 95;  // reply delay while old pressure modules identify
constexpr int kReconnectStepMs = 1500;      // reconnection waits 1.5 s, 3 s, 4.5 s ...
constexpr int kMaxIdentifications = 6;      // then "连接失败！"
constexpr int kReconnectSettleMs = 300;     // wait after the identity request of a reconnect
constexpr int kIdentifyWaitMs = 500;        // wait after an identity request
constexpr int kHidPollMs = 1000;            // hidapi has no plug events: poll the list
constexpr int kHidReadPollMs = 5;           // input reports are fetched this often
// The longest unfinished text frame or old-protocol reply each receive path keeps waiting
// for its end; a longer one is dropped. Complete ones are always parsed, however many one
// read brings.
constexpr int kMainInputBufferSize = 2000;  // main serial port
constexpr int kAuxInputBufferSize = 200;    // auxiliary port
constexpr int kNetInputBufferSize = 8192;   // network

class DeviceLink : public QObject {
    Q_OBJECT
public:
    // The links and the log are not owned (the data module's Link, AuxLink and CommLog).
    DeviceLink(TBjb *link, TBjb *auxLink, QStringList *commLog, QObject *parent = nullptr);
    ~DeviceLink() override;

    // The parser of replies; nullptr restores the one that only logs. Not owned.
    void setReplyHandler(ReplyHandler *handler);
    ReplyHandler *replyHandler() const { return handler_; }

    // --- transports -------------------------------------------------------------------------
    // Opens the main serial port (9600 8N1) and marks the main link serial and connected.
    bool openSerial(const QString &portName, QString *error = nullptr);
    // Opens the auxiliary pressure device's port: serial, auxiliary, connected, old protocol.
    bool openAuxSerial(const QString &portName, QString *error = nullptr);
    void closeSerial();
    void closeAuxSerial();
    bool serialOpen() const;
    bool auxSerialOpen() const;
    // Connects the TCP client (network link, connected); the port is 8080 for a calibrator.
    void connectNetwork(const QString &host, quint16 port = kNetPort);
    void closeNetwork();
    bool networkActive() const;
    // The calibrator's port the connect action uses: 8080; tests point it elsewhere.
    quint16 networkPort() const { return networkPort_; }
    void setNetworkPort(quint16 port) { networkPort_ = port; }
    QString networkHost() const { return netHost_; }
    // The USB-HID transport: neither serial nor network.
    void useHid();

    // USB-HID: the backend to use (not owned; hidapi by default) and the plug poll.
    void setHidBackend(HidBackend *backend);
    void startHidWatch();
    void stopHidWatch();
    // Compares the device list with the last one; on a change handles removals and takes
    // a calibrator again. Runs every second while the watch is on.
    void pollHidDevices();
    // Fetches waiting input reports of the chosen device.
    void pollHidInput();
    bool hasHidDevice() const { return hidDevice_ != nullptr; }
    // The HID device taken is the 12-channel model (its product name holds "096").
    bool hidDeviceIsMultiChannel() const { return hidDevice_ != nullptr && hidMultiChannel_; }
    // Writes a whole output report (report id first) to the chosen device; false without one.
    bool writeHidOutputReport(const QByteArray &report);
    QString hidDevicePath() const { return hidPath_; }

    // --- commands -----------------------------------------------------------------------------
    // Builds one command and writes it to the open transport; an old-protocol line (a name
    // beginning "1:") is written unchanged, to the auxiliary port when aux is set and that
    // device is chosen. Refuses with "标准表连接失败，无法发送指令！" while the main link is
    // not connected. True when something was written.
    bool SendDeviceCommand(const QString &name, const QString &fields = QString(),
                           const QString &suffix = QString(), bool aux = false);
    // What a command is refused with while the link cannot carry it.
    static QString NotConnectedMessage();
    // Bytes written to the main serial port as they stand and not logged (the answers to the
    // chunks of a notebook memory dump). True when written.
    bool WriteMainSerialRaw(const QByteArray &bytes);
    // Control bytes of the binary family (logged "S:55", "S:A0", "S:F0").
    void SendByte(quint8 byte);
    void SendWake();
    void SendAck();
    void SendWakeAck();
    // Firmware update reports: PrepareFirmwareReport zeroes HidReport's payload and puts the
    // report head A5 5A in bytes 1 and 2; SendHidReport writes HidReport as it stands (report
    // id 0) to the HID device. Nothing is logged. False when no device is open or the write
    // failed.
    void PrepareFirmwareReport();
    bool SendHidReport();

    // --- receive entry points (the transports call them; tests may too) -----------------------
    void handleMainChunk(const QByteArray &chunk);
    void handleAuxChunk(const QByteArray &chunk);
    void handleNetworkText(const QByteArray &text);
    void handleHidReport(const QByteArray &report);

    // A binary-family command waits for its acknowledgement (SendBinaryCommand, from its packet
    // on, until an acknowledgement came): a 0F where an item of a read begins is taken for it at
    // once, whatever follows it, never as a packet's count. A 0F or A0 sets CommandAcked only
    // while a command waits, and never one read on after a packet that failed unless it ended
    // what came (binproto::PacketGatherer).
    void awaitAcknowledgement(bool awaiting);
    // Milliseconds until the binary-family bytes that wait for what follows them are settled
    // (-1: none wait).
    qint64 binarySettlesIn() const;

    // A window that stops the calibrator's outputs (its close, "完成", a stop button) ends every
    // binary-family command still under way before its own stop goes out: a command waiting for
    // its acknowledgement, or an output operation waiting between its commands, sends nothing
    // more once the stop began, since its packet would reach the calibrator after the stop. A
    // scope marks one command or operation (scopes nest with the event loops that run them, and
    // an inner one belongs to the operation around it); a Stop scope holds the stop's own
    // commands, which go out, as does anything begun after it.
    class CommandScope {
    public:
        enum class Kind { Command, Stop };
        explicit CommandScope(DeviceLink *device, Kind kind = Kind::Command);
        ~CommandScope();
        CommandScope(const CommandScope &) = delete;
        CommandScope &operator=(const CommandScope &) = delete;

    private:
        QPointer<DeviceLink> device_;
    };
    // The command or operation under way was overtaken by a stop: it sends nothing more.
    bool binaryCommandStopped() const { return !commandScopes_.isEmpty() && commandScopes_.last() != stops_; }

    // Binary-family commands the calibrator never acknowledged, after every attempt, so far.
    int UnacknowledgedCommands() const { return unacknowledged_; }
    // Whether the calibrator acknowledged the binary-family commands a piece of code sent itself:
    // those begun while the watch lives, at the nesting of waits and event loops of the code that
    // made it (devclock::nesting). A command begun before it (another window's closing command,
    // still on its way), or from an event handled inside one of that code's waits, is not its
    // own, whenever it gives up: a window judges its set-up by its own commands.
    class AcknowledgementWatch {
    public:
        explicit AcknowledgementWatch(DeviceLink *device);
        ~AcknowledgementWatch();
        AcknowledgementWatch(const AcknowledgementWatch &) = delete;
        AcknowledgementWatch &operator=(const AcknowledgementWatch &) = delete;
        // None of its own commands was given up unacknowledged.
        bool allAcknowledged() const { return unacknowledged_ == 0; }

    private:
        friend class DeviceLink;
        QPointer<DeviceLink> device_;
        int nesting_ = 0;
        int unacknowledged_ = 0;
    };
    // Counts a command given up unacknowledged, begun at that nesting (devclock::nesting), and
    // says so (commandNotAcknowledged).
    void noteUnacknowledged(int code, int nesting);
    // A window said the loss of the main link: a network reconnection that gives up says
    // nothing more. A new connection forgets it.
    void noteLossSaid();
    // A connection to the main calibrator begins, or one failed: what the calibrator linked
    // before set (TBjb::ForgetConnection) is forgotten, and connectionForgotten tells whatever
    // depends on it (the menus, the navigation page) to return to the unlinked state.
    void forgetConnection();
    // How often the main link has become live so far: a port opened, a network connection
    // asked for or identified again after a loss, a HID calibrator taken. A loss said before
    // the count moved on is over; the next one is another.
    int LiveCount() const { return liveCount_; }

    // Received text frames, old-protocol replies and binary packets thrown away so far on
    // every path (unfinished beyond their bound, replaced, short, over-long). An upload compares it at its start and end.
    int DroppedReceives() const;
    // Bytes that arrived from the main calibrator so far (serial, network or HID), whole replies
    // or not. An upload request tells by it whether anything answered.
    qint64 ReceivedBytes() const { return receivedBytes_; }
    // Replies of the main calibrator taken whole so far: a text frame or old-protocol reply of a
    // name the parser reads, a binary packet whose checksum holds, a 12-channel report holding
    // records. Bytes that make up none of them (junk, damaged or cut replies) are no answer: a
    // run window tells by it whether the calibrator answers at all.
    qint64 RepliesTaken() const { return repliesTaken_; }
    void NoteReplyTaken() { ++repliesTaken_; }
    // The binary family: the longest the main serial line stayed silent (no byte came) since this
    // was last asked, up to the latest bytes; asked as each report is stored.
    qint64 TakeQuietSinceReport();

    // --- state the main window keeps about the link --------------------------------------------------
    QByteArray HidReport;                  // 65 bytes: report id 0, then the payload
    int ReplyDelay = 0;                    // ms between a serial receive event and reading
    int ConfiguredDelay = 0;               // [system] "延时"
    int RetryCount = 0;                    // identifications since the last success
    QStringList Memo2;                     // one line per network reconnection attempt
    quint8 PacketHead = 0;
    int PacketLength = 0;                  // bytes of the last binary packet, head included

    // Windows the binary-family and 12-channel parsers write into while they exist (not
    // owned; a window sets its pointer when shown and clears it when it closes).
    BinaryRealtimeView *RtBinaryWindow = nullptr;
    ChannelRealtimeView *RtChannelWindow = nullptr;
    NotebookView *NotebookWindow = nullptr;

    // Reads [system] "延时" into ConfiguredDelay (the data module's settings file).
    void LoadConfiguredDelay();

    // The identification a reconnection runs; by default "IDN" and a 500 ms wait, adding 1
    // to RetryCount. The identification code replaces it.
    std::function<void()> identify;
    // Unit of the reconnection waits (1500 ms); tests shorten it.
    void setReconnectStepMs(int ms) { reconnectStepMs_ = ms; }

    TBjb *link() const { return link_; }
    QStringList *commLog() const { return log_; }
    TBjb *auxLink() const { return aux_; }

Q_SIGNALS:
    // A calibrator's HID device was taken (the connect action may be enabled).
    void hidDeviceTaken(bool multiChannel);
    // The calibrator's HID device was removed: "联机：失败  ", caption "联机".
    void hidDeviceRemoved();
    // The network peer closed: "设备：失败       ", caption "联机". The link is not connected
    // while it reconnects.
    void networkLost();
    // A reconnection identified the calibrator again: "设备：" + identity.
    void networkIdentified(const QString &identity);
    // A serial port failed (removed adapter), or the network connection was lost (it then
    // reconnects); the link it served is no longer connected. Once per loss.
    void transportFailed(const QString &reason);
    // Nothing is known of a main calibrator any more (forgetConnection).
    void connectionForgotten();
    // A binary-family command went unacknowledged after every attempt: what it was to set
    // is not set.
    void commandNotAcknowledged(int code);
    // Every HID report of a text-protocol device, after it was stored in TBjb.HidInBytes
    // and handed to the parser (the firmware update follows the calibrator's status here).
    void hidReportArrived(const QByteArray &report);

private:
    // A port's receive side: bytes waiting to be handled and how they are handled.
    struct ReceiveState {
        Transport *transport = nullptr;
        std::function<int()> delay;
        void (DeviceLink::*handle)(const QByteArray &) = nullptr;
        QByteArray pending;
        bool busy = false;
    };
    // Waits the port's reply delay, then hands everything that arrived as one chunk.
    void gatherAndHandle(ReceiveState &port, const QByteArray &bytes);
    void handleBinaryChunk(const QByteArray &chunk);
    void handleBinaryItems(const QList<binproto::PacketGatherer::Item> &items);
    // A packet's rest (or what follows a lone 0F) did not come in time.
    void settleWaitingPacket();
    int packetGapMs() const;
    void handleBinaryPacket(const QByteArray &packet);
    void logBinaryByte(quint8 byte);
    // The network connection failed or its peer closed it: the link is lost and reconnects.
    void networkFailed(bool closedByPeer);
    void reconnect();
    void giveUpNetwork();
    void defaultIdentify();
    void appendLog(const QString &line);
    bool writeHidReport();

    TBjb *link_;
    TBjb *aux_;
    QStringList *log_;
    LoggingReplyHandler loggingHandler_;
    ReplyHandler *handler_;

    SerialTransport *serial_;
    SerialTransport *auxSerial_;
    TcpTransport *net_;
    QString netHost_;
    quint16 netPort_ = kNetPort;
    quint16 networkPort_ = kNetPort;

    std::unique_ptr<HidBackend> ownHidBackend_;
    HidBackend *hidBackend_ = nullptr;
    std::unique_ptr<HidDevice> hidDevice_;
    QString hidPath_;
    bool hidMultiChannel_ = false;
    QList<HidDeviceInfo> hidKnown_;
    DeviceTimer *hidPollTimer_;
    DeviceTimer *hidReadTimer_;
    DeviceTimer *packetGapTimer_;

    ReceiveState mainPort_;
    ReceiveState auxPort_;
    ReceiveState netReceive_; // the socket's receive side works the same way, without delay
    // Text frames and binary packets cut by a read wait here for their rest.
    textproto::FrameCarry mainFrames_{kMainInputBufferSize};
    textproto::FrameCarry auxFrames_{kAuxInputBufferSize};
    textproto::FrameCarry netFrames_{kNetInputBufferSize};
    // Old-protocol replies cut by a read wait here for their rest.
    textproto::OldReplyCarry mainOldReplies_{kMainInputBufferSize};
    textproto::OldReplyCarry auxOldReplies_{kAuxInputBufferSize};
    binproto::PacketGatherer packets_;
    qint64 lastBinaryBytesMs_ = 0;  // when bytes last came on a binary-family line
    qint64 longestQuietMs_ = 0;     // the longest silence between them since it was asked
    bool ackAwaited_ = false;
    int unacknowledged_ = 0;
    QList<AcknowledgementWatch *> watches_;
    int stops_ = 0;              // stops begun so far
    QList<int> commandScopes_;   // per open scope: the stops begun when its operation began
    qint64 receivedBytes_ = 0;
    qint64 repliesTaken_ = 0;
    bool reconnecting_ = false;
    bool reconnectPending_ = false;
    bool reconnectQueued_ = false; // a reconnection is to start from the event loop
    // The reconnection's identity request may go out on the link that is not connected.
    bool reconnectIdentityPass_ = false;
    // The loss of the main link was said by a window.
    bool lossSaid_ = false;
    int liveCount_ = 0;
    int reconnectStepMs_ = kReconnectStepMs;
};
