// Strict JSON syntax check run before a message is handed to JsonCpp.
//
// JsonCpp's reader is lenient (trailing text, leading zeros, "2.", raw control characters
// in strings, comments) and throws when nesting runs deeper than its own limit. Messages
// are checked against the grammar of RFC 8259 first, so JsonCpp only ever sees
// well-formed text it can build without throwing.
//
// What is accepted: exactly one value of any kind (a lone number or string too), with
// whitespace (space, tab, CR, LF) around it. Not accepted: comments, a byte-order mark,
// nesting deeper than kMaxDepth arrays/objects. String contents are bytes: anything from
// 0x20 up is allowed unchecked, because server texts may be GBK rather than UTF-8; only
// the escapes (\" \\ \/ \b \f \n \r \t \uXXXX) are checked.
#pragma once

#include <cstddef>

namespace TzEngine {

struct JsonSyntax {
    static constexpr int kMaxDepth = 512;

    // True when the `length` bytes at `text` are one well-formed JSON value. Null text: false.
    static bool isValid(const char* text, size_t length);
};

}  // namespace TzEngine
