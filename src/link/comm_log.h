#pragma once
// The communication log's lines, in the one format the viewer and the user's saved files
// know: "S: " + what was sent, "   R: " + a reply handed to a parser, "   R:" + the bytes
// of a binary-family chunk in hexadecimal. Device bytes are kept one character per byte
// (Latin-1), so the hexadecimal view gives back exactly the bytes on the wire.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace commlog {

enum class View { Text, Hex, Decimal };

QString SentLine(const QByteArray &bytes);        // "S: " + bytes
QString ReplyLine(const QByteArray &reply);       // "   R: " + reply
QString BinaryReplyLine(const QByteArray &bytes); // "   R:" + "F0 01 ..." 
QString ControlByteLine(unsigned char byte);      // "S:55"

// Appends "   R: " + reply unless the reply is blank.
void AppendReply(QStringList *log, const QByteArray &reply);

// A line as the viewer shows it: Text unchanged; Hex and Decimal keep the first three
// characters and write every further byte as two upper-case hexadecimal digits or as a
// decimal number, each followed by a blank.
QString ViewLine(const QString &line, View view);

} // namespace commlog
