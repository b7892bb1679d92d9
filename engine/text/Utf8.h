// UTF-8 decoding for text layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// U+FFFD, which stands for every byte that is not part of a well-formed sequence.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes `text` into code points. Never fails: each byte that does not begin a complete,
// shortest-form sequence of a scalar value (no surrogates, nothing above U+10FFFF) yields
// one U+FFFD, and decoding resumes at the next byte.
std::vector<char32_t> decodeUtf8(const std::string& text);

// True when `text` is entirely well-formed UTF-8.
bool isValidUtf8(const std::string& text);

// UTF-16 (a Java string's characters) as UTF-8. Surrogate pairs become one code point;
// each lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* units, size_t count);

// UTF-8 as UTF-16 (for a Java string): code points above U+FFFF become surrogate pairs;
// bytes that are not well-formed UTF-8 become U+FFFD, as decodeUtf8 reads them.
std::u16string utf8ToUtf16(const std::string& text);

}  // namespace engine
