/*
 * Converts bytes to and from "%XY" escapes, with two digit helpers as inverse steps. The methods
 * keep no state, so one object can serve any number of calls.
 */
#include "net/urlParser.h"

#include <cstring>

namespace TzEngine {

int urlParser::dec2hexChar(int n) const {
    if (n >= 0 && n <= 9) return '0' + n;
    if (n >= 10 && n <= 15) return 'A' + (n - 10);
    return 0;
}

int urlParser::hexChar2dec(int c) const {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

TzString urlParser::escapeURL(const char* text) const {
    TzString out;
    if (!text) return out;
    // Read as unsigned so that bytes from 0x80 up stay positive in the divisions below: 0xE4 is
    // 228, 228 / 16 gives 14 ('E') and 228 % 16 gives 4, hence "%E4".
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned char b = *p;
        bool keep = (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                    b == '/' || b == '.';
        if (keep) {
            out += static_cast<char>(b);
        } else {
            out += '%';
            out += static_cast<char>(dec2hexChar(b / 16));
            out += static_cast<char>(dec2hexChar(b % 16));
        }
    }
    return out;
}

TzString urlParser::deescapeURL(const char* text) const {
    TzString out;
    if (!text) return out;
    size_t n = std::strlen(text);
    for (size_t i = 0; i < n;) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        // The bounds checks turn a digit past the end into -1: "%4" at the end gives 16 * 4 - 1 =
        // 63, which is '?'.
        int high = i + 1 < n ? hexChar2dec(static_cast<unsigned char>(text[i + 1])) : -1;
        int low = i + 2 < n ? hexChar2dec(static_cast<unsigned char>(text[i + 2])) : -1;
        out += static_cast<char>((16 * high + low) & 0xFF);
        // May step past n after a cut-off escape; the loop test then ends the scan.
        i += 3;
    }
    return out;
}

}  // namespace TzEngine
