// A node that draws one textured quad: a rectangle of a texture (pixels, origin top-left,
// y down), tinted, optionally flipped. Its content size is the rectangle in points
// (pixels / the texture's own scale). Anchor (0.5, 0.5), relatively anchored:
// the centre sits at the position. The sprite retains its texture.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class Sprite : public Node {
public:
    // Auto-released; no texture (draws nothing) until setTexture.
    static Sprite* create();
    // The whole texture. Null (with a log line) for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    // Through TextureCache::shared().addImage; null when the file cannot be loaded.
    static Sprite* createWithFile(const std::string& path);
    static Sprite* createWithFile(const std::string& path, const Rect& rectInPixels);

    // Also sets the rectangle to the whole texture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    // Pixels; sets the content size.
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return m_rect; }

    // Tint and opacity (alpha); white, opaque by default.
    void setColor(const Color4B& color) { setDrawn(m_color, color); }
    const Color4B& getColor() const { return m_color; }
    void setOpacity(uint8_t opacity) { setDrawn(m_color.a, opacity); }
    uint8_t getOpacity() const { return m_color.a; }

    void setFlipX(bool flip) { setDrawn(m_flipX, flip); }
    void setFlipY(bool flip) { setDrawn(m_flipY, flip); }
    bool getIsFlipX() const { return m_flipX; }
    bool getIsFlipY() const { return m_flipY; }

    void draw() override;
    ~Sprite() override;

protected:
    Sprite();

    Texture2D* m_texture = nullptr;
    Rect m_rect;
    Color4B m_color = Color4B::white();
    bool m_flipX = false, m_flipY = false;
};

}  // namespace engine
