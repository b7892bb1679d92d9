// JsonText: JSON text into a Json::Value, read the way the server's JSON library of old
// (JsonCpp 0.5, with comment collection on) read it.
//
// JsonCpp's own reader does the work, so what it accepts is accepted: comments wherever
// a token may start (collected onto the values), text after the first value, leading
// zeros, raw control bytes and any other bytes inside strings (server texts may be GBK).
// Nesting deeper than JsonCpp's limit (1000 arrays/objects) is refused, as JsonCpp
// refuses it, without an exception escaping.
//
// One difference from the current JsonCpp is mended: it refuses a number too large for a
// double, which the old series read as infinity. Here 1e400 reads as +infinity, -1e400 as
// -infinity, and so does an integer of hundreds of digits.
#pragma once

namespace Json {
class Value;
}

namespace TzEngine {

struct JsonText {
    // Parses [begin, end) into root. False on a parse failure (root is then unspecified) or
    // null text. Never throws.
    static bool parse(const char* begin, const char* end, Json::Value& root);
};

}  // namespace TzEngine
