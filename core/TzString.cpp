/*
 * Wraps a std::string behind calls that take char pointers, int positions and null texts. Null
 * generally counts as an empty text, though find reports it as not found, and positions out of
 * range are clamped or get a neutral answer instead of an exception. Editing calls change m_data
 * and return the same object for chaining, while substr, split and operator+ build new strings.
 * Stored text may contain NUL bytes, but a const char* argument without a length ends at its first
 * one.
 */
#include "core/TzString.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace TzEngine {

TzString::TzString(const char* text) {
    if (text) m_data = text;
}

TzString::TzString(const char* text, int length) {
    if (text && length > 0) m_data.assign(text, static_cast<size_t>(length));
}

TzString::TzString(const std::string& text) : m_data(text) {}

TzString::TzString(char c) : m_data(1, c) {}

TzString& TzString::operator=(const char* text) {
    if (text) {
        m_data = text;
    } else {
        m_data.clear();
    }
    return *this;
}

TzString& TzString::operator+=(const TzString& other) {
    m_data += other.m_data;
    return *this;
}

TzString& TzString::operator+=(const char* text) {
    if (text) m_data += text;
    return *this;
}

TzString& TzString::operator+=(char c) {
    m_data += c;
    return *this;
}

TzString& TzString::append(const char* data, int length) {
    if (data && length > 0) m_data.append(data, static_cast<size_t>(length));
    return *this;
}

bool TzString::operator==(const char* text) const {
    if (!text) return m_data.empty();
    return m_data == text;
}

// A '\0' result may also be a NUL byte stored in the text, so compare the index with length() to
// detect the end.
char TzString::operator[](int index) const {
    if (index < 0 || index >= length()) return '\0';
    return m_data[static_cast<size_t>(index)];
}

int TzString::find(const char* part, int from) const {
    if (!part) return -1;
    if (from < 0) from = 0;
    // A start equal to the length is allowed: searching "abc" for an empty part from 3 returns 3.
    if (from > length()) return -1;
    size_t at = m_data.find(part, static_cast<size_t>(from));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int TzString::find(const TzString& part, int from) const {
    if (from < 0) from = 0;
    if (from > length()) return -1;
    size_t at = m_data.find(part.m_data, static_cast<size_t>(from));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// A negative start means 0, not a distance from the end, and a negative count means the rest: on
// "abcdef", (4, 10) gives "ef" and (-2, 3) gives "abc".
TzString TzString::substr(int start, int count) const {
    if (start < 0) start = 0;
    if (start >= length()) return TzString();
    int available = length() - start;
    // Compared with what is left, not as start + count, which could overflow for a huge count.
    if (count < 0 || count > available) count = available;
    return TzString(m_data.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

TzStringMap TzString::split(const char* separator, bool keepEmpty) const {
    TzStringMap parts;
    int next = 0;
    auto add = [&](size_t begin, size_t end) {
        // Dropped parts use up no key: "a,,b" gives keys 0, 1 and 2 with keepEmpty, and 0 and 1
        // without it.
        if (end == begin && !keepEmpty) return;
        parts.emplace(next++, TzString(m_data.substr(begin, end - begin)));
    };
    size_t sepLength = separator ? std::strlen(separator) : 0;
    // An empty separator would match at begin without moving it, and the loop below would never
    // end.
    if (sepLength == 0) {
        add(0, m_data.size());
        return parts;
    }
    size_t begin = 0;
    for (;;) {
        size_t at = m_data.find(separator, begin, sepLength);
        if (at == std::string::npos) break;
        add(begin, at);
        begin = at + sepLength;
    }
    // The tail after the last separator counts as a part, so "a," ends with an empty one when
    // keepEmpty is set.
    add(begin, m_data.size());
    return parts;
}

TzString& TzString::removeCRLF() {
    std::string kept;
    kept.reserve(m_data.size());
    for (char c : m_data) {
        if (c != '\r' && c != '\n') kept += c;
    }
    m_data.swap(kept);
    return *this;
}

TzString& TzString::removeSpaces() {
    std::string kept;
    kept.reserve(m_data.size());
    for (char c : m_data) {
        if (c != ' ' && c != '\t') kept += c;
    }
    m_data.swap(kept);
    return *this;
}

// Builds the result apart from m_data and searches only the old text, so inserted text is not
// matched again: replacing "a" with "aa" ends.
TzString& TzString::replace(const char* from, const char* to) {
    size_t fromLength = from ? std::strlen(from) : 0;
    if (fromLength == 0) return *this;
    const char* with = to ? to : "";
    std::string out;
    size_t begin = 0;
    for (;;) {
        size_t at = m_data.find(from, begin, fromLength);
        if (at == std::string::npos) break;
        out.append(m_data, begin, at - begin);
        out += with;
        begin = at + fromLength;
    }
    // Each match moves begin forward by at least one, so 0 means there was none.
    if (begin == 0) return *this;
    out.append(m_data, begin, std::string::npos);
    m_data.swap(out);
    return *this;
}

// Reads up to the first non-digit: "12px" gives 12, and a text without leading digits gives 0.
int TzString::toInt() const {
    size_t i = 0;
    size_t n = m_data.size();
    while (i < n && (m_data[i] == ' ' || m_data[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (m_data[i] == '+' || m_data[i] == '-')) {
        negative = m_data[i] == '-';
        ++i;
    }
    // Accumulate as a negative number: its range holds INT_MIN, the positive one does not.
    long long value = 0;
    for (; i < n && m_data[i] >= '0' && m_data[i] <= '9'; ++i) {
        value = value * 10 - (m_data[i] - '0');
        // Tested after each digit, so value stops long before long long could overflow.
        if (value < static_cast<long long>(INT_MIN)) {
            return negative ? INT_MIN : INT_MAX;
        }
    }
    if (negative) return static_cast<int>(value);
    // "2147483648" reaches this line as INT_MIN, which has no positive int, so it becomes INT_MAX.
    return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

double TzString::toFloat() const {
    // strtod follows the global locale, which a host may have changed; the data files use '.'.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    // Without a "C" locale the parse falls back to the global one.
    if (!cLocale) return std::strtod(m_data.c_str(), nullptr);
    return strtod_l(m_data.c_str(), nullptr, cLocale);
}

// All callers share one object, and each call empties it, so text written through an earlier
// reference is lost.
TzString& TzString::stringWithNULL() {
    static TzString shared;
    shared.m_data.clear();
    return shared;
}

TzString operator+(const TzString& a, const TzString& b) {
    TzString result(a);
    result += b;
    return result;
}

TzString operator+(const TzString& a, const char* b) {
    TzString result(a);
    result += b;
    return result;
}

// A null a becomes an empty text in the constructor, so the result is b alone.
TzString operator+(const char* a, const TzString& b) {
    TzString result(a);
    result += b;
    return result;
}

}  // namespace TzEngine
