// TzTexture2D: an engine texture that renders a text, and reports where each character
// landed so that rich text can cut the texture into one quad per character.
//
// Units: the font size and every record are in pixels of the content scale (points times
// the director's content scale factor), records with y downward from the top row of the
// texture. The texture itself is drawn at the size the screen shows the text at (its
// pixels are points times the view's scale, that of the screen held the way that shows the
// design larger, so a phone turning never blows text up), so its own scale is its pixels
// per point and
// a record covers the texture's fraction record / (content size x content scale factor).
//
// Ownership: a reference-counted engine object; create() returns it auto-released. It
// retains its engine texture (getTexture()), which others may retain in turn. Main thread
// only.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Texture2D;
}

namespace TzEngine {

// One record per character of the rendered text (per UTF-8 code point), in text order.
struct stStringTextureNode {
    float x = 0;             // left edge of the character's cell, texture pixels
    float y = 0;             // top edge of its line, texture pixels, downward
    float width = 0;         // cell width, which is also the advance
    float height = 0;        // line height
    bool isNewLine = false;  // a line break: no visible glyph, zero width
};

class TzTexture2D : public engine::Ref {
public:
    // Auto-released, without a texture.
    static TzTexture2D* create();

    // Renders `text` (UTF-8) on one line per '\n' with the font (family name, font file
    // path, or anything: falls back to an installed font) at `fontSize` pixels, replacing
    // the texture and the records. The texture is white; the text's coverage is its alpha,
    // so a tint colours it. False (logged), with the previous texture and records kept,
    // for a null text or font name, a size <= 0, or when no font can be loaded.
    // `reuse`, when given, is a texture of a text nobody else shows (a label's old one): the
    // new text goes into its atlas spot when it fits there, and it becomes this texture.
    bool initWithString(const char* text, const char* fontName, float fontSize,
                        engine::Texture2D* reuse = nullptr);

    // The records of the last successful initWithString; empty before.
    const std::vector<stStringTextureNode>& getStringTextureNodes() const { return m_nodes; }
    // Line height of the rendered text, pixels; 0 before.
    float getLineHeight() const { return m_lineHeight; }

    // The engine texture; null before a successful initWithString. Not auto-released: owned
    // by this object (retain it to keep it longer).
    engine::Texture2D* getTexture() const { return m_texture; }
    int getPixelsWide() const;
    int getPixelsHigh() const;
    // Texture size in points (pixels / the texture's own scale).
    engine::Size getContentSize() const;

    // A shared 2 x 2 fully transparent texture, made on first use and kept until
    // purgeEmptyTexture(); never null unless no texture can be uploaded. Not auto-released.
    static engine::Texture2D* emptyTexture();
    static void purgeEmptyTexture();

    ~TzTexture2D() override;

private:
    TzTexture2D() = default;

    engine::Texture2D* m_texture = nullptr;  // retained
    std::vector<stStringTextureNode> m_nodes;
    float m_lineHeight = 0;
};

}  // namespace TzEngine
