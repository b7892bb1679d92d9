// Text renderer backend on FreeType (glyphs) and the system's fonts (SystemFonts.h: font
// names to files; fontconfig on the desktop).
//
// Implements:
//  - font lookup: the game's own font names ("MarkerFelt-Wide", "STHeiti-Light" and the
//    default font name) stand for installed faces of their kind (kFontStandIns in the .cpp);
//    else an existing .ttf/.ttc/.otf path; else an installed family (with fontconfig, a
//    pattern whose family, full or PostScript name is installed, e.g. "DejaVu Sans" or
//    "DejaVu Sans:bold"); the generic families sans-serif, serif and monospace; else
//    ENGINE_FALLBACK_FONT.
//    A name that is not UTF-8 (e.g. a GBK-encoded Windows font name) goes straight to the
//    fallback. Resolutions are cached per name, faces per (file, face index).
//  - per-glyph fallback: a character the chosen face lacks is taken from the fallback face.
//  - layout: UTF-8 with U+FFFD per bad byte, '\n' line breaks, wrapping at a width (last
//    space, else between characters), left/centre/right alignment, a fixed or natural
//    height. Tabs advance four spaces; other control characters have no width.
//  - output: one white image, premultiplied (8-bit coverage in every channel), and one
//    record per code point.
// Does not implement: kerning, shaping (ligatures, right-to-left, combining marks are laid
// out one code point after another), vertical text, colour glyphs (their alpha is used).
// Main thread only; FreeType headers stay inside the .cpp.
#pragma once

#include <memory>
#include <string>

#include "engine/text/TextRenderer.h"

namespace engine {

class FreeTypeTextRenderer final : public TextRenderer {
public:
    // Never fails: a missing FreeType or font shows up as render() returning false.
    FreeTypeTextRenderer();
    ~FreeTypeTextRenderer() override;
    FreeTypeTextRenderer(const FreeTypeTextRenderer&) = delete;
    FreeTypeTextRenderer& operator=(const FreeTypeTextRenderer&) = delete;

    bool render(const TextRequest& request, RenderedText& out) override;
    std::string resolveFont(const std::string& fontName) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
