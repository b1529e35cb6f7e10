/*
 * Makes and checks password hashes and login tokens. HashPassword draws a salt, derives the hash
 * and joins both with the scheme name and the iteration count. VerifyPassword splits such a text,
 * derives again with the salt and count found in it and lets SameSecret compare the results.
 * Tokens take their random bytes from the same source as the salts.
 */
#include "password.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kTokenBytes = 32;
// Stored hashes outside these bounds are treated as damaged rather than computed.
constexpr int kMinIterations = 1000;
// kPasswordIterations has to stay within these bounds, or VerifyPassword would refuse the hashes
// HashPassword makes.
constexpr int kMaxIterations = 10000000;
const QLatin1String kScheme("pbkdf2-sha256");

// count must be a multiple of 4: fillRange writes count / 4 words, and a remainder would stay
// uninitialised.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kHashBytes);
}
} // namespace

QString HashPassword(const QString &password)
{
    const QByteArray salt = randomBytes(kSaltBytes);
    // Base64 has no "$", so the text splits back into exactly four parts.
    return QStringList{kScheme, QString::number(kPasswordIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, kPasswordIterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool VerifyPassword(const QString &password, const QString &storedHash)
{
    const QStringList parts = storedHash.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes)
        return false;
    return SameSecret(derive(password, salt.decoded, iterations), hash.decoded);
}

QString NewLoginToken()
{
    return QString::fromLatin1(
        randomBytes(kTokenBytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Unsalted, so one token gives the same text each time and can be matched against the stored one.
QString LoginTokenHash(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool SameSecret(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all bytes rather than stopping at the first difference.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}
