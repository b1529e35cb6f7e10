#pragma once
// SHA-256 (FIPS 180-4) of a byte string, as 64 lowercase hex digits: the fingerprints of the
// shipped report templates and their bindings.
#include <cstdint>
#include <string>

class Sha256 {
public:
    Sha256();
    void add(const void *data, size_t size);
    void add(const std::string &bytes) { add(bytes.data(), bytes.size()); }
    // The digest as hex; the object is used up.
    std::string hex();

private:
    void block(const uint8_t *p);
    uint32_t h_[8];
    uint8_t buffer_[64];
    size_t buffered_ = 0;
    uint64_t length_ = 0;
};
