#pragma once
// Where the link hands what it cut out of the incoming bytes. The reply parser implements
// it; until then LoggingReplyHandler only writes the replies into the communication log.
#include <QByteArray>
#include <QStringList>

class ReplyHandler {
public:
    virtual ~ReplyHandler() = default;
    // One reply of the main calibrator; index = its place in its serial chunk (0 for text
    // frames, HID and network replies). Each reply carries all it holds; the index only
    // tells where it came.
    virtual void ParseDeviceReply(const QByteArray &reply, int index) = 0;
    // One reply of the auxiliary pressure device.
    virtual void ParseAuxReply(const QByteArray &reply, int index) = 0;
    // A 12-channel report is in TBjb.ChannelInBuf / ChannelInLen.
    virtual void ParseChannelRecords() {}
    // A binary-family packet is in TBjb.PacketBuf from index 501 (head byte in PacketHead).
    virtual void ParseBinaryPacket() {}
    // A QK386 notebook memory dump is running: whole chunks go to NotebookDumpFrame.
    virtual bool DumpImporting() const { return false; }
    virtual void NotebookDumpFrame(const QByteArray &chunk) { Q_UNUSED(chunk); }
};

// Logs "   R: " + every non-blank reply and does nothing else.
class LoggingReplyHandler : public ReplyHandler {
public:
    explicit LoggingReplyHandler(QStringList *log) : log_(log) {}
    void ParseDeviceReply(const QByteArray &reply, int index) override;
    void ParseAuxReply(const QByteArray &reply, int index) override;

private:
    QStringList *log_;
};
