// TzString: owned byte text of the core services.
//
// The bytes are not required to be UTF-8: game data carries GBK text, and every operation
// here works on bytes (lengths, indices and counts are byte counts). Embedded NUL bytes are
// kept when the text is built with an explicit length; getData() is then cut short by them
// for C callers, length() is not.
//
// A plain value class: copies are independent, nothing is shared or reference counted,
// except the one object handed out by stringWithNULL().
#pragma once

#include <map>
#include <string>
#include <type_traits>

namespace TzEngine {

class TzString;

// Result of TzString::split: part index (0, 1, 2, ... in order) to part. Reading an index
// that the split did not produce with operator[] yields an empty text.
using TzStringMap = std::map<int, TzString>;

class TzString {
public:
    TzString() = default;
    // A null text makes an empty string.
    TzString(const char* text);  // NOLINT(google-explicit-constructor): text literals convert
    // The first `length` bytes of text, NUL bytes included; null text or length <= 0 is empty.
    TzString(const char* text, int length);
    TzString(const std::string& text);  // NOLINT(google-explicit-constructor)
    // One byte.
    explicit TzString(char c);
    // The decimal digits of an integer, with a leading '-' when negative: TzString(-12) is
    // "-12". Any integer type except char and bool.
    template <typename T,
              typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char> &&
                                          !std::is_same_v<T, bool>>>
    explicit TzString(T value) : m_data(std::to_string(value)) {}

    TzString(const TzString&) = default;
    TzString(TzString&&) noexcept = default;
    TzString& operator=(const TzString&) = default;
    TzString& operator=(TzString&&) noexcept = default;
    // A null text assigns the empty string.
    TzString& operator=(const char* text);

    TzString& operator+=(const TzString& other);
    // A null text appends nothing.
    TzString& operator+=(const char* text);
    TzString& operator+=(char c);
    // Appends `length` bytes of data (NUL bytes included); nothing for null data.
    TzString& append(const char* data, int length);

    // Byte-wise comparisons; bytes compare as unsigned, so GBK text sorts after ASCII.
    bool operator==(const TzString& other) const { return m_data == other.m_data; }
    bool operator!=(const TzString& other) const { return m_data != other.m_data; }
    bool operator<(const TzString& other) const { return m_data < other.m_data; }
    // A null text equals only the empty string.
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

    // The byte at index; '\0' for an index outside [0, length()).
    char operator[](int index) const;

    int length() const { return static_cast<int>(m_data.size()); }
    bool isEmpty() const { return m_data.empty(); }
    // NUL-terminated bytes, never null; valid until the string next changes or dies.
    const char* getData() const { return m_data.c_str(); }
    const std::string& str() const { return m_data; }

    // Index of the first occurrence of part at or after `from`, or -1. A negative `from`
    // counts as 0. An empty part is found at `from` when from <= length(). A null part: -1.
    int find(const char* part, int from = 0) const;
    int find(const TzString& part, int from = 0) const;

    // Up to `count` bytes from `start`, clamped to the text: a negative start counts as 0,
    // a start at or past the end gives an empty string, a negative count means "to the end".
    TzString substr(int start, int count = -1) const;

    // Splits at every occurrence of separator (one or more bytes), left to right.
    // keepEmpty true: every part is kept, empty ones too, so "a::b" at ":" gives
    //   {0:"a", 1:"", 2:"b"}, "" gives {0:""}, and "a:" gives {0:"a", 1:""};
    //   the number of parts is always the number of separators + 1.
    // keepEmpty false: empty parts are dropped and the rest renumbered from 0, so "a::b"
    //   gives {0:"a", 1:"b"} and "" gives an empty map.
    // An empty or null separator does not split: the whole text is part 0 (subject to the
    // same empty-part rule).
    TzStringMap split(const char* separator, bool keepEmpty = true) const;

    // In-place edits; each returns *this.
    // Removes every carriage return (0x0D) and line feed (0x0A), wherever they are.
    TzString& removeCRLF();
    // Removes every space (0x20) and tab (0x09). GBK trail bytes are never in that range,
    // so Chinese text is left intact.
    TzString& removeSpaces();
    // Replaces every non-overlapping occurrence of `from`, scanning left to right, with
    // `to` (a null `to` is empty). An empty or null `from` changes nothing.
    TzString& replace(const char* from, const char* to);

    // Decimal value of the leading digits: optional spaces or tabs, an optional '+' or '-',
    // then digits up to the first non-digit. "12ab" -> 12, "-7" -> -7, "ab", "" and "-" -> 0.
    // A value outside the int range clamps to INT_MAX / INT_MIN.
    int toInt() const;
    // Leading decimal number with an optional fraction and exponent, as strtod reads it in
    // the "C" locale; 0 when the text does not start with a number.
    double toFloat() const;

    // One shared empty string, for functions that return a reference and have nothing to
    // return. Every call empties it and returns the same object: a caller may fill it and
    // return it, but the next call (by anyone) clears it again, so callers copy what they
    // keep. Main thread only.
    static TzString& stringWithNULL();

private:
    std::string m_data;
};

TzString operator+(const TzString& a, const TzString& b);
TzString operator+(const TzString& a, const char* b);
TzString operator+(const char* a, const TzString& b);
inline bool operator==(const char* a, const TzString& b) {
    return b == a;
}
inline bool operator!=(const char* a, const TzString& b) {
    return !(b == a);
}

}  // namespace TzEngine
