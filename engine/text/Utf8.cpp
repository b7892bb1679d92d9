/*
 * Converts text between UTF-8, code points and UTF-16, replacing malformed input instead of
 * failing. decodeOne checks and reads one sequence; decodeUtf8 and isValidUtf8 both walk the text
 * with it, so they agree on what is well formed. utf8ToUtf16 goes through decodeUtf8, while
 * utf16ToUtf8 joins surrogate pairs itself and writes bytes with appendUtf8.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Length of the well-formed sequence starting at `pos` and its value, or 0 when the byte
// at `pos` does not start one. The second-byte ranges exclude overlong forms, surrogates
// and values above U+10FFFF, as the Unicode table of well-formed sequences does.
size_t decodeOne(const std::string& text, size_t pos, char32_t& cp) {
    // char may be signed, so bytes from 0x80 up would compare as negative without the cast.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t b0 = byte(pos);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len;
    // Range allowed for the second byte; the lead bytes E0, ED, F0 and F4 narrow it below.
    uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (pos + len > text.size()) return 0;
    for (size_t i = 1; i < len; ++i) {
        const uint8_t b = byte(pos + i);
        if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return 0;
        // Each further byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    // Each code point uses at least one byte, so this is room enough.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const size_t len = decodeOne(text, pos, cp);
        if (len == 0) {
            out.push_back(kReplacementCharacter);
            // Moving on by one byte lets decoding resume at the next valid lead byte; a lone E4 BD
            // at the end gives two replacements.
            ++pos;
        } else {
            out.push_back(cp);
            pos += len;
        }
    }
    return out;
}

bool isValidUtf8(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const size_t len = decodeOne(text, pos, cp);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

namespace {
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::string utf16ToUtf8(const char16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The ++i consumes the low half, so the loop does not meet it again.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner; the unit after it is still handled on its own.
            appendUtf8(out, kReplacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char32_t cp : decodeUtf8(text)) {
        // decodeOne rejects encoded surrogates, so a value this small fits one unit unchanged.
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits are 0x3D and
            // lower ten 0x200, giving D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

}  // namespace engine
