#pragma once
// The calibrator's side of the link, for tests and for trying the program without an
// instrument. It speaks the text protocol ("{" + ":" + name + ":" + fields + checksum +
// ":}", checksum = byte sum of the part between "{" and itself, modulo 32) and the old
// ASCII protocol of the pressure modules (lines "1:R:..." / "1:W:..." ended by LF CR,
// answers "1:F:..."). Written from the description of the instrument, not from the
// program's own framing code, so the two can disagree when one of them is wrong.
//
// Replies are scripted by request name; fault switches make them late, missing, preceded
// by garbage or cut into chunks. Endpoints (pty, TCP, fake HID) move the bytes.
//
// Timing: the instrument works through the requests in the order they came. An answer leaves
// replyDelayMs (and the wait for the measurement tick) after its request came and holds what
// the instrument had when the request came (a reading: what it measured then); answers leave
// in the order of their requests. What it reports by itself (sendReport) leaves as it is made.
// So every frame leaves in the order it was made, and none overtakes another.
//
// With answerOutputs, a text instrument answers an output "OS" with "XOS" (module, type) once
// it has set it: the output takes effect as its answer leaves, and outputSet is emitted then; a
// reading asked for meanwhile, or reported, is of the output before.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace qksim {

struct Request {
    QByteArray raw;      // the frame or line as received
    QString name;        // "IDN", "OS", "MRMD", ...
    QStringList fields;  // the fields after the name (text frames: without the checksum)
    bool checksumOk = true;
    bool oldProtocol = false;
    QString verb;        // old protocol: "R", "W", or the program's own answers "F", "E"
};

class SimCalibrator : public QObject {
    Q_OBJECT
public:
    enum class Protocol { Text, OldAscii };

    explicit SimCalibrator(QObject *parent = nullptr);

    // What the instrument is.
    void setProtocol(Protocol protocol) { protocol_ = protocol; }
    Protocol protocol() const { return protocol_; }
    void setIdentity(const QString &identity) { identity_ = identity; }
    QString identity() const { return identity_; }

    // Scripted answers. For the text protocol the reply is given as the reply name and its
    // fields ("XOS", {"1", "20", ...}); the simulator frames it. For the old protocol the
    // fields follow "1:F:" + name. An empty reply list means: no answer to that request.
    void setTextReply(const QString &request, const QString &replyName, const QStringList &fields);
    void setOldReply(const QString &request, const QStringList &fields);
    void setNoReply(const QString &request);
    void clearReplies();

    // The module identities of a modular instrument (an "A" in one: output module, a "B":
    // measurement module). The 086 lists them in its identity answer "XIDN"; the 026 answers
    // with its identity alone and lists them in an "XID" right after it.
    QStringList modules;

    // The old pressure module's range, answered to "ORAN" (low, high).
    QStringList pressureRange{QStringLiteral("-0.1"), QStringLiteral("2.5")};

    // Fault switches.
    int replyDelayMs = 0;          // every answer comes this late
    int measureTickMs = 0;         // > 0: an answer waits for the instrument's next measurement,
                                   // which completes at every multiple of this on the clock
    int dropNextReplies = 0;       // this many answers are swallowed
    bool silent = false;           // answers nothing at all
    bool answersJunk = false;      // answers every request, and reports, with bytes that are no reply (junkAnswer)
    // What such an instrument answers: printable noise, neither a text frame nor an old reply.
    static QByteArray junkAnswer() { return QByteArrayLiteral("#7?X&2%\r\n"); }
    QByteArray garbageBefore;      // sent once before the next answer
    int chunkSize = 0;             // > 0: answers go out in chunks of this many bytes ...
    int chunkGapMs = 0;            // ... this far apart
    int loseEvery = 0;             // > 0: every n-th answer (scripted or reported) is lost
    int loseEveryReading = 0;      // > 0: every n-th scripted answer to a reading request ("ULM") is lost
    int answersLost = 0;
    bool answerOutputs = false;    // text: "OS" is answered "XOS" when set (see above)
    bool setOutputsAtOnce = false; // ... an output takes effect as it comes, its answer still late

    // How late an answer sent now comes (the reply delay and the wait for the measurement tick).
    int lateness() const;

    // Sends an answer as it stands (after the reply delay, in chunks when asked).
    void sendRaw(const QByteArray &bytes);
    // Sends what the instrument reports by itself: it leaves now (in chunks when asked).
    void sendReport(const QByteArray &bytes);

    // A text frame or old-protocol answer built the instrument's way.
    static QByteArray textFrame(const QString &name, const QStringList &fields);
    static QByteArray oldReply(const QString &name, const QStringList &fields);
    static quint8 checksum(const QByteArray &partAfterBrace);

    // Bytes from the program; whole requests are answered, a partial one waits for more.
    void feed(const QByteArray &bytes);
    // One HID output report (report id first): the frame is read from the payload.
    void feedHidReport(const QByteArray &report);

    QList<Request> received;
    int badChecksums = 0;

    // Where answers go; an endpoint sets it.
    std::function<void(const QByteArray &)> output;

Q_SIGNALS:
    void requestReceived(const QString &name);
    // An output "OS" took effect (answerOutputs): its fields (module, type, value, ...).
    void outputSet(const QStringList &fields);

private:
    void handleRequest(const Request &request);
    void send(const QByteArray &bytes, bool answer);
    void deliver(const QByteArray &bytes);
    bool parseTextFrame(const QByteArray &frame, Request &request);
    bool parseOldLine(const QByteArray &line, Request &request);

    Protocol protocol_ = Protocol::Text;
    QString identity_ = QStringLiteral("416A2024001");
    QHash<QString, QByteArray> replies_;  // request name -> complete answer bytes
    QStringList noReply_;
    QByteArray rx_;
    int answersCounted_ = 0;
    int readingAnswersCounted_ = 0;
    qint64 lastDueMs_ = 0; // when the last answer leaves: none goes before it
    int undelivered_ = 0;  // frames on their way
};

} // namespace qksim
