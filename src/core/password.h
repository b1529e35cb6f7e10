#pragma once
// Operator passwords and remembered logins. A password is kept only as a salted
// PBKDF2-HMAC-SHA256 hash, "pbkdf2-sha256$iterations$salt$hash" (salt and hash in base64), and
// is checked by recomputing it. "Remember password" keeps a random login token beside the
// account name in the settings file; the database keeps only the token's SHA-256, so neither
// file can give back a password or a usable token on its own.
#include <QString>

// Work factor of new hashes; stored hashes carry their own.
constexpr int kPasswordIterations = 100000;

QString HashPassword(const QString &password);
// True when the text is a hash of this form and the password recomputes it.
bool VerifyPassword(const QString &password, const QString &storedHash);
// A new random login token (256 bits, URL-safe base64 without padding).
QString NewLoginToken();
// What the database keeps of a token: its SHA-256 in hexadecimal.
QString LoginTokenHash(const QString &token);
// Compares in time independent of where the texts differ.
bool SameSecret(const QByteArray &a, const QByteArray &b);
