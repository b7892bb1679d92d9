/*
 * Compares font names with spaces dropped and letters lowercased, and matches a name against a
 * fixed list of generic families in the same way.
 */
#include "engine/text/SystemFonts.h"

#include <cctype>

namespace engine {

bool sameFontName(const std::string& a, const char* b) {
    std::string x, y;
    // Unsigned, because tolower() does not accept negative values from bytes above 127.
    for (unsigned char c : a)
        if (c != ' ') x += static_cast<char>(std::tolower(c));
    for (; *b; ++b)
        if (*b != ' ') y += static_cast<char>(std::tolower(static_cast<unsigned char>(*b)));
    return x == y;
}

bool isGenericFontName(const std::string& family) {
    for (const char* generic : {"sans-serif", "sans", "serif", "monospace", "mono"}) {
        if (sameFontName(family, generic)) return true;
    }
    return false;
}

}  // namespace engine
