// TzLabel: one line of text rendered with a named font and size, tinted with a colour.
//
// The text is rendered into one texture (owned) that is drawn at (0, 0) over the background
// colour; the node's content size is the texture's size in points, (0, 0) for an empty
// text, which has no texture.
//
// Font size: handed to the text renderer as it is, in pixels; the scripts make it with
// gFontSizeMake, which already applies the content scale factor, so the label's size in
// points comes out the same on every screen. The font name is a family name or a font file
// (anything else falls back to an installed font).
//
// Colours: the text colour (white by default) tints the texture; it can only be set while
// there is a texture, so it is lost when the label has no text. The second colour is only
// stored (labelWithStringFont sets it to (255, 0, 255, 255)); it is not drawn.
// Ownership: labelWithStringFont returns an auto-released label. Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"
#include "core/TzString.h"

namespace engine {
class Texture2D;
}

namespace TzEngine {

class TzLabel : public TzNode {
    DECLARE_TZ_CLASS(TzLabel)

    // Null when initWithString fails.
    static TzLabel* labelWithStringFont(const char* text, const char* font, float size);

    TzLabel();
    ~TzLabel() override;

    // False for a null text or font name, an initialised node, or a text that cannot be
    // rendered (then without a texture).
    bool initWithString(const char* text, const char* font, float size);

    // Nothing for a null text or the current text. Otherwise renders the new one and takes
    // its size; when rendering fails the label keeps its size and shows nothing. An empty
    // text leaves no texture and size (0, 0).
    void setText(const char* text);
    const char* getText() const { return m_strText.getData(); }
    const char* getFontName() const { return m_strFontName.getData(); }
    float getFontSize() const { return m_fFontSize; }

    // Ignored without a texture; otherwise the text colour and the second colour.
    void setColor(const engine::Color4B& colour);
    const engine::Color4B& getColor() const { return m_tTextColor; }
    void setDoubleRenderWithColor(const engine::Color4B& colour);
    const engine::Color4B& getDoubleRenderColor() const { return m_tSecondColor; }

    // The rendered text, null without one; owned by the label.
    engine::Texture2D* getTexture() const { return m_pTexture; }

    void draw() override;

private:
    bool render();
    void dropTexture();

    TzString m_strText;
    TzString m_strFontName;
    engine::Texture2D* m_pTexture = nullptr;  // retained
    float m_fFontSize = 0;
    engine::Color4B m_tTextColor = engine::Color4B(255, 255, 255, 255);
    engine::Color4B m_tSecondColor = engine::Color4B(0, 0, 0, 255);
};

}  // namespace TzEngine
