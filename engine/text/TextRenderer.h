// Renders text into an image and reports where each character landed.
//
// Backend: text/freetype/ (FreeType glyphs, SystemFonts to map font names to installed
// fonts, falling back to a font that covers Chinese text).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// One record per character of the input (per UTF-8 code point; each invalid byte counts as
// one U+FFFD), in order. Pixels of the request (the image's pixels over its pixel scale), y
// downward from the top of the image. A record is
// the character's cell: x is the pen position, y the top of its line, width the advance and
// height the line height, so consecutive records of a line touch and a caret can sit at
// x or x + width. A line-break record ('\n') has no visible glyph: it sits at the end of
// the line it ends, with zero width. Records of lines clipped away by a fixed height are
// still reported, below the image.
struct GlyphRecord {
    float x = 0, y = 0, width = 0, height = 0;
    bool lineBreak = false;
};

struct TextRequest {
    std::string text;      // UTF-8
    std::string fontName;  // family name, a font file path, or anything (falls back)
    float fontSize = 12;   // pixels
    // Wrapping box in pixels; width 0 = no wrapping, height 0 = as tall as the text.
    // A line wraps at its last space (which stays, invisible, at the end of the line), or
    // between characters when it has none. The image is dimensions.width wide when that is
    // > 0 (else as wide as the widest line) and dimensions.height tall when that is > 0
    // (lines below are clipped).
    Size dimensions;
    TextAlignment alignment = TextAlignment::Left;  // of each line within the image width
    // Image pixels per pixel of the request: the text is laid out at fontSize (records,
    // line height and wrapping in the request's pixels, the same for every pixel scale) and
    // its glyphs drawn at fontSize x pixelScale into an image pixelScale times as large, so
    // text shown larger than its font size stays sharp. Positive; 1 by default.
    float pixelScale = 1;
};

struct RenderedText {
    // White text, premultiplied (coverage in every channel); at least 1 x 1 (an empty text
    // gives 1 x 1).
    Image image;
    std::vector<GlyphRecord> glyphs;
    float lineHeight = 0;  // pixels of the request
    // The image's size in pixels of the request (its pixels over the pixel scale, before
    // rounding up to whole image pixels).
    Size layoutSize{1, 1};
};

// Main thread only.
class TextRenderer {
public:
    // The FreeType renderer; created on first use, lives until the process ends.
    static TextRenderer& shared();
    virtual ~TextRenderer() = default;
    // Replaces `out`. False (and `out` left as a 1 x 1 blank image without records) when
    // no font at all can be loaded or the size is not positive.
    virtual bool render(const TextRequest& request, RenderedText& out) = 0;
    // The font file a name resolves to: the name itself when it is an existing .ttf, .ttc
    // or .otf file; the installed font of that family; else the fallback font
    // (ENGINE_FALLBACK_FONT). "" when not even the fallback can be found.
    virtual std::string resolveFont(const std::string& fontName) = 0;
};

}  // namespace engine
