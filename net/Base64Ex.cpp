/*
 * Converts bytes to Base64 text and back, packing three bytes or four characters into one 24-bit
 * value per group. Encoding indexes the alphabet directly, while decoding uses a reverse table
 * built from the same alphabet, so the two directions stay in step.
 */
#include "net/Base64Ex.h"

#include <cstring>
#include <string>

namespace TzEngine {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries outside the alphabet keep the initial 0, the same value as 'A'.
struct DecodeTable {
    unsigned char value[256] = {};
    DecodeTable() {
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    }
};

const DecodeTable& decodeTable() {
    static const DecodeTable table;  // built on the first decode
    return table;
}

}  // namespace

TzString Base64Ex::base64Encode(const char* data, int length) const {
    if (!data || length <= 0) return TzString();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
    int i = 0;
    for (; i + 2 < length; i += 3) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    int rest = length - i;
    // One leftover byte fills two characters, the second padded with four zero bits: "M" (0x4D)
    // gives indexes 19 and 16, so "TQ==".
    if (rest == 1) {
        unsigned v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return TzString(out);
}

TzString Base64Ex::base64Decode(const char* text, bool /*flag*/) const {
    if (!text) return TzString();
    const DecodeTable& table = decodeTable();
    const auto* chars = reinterpret_cast<const unsigned char*>(text);
    size_t n = std::strlen(text);
    std::string out;
    // Adding to i instead of subtracting from n avoids unsigned wrap-around for texts shorter than
    // three characters.
    for (size_t i = 0; i + 3 < n; i += 4) {
        unsigned v = (table.value[chars[i]] << 18) | (table.value[chars[i + 1]] << 12) |
                     (table.value[chars[i + 2]] << 6) | table.value[chars[i + 3]];
        out += static_cast<char>((v >> 16) & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
        out += static_cast<char>(v & 0xFF);
    }
    // Drops the bytes that padding produced: "TQ==" decodes to 4D 00 00 and is cut back to "M".
    size_t zero = out.find('\0');
    if (zero != std::string::npos) out.resize(zero);
    return TzString(out);
}

}  // namespace TzEngine
