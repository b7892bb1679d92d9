/*
 * Resolves a tile's frame and source rectangle afresh at each draw, so an unset size or rectangle
 * follows whichever texture is held at that moment. Changing the texture or destroying the tile
 * requests a redraw, and draw() then hands the quad to the current renderer.
 */
#include "core/TzTile.h"

#include "core/TzDraw.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace TzEngine {

TzTile::TzTile(engine::Texture2D* texture) {
    setTexture(texture);
}

TzTile::~TzTile() {
    // Its owner no longer draws it.
    engine::requestRedraw();
    if (m_texture) m_texture->release();
}

void TzTile::setTexture(engine::Texture2D* texture) {
    // Compared before the assignment, since afterwards both pointers are equal and a change would
    // go unnoticed.
    if (texture != m_texture) engine::requestRedraw();
    engine::assignRetained(m_texture, texture);
}

engine::Rect TzTile::sourceRect() const {
    // Both sides must be positive: 10 x 0 also selects the whole texture.
    if (m_textureRect.size.width > 0 && m_textureRect.size.height > 0) return m_textureRect;
    if (!m_texture) return engine::Rect();
    return engine::Rect(0, 0, float(m_texture->pixelsWide()), float(m_texture->pixelsHigh()));
}

engine::Rect TzTile::getFrameRect() const {
    if (m_size.width > 0 && m_size.height > 0) return engine::Rect(m_position, m_size);
    const engine::Size source = sourceRect().size;
    // With content scale 2 and texture scale 4, k is 0.5: a source 100 wide gives a frame 50 wide,
    // which draw() turns into 25 points.
    const float k = m_texture ? TzDraw::contentScale() / m_texture->scale() : 1;
    return engine::Rect(m_position, engine::Size(source.width * k, source.height * k));
}

void TzTile::draw() {
    engine::Renderer* renderer = engine::Renderer::current();
    if (!renderer || !m_texture) return;
    const engine::Rect frame = getFrameRect();
    if (frame.size.width <= 0 || frame.size.height <= 0) return;
    const float scale = TzDraw::contentScale();
    const engine::Rect destination(frame.origin.x / scale, frame.origin.y / scale,
                                   frame.size.width / scale, frame.size.height / scale);
    // Only the destination is divided by the scale; the source stays in texture pixels.
    renderer->drawTexture(m_texture, destination, sourceRect(), m_colour,
                          (m_transform & kTzTileFlipHorizontal) != 0,
                          (m_transform & kTzTileFlipVertical) != 0);
}

}  // namespace TzEngine
