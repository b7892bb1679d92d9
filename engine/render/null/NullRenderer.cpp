/*
 * Records a frame as quads and batches instead of drawing it. Quads are appended as they come, and
 * a flush closes the run from m_batchStart to the end of the list as one batch, stamped with the
 * scissor then in force. A change of texture or scissor therefore has to flush before it takes
 * effect. Textures are entries in a map, used to check uploads and to report size and filter.
 */
#include "engine/render/null/NullRenderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

NullRenderer* NullRenderer::current() {
    return dynamic_cast<NullRenderer*>(Renderer::current());
}

void NullRenderer::beginFrame(int pixelWidth, int pixelHeight, const Rect& viewport,
                              const Rect& points, const Color4B& clear) {
    const Size& pointSize = points.size;
    m_quads.clear();
    m_batches.clear();
    // This must go back to 0 together with the emptied list, or the unsigned subtraction in
    // flush() would wrap.
    m_batchStart = 0;
    resetFrameState();
    m_clear = clear;
    // A viewport under one pixel on a side gives way to the whole framebuffer, and a missing point
    // size to the viewport's. With 800 x 600 pixels and both rectangles empty, the frame is 800 x
    // 600 points.
    m_viewport = viewport.size.width >= 1 && viewport.size.height >= 1
                     ? viewport
                     : Rect(0, 0, float(pixelWidth), float(pixelHeight));
    m_pointSize = Size(pointSize.width > 0 ? pointSize.width : m_viewport.size.width,
                       pointSize.height > 0 ? pointSize.height : m_viewport.size.height);
    m_pointOrigin = points.origin;
    ++m_frames;
}

void NullRenderer::endFrame() {
    flush();
}

void NullRenderer::flush() {
    if (m_batchStart == m_quads.size()) return;
    // The last quad's texture stands for the whole run, because drawQuad() flushes before a
    // different one. With 5 quads and m_batchStart at 3, the batch is {first 3, count 2} and the
    // next starts at 5.
    m_batches.push_back({m_quads.back().texture, m_batchStart, m_quads.size() - m_batchStart,
                         m_scissorOn, m_scissor});
    m_batchStart = m_quads.size();
    ++m_stats.drawCalls;
}

void NullRenderer::drawQuad(Texture2D* texture, const Point corners[4], const Point uvs[4],
                            const Color4B& color) {
    const bool batchOpen = m_batchStart < m_quads.size();
    Quad quad{kWhiteTexture, {}, {}, tinted(color)};
    std::copy_n(uvs, 4, quad.uvs);
    Point white;
    if (texture) {
        quad.texture = texture->name();
        // A texture without a backend name is dropped before it can flush the batch or count in
        // the statistics.
        if (quad.texture == 0) return;
        for (int i = 0; i < 4; ++i) quad.uvs[i] = texture->backendUv(uvs[i]);
    } else if (batchOpen && TextureAtlas::shared().whiteTexel(m_quads.back().texture, white)) {
        // Taking over the page's name avoids a batch break: page, solid, page is one batch. A
        // solid quad that opens a batch keeps kWhiteTexture, so solid, page makes two.
        quad.texture = m_quads.back().texture;
        std::fill_n(quad.uvs, 4, white);
    }
    if (batchOpen && quad.texture != m_quads.back().texture) flush();
    for (int i = 0; i < 4; ++i) quad.corners[i] = m_matrix.apply(corners[i]);
    m_quads.push_back(quad);
    ++m_stats.quads;
}

void NullRenderer::setScissor(const Rect& worldPoints) {
    if (m_scissorOn && m_scissor == worldPoints) return;
    // flush() copies the current scissor, so the pending quads must be closed before the fields
    // change.
    flush();
    m_scissorOn = true;
    m_scissor = worldPoints;
}

void NullRenderer::clearScissor() {
    if (!m_scissorOn) return;
    flush();
    m_scissorOn = false;
    m_scissor = Rect();
}

bool NullRenderer::readPixels(Image&) {
    logWarning("NullRenderer: no pixels to read (the null renderer draws nothing)");
    return false;
}

uint32_t NullRenderer::newTexture(int width, int height, bool antiAlias) {
    // Names count up from 2 and are not handed out again after a deletion, so a stale name is
    // still found unknown.
    const uint32_t name = m_nextName++;
    m_textures[name] = {width, height, antiAlias};
    return name;
}

uint32_t NullRenderer::createTexture(const Image& image, bool antiAlias) {
    ENGINE_FAIL_COND_V(image.empty(), 0, "texture: empty image");
    return newTexture(image.width(), image.height(), antiAlias);
}

uint32_t NullRenderer::createBlankTexture(int width, int height) {
    ENGINE_FAIL_COND_V(width <= 0 || height <= 0, 0, "texture: blank %d x %d", width, height);
    return newTexture(width, height, true);
}

bool NullRenderer::uploadSubImage(uint32_t name, int x, int y, const Image& image) {
    const TextureInfo* info = texture(name);
    ENGINE_FAIL_COND_V(!info, false, "texture: upload into unknown texture %u", name);
    // Touching the far edge is allowed: 64 texels at x = 192 fit a width of 256, at x = 193 they
    // do not.
    ENGINE_FAIL_COND_V(
        x < 0 || y < 0 || x + image.width() > info->width || y + image.height() > info->height,
        false, "texture: upload of %d x %d at (%d, %d) outside %d x %d", image.width(),
        image.height(), x, y, info->width, info->height);
    return true;
}

void NullRenderer::setTextureFilter(uint32_t name, bool antiAlias) {
    auto found = m_textures.find(name);
    if (found != m_textures.end()) found->second.antiAlias = antiAlias;
}

void NullRenderer::deleteTexture(uint32_t name) {
    // GL ignores unknown names too; here it is worth a line, as it means a double delete
    // or a name of another renderer.
    if (name != 0 && m_textures.erase(name) == 0)
        logWarning("NullRenderer: deleting texture %u, which it never made or already deleted",
                   name);
}

// The pointer holds until that texture is deleted; adding others does not move map elements.
const NullRenderer::TextureInfo* NullRenderer::texture(uint32_t name) const {
    auto found = m_textures.find(name);
    return found == m_textures.end() ? nullptr : &found->second;
}

}  // namespace engine
