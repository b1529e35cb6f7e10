#pragma once
// Framing of the calibrator's text protocol and of the old ASCII protocol of the pressure
// modules: building command frames, cutting received chunks into replies, the layout of
// an HID report and of the QK388 record slots. Pure functions over bytes: no transport,
// no timers, no windows.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace textproto {

// Text frame: "{" + body + checksum byte + ":}". The checksum is the byte sum of the body
// modulo 32, so it never equals ":" or "}" and never ends a frame early.
constexpr char kFrameEnd[] = ":}";
// Old-protocol replies begin "1:F"; a chunk holding several is cut before each ":1:F".
constexpr char kOldReplySplit[] = ":1:F";
// The longest text frame an HID report carries (bytes 1..45 of the report).
constexpr int kHidTextBytes = 45;
// HID output report: the report id 0, then 64 payload bytes.
constexpr int kHidReportSize = 65;
// The wake answer of the binary family: a first serial chunk of exactly this one byte.
constexpr std::uint8_t kWakeAnswer = 0xF0;

std::uint8_t FrameChecksum(const QByteArray &body);

// The body of a text command, by the command's name; module and signal code are the link's
// current ones. Fields that are not blank get a closing ":" when they lack one. An empty
// result means the name is not a command of the protocol.
QByteArray CommandBody(const QString &name, const QString &module, const QString &signalCode,
                       const QString &fields, const QString &suffix);
QByteArray TextFrame(const QByteArray &body);

// A command name beginning "1:" is a complete old-protocol line, sent as it stands.
bool IsLegacyLine(const QString &name);

// Pieces before each delimiter (empty pieces kept), then the rest when not empty.
QList<QByteArray> SplitFields(const QByteArray &text, const QByteArray &delimiter);
QStringList SplitFields(const QString &text, const QString &delimiter);
// As SplitFields, each piece before a delimiter keeping the delimiter at its end.
QList<QByteArray> SplitFramesKeepEnd(const QByteArray &text, const QByteArray &delimiter);
// As SplitFields, every piece from the second on with "1:F" put back in front.
QList<QByteArray> SplitOldReplies(const QByteArray &text, const QByteArray &delimiter);

// True when every byte is a blank or a control character (or there is none).
bool IsBlankBytes(const QByteArray &bytes);

// Writes a text frame into an HID output report: byte 0 the report id 0, bytes 1..45 the
// frame's first 45 bytes padded with 0; bytes 46..64 keep what they held. The report is
// resized to 65 bytes first when it is shorter.
void PutFrameInHidReport(QByteArray &report, const QByteArray &frame);

// Number of valid bytes of a 12-channel report copied into a 64-byte buffer: 60, or ten
// times the index of the first of the six 10-byte records whose first two bytes are 0.
int ChannelRecordsLength(const std::uint8_t *buffer64);

// The first serial chunk after connecting marks the binary family only when it is exactly
// the single wake answer.
bool MarksBinaryFamily(const QByteArray &firstChunk);

// A QK388 notebook record: the 17 bytes that follow the header "1:F:MDATA:" of its reply.
constexpr char kMdataHeader[] = "1:F:MDATA:";
constexpr int kMdataRecordSize = 17;
// The record of one "1:F:MDATA:" reply (bytes 10..26); empty when the reply is cut short.
QByteArray MdataRecordBytes(const QByteArray &reply);

// Gathers the reads of one text receive path into whole text frames. A frame ("{" ... ":}")
// is handed on only once its ":}" has arrived; an unfinished one waits, from its "{", for
// the next read. Bytes outside any frame (old-protocol replies, noise) are handed on as
// they come, each run of them as a piece of its own, so they never shift a frame's fields. Two things are thrown away: an unfinished frame that grows beyond
// the bound (no frame of the calibrator is that long; it is never parsed), and a frame start
// that a new "{" replaced before it ended (the instrument began again).
class FrameCarry {
public:
    explicit FrameCarry(int maxUnfinished) : max_(maxUnfinished) {}
    // The pieces this read completes, in order of arrival; complete frames keep their ":}".
    QList<QByteArray> take(const QByteArray &read);
    void clear() { pending_.clear(); }
    // The unfinished frame waiting for its end.
    const QByteArray &pending() const { return pending_; }
    // Pieces thrown away since the path was made.
    int droppedPieces() const { return dropped_; }

private:
    void drop(const QByteArray &bytes, const char *why);

    int max_;
    QByteArray pending_;
    int dropped_ = 0;
};

// The fields an old-protocol reply of this name carries ("1:F:MRMD:" + value + ":" + unit
// + ":" has two), each closed by ":"; -1 for a name the program does not read.
int OldReplyFieldCount(const QByteArray &name);

// Gathers the reads of one old-protocol receive path into whole replies. A reply ("1:F:" +
// name + ":" + fields, each closed by ":") is handed on once the fields its name carries have
// all come, or once the next reply begins (the cut before ":1:F", which takes the colon); a
// QK388 notebook reply once its 17 record bytes are in. An unfinished one waits for the next
// read. Replies of names the program does not read, and bytes outside any reply (text
// frames, noise, a reply whose start was damaged, which the parser logs and reads as nothing),
// are handed on as they come, so they never wait; only a tail that may be the
// start of a reply ("1", "1:", "1:F") waits with them. Two things are thrown away: an
// unfinished reply that grows beyond the bound, and one that a new reply (or a text frame's
// "{") replaced before it was complete (the instrument began again).
class OldReplyCarry {
public:
    explicit OldReplyCarry(int maxUnfinished) : max_(maxUnfinished) {}
    // The pieces this read completes, in order of arrival.
    QList<QByteArray> take(const QByteArray &read);
    void clear() { pending_.clear(); }
    // The unfinished reply (or possible reply start) waiting for its rest.
    const QByteArray &pending() const { return pending_; }
    // Pieces thrown away since the path was made.
    int droppedPieces() const { return dropped_; }

private:
    // One step over the bytes from `at`: what is complete goes to the pieces; the next step
    // starts at `next`, or the bytes from `next` wait for the next read.
    struct Step {
        qsizetype next;
        bool waits = false;
    };
    Step step(const QByteArray &bytes, qsizetype at, QList<QByteArray> &pieces);
    Step stepNotebookReply(const QByteArray &bytes, qsizetype at, QList<QByteArray> &pieces);
    Step stepReply(const QByteArray &bytes, qsizetype at, QList<QByteArray> &pieces);
    static Step stepOutside(const QByteArray &bytes, qsizetype at, QList<QByteArray> &pieces);
    void drop(const QByteArray &bytes, const char *why);

    int max_;
    QByteArray pending_;
    int dropped_ = 0;
};

// The text without blanks and control characters at either end, as identities are kept.
QString TrimmedText(const QString &text);

// Bytes as upper-case two-digit hexadecimal, joined by the separator.
QString HexBytes(const QByteArray &bytes, const QString &separator = QStringLiteral(" "));

} // namespace textproto
