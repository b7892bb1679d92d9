/*
 * Stateless drawing helpers that fetch the current renderer on each call and forward to it,
 * returning quietly when there is none. Coordinates pass through unchanged, so the renderer's
 * current node space applies.
 */
#include "core/TzDraw.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace TzEngine {

using engine::Renderer;

void TzDraw::drawRecttangle(const engine::Rect& rect, const engine::Color4B& colour) {
    Renderer* renderer = Renderer::current();
    // Zero or negative sizes stop here, so fillRect only sees a rectangle with area.
    if (!renderer || rect.size.width <= 0 || rect.size.height <= 0) return;
    renderer->fillRect(rect, colour);
}

void TzDraw::drawPolygon(const engine::Rect& rect, const engine::Color4B& colour, float width) {
    Renderer* renderer = Renderer::current();
    if (!renderer) return;
    renderer->drawRect(rect, colour, width);
}

void TzDraw::drawLine(const engine::Point& from, const engine::Point& to,
                      const engine::Color4B& colour, float width) {
    Renderer* renderer = Renderer::current();
    if (!renderer) return;
    renderer->drawLine(from, to, colour, width);
}

void TzDraw::drawTextureAtPoint(engine::Texture2D* texture, const engine::Point& point,
                                const engine::Color4B& colour, int flag) {
    Renderer* renderer = Renderer::current();
    if (!renderer || !texture) return;
    // The destination is in points but the source rectangle is in pixels: a 64-pixel-wide image at
    // texture scale 2 covers 32 points, yet all 64 pixels are sampled.
    const engine::Size size = texture->contentSize();
    renderer->drawTexture(texture, engine::Rect(point, size),
                          engine::Rect(engine::Point(), texture->contentSizeInPixels()), colour,
                          (flag & kTzDrawTextureFlipHorizontal) != 0,
                          (flag & kTzDrawTextureFlipVertical) != 0);
}

float TzDraw::contentScale() {
    const float scale = engine::Director::shared().getContentScaleFactor();
    // Callers can divide by the result, since zero, negative or NaN becomes 1.
    return scale > 0 ? scale : 1.f;
}

}  // namespace TzEngine
