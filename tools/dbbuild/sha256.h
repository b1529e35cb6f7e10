#pragma once
// SHA-256 of a byte string, as 64 lowercase hex digits: the fingerprints of the shipped report
// templates and their bindings.
#include <QByteArray>
#include <QCryptographicHash>

#include <cstddef>
#include <string>

class Sha256 {
public:
    void add(const void *data, size_t size) { hash_.addData(QByteArrayView(static_cast<const char *>(data), qsizetype(size))); }
    void add(const std::string &bytes) { add(bytes.data(), bytes.size()); }
    std::string hex() const { return hash_.result().toHex().toStdString(); }

private:
    QCryptographicHash hash_{QCryptographicHash::Sha256};
};
