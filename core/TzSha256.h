// TzSha256: the SHA-256 digest of bytes fed in pieces (OpenSSL's libcrypto), for checking a
// download against the digest its publisher gave.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace TzEngine {

class TzSha256 {
public:
    TzSha256();
    ~TzSha256();
    TzSha256(const TzSha256&) = delete;
    TzSha256& operator=(const TzSha256&) = delete;

    void update(const void* data, size_t size);
    // The digest of everything fed so far, 64 lowercase hex digits; the next update starts
    // a new digest.
    std::string hexDigest();

    // `text` as a digest to compare with hexDigest(): lowercased when it is 64 hex digits,
    // else "" (not a SHA-256).
    static std::string normalised(const char* text);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

}  // namespace TzEngine
