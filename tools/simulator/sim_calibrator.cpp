#include "sim_calibrator.h"

#include "device_clock.h"

#include <algorithm>

namespace qksim {

SimCalibrator::SimCalibrator(QObject *parent) : QObject(parent) {}

quint8 SimCalibrator::checksum(const QByteArray &partAfterBrace)
{
    int total = 0;
    for (int i = 0; i < partAfterBrace.size(); ++i)
        total += static_cast<unsigned char>(partAfterBrace[i]);
    return static_cast<quint8>(total & 0x1F);
}

QByteArray SimCalibrator::textFrame(const QString &name, const QStringList &fields)
{
    QByteArray body = ":" + name.toLatin1() + ":";
    for (const QString &f : fields)
        body += f.toLatin1() + ":";
    QByteArray frame = "{" + body;
    frame.append(char(checksum(body)));
    frame += ":}";
    return frame;
}

QByteArray SimCalibrator::oldReply(const QString &name, const QStringList &fields)
{
    QByteArray reply = "1:F:" + name.toLatin1() + ":";
    for (const QString &f : fields)
        reply += f.toLatin1() + ":";
    return reply;
}

void SimCalibrator::setTextReply(const QString &request, const QString &replyName, const QStringList &fields)
{
    noReply_.removeAll(request);
    replies_.insert(request, textFrame(replyName, fields));
}

void SimCalibrator::setOldReply(const QString &request, const QStringList &fields)
{
    noReply_.removeAll(request);
    replies_.insert(request, oldReply(request, fields));
}

void SimCalibrator::setNoReply(const QString &request)
{
    replies_.remove(request);
    if (!noReply_.contains(request))
        noReply_.append(request);
}

void SimCalibrator::clearReplies()
{
    replies_.clear();
    noReply_.clear();
}

bool SimCalibrator::parseTextFrame(const QByteArray &frame, Request &request)
{
    // frame = "{" + body + checksum + ":}"
    if (frame.size() < 4)
        return false;
    const QByteArray body = frame.mid(1, frame.size() - 4);
    const quint8 sent = static_cast<quint8>(frame.at(frame.size() - 3));
    request.raw = frame;
    request.checksumOk = checksum(body) == sent;
    QList<QByteArray> parts = body.split(':');
    // body begins with ":" and ends with ":": first and last parts are empty
    if (parts.size() < 3)
        return false;
    request.name = QString::fromLatin1(parts.at(1));
    for (int i = 2; i < parts.size() - 1; ++i)
        request.fields << QString::fromLatin1(parts.at(i));
    return true;
}

bool SimCalibrator::parseOldLine(const QByteArray &line, Request &request)
{
    // "1:R:NAME:args" or "1:W:NAME:values", the line end already removed; during a memory
    // dump the program answers each chunk with "1:F:MDATA:OK:" or "1:E:0:0:".
    const QList<QByteArray> parts = line.split(':');
    static const QList<QByteArray> verbs{"R", "W", "F", "E"};
    if (parts.size() < 3 || parts.at(0) != "1" || !verbs.contains(parts.at(1)))
        return false;
    request.verb = QString::fromLatin1(parts.at(1));
    request.raw = line + "\n\r";
    request.oldProtocol = true;
    request.name = QString::fromLatin1(parts.at(2));
    for (int i = 3; i < parts.size(); ++i)
        request.fields << QString::fromLatin1(parts.at(i));
    return true;
}

void SimCalibrator::feed(const QByteArray &bytes)
{
    rx_ += bytes;
    for (;;) {
        const int brace = rx_.indexOf('{');
        const int lineEnd = rx_.indexOf("\n\r");
        if (brace < 0 && lineEnd < 0)
            break;
        Request request;
        if (brace >= 0 && (lineEnd < 0 || brace < lineEnd)) {
            // A text frame ends at the first ":}" after its body; the checksum byte before it
            // is below 32 and never looks like the end.
            const int end = rx_.indexOf(":}", brace + 1);
            if (end < 0)
                break;
            const QByteArray frame = rx_.mid(brace, end + 2 - brace);
            rx_.remove(0, end + 2);
            if (parseTextFrame(frame, request))
                handleRequest(request);
        } else {
            const QByteArray line = rx_.left(lineEnd);
            rx_.remove(0, lineEnd + 2);
            if (parseOldLine(line, request))
                handleRequest(request);
        }
    }
    if (rx_.size() > 4096) // nothing sensible is that long
        rx_.clear();
}

void SimCalibrator::feedHidReport(const QByteArray &report)
{
    // Report id, then the payload; a frame occupies the first bytes of the payload.
    QByteArray payload = report.mid(1);
    const int end = payload.indexOf(":}");
    if (end >= 0)
        payload.truncate(end + 2);
    feed(payload);
}

void SimCalibrator::handleRequest(const Request &request)
{
    received.append(request);
    if (!request.checksumOk)
        ++badChecksums;
    Q_EMIT requestReceived(request.name);
    // The program's answers to dump chunks are no requests to answer.
    if (silent || noReply_.contains(request.name) || request.verb == QLatin1String("F")
        || request.verb == QLatin1String("E"))
        return;
    if (answersJunk) {
        sendRaw(junkAnswer()); // whatever was asked
        return;
    }

    QByteArray answer = replies_.value(request.name);
    if (answer.isEmpty()) {
        // The instrument's own answers to its identity requests.
        if (protocol_ == Protocol::Text && !request.oldProtocol && request.name == QLatin1String("IDN")) {
            if (identity_.startsWith(QLatin1String("026")))
                answer = textFrame(QStringLiteral("XIDN"), {identity_}) + textFrame(QStringLiteral("XID"), modules);
            else
                answer = textFrame(QStringLiteral("XIDN"), QStringList{identity_} + modules);
        }
        else if (protocol_ == Protocol::OldAscii && request.oldProtocol && request.name == QLatin1String("OTYPE"))
            answer = oldReply(QStringLiteral("OTYPE"), {identity_});
        else if (protocol_ == Protocol::OldAscii && request.oldProtocol && request.name == QLatin1String("ORAN"))
            answer = oldReply(QStringLiteral("ORAN"), pressureRange);
        // The loop supply switches and reports its new state.
        else if (protocol_ == Protocol::OldAscii && request.oldProtocol && request.name == QLatin1String("PW24V")
                 && request.verb == QLatin1String("W") && !request.fields.isEmpty())
            answer = oldReply(QStringLiteral("PW24V"), {request.fields.first()});
    }
    // An output is answered once it is set, and set as its answer goes out (even when the
    // answer is then lost on the line).
    if (answer.isEmpty() && answerOutputs && protocol_ == Protocol::Text && !request.oldProtocol
        && request.name == QLatin1String("OS") && request.fields.size() >= 2) {
        answer = textFrame(QStringLiteral("XOS"), {request.fields.at(0), request.fields.at(1), QStringLiteral("0"),
                                                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
        const QStringList fields = request.fields;
        const int late = setOutputsAtOnce ? 0 : lateness();
        if (late > 0)
            DeviceTimer::singleShot(late, this, [this, fields] { Q_EMIT outputSet(fields); });
        else
            Q_EMIT outputSet(fields);
    }
    // A text instrument does not answer old lines, nor an old module text frames.
    if (answer.isEmpty() || (protocol_ == Protocol::Text) == request.oldProtocol)
        return;
    if (dropNextReplies > 0) {
        --dropNextReplies;
        return;
    }
    if (loseEveryReading > 0 && request.name == QLatin1String("ULM") && ++readingAnswersCounted_ % loseEveryReading == 0) {
        ++answersLost;
        return;
    }
    sendRaw(answer);
}

int SimCalibrator::lateness() const
{
    int late = replyDelayMs;
    if (measureTickMs > 0) {
        const qint64 now = devclock::now();
        late += int(measureTickMs - now % measureTickMs);
    }
    return late;
}

void SimCalibrator::sendRaw(const QByteArray &bytes)
{
    send(bytes, true);
}

void SimCalibrator::sendReport(const QByteArray &bytes)
{
    send(bytes, false);
}

void SimCalibrator::send(const QByteArray &bytes, bool answer)
{
    if (loseEvery > 0 && ++answersCounted_ % loseEvery == 0) {
        ++answersLost;
        return;
    }
    // An instrument that answers junk says nothing else either.
    QByteArray all = garbageBefore + (answersJunk ? junkAnswer() : bytes);
    garbageBefore.clear();
    // Answers leave in the order of their requests: none overtakes one asked before it. A report
    // leaves as it is made.
    const qint64 now = devclock::now();
    const int late = answer ? int(std::max<qint64>(lateness(), lastDueMs_ - now)) : 0;
    const auto later = [this](int delay, const QByteArray &piece) {
        ++undelivered_;
        DeviceTimer::singleShot(delay, this, [this, piece] {
            --undelivered_;
            deliver(piece);
        });
    };
    if (chunkSize <= 0) {
        if (answer)
            lastDueMs_ = now + late;
        if (late > 0 || (answer && undelivered_ > 0))
            later(late, all);
        else
            deliver(all);
        return;
    }
    int at = 0;
    int delay = late;
    while (at < all.size()) {
        const QByteArray piece = all.mid(at, chunkSize);
        at += chunkSize;
        if (answer)
            lastDueMs_ = now + delay;
        later(delay, piece);
        delay += chunkGapMs;
    }
}

void SimCalibrator::deliver(const QByteArray &bytes)
{
    if (output)
        output(bytes);
}

} // namespace qksim
