// Renders text into an image and reports where each character landed.
//
// Backend: text/freetype/ (FreeType glyphs, fontconfig to map font names to installed
// fonts, falling back to a font that covers Chinese text).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// One record per character of the input (per UTF-8 code point), in order. Texture pixels,
// y downward from the top of the image. A line-break record ('\n') has no visible glyph.
struct GlyphRecord {
    float x = 0, y = 0, width = 0, height = 0;
    bool lineBreak = false;
};

struct TextRequest {
    std::string text;      // UTF-8
    std::string fontName;  // family name, a font file path, or anything (falls back)
    float fontSize = 12;   // pixels
    // Wrapping box in pixels; width 0 = no wrapping, height 0 = as tall as the text.
    Size dimensions;
    TextAlignment alignment = TextAlignment::Left;
};

struct RenderedText {
    Image image;  // white, coverage in alpha; at least 1 x 1
    std::vector<GlyphRecord> glyphs;
    float lineHeight = 0;  // pixels
};

class TextRenderer {
public:
    static TextRenderer& shared();
    virtual ~TextRenderer() = default;
    // False when no font at all can be loaded.
    virtual bool render(const TextRequest& request, RenderedText& out) = 0;
    // The font file a name resolves to ("" when none).
    virtual std::string resolveFont(const std::string& fontName) = 0;
};

}  // namespace engine
