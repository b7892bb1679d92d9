/*
 * Keeps one OpenSSL digest context per object, started on construction and restarted after each
 * successful hexDigest(), so the same object can hash several inputs in turn.
 */
#include "core/TzSha256.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstring>

namespace TzEngine {

struct TzSha256::Context {
    Context() : md(EVP_MD_CTX_new()) { restart(); }
    ~Context() { EVP_MD_CTX_free(md); }
    void restart() {
        if (md) EVP_DigestInit_ex(md, EVP_sha256(), nullptr);
    }
    EVP_MD_CTX* md;
};

TzSha256::TzSha256() : m_context(std::make_unique<Context>()) {}

TzSha256::~TzSha256() = default;

void TzSha256::update(const void* data, size_t size) {
    if (m_context->md && size > 0) EVP_DigestUpdate(m_context->md, data, size);
}

std::string TzSha256::hexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Without a context (out of memory) no digest matches a real one.
    if (!m_context->md || !EVP_DigestFinal_ex(m_context->md, digest, &length)) return "";
    // A finalised context accepts no more data until it is initialised again.
    m_context->restart();
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first, so byte 0xA5 becomes "a5".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::string TzSha256::normalised(const char* text) {
    if (!text || std::strlen(text) != 64) return "";
    std::string digest(text);
    for (char& c : digest) {
        // The cast is needed because isxdigit is undefined for negative values, which bytes above
        // 0x7F become where char is signed.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return digest;
}

}  // namespace TzEngine
