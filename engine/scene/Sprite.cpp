/*
 * Shows a pixel rectangle of a retained texture as a scene node. The factories that take a texture
 * or path go through setTexture(), which selects the whole image, and the rectangle variants then
 * narrow it with setTextureRect(). That rectangle also sets the content size in points, the area
 * draw() fills with it.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/LogOnce.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    m_anchorPoint = Point(0.5f, 0.5f);
}

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

Sprite* Sprite::create() {
    Sprite* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    ENGINE_FAIL_COND_V(!texture, nullptr, "Sprite: null texture");
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    Sprite* sprite = createWithTexture(texture);
    // Null when the texture was refused, and that null is passed on to the caller.
    if (sprite) sprite->setTextureRect(rectInPixels);
    return sprite;
}

Sprite* Sprite::createWithFile(const std::string& path) {
    Texture2D* texture = TextureCache::shared().addImage(path);
    ENGINE_FAIL_COND_V_ONCE(!texture, nullptr, path, "Sprite: cannot load %s", path.c_str());
    return createWithTexture(texture);
}

Sprite* Sprite::createWithFile(const std::string& path, const Rect& rectInPixels) {
    Sprite* sprite = createWithFile(path);
    if (sprite) sprite->setTextureRect(rectInPixels);
    return sprite;
}

// Resets the rectangle to the full image, so a custom one must be set afterwards. A null texture
// leaves an empty rectangle and zero size.
void Sprite::setTexture(Texture2D* texture) {
    if (texture != m_texture) requestRedraw();
    assignRetained(m_texture, texture);
    setTextureRect(texture ? Rect(Point(), texture->contentSizeInPixels()) : Rect());
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    setDrawn(m_rect, rectInPixels);
    // The scale is pixels per point: a 200 x 100 pixel rectangle at scale 2 makes a 100 x 50 point
    // node.
    const float scale = m_texture ? m_texture->scale() : 1;
    Node::setContentSize(Size(rectInPixels.size.width / scale, rectInPixels.size.height / scale));
}

void Sprite::draw() {
    Renderer* renderer = Renderer::current();
    if (!renderer || !m_texture) return;
    renderer->drawTexture(m_texture, Rect(0, 0, m_contentSize.width, m_contentSize.height), m_rect,
                          m_color, m_flipX, m_flipY);
}

}  // namespace engine
