/*
 * Renders a string to one texture, then draws pieces of it as textured quads. A successful
 * initWithString must come first, since addQuad and draw do nothing until it has stored a texture.
 * The owner reads the glyph records, appends quads in pixels, and draw converts them to points for
 * the renderer.
 */
#include "ui/Game/src/TzTextAtlas.h"

#include "core/TzDraw.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace TzEngine {

TzTextAtlas::TzTextAtlas() = default;

TzTextAtlas::~TzTextAtlas() {
    if (m_pTexture) m_pTexture->release();
}

bool TzTextAtlas::initWithString(const char* text, const char* fontName, float fontSize) {
    ENGINE_FAIL_COND_V(!text || !fontName, false, "TzTextAtlas: null text or font name");
    TzTexture2D* rendered = TzTexture2D::create();
    if (!rendered->initWithString(text, fontName, fontSize)) return false;
    m_glyphs = rendered->getStringTextureNodes();
    if (m_glyphs.empty() || !rendered->getTexture()) return false;

    if (m_pTexture) m_pTexture->release();
    m_pTexture = rendered->getTexture();
    // This reference is given up by the next successful call or by the destructor.
    m_pTexture->retain();
    m_quads.clear();
    // Clearing keeps the storage, so after an earlier success this allocates nothing.
    m_quads.reserve(kInitialCapacity);
    return true;
}

engine::Size TzTextAtlas::atlasSize() const {
    if (!m_pTexture) return engine::Size(0, 0);
    // In the glyph records' pixels (those of the content scale), whatever the texture's own.
    const engine::Size points = m_pTexture->contentSize();
    const float scale = TzDraw::contentScale();
    return engine::Size(points.width * scale, points.height * scale);
}

void TzTextAtlas::addQuad(const TzTextQuad& quad) {
    if (!m_pTexture) return;
    // A texture implies the reserve in initWithString has run, so doubling never starts from zero:
    // 29 becomes 58, then 116.
    if (m_quads.size() == m_quads.capacity()) m_quads.reserve(m_quads.capacity() * 2);
    m_quads.push_back(quad);
}

unsigned TzTextAtlas::quadCount() const {
    return m_pTexture ? static_cast<unsigned>(m_quads.size()) : 0;
}

void TzTextAtlas::draw() {
    engine::Renderer* renderer = engine::Renderer::current();
    if (!renderer || !m_pTexture) return;
    const float scale = TzDraw::contentScale();
    for (const TzTextQuad& q : m_quads) {
        // Corners and uvs share the order bl, br, tl, tr; changing one alone would distort the
        // glyph. At scale 2, x = 90 becomes 45.
        const engine::Point corners[4] = {engine::Point(q.bl.x / scale, q.bl.y / scale),
                                          engine::Point(q.br.x / scale, q.br.y / scale),
                                          engine::Point(q.tl.x / scale, q.tl.y / scale),
                                          engine::Point(q.tr.x / scale, q.tr.y / scale)};
        const engine::Point uvs[4] = {engine::Point(q.bl.u, q.bl.v), engine::Point(q.br.u, q.br.v),
                                      engine::Point(q.tl.u, q.tl.v), engine::Point(q.tr.u, q.tr.v)};
        // Only the top-left colour is used, so a quad has one tint.
        renderer->drawQuad(m_pTexture, corners, uvs, q.tl.colour);
    }
}

}  // namespace TzEngine
