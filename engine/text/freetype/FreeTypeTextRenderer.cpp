/*
 * Turns a request's text into a white image of glyph coverage and one position record per code
 * point. A font name resolves to a file and the file to a FreeType face; that face, backed by a
 * fallback face, supplies the glyphs for a layout pass that measures them and breaks lines. A
 * second pass draws the same items, at another glyph size when the pixel scale asks for it.
 * Resolved names, open faces and glyph bitmaps stay in one Impl between calls. A face has one
 * current size, so it must be set before metrics are read or glyphs loaded.
 */
#include "engine/text/freetype/FreeTypeTextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Config.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/text/SystemFonts.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Past this many cached glyphs the cache starts over; CJK chat text would otherwise grow
// it without bound.
constexpr size_t kMaxCachedGlyphs = 8192;
// Larger images are clipped; GL drivers refuse bigger textures anyway.
constexpr int kMaxImageSide = 8192;
constexpr int kTabSpaces = 4;

// Fonts the game names that the platforms lack, and the installed faces of the same kind
// that stand in for them, silently.
const struct {
    const char* name;
    const char* font;
} kFontStandIns[] = {
    {ENGINE_DEFAULT_FONT, "sans-serif"},         // a rounded Latin sans
    {"STHeiti-Light", ENGINE_FALLBACK_FONT},     // a Chinese sans (hei)
    {"\xCB\xCE\xCC\xE5", ENGINE_FALLBACK_FONT},  // SimSun in GBK: the default font name
};

// The defaults describe a glyph that advances nothing and draws nothing, which is how a glyph that
// fails to load stays.
struct CachedGlyph {
    int advance = 0;                             // pixels
    int left = 0, top = 0, width = 0, rows = 0;  // bitmap placement from the pen, y up
    std::vector<uint8_t> coverage;               // width * rows
};

// The size is part of the key because one call may lay out and draw the same glyph at two sizes.
// The face pointer stays a valid key because faces are closed only with the Impl.
struct GlyphKey {
    FT_Face face;
    FT_F26Dot6 size;
    FT_UInt index;
    bool operator==(const GlyphKey& o) const {
        return face == o.face && size == o.size && index == o.index;
    }
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        size_t h = std::hash<const void*>()(k.face);
        h ^= std::hash<long>()(k.size) + 0x9e3779b9 + (h << 6) + (h >> 2);
        h ^= std::hash<unsigned>()(k.index) + 0x9e3779b9 + (h << 6) + (h >> 2);
        return h;
    }
};

// One per code point in text order, line breaks and control characters included, so an item's
// position is also its index in the output records.
struct Item {
    char32_t cp = 0;
    const CachedGlyph* glyph = nullptr;  // null: nothing to draw
    FT_Face face = nullptr;              // where the glyph comes from
    // Kept so that drawing can look up the same glyph again at another size.
    FT_UInt index = 0;
    int advance = 0;
    bool lineBreak = false;
    bool space = false;  // a place to wrap after
};

struct Line {
    size_t begin = 0, end = 0;  // items, a trailing '\n' included
    int width = 0;              // all advances
    int alignWidth = 0;         // without the spaces a wrap left hanging
};

// Looks at the last four characters in lower case, so "Title.TTF" passes. The unsigned char cast
// keeps tolower defined for bytes above 0x7F.
bool hasFontExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

// Rounds 26.6 fixed point up to whole pixels: 64 gives 127 >> 6 = 1, while 65 gives 128 >> 6 = 2.
int ceil26(FT_Pos v) {
    return static_cast<int>((v + 63) >> 6);
}

// Transparent: white text premultiplied is its coverage in every channel, so the blank
// is zero and the texels go up to the texture as they are.
void fillBlank(Image& image, int width, int height) {
    image = Image(width, height);
    image.setPremultiplied(true);
}

}  // namespace

struct FreeTypeTextRenderer::Impl {
    FT_Library library = nullptr;
    SystemFonts systemFonts;
    std::map<std::string, FontFile> resolved;  // font name -> file; "" path = fallback
    bool fallbackResolved = false;
    FontFile fallback;
    std::map<FontFile, FT_Face> faces;
    // Files that failed to load, so that each is tried and warned about once.
    std::set<FontFile> brokenFaces;
    // An unordered_map keeps references to its elements valid as it grows. Layout relies on this,
    // because its items point into the map while further glyphs are added.
    std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> glyphs;

    Impl() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            logError("text: FreeType could not be initialised");
        }
    }

    ~Impl() {
        glyphs.clear();
        // Faces must be closed before the library, since FT_Done_FreeType releases those still
        // open and would leave these pointers dangling.
        for (auto& entry : faces) FT_Done_Face(entry.second);
        if (library) FT_Done_FreeType(library);
    }

    const FontFile& fallbackFont() {
        if (!fallbackResolved) {
            // Set before the search, so a failed search is neither repeated nor logged again.
            fallbackResolved = true;
            if (!systemFonts.find(ENGINE_FALLBACK_FONT, true, fallback))
                logError("text: no font found for the fallback '%s'", ENGINE_FALLBACK_FONT);
        }
        return fallback;
    }

    // The file for a name; an empty path means "use the fallback".
    const FontFile& lookUp(const std::string& name) {
        auto it = resolved.find(name);
        if (it != resolved.end()) return it->second;
        FontFile file;
        for (const auto& standIn : kFontStandIns) {
            if (name == standIn.name && systemFonts.find(standIn.font, false, file))
                return resolved.emplace(name, file).first->second;
        }
        if (hasFontExtension(name) && FileUtils::fileExists(name)) {
            file.path = FileUtils::fullPath(name);
        } else if (!isValidUtf8(name)) {
            logWarning("text: font name is not UTF-8, using '%s'", ENGINE_FALLBACK_FONT);
        } else if (!systemFonts.find(name, false, file) && !name.empty()) {
            logWarning("text: font '%s' is not installed, using '%s'", name.c_str(),
                       ENGINE_FALLBACK_FONT);
        }
        return resolved.emplace(name, file).first->second;
    }

    FT_Face face(const FontFile& file) {
        // An unresolved name arrives here with an empty path and gets no face, which makes
        // render() take the fallback.
        if (!library || file.path.empty()) return nullptr;
        auto it = faces.find(file);
        if (it != faces.end()) return it->second;
        if (brokenFaces.count(file)) return nullptr;
        FT_Face loaded = nullptr;
        if (FT_New_Face(library, file.path.c_str(), file.index, &loaded) != 0) {
            logWarning("text: cannot load font '%s' (face %d)", file.path.c_str(), file.index);
            brokenFaces.insert(file);
            return nullptr;
        }
        FT_Select_Charmap(loaded, FT_ENCODING_UNICODE);
        faces.emplace(file, loaded);
        return loaded;
    }

    // Bitmap-only faces cannot scale: they take the strike nearest the size.
    static bool setSize(FT_Face face, FT_F26Dot6 size) {
        // At 72 dpi a point is one pixel, so a size in 1/64 points is also one in 1/64 pixels. The
        // zero width means the same as the height.
        if (FT_IS_SCALABLE(face)) return FT_Set_Char_Size(face, 0, size, 72, 72) == 0;
        if (face->num_fixed_sizes <= 0) return false;
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            // y_ppem is in 1/64 pixels like size. With strikes of 12 and 16 pixels (768 and 1024)
            // and a size of 14 (896), both differ by 128 and the earlier one stays.
            if (std::labs(face->available_sizes[i].y_ppem - size) <
                std::labs(face->available_sizes[best].y_ppem - size))
                best = i;
        }
        return FT_Select_Size(face, best) == 0;
    }

    // The face must already be set to this size: the argument only labels the cache entry and does
    // not change the face.
    const CachedGlyph& glyph(FT_Face face, FT_F26Dot6 size, FT_UInt index) {
        const GlyphKey key{face, size, index};
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return it->second;
        // The entry is made before loading, so a glyph that fails is remembered as empty and not
        // tried again.
        CachedGlyph& g = glyphs[key];
        // Outlines even where a font embeds bitmaps, so every size gets grey coverage.
        const FT_Int32 flags = FT_IS_SCALABLE(face) ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
        if (FT_Load_Glyph(face, index, flags) != 0) return g;
        FT_GlyphSlot slot = face->glyph;
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        // The advance is already stored, so a glyph that cannot be rendered still takes up its
        // space in the line.
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return g;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.assign(size_t(g.width) * g.rows, 0);
        for (int y = 0; y < g.rows; ++y) {
            // pitch is the distance in bytes between rows and may exceed the width, so rows are
            // copied one by one into a buffer without padding.
            const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
            uint8_t* dst = g.coverage.data() + size_t(y) * g.width;
            for (int x = 0; x < g.width; ++x) {
                switch (bm.pixel_mode) {
                    case FT_PIXEL_MODE_GRAY:
                        // Other grey ranges are stretched to 0..255: with 16 levels, 15 becomes 15
                        // * 255 / 15 = 255.
                        dst[x] = static_cast<uint8_t>(
                            bm.num_grays == 256 ? row[x] : row[x] * 255 / (bm.num_grays - 1));
                        break;
                    case FT_PIXEL_MODE_MONO:
                        // Eight pixels to a byte, leftmost in the high bit: x = 10 reads byte 1
                        // with mask 0x20.
                        dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                        break;
                    case FT_PIXEL_MODE_BGRA:
                        dst[x] = row[x * 4 + 3];
                        break;
                    default:
                        break;
                }
            }
        }
        return g;
    }
};

FreeTypeTextRenderer::FreeTypeTextRenderer() : m_impl(std::make_unique<Impl>()) {}

FreeTypeTextRenderer::~FreeTypeTextRenderer() = default;

// Does not open the font, so a path is no proof that it loads. The result is empty when the
// fallback search found nothing either.
std::string FreeTypeTextRenderer::resolveFont(const std::string& fontName) {
    const FontFile& file = m_impl->lookUp(fontName);
    return file.path.empty() ? m_impl->fallbackFont().path : file.path;
}

bool FreeTypeTextRenderer::render(const TextRequest& request, RenderedText& out) {
    Impl& impl = *m_impl;
    // The output is reset first, so each failure below leaves a blank 1 x 1 image and no records.
    out.glyphs.clear();
    out.lineHeight = 0;
    out.layoutSize = Size(1, 1);
    fillBlank(out.image, 1, 1);
    // Written as a negated comparison so that NaN, which is not greater than zero, is refused as
    // well.
    ENGINE_FAIL_COND_V(!(request.fontSize > 0) || !std::isfinite(request.fontSize), false,
                       "text: font size %g is not positive", double(request.fontSize));
    ENGINE_FAIL_COND_V(!(request.pixelScale > 0) || !std::isfinite(request.pixelScale) ||
                           !std::isfinite(request.fontSize * request.pixelScale),
                       false, "text: pixel scale %g is not positive", double(request.pixelScale));
    const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(request.fontSize * 64));

    // The cache may be emptied only here, before any item points into it. One call can therefore
    // take it past the limit until the next call.
    if (impl.glyphs.size() > kMaxCachedGlyphs) impl.glyphs.clear();

    FT_Face fallback = impl.face(impl.fallbackFont());
    if (fallback && !Impl::setSize(fallback, size)) fallback = nullptr;
    FT_Face primary = impl.face(impl.lookUp(request.fontName));
    // A face shared with the fallback has already been sized.
    if (primary && primary != fallback && !Impl::setSize(primary, size)) primary = nullptr;
    if (!primary) primary = fallback;
    ENGINE_FAIL_COND_V(!primary, false, "text: no font can be loaded for '%s'",
                       request.fontName.c_str());

    // Characters.
    const std::vector<char32_t> codePoints = decodeUtf8(request.text);
    std::vector<Item> items(codePoints.size());
    bool usedFallback = false;
    int spaceAdvance = -1;
    for (size_t i = 0; i < codePoints.size(); ++i) {
        Item& item = items[i];
        item.cp = codePoints[i];
        if (item.cp == '\n') {
            item.lineBreak = true;
            continue;
        }
        if (item.cp == '\t') {
            // Measured at the first tab and reused for later ones; -1 means not measured yet.
            if (spaceAdvance < 0)
                spaceAdvance = impl.glyph(primary, size, FT_Get_Char_Index(primary, ' ')).advance;
            item.advance = spaceAdvance * kTabSpaces;
            item.space = true;
            continue;
        }
        // The item keeps a zero advance and no glyph, but still gets a record.
        if (item.cp < 0x20 || item.cp == 0x7F) continue;
        FT_Face face = primary;
        FT_UInt index = FT_Get_Char_Index(primary, item.cp);
        // Index 0 means the face lacks the character. If the fallback lacks it too, the primary
        // face's glyph 0 is drawn.
        if (index == 0 && fallback && fallback != primary) {
            if (FT_UInt other = FT_Get_Char_Index(fallback, item.cp)) {
                face = fallback;
                index = other;
                usedFallback = true;
            }
        }
        item.glyph = &impl.glyph(face, size, index);
        item.face = face;
        item.index = index;
        item.advance = item.glyph->advance;
        item.space = item.cp == ' ' || item.cp == 0x3000;
    }

    // Line metrics: a line must hold the glyphs of every face the text uses.
    int ascender = 0, descender = 0, height = 0;
    // Metrics come from each face's current size, so this must run before the faces are switched
    // to the drawing size.
    for (FT_Face face : {primary, usedFallback ? fallback : nullptr}) {
        if (!face) continue;
        const FT_Size_Metrics& m = face->size->metrics;
        ascender = std::max(ascender, ceil26(m.ascender));
        descender = std::max(descender, ceil26(-m.descender));
        height = std::max(height, ceil26(m.height));
    }
    const int lineHeight = std::max({1, height, ascender + descender});
    // Splits spare height evenly above and below: a line height of 20 with ascender 14 and
    // descender 4 puts the baseline at 1 + 14 = 15.
    const int baseline = (lineHeight - ascender - descender) / 2 + ascender;
    out.lineHeight = static_cast<float>(lineHeight);
    // Empty text succeeds with the blank image, and the caller still learns the line height.
    if (items.empty()) return true;

    // Lines.
    const int wrapWidth =
        request.dimensions.width > 0 ? static_cast<int>(std::ceil(request.dimensions.width)) : 0;
    std::vector<Line> lines;
    const auto endLine = [&](size_t begin, size_t end, bool soft) {
        Line line{begin, end, 0, 0};
        for (size_t k = begin; k < end; ++k) line.width += items[k].advance;
        line.alignWidth = line.width;
        // Only wrapped lines drop their trailing spaces and tabs from the alignment width; lines
        // ended by '\n' or by the text's end keep them.
        for (size_t k = end; soft && k > begin && items[k - 1].space; --k)
            line.alignWidth -= items[k - 1].advance;
        lines.push_back(line);
    };
    size_t lineBegin = 0, lastSpace = SIZE_MAX;
    int pen = 0;
    for (size_t i = 0; i < items.size();) {
        const Item& item = items[i];
        if (item.lineBreak) {
            endLine(lineBegin, i + 1, false);
            lineBegin = ++i;
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Requiring i > lineBegin puts at least one item on each wrapped line, so a character
        // wider than the limit cannot stall the loop.
        if (wrapWidth > 0 && item.advance > 0 && pen + item.advance > wrapWidth && i > lineBegin) {
            size_t next;
            if (item.space) {
                next = i + 1;  // a space that overflows hangs at the end of the line
            } else if (lastSpace != SIZE_MAX) {
                // Goes back to just after the last space, and the items from there are measured
                // again. With advances of 10 and a limit of 45, "ab cd" overflows at 'd', so the
                // line is "ab " and 'c' starts the next.
                next = lastSpace + 1;
            } else {
                next = i;
            }
            endLine(lineBegin, next, true);
            lineBegin = i = next;
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (item.space) lastSpace = i;
        pen += item.advance;
        ++i;
    }
    // Runs even when nothing is left, so text ending in '\n' gets a last empty line that counts
    // towards the natural height.
    endLine(lineBegin, items.size(), false);

    // Image.
    int imageWidth = wrapWidth;
    if (imageWidth <= 0) {
        for (const Line& line : lines) imageWidth = std::max(imageWidth, line.width);
    }
    int imageHeight = request.dimensions.height > 0
                          ? static_cast<int>(std::ceil(request.dimensions.height))
                          : static_cast<int>(lines.size()) * lineHeight;
    if (imageWidth > kMaxImageSide || imageHeight > kMaxImageSide) {
        logWarning("text: %d x %d pixels of text clipped to %d", imageWidth, imageHeight,
                   kMaxImageSide);
    }
    // The glyphs are drawn at the image's own density: the layout's pixels times k.
    const float density = request.pixelScale;
    const FT_F26Dot6 drawnSize =
        static_cast<FT_F26Dot6>(std::lround(request.fontSize * density * 64));
    // Also true for a scale below 1. At font size 12 and scale 2, size is 768 and drawnSize 1536.
    const bool denser = drawnSize != size;
    if (denser) {
        for (FT_Face face : {primary, fallback}) {
            // glyph() loads at the face's current size, so the switch must come before the drawing
            // loop asks for drawnSize.
            if (face) Impl::setSize(face, drawnSize);
        }
    }
    const auto drawn = [density](int layout) {
        return static_cast<int>(std::lround(layout * double(density)));
    };
    const int drawnBaseline = denser ? drawn(baseline) : baseline;
    const auto scaled = [density](int layout) {
        return static_cast<int>(
            std::min<double>(std::ceil(layout * double(density)), kMaxImageSide));
    };
    imageWidth = std::clamp(imageWidth, 1, kMaxImageSide);
    imageHeight = std::clamp(imageHeight, 1, kMaxImageSide);
    // The drawn image within the image limits too: its side, then its height to the bytes
    // left (a text beyond them is cut, not refused).
    const Image::Limits limits = Image::limits();
    const int drawnWidth =
        std::clamp(scaled(imageWidth), 1, std::min(kMaxImageSide, limits.maxSide));
    // A texel takes 4 bytes: a limit of 4,000,000 bytes and a width of 1000 leave at most 1000
    // rows.
    const int drawnHeight =
        std::clamp(scaled(imageHeight), 1,
                   int(std::min<size_t>(std::min(kMaxImageSide, limits.maxSide),
                                        limits.maxBytes / 4 / size_t(drawnWidth))));
    fillBlank(out.image, drawnWidth, drawnHeight);
    // Stays in layout pixels, like the records, whatever the density of the image.
    out.layoutSize = Size(float(imageWidth), float(imageHeight));

    // Records and coverage.
    out.glyphs.resize(items.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int x = 0;
        // With an image 100 wide and a line of 60, centring starts at 20 and right alignment at
        // 40. A line wider than the image starts at 0 and is cut on the right.
        if (request.alignment == TextAlignment::Center)
            x = std::max(0, (imageWidth - line.alignWidth) / 2);
        else if (request.alignment == TextAlignment::Right)
            x = std::max(0, imageWidth - line.alignWidth);
        const int top = static_cast<int>(li) * lineHeight;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& item = items[k];
            GlyphRecord& record = out.glyphs[k];
            record.x = static_cast<float>(x);
            record.y = static_cast<float>(top);
            record.width = static_cast<float>(item.advance);
            record.height = static_cast<float>(lineHeight);
            record.lineBreak = item.lineBreak;
            if (item.glyph) {
                const CachedGlyph* g =
                    denser ? &impl.glyph(item.face, drawnSize, item.index) : item.glyph;
                // Each position is scaled from the layout afresh, so rounding errors do not add up
                // along a line and glyphs stay with their records.
                const int penX = denser ? drawn(x) : x;
                const int lineTop = denser ? drawn(top) : top;
                const int ox = penX + g->left, oy = lineTop + drawnBaseline - g->top;
                // Clips the glyph to the image: with ox = -2 its first two columns are skipped,
                // and with ox = 95 in an image 100 wide only five are drawn.
                const int x0 = std::max(0, -ox), x1 = std::min(g->width, drawnWidth - ox);
                const int y0 = std::max(0, -oy), y1 = std::min(g->rows, drawnHeight - oy);
                for (int gy = y0; gy < y1; ++gy) {
                    const uint8_t* src = g->coverage.data() + size_t(gy) * g->width;
                    uint8_t* texel = out.image.pixelAt(ox + x0, oy + gy);
                    for (int gx = x0; gx < x1; ++gx, texel += 4) {
                        // Where glyphs overlap the stronger coverage wins, so a faint edge cannot
                        // erase a neighbour. Equal bytes in all four channels keep the white
                        // premultiplied.
                        const uint8_t coverage = std::max(texel[3], src[gx]);
                        std::memset(texel, coverage, 4);
                    }
                }
            }
            x += item.advance;
        }
    }
    return true;
}

}  // namespace engine
