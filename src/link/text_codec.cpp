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

QList<QByteArray> SplitOldRepliesWithRecords(const QByteArray &text, const QByteArray &delimiter)
{
    if (delimiter.isEmpty())
        return SplitOldReplies(text, delimiter);
    // A reply begins "1:F"; after a delimiter that "1:F" went with the delimiter.
    const QByteArray header(kMdataHeader);
    const QByteArray headerAfterCut = header.mid(3);
    QList<QByteArray> pieces;
    qsizetype from = 0;
    for (;;) {
        const QByteArrayView piece = QByteArrayView(text).sliced(from);
        qsizetype searchFrom = from;
        if (pieces.isEmpty() && piece.startsWith(header))
            searchFrom += header.size() + kMdataRecordSize;
        else if (!pieces.isEmpty() && piece.startsWith(headerAfterCut))
            searchFrom += headerAfterCut.size() + kMdataRecordSize;
        const qsizetype at = searchFrom < text.size() ? text.indexOf(delimiter, searchFrom) : -1;
        if (at < 0)
            break;
        pieces.append(text.mid(from, at - from));
        from = at + delimiter.size();
    }
    if (from < text.size())
        pieces.append(text.mid(from));
    for (qsizetype i = 1; i < pieces.size(); ++i)
        pieces[i].prepend("1:F");
    return pieces;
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
