/*
 * Holds the part of drawing that does not depend on a backend: which renderer is current, the
 * matrix and tint stacks, and the reduction of rectangles, outlines, lines and texture regions to
 * quads. Every shape ends in the virtual drawQuad, with its corners in the order bottom-left,
 * bottom-right, top-left, top-right. Shapes pass on node-space corners and unmultiplied colours;
 * the matrix and tint are not applied here. Each stack holds the values to return to while the
 * current one sits beside it, so pushes and pops must pair up.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Redraw.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/null/NullRenderer.h"

namespace engine {

namespace {
// Not owned: the factories return a unique_ptr, and the destructor clears this pointer.
Renderer* g_current = nullptr;
}

Renderer* Renderer::current() {
    return g_current;
}
void Renderer::setCurrent(Renderer* renderer) {
    if (renderer != g_current) requestRedraw();
    g_current = renderer;
}

// The one place that names the backends.
std::unique_ptr<Renderer> Renderer::createGLES2() {
    return gles2::GLES2Renderer::create();
}
std::unique_ptr<Renderer> Renderer::createNull() {
    return std::make_unique<NullRenderer>();
}

Renderer::~Renderer() {
    // The comparison matters when a replacement is already current: destroying the old renderer
    // must not clear the new one.
    if (g_current == this) g_current = nullptr;
}

void Renderer::popMatrix() {
    // An unmatched pop keeps the current matrix; calling back() on an empty vector would be
    // undefined.
    ENGINE_FAIL_COND(m_stack.empty(), "Renderer: popMatrix without pushMatrix");
    m_matrix = m_stack.back();
    m_stack.pop_back();
}

namespace {
uint8_t multiplied(uint8_t a, uint8_t b) {
    // Rounds to nearest and leaves a value unchanged when the other is 255. 128 with 128 gives
    // 16511 / 255 = 64.
    return uint8_t((unsigned(a) * b + 127) / 255);
}
}  // namespace

void Renderer::pushTint(const Color4B& tint) {
    // Saving the old tint lets popTint restore it exactly, with no division. Two nested pushes of
    // alpha 128 over white give 128, then 64; one pop returns to 128.
    m_tintStack.push_back(m_tint);
    m_tint = tinted(tint);
}

void Renderer::popTint() {
    ENGINE_FAIL_COND(m_tintStack.empty(), "Renderer: popTint without pushTint");
    m_tint = m_tintStack.back();
    m_tintStack.pop_back();
}

Color4B Renderer::tinted(const Color4B& color) const {
    if (m_tint == Color4B::white()) return color;
    return Color4B(multiplied(color.r, m_tint.r), multiplied(color.g, m_tint.g),
                   multiplied(color.b, m_tint.b), multiplied(color.a, m_tint.a));
}

void Renderer::resetFrameState() {
    m_stats = FrameStats();
    m_matrix = AffineTransform();
    // Clearing the stacks also drops pushes the previous frame left unpopped.
    m_stack.clear();
    m_tint = Color4B::white();
    m_tintStack.clear();
    m_scissorOn = false;
    m_scissor = Rect();
}

void Renderer::drawTexture(Texture2D* texture, const Rect& destination, const Rect& sourcePixels,
                           const Color4B& tint, bool flipX, bool flipY) {
    // The size checks also protect the divisions below from zero.
    if (!texture || texture->pixelsWide() == 0 || texture->pixelsHigh() == 0) return;
    const float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    float u0 = sourcePixels.getMinX() / w, u1 = sourcePixels.getMaxX() / w;
    // Source y runs down, so its minimum is the top edge. In a texture 256 high, a region from y
    // 64 to 96 gives vTop 0.25 and vBottom 0.375.
    float vTop = sourcePixels.getMinY() / h, vBottom = sourcePixels.getMaxY() / h;
    // Flips swap texture coordinates only, so the quad keeps its place and corner order.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    const Point corners[4] = {{destination.getMinX(), destination.getMinY()},
                              {destination.getMaxX(), destination.getMinY()},
                              {destination.getMinX(), destination.getMaxY()},
                              {destination.getMaxX(), destination.getMaxY()}};
    // Destination y runs up while v runs down, so the two lower corners take vBottom.
    const Point uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
    drawQuad(texture, corners, uvs, tint);
}

void Renderer::fillRect(const Rect& rect, const Color4B& color) {
    const Point corners[4] = {{rect.getMinX(), rect.getMinY()},
                              {rect.getMaxX(), rect.getMinY()},
                              {rect.getMinX(), rect.getMaxY()},
                              {rect.getMaxX(), rect.getMaxY()}};
    const Point uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    drawQuad(nullptr, corners, uvs, color);
}

void Renderer::drawRect(const Rect& rect, const Color4B& color, float lineWidth) {
    if (lineWidth <= 0) return;
    const float x0 = rect.getMinX(), y0 = rect.getMinY();
    const float w = rect.size.width, h = rect.size.height;
    // When opposite borders meet, the side strips below would have no height or a negative one. A
    // 10 x 10 rectangle with a line of 5 is therefore filled.
    if (2 * lineWidth >= w || 2 * lineWidth >= h) {
        fillRect(rect, color);
        return;
    }
    // Four strips that do not overlap, so a translucent outline has even corners.
    fillRect(Rect(x0, y0, w, lineWidth), color);
    fillRect(Rect(x0, y0 + h - lineWidth, w, lineWidth), color);
    // The sides fit between the bottom and top strips: at height 50 and line width 2, they start 2
    // up and are 46 high.
    fillRect(Rect(x0, y0 + lineWidth, lineWidth, h - 2 * lineWidth), color);
    fillRect(Rect(x0 + w - lineWidth, y0 + lineWidth, lineWidth, h - 2 * lineWidth), color);
}

void Renderer::drawLine(const Point& from, const Point& to, const Color4B& color, float width) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero length must stop here, since the normal is divided by it.
    if (width <= 0 || length == 0) return;
    // Unit normal scaled to half the width.
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    // From (0, 0) to (10, 0) at width 4, the normal is (0, 2) and the corners are (0, -2), (10,
    // -2), (0, 2) and (10, 2).
    const Point corners[4] = {{from.x - nx, from.y - ny},
                              {to.x - nx, to.y - ny},
                              {from.x + nx, from.y + ny},
                              {to.x + nx, to.y + ny}};
    const Point uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    drawQuad(nullptr, corners, uvs, color);
}

}  // namespace engine
