// The fonts installed on the system, found by family name, for the FreeType renderer.
//
// Backends: text/fontconfig/ (desktop: fontconfig's configuration and cache) and
// text/android/ (the font files every Android system ships under /system/fonts).
// Main thread only, like the renderer.
#pragma once

#include <string>

namespace engine {

// One face of a font file.
struct FontFile {
    std::string path;
    int index = 0;
    bool operator<(const FontFile& o) const {
        return path != o.path ? path < o.path : index < o.index;
    }
};

class SystemFonts {
public:
    // Never fails: a font system that cannot start finds nothing (logged once).
    SystemFonts();
    ~SystemFonts();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    // The installed font of `family` (for fontconfig, a pattern such as "DejaVu Sans:bold").
    // It only counts when it really is that family, or the family is generic ("sans-serif",
    // "serif", "monospace", ...); with `acceptAny` the system's best candidate counts too.
    bool find(const std::string& family, bool acceptAny, FontFile& out);

private:
    bool m_ready = false;
};

// Font names compare as font systems compare families: ASCII case and blanks do not count.
bool sameFontName(const std::string& a, const char* b);
// The generic family names every backend accepts.
bool isGenericFontName(const std::string& family);

}  // namespace engine
