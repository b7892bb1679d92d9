// urlParser: percent-escaping of text for URLs. Texts are bytes (0-255), not characters.
#pragma once

#include "core/TzString.h"

namespace TzEngine {

class urlParser {
public:
    // Character code of the upper-case hex digit of n (0-15); 0 for anything else.
    int dec2hexChar(int n) const;
    // Value of the hex digit with character code c ('0'-'9', 'a'-'f', 'A'-'F'); else -1.
    int hexChar2dec(int c) const;

    // Digits, ASCII letters, '/' and '.' are kept; every other byte b becomes "%XY" with
    // upper-case hex digits (space, '-', '_' and '~' too). Null text: empty.
    TzString escapeURL(const char* text) const;
    // Each "%XY" becomes the byte (16 * hexChar2dec(X) + hexChar2dec(Y)) & 0xFF, where an
    // invalid or missing digit counts as -1 (so "%zz" is 0xEF); other bytes are copied and
    // '+' stays '+'. Null text: empty.
    TzString deescapeURL(const char* text) const;
};

}  // namespace TzEngine
