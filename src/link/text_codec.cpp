#include "text_codec.h"

#include "publicfun.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstring>
#include <utility>

Q_LOGGING_CATEGORY(lcFraming, "link.framing.carry", QtWarningMsg)

namespace textproto {

std::uint8_t FrameChecksum(const QByteArray &body)
{
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<std::uint8_t>(c);
    return static_cast<std::uint8_t>(sum % 32);
}

QByteArray CommandBody(const QString &name, const QString &module, const QString &signalCode,
                       const QString &fields, const QString &suffix)
{
    QString f = fields;
    if (!IsBlank(f) && !f.endsWith(QLatin1Char(':')))
        f += QLatin1Char(':');
    const QString colon = QStringLiteral(":");
    auto is = [&name](std::initializer_list<const char *> names) {
        return std::any_of(names.begin(), names.end(), [&name](const char *n) { return name == QLatin1String(n); });
    };

    QString body;
    if (is({"OS", "MS"}))
        body = colon + name + colon + module + colon + signalCode + colon + f + suffix;
    else if (is({"UYL"}))
        body = colon + name + colon + signalCode + colon + f;
    else if (is({"ZERO", "ULM", "PULS"}))
        body = colon + name + colon + module + colon + f;
    else if (is({"IDN", "RTCI", "RTCO", "COMI", "COMO"}))
        body = colon + name + colon;
    else if (is({"UCPC", "UTASK", "URECO"}))
        body = colon + name + colon + f + suffix;
    return body.toLatin1();
}

QByteArray TextFrame(const QByteArray &body)
{
    QByteArray frame;
    frame.reserve(body.size() + 4);
    frame += '{';
    frame += body;
    frame += static_cast<char>(FrameChecksum(body));
    frame += kFrameEnd;
    return frame;
}

bool IsLegacyLine(const QString &name)
{
    return name.startsWith(QLatin1String("1:"));
}

namespace {
// Pieces before each delimiter, with it or without it, then the rest when not empty.
QList<QByteArray> splitAt(const QByteArray &text, const QByteArray &delimiter, bool keepDelimiter)
{
    QList<QByteArray> pieces;
    if (delimiter.isEmpty()) {
        if (!text.isEmpty())
            pieces.append(text);
        return pieces;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(delimiter, from);
        if (at < 0)
            break;
        pieces.append(text.mid(from, at - from + (keepDelimiter ? delimiter.size() : 0)));
        from = at + delimiter.size();
    }
    if (from < text.size())
        pieces.append(text.mid(from));
    return pieces;
}
} // namespace

QList<QByteArray> SplitFields(const QByteArray &text, const QByteArray &delimiter)
{
    return splitAt(text, delimiter, false);
}

QStringList SplitFields(const QString &text, const QString &delimiter)
{
    if (delimiter.isEmpty())
        return text.isEmpty() ? QStringList() : QStringList{text};
    return SplitText(text, delimiter);
}

QList<QByteArray> SplitFramesKeepEnd(const QByteArray &text, const QByteArray &delimiter)
{
    return splitAt(text, delimiter, true);
}

QList<QByteArray> SplitOldReplies(const QByteArray &text, const QByteArray &delimiter)
{
    QList<QByteArray> pieces = SplitFields(text, delimiter);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        pieces[i].prepend("1:F");
    return pieces;
}

bool IsBlankBytes(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<std::uint8_t>(c) <= 0x20; });
}

void PutFrameInHidReport(QByteArray &report, const QByteArray &frame)
{
    if (report.size() < kHidReportSize)
        report.append(QByteArray(kHidReportSize - report.size(), '\0'));
    report[0] = '\0';
    for (int i = 0; i < kHidTextBytes; ++i)
        report[1 + i] = i < frame.size() ? frame.at(i) : '\0';
}

int ChannelRecordsLength(const std::uint8_t *buffer64)
{
    for (int i = 0; i < 6; ++i)
        if (buffer64[10 * i] == 0 && buffer64[10 * i + 1] == 0)
            return 10 * i;
    return 60;
}

bool MarksBinaryFamily(const QByteArray &firstChunk)
{
    return firstChunk.size() == 1 && static_cast<std::uint8_t>(firstChunk.at(0)) == kWakeAnswer;
}

QByteArray MdataRecordBytes(const QByteArray &reply)
{
    const qsizetype at = reply.indexOf(kMdataHeader);
    if (at < 0)
        return QByteArray();
    const qsizetype start = at + qsizetype(std::strlen(kMdataHeader));
    if (reply.size() - start < kMdataRecordSize)
        return QByteArray();
    return reply.mid(start, kMdataRecordSize);
}

QList<QByteArray> FrameCarry::take(const QByteArray &read)
{
    const QByteArray bytes = std::exchange(pending_, QByteArray()) + read;
    QList<QByteArray> pieces;
    // Bytes before a frame's "{" are handed on by themselves; of two frame starts the first
    // never ended and is thrown away. Returns the frame (from its "{"), or nothing.
    const auto splitOff = [this, &pieces](const QByteArray &piece) -> QByteArray {
        const qsizetype first = piece.indexOf('{');
        if (first < 0) {
            if (!piece.isEmpty())
                pieces.append(piece);
            return QByteArray();
        }
        if (first > 0)
            pieces.append(piece.left(first));
        const qsizetype last = piece.lastIndexOf('{');
        if (last > first)
            drop(piece.mid(first, last - first), "frame start replaced by a new one");
        return piece.mid(last);
    };
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf(kFrameEnd, from);
        if (end < 0)
            break;
        const QByteArray frame = splitOff(bytes.mid(from, end + 2 - from));
        if (!frame.isEmpty())
            pieces.append(frame);
        from = end + 2;
    }
    const QByteArray unfinished = splitOff(bytes.mid(from));
    if (unfinished.size() > max_)
        drop(unfinished, "unfinished frame over the bound");
    else
        pending_ = unfinished;
    return pieces;
}

void FrameCarry::drop(const QByteArray &bytes, const char *why)
{
    ++dropped_;
    qCWarning(lcFraming) << why << "- dropped" << bytes.size() << "bytes:" << bytes.left(64).toHex(' ');
}

namespace {
// Every old-protocol reply begins so.
constexpr char kOldReplyStart[] = "1:F:";
constexpr qsizetype kOldReplyStartSize = 4;
// A notebook reply up to the end of its record: "1:F:MDATA:" and 17 record bytes.
constexpr qsizetype kMdataReplyBytes = qsizetype(sizeof(kMdataHeader) - 1) + kMdataRecordSize;

// Whether the bytes from `at` hold `text`: 1 whole, 0 only its first bytes so far (the rest
// may still come), -1 not.
int holdsAt(const QByteArray &bytes, qsizetype at, const char *text)
{
    const auto size = qsizetype(std::strlen(text));
    const qsizetype n = std::min(bytes.size() - at, size);
    if (n < 0 || std::memcmp(bytes.constData() + at, text, size_t(n)) != 0)
        return -1;
    return n == size ? 1 : 0;
}

// Length of the end of the bytes (from `from` on) that may be the first bytes of a reply.
qsizetype replyStartTail(const QByteArray &bytes, qsizetype from)
{
    for (qsizetype n = std::min(kOldReplyStartSize - 1, bytes.size() - from); n > 0; --n)
        if (std::memcmp(bytes.constData() + bytes.size() - n, kOldReplyStart, size_t(n)) == 0)
            return n;
    return 0;
}
} // namespace

int OldReplyFieldCount(const QByteArray &name)
{
    // As the parsers read them: the identity, the electrical value, the range's two ends,
    // the pressure and its unit, the loop supply's state.
    static const struct {
        const char *name;
        int fields;
    } kReplies[] = {{"OTYPE", 1}, {"MRMDD", 1}, {"ORAN", 2}, {"MRMD", 2}, {"PW24V", 1}};
    for (const auto &reply : kReplies)
        if (name == reply.name)
            return reply.fields;
    return -1;
}

QList<QByteArray> OldReplyCarry::take(const QByteArray &read)
{
    const QByteArray bytes = std::exchange(pending_, QByteArray()) + read;
    QList<QByteArray> pieces;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const Step next = step(bytes, at, pieces);
        if (next.waits) {
            const QByteArray rest = bytes.mid(next.next);
            if (rest.size() > max_)
                drop(rest, "unfinished reply over the bound");
            else
                pending_ = rest;
            break;
        }
        at = next.next;
    }
    return pieces;
}

OldReplyCarry::Step OldReplyCarry::step(const QByteArray &bytes, qsizetype at, QList<QByteArray> &pieces)
{
    const int start = holdsAt(bytes, at, kOldReplyStart);
    if (start < 0)
        return stepOutside(bytes, at, pieces);
    if (start == 0)
        return {at, true};
    const int notebook = holdsAt(bytes, at, kMdataHeader);
    if (notebook > 0)
        return stepNotebookReply(bytes, at, pieces);
    if (notebook == 0) // "1:F:M...": its name is not in yet
        return {at, true};
    return stepReply(bytes, at, pieces);
}

OldReplyCarry::Step OldReplyCarry::stepOutside(const QByteArray &bytes, qsizetype at, QList<QByteArray> &pieces)
{
    const qsizetype next = bytes.indexOf(kOldReplyStart, at);
    const qsizetype end = next >= 0 ? next : bytes.size() - replyStartTail(bytes, at);
    QByteArray piece = bytes.mid(at, end - at);
    // The colon before a reply goes with the cut; one alone closed a notebook reply.
    if (next >= 0 && piece.endsWith(':'))
        piece.chop(1);
    if (!piece.isEmpty() && piece != ":")
        pieces.append(piece);
    return {end, end < bytes.size() && next < 0};
}

OldReplyCarry::Step OldReplyCarry::stepNotebookReply(const QByteArray &bytes, qsizetype at, QList<QByteArray> &pieces)
{
    const qsizetype recordEnd = at + kMdataReplyBytes;
    const qsizetype size = bytes.size();
    // A whole reply followed by the next one shows the cut right after its record.
    const int cut = recordEnd <= size ? holdsAt(bytes, recordEnd, ":1:F") : 0;
    // The record is binary and may hold anything, a reply header too. A header inside it is
    // taken as a new reply (this one was cut short by the instrument) only when the bytes
    // after the record show that this one is not whole.
    qsizetype inner = -1;
    int innerWhole = -1;
    for (qsizetype h = at + qsizetype(sizeof(kMdataHeader) - 1); h < std::min(recordEnd, size) && inner < 0; ++h) {
        innerWhole = holdsAt(bytes, h, kMdataHeader);
        if (innerWhole >= 0)
            inner = h;
    }
    if (inner >= 0 && cut != 1) {
        if (innerWhole == 1 && cut < 0) {
            drop(bytes.mid(at, inner - at), "notebook reply cut short by a new one");
            return {inner};
        }
        return {at, true};
    }
    if (size < recordEnd)
        return {at, true};
    if (cut == 1) {
        pieces.append(bytes.mid(at, kMdataReplyBytes));
        return {recordEnd + 1};
    }
    const qsizetype end = recordEnd < size && bytes.at(recordEnd) == ':' ? recordEnd + 1 : recordEnd;
    pieces.append(bytes.mid(at, end - at));
    return {end};
}

OldReplyCarry::Step OldReplyCarry::stepReply(const QByteArray &bytes, qsizetype at, QList<QByteArray> &pieces)
{
    const qsizetype nameAt = at + kOldReplyStartSize;
    const qsizetype nameEnd = bytes.indexOf(':', nameAt);
    // Where the next reply, or a text frame, begins.
    qsizetype restart = bytes.indexOf(kOldReplyStart, at + 1);
    const qsizetype brace = bytes.indexOf('{', at + 1);
    if (brace >= 0 && (restart < 0 || brace < restart))
        restart = brace;
    // Where the reply closes: after the colon of its last field.
    const int fields = nameEnd >= 0 ? OldReplyFieldCount(bytes.mid(nameAt, nameEnd - nameAt)) : -1;
    qsizetype close = -1;
    if (fields >= 0) {
        qsizetype colon = nameEnd;
        for (int i = 0; i < fields && colon >= 0; ++i)
            colon = bytes.indexOf(':', colon + 1);
        if (colon >= 0)
            close = colon + 1;
    }
    const auto cutBefore = [&bytes](qsizetype next) { return bytes.at(next) == '1' && bytes.at(next - 1) == ':'; };
    if (close >= 0 && (restart < 0 || restart >= close)) {
        // Whole. Directly followed by the next reply, the cut takes the colon as it always did.
        const bool cut = restart == close && cutBefore(restart);
        pieces.append(bytes.mid(at, close - at - (cut ? 1 : 0)));
        return {close};
    }
    const bool unknownName = nameEnd >= 0 && fields < 0;
    if (restart >= 0) {
        const bool cut = cutBefore(restart);
        // The next reply began: this one ends there, as the cut at ":1:F" ends it. A reply
        // of a name the program reads that is neither whole nor closed by that cut was given
        // up by the instrument: its start is not glued to the next reply.
        if (cut || (unknownName && nameEnd < restart)) {
            pieces.append(bytes.mid(at, restart - at - (cut ? 1 : 0)));
            return {restart};
        }
        drop(bytes.mid(at, restart - at), "reply replaced before it was complete");
        return {restart};
    }
    if (unknownName) {
        // Nothing of it is read: handed on as it comes.
        const qsizetype end = bytes.size() - replyStartTail(bytes, nameEnd + 1);
        pieces.append(bytes.mid(at, end - at));
        return {end, end < bytes.size()};
    }
    return {at, true};
}

void OldReplyCarry::drop(const QByteArray &bytes, const char *why)
{
    ++dropped_;
    qCWarning(lcFraming) << why << "- dropped" << bytes.size() << "bytes:" << bytes.left(64).toHex(' ');
}

QString TrimmedText(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

QString HexBytes(const QByteArray &bytes, const QString &separator)
{
    QStringList parts;
    parts.reserve(bytes.size());
    for (char c : bytes)
        parts << QStringLiteral("%1").arg(static_cast<std::uint8_t>(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(separator);
}

} // namespace textproto
