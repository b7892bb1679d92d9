// Base64Ex: Base64 (RFC 4648 standard alphabet, '=' padding) over byte texts.
#pragma once

#include "core/TzString.h"

namespace TzEngine {

class Base64Ex {
public:
    // Base64 of the first `length` bytes of data (NUL bytes included). Null data or a
    // length <= 0: empty.
    TzString base64Encode(const char* data, int length) const;
    // Decodes whole groups of four characters from the start; a trailing part shorter than
    // four is ignored, and a text shorter than four gives the empty result. Characters
    // outside the alphabet, and '=', count as 0. The result ends at the first zero byte
    // (padding decodes to zero bytes), so binary data with zeros comes back cut short.
    // `flag` is accepted for the scripts and has no effect. Null text: empty.
    TzString base64Decode(const char* text, bool flag = false) const;
};

}  // namespace TzEngine
