// TzTextAtlas: the quads of one text run added to a rich text control (TzText).
//
// initWithString renders the whole string once through TzTexture2D and keeps its glyph
// records; the owning TzText then cuts that texture into one quad per glyph with addQuad.
// Quad corners are in pixels of the owning control's space (y up, the control's origin at
// the top-left of the first line); draw() divides them by the content scale factor.
//
// A batch is never added to the scene graph: its owner cancels the orphan check
// (undoCleanupIfNotBeAdded), retains it in an array and draws it itself.
// Ownership: new / release like any reference-counted object; the batch retains its texture.
// Main thread only.
#pragma once

#include <vector>

#include "ui/Game/src/TzNode.h"
#include "core/TzTexture2D.h"
#include "engine/base/Color.h"

namespace engine {
class Texture2D;
}

namespace TzEngine {

// One corner of a quad: position in pixels (z unused by the 2D renderer), colour, texture
// coordinates (0..1, v = 0 at the top row of the texture).
struct TzQuadVertex {
    float x = 0, y = 0, z = 0;
    engine::Color4B colour;
    float u = 0, v = 0;
};

struct TzTextQuad {
    TzQuadVertex tl, bl, tr, br;
};

class TzTextAtlas : public TzNode {
public:
    // Quads the batch holds before its storage first grows.
    static constexpr unsigned kInitialCapacity = 29;

    TzTextAtlas();
    ~TzTextAtlas() override;

    // Renders `text` with the font (name or file) at `fontSize` pixels. False for a null text
    // or font name, when nothing can be rendered, or when the string yields no glyph record;
    // a failed call keeps no texture from it. A new success replaces the quads and texture.
    bool initWithString(const char* text, const char* fontName, float fontSize);

    // The glyph records of the last successful initWithString, in string order.
    const std::vector<stStringTextureNode>& getGlyphs() const { return m_glyphs; }
    // The texture's size in the glyph records' pixels; (0, 0) without one.
    engine::Size atlasSize() const;
    engine::Texture2D* getTexture() const { return m_pTexture; }

    // Appends a quad; nothing without a texture.
    void addQuad(const TzTextQuad& quad);
    // 0 without a texture.
    unsigned quadCount() const;
    const TzTextQuad& quadAt(unsigned index) const { return m_quads[index]; }

    // Draws every quad, tinted by its corner colour.
    void draw() override;

private:
    std::vector<stStringTextureNode> m_glyphs;
    engine::Texture2D* m_pTexture = nullptr;  // retained; the batch has an "atlas" while set
    std::vector<TzTextQuad> m_quads;
};

}  // namespace TzEngine
