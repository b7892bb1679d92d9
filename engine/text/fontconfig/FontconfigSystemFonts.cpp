// System fonts through fontconfig (desktop).
//
// Implements: SystemFonts::find over FcFontMatch, with the family, full or PostScript name
// of the match compared to the family asked for. Does not: list fonts, watch for new ones.
#include <fontconfig/fontconfig.h>

#include "engine/base/Log.h"
#include "engine/text/SystemFonts.h"

namespace engine {

SystemFonts::SystemFonts() {
    m_ready = FcInit() == FcTrue;
    if (!m_ready) logWarning("text: fontconfig could not be initialised");
}

// Only the text renderer uses fontconfig; releasing it keeps leak checkers quiet.
SystemFonts::~SystemFonts() {
    if (m_ready) FcFini();
}

// FcFontMatch always returns its best candidate, so the match only counts when it really
// is the family asked for; otherwise an unknown name would silently become the system's
// default Latin font instead of the fallback, which also covers Chinese.
bool SystemFonts::find(const std::string& name, bool acceptAny, FontFile& out) {
    if (!m_ready || name.empty()) return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return false;
    FcChar8* requested = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &requested) != FcResultMatch) {
        FcPatternDestroy(pattern);
        return false;
    }
    const std::string family = reinterpret_cast<const char*>(requested);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;

    bool accepted = acceptAny || isGenericFontName(family);
    for (const char* object : {FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
        FcChar8* value = nullptr;
        for (int i = 0; !accepted && FcPatternGetString(match, object, i, &value) == FcResultMatch;
             ++i) {
            accepted = sameFontName(family, reinterpret_cast<const char*>(value));
        }
    }
    FcChar8* file = nullptr;
    int index = 0;
    if (accepted && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        out.path = reinterpret_cast<const char*>(file);
        out.index = index;
    } else {
        accepted = false;
    }
    FcPatternDestroy(match);
    return accepted;
}

}  // namespace engine
