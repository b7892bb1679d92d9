// TzTile: one textured quad owned by a widget (a button's title, a slider's cap, a glyph
// of a bitmap font).
//
// Units: everything is in pixels. The texture rectangle is in texture pixels, y down from
// the top row of the image; the position (bottom-left corner of the quad) and the drawing
// size are pixels of the owning node's space, y up. draw() divides by the director's
// content scale factor, because the engine draws in points.
//
// Ownership: a plain object, owned (and deleted) by its widget. It retains its texture.
// Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Redraw.h"

namespace engine {
class Texture2D;
}

namespace TzEngine {

// Bits of TzTile's transform; 3 flips both ways.
enum TzTileTransform {
    kTzTileNormal = 0,
    kTzTileFlipVertical = 1,
    kTzTileFlipHorizontal = 2,
};

class TzTile {
public:
    TzTile() = default;
    // With a texture, its whole rectangle and its size.
    explicit TzTile(engine::Texture2D* texture);
    ~TzTile();
    TzTile(const TzTile&) = delete;
    TzTile& operator=(const TzTile&) = delete;

    // Retains the new texture and releases the old one; null leaves a tile that draws
    // nothing. The texture rectangle and size are kept.
    void setTexture(engine::Texture2D* texture);
    engine::Texture2D* getTexture() const { return m_texture; }

    // Part of the texture to draw (texture pixels, y down). An empty rectangle (the default)
    // means the whole texture.
    void setTextureRect(const engine::Rect& pixels) { engine::setDrawn(m_textureRect, pixels); }
    const engine::Rect& getTextureRect() const { return m_textureRect; }

    // Size of the drawn quad in pixels; the texture rectangle is stretched to it. An empty
    // size (the default) means the texture rectangle's size in points, in pixels (texture
    // pixels times the content scale factor over the texture's own scale).
    void setSize(const engine::Size& pixels) { engine::setDrawn(m_size, pixels); }
    // Bottom-left corner of the quad, pixels of the owner's space.
    void setPosition(const engine::Point& pixels) { engine::setDrawn(m_position, pixels); }
    const engine::Point& getPosition() const { return m_position; }
    // Multiplies every texel; white (the default) draws the texture as it is.
    void setColor(const engine::Color4B& colour) { engine::setDrawn(m_colour, colour); }
    const engine::Color4B& getColor() const { return m_colour; }

    // (position, drawn size) in pixels, with the defaults above applied.
    engine::Rect getFrameRect() const;

    // A combination of TzTileTransform: 1 flips the image vertically, 2 horizontally, inside
    // the same frame rectangle.
    void setTransform(int transform) { engine::setDrawn(m_transform, transform); }
    int getTransform() const { return m_transform; }

    // Draws the quad in the current node space; nothing without a texture or renderer.
    void draw();

private:
    engine::Rect sourceRect() const;

    engine::Texture2D* m_texture = nullptr;  // retained
    engine::Rect m_textureRect;
    engine::Size m_size;
    engine::Point m_position;
    engine::Color4B m_colour = engine::Color4B::white();
    int m_transform = kTzTileNormal;
};

}  // namespace TzEngine
