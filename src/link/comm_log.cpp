/*
 * Builds the log's lines and renders them for the viewer: device bytes go in as Latin-1
 * characters, one per byte, so that ViewLine can turn each character back into its byte.
 */
#include "comm_log.h"

#include "text_codec.h"

namespace commlog {

QString SentLine(const QByteArray &bytes)
{
    return QStringLiteral("S: ") + QString::fromLatin1(bytes);
}

QString ReplyLine(const QByteArray &reply)
{
    return QStringLiteral("   R: ") + QString::fromLatin1(reply);
}

QString BinaryReplyLine(const QByteArray &bytes)
{
    return QStringLiteral("   R:") + textproto::HexBytes(bytes);
}

QString ControlByteLine(unsigned char byte)
{
    return QStringLiteral("S:") + textproto::HexBytes(QByteArray(1, char(byte)));
}

void AppendReply(QStringList *log, const QByteArray &reply)
{
    // A null log is allowed and drops the reply.
    if (log && !textproto::IsBlankBytes(reply))
        log->append(ReplyLine(reply));
}

QString ViewLine(const QString &line, View view)
{
    if (view == View::Text)
        return line;
    // The cut is at three characters for each kind of line. "S: " is kept whole, but a reply line
    // keeps only its three blanks, so its "R: " appears as 52 3A 20 in the hexadecimal view.
    QString out = line.left(3);
    QByteArray bytes;
    for (qsizetype i = 3; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c.unicode() <= 0xFF)
            bytes += char(c.unicode());
        else
            bytes += QString(c).toUtf8(); // typed text from elsewhere: its UTF-8 bytes
    }
    for (char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        out += view == View::Hex ? QStringLiteral("%1 ").arg(v, 2, 16, QLatin1Char('0')).toUpper()
                                 : QStringLiteral("%1 ").arg(v);
    }
    return out;
}

} // namespace commlog
