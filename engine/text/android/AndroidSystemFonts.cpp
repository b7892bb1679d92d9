// System fonts on Android, which has no fontconfig.
//
// Implements: SystemFonts::find for the generic families (sans-serif, serif, monospace)
// and, with acceptAny (the Chinese fallback), the first CJK font the system ships, each
// taken from the font files under /system/fonts that Android versions have carried.
// Does not: read /system/etc/fonts.xml, so other family names find nothing and the
// renderer uses the fallback.
#include <sys/stat.h>

#include "engine/text/SystemFonts.h"

namespace engine {

namespace {

constexpr char kFontFolder[] = "/system/fonts/";

struct Candidate {
    const char* file;
    int index;  // face in a collection
};

// Newest first. NotoSansCJK's collection holds Japanese, Korean, Simplified Chinese, ... in
// this order; the game's texts are Simplified Chinese.
constexpr Candidate kChinese[] = {{"NotoSansCJK-Regular.ttc", 2},
                                  {"NotoSansSC-Regular.otf", 0},
                                  {"DroidSansFallbackFull.ttf", 0},
                                  {"DroidSansFallback.ttf", 0}};
constexpr Candidate kSans[] = {{"Roboto-Regular.ttf", 0}, {"DroidSans.ttf", 0}};
constexpr Candidate kSerif[] = {{"NotoSerif-Regular.ttf", 0}, {"DroidSerif-Regular.ttf", 0}};
constexpr Candidate kMono[] = {{"DroidSansMono.ttf", 0}, {"CutiveMono.ttf", 0}};

template <size_t N>
bool firstExisting(const Candidate (&candidates)[N], FontFile& out) {
    for (const Candidate& candidate : candidates) {
        const std::string path = std::string(kFontFolder) + candidate.file;
        struct stat info;
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            out.path = path;
            out.index = candidate.index;
            return true;
        }
    }
    return false;
}

}  // namespace

SystemFonts::SystemFonts() {
    m_ready = true;
}

SystemFonts::~SystemFonts() = default;

bool SystemFonts::find(const std::string& family, bool acceptAny, FontFile& out) {
    if (acceptAny) return firstExisting(kChinese, out) || firstExisting(kSans, out);
    if (!isGenericFontName(family)) return false;
    if (sameFontName(family, "serif")) return firstExisting(kSerif, out);
    if (sameFontName(family, "monospace") || sameFontName(family, "mono")) {
        return firstExisting(kMono, out);
    }
    return firstExisting(kSans, out);
}

}  // namespace engine
