/*
 * Checks that a text is exactly one JSON value without building a tree or changing the text. A
 * single cursor moves forward through the input: value picks a rule from the next character, and
 * array and object call value again for their contents. Each rule consumes what it matches and
 * returns false at the first mismatch, leaving the cursor where it stopped, so a Scanner serves
 * for one pass only.
 */
#include "net/JsonSyntax.h"

#include <cstring>

namespace TzEngine {
namespace {

// A recursive-descent scanner over [p, end); depth is bounded so the recursion is too.
class Scanner {
public:
    Scanner(const char* p, const char* end) : m_p(p), m_end(end) {}

    // The final comparison refuses leftovers: in "1 2" the first number is accepted but the cursor
    // is not at the end. Empty or blank text fails in value.
    bool document() {
        skipSpace();
        if (!value(0)) return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    bool atEnd() const { return m_p == m_end; }
    char peek() const { return *m_p; }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_p;
    }

    // The remaining length is compared first so that memcmp does not read past the end. Only the
    // word itself is matched; for "nullx" the caller finds the stray x.
    bool literal(const char* word) {
        size_t n = std::strlen(word);
        if (static_cast<size_t>(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) return false;
        m_p += n;
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHex(char c) {
        return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    // Needs at least one digit, which is what refuses "1.", "1e" and a lone "-".
    bool digits() {
        if (atEnd() || !isDigit(peek())) return false;
        while (!atEnd() && isDigit(peek())) ++m_p;
        return true;
    }

    bool number() {
        if (!atEnd() && peek() == '-') ++m_p;
        if (atEnd()) return false;
        // A leading zero stands alone. For "01" the scan stops after the 0, and the caller then
        // refuses the 1.
        if (peek() == '0') {
            ++m_p;
        } else if (!digits()) {
            return false;
        }
        if (!atEnd() && peek() == '.') {
            ++m_p;
            if (!digits()) return false;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++m_p;
            if (!atEnd() && (peek() == '+' || peek() == '-')) ++m_p;
            if (!digits()) return false;
        }
        return true;
    }

    // The caller has already seen the opening quote, so it is skipped without a test.
    bool string() {
        ++m_p;  // opening quote
        while (!atEnd()) {
            // As unsigned, bytes from 0x80 up are not mistaken for control characters. Whether
            // they form proper UTF-8 is not checked.
            unsigned char c = static_cast<unsigned char>(*m_p++);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (atEnd()) return false;
            char e = *m_p++;
            if (e == 'u') {
                for (int i = 0; i < 4; ++i) {
                    if (atEnd() || !isHex(peek())) return false;
                    ++m_p;
                }
            } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
                return false;
            }
        }
        return false;
    }

    bool array(int depth) {
        ++m_p;
        skipSpace();
        if (!atEnd() && peek() == ']') {
            ++m_p;
            return true;
        }
        for (;;) {
            // After a comma a value is required: in "[1,]" the ']' reaches number through value
            // and fails there.
            if (!value(depth + 1)) return false;
            skipSpace();
            if (atEnd()) return false;
            char c = *m_p++;
            if (c == ']') return true;
            if (c != ',') return false;
            skipSpace();
        }
    }

    bool object(int depth) {
        ++m_p;
        skipSpace();
        if (!atEnd() && peek() == '}') {
            ++m_p;
            return true;
        }
        for (;;) {
            // The quote is tested before string is called because string skips its first character
            // unseen. This also refuses a trailing comma as in {"a":1,}. Repeated names are
            // accepted.
            if (atEnd() || peek() != '"' || !string()) return false;
            skipSpace();
            if (atEnd() || *m_p++ != ':') return false;
            skipSpace();
            if (!value(depth + 1)) return false;
            skipSpace();
            if (atEnd()) return false;
            char c = *m_p++;
            if (c == '}') return true;
            if (c != ',') return false;
            skipSpace();
        }
    }

    // The depth counts the containers around this value: in [[1]] the outer array is at 0, the
    // inner at 1 and the number at 2. Containers are refused from kMaxDepth on, which bounds the
    // recursion, while plain values are still accepted at that depth. Characters that start
    // nothing else fall to number, which refuses them.
    bool value(int depth) {
        if (atEnd()) return false;
        switch (peek()) {
            case '{':
                return depth < JsonSyntax::kMaxDepth && object(depth);
            case '[':
                return depth < JsonSyntax::kMaxDepth && array(depth);
            case '"':
                return string();
            case 't':
                return literal("true");
            case 'f':
                return literal("false");
            case 'n':
                return literal("null");
            default:
                return number();
        }
    }

    // Does not move beyond m_end: steps follow an end test, or a character the caller has already
    // seen.
    const char* m_p;
    const char* m_end;
};

}  // namespace

// The length alone sets the end, so the text needs no terminating NUL.
bool JsonSyntax::isValid(const char* text, size_t length) {
    if (!text) return false;
    return Scanner(text, text + length).document();
}

}  // namespace TzEngine
