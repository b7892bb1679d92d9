/*
 * Turns images into GPU textures and keeps them restorable. An upload tries the shared atlas first
 * and falls back to a backend texture of its own; either way the handle, the region and the
 * texture coordinates are set together. Every constructed texture sits in one global list, which
 * reloadAll and unloadAll walk. Quads already batched refer to a texture by name, so code that
 * changes or frees one here flushes the renderer first.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
std::vector<Texture2D*>& liveTextures() {
    // Never destroyed: singletons that own textures may release them during exit.
    static auto* textures = new std::vector<Texture2D*>();
    return *textures;
}

// A batched quad may still sample this texture; draw it before the texture changes.
void flushPendingDrawing() {
    if (Renderer* renderer = Renderer::current()) renderer->flush();
}
}  // namespace

Texture2D::Texture2D() {
    liveTextures().push_back(this);
}

Texture2D::~Texture2D() {
    auto& live = liveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Name 0 means nothing is on the GPU, as after a failed upload or unloadAll. An atlas texture
    // gives back only its region, because the page serves other textures too.
    if (m_name) {
        flushPendingDrawing();
        if (isInAtlas())
            TextureAtlas::shared().release(m_region);
        else if (Renderer* renderer = Renderer::current())
            renderer->deleteTexture(m_name);
    }
}

Texture2D* Texture2D::createWithImage(const Image& image) {
    ENGINE_FAIL_COND_V(image.empty(), nullptr, "Texture2D: empty image");
    auto* texture = new Texture2D();
    texture->m_keptImage = image;
    if (!texture->upload(image)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithFile(const std::string& path) {
    Image image;
    if (!image.initWithFile(path)) return nullptr;
    auto* texture = new Texture2D();
    texture->m_sourcePath = path;
    if (!texture->upload(image)) {
        texture->release();
        return nullptr;
    }
    // Has to follow the upload, which decides where the pixels ended up. With a texture of its own
    // the decoded pixels can go, since reload() reads the file again.
    if (texture->isInAtlas()) texture->m_keptImage = std::move(image);
    texture->autorelease();
    return texture;
}

bool Texture2D::replaceImage(const Image& image) {
    if (!isInAtlas() || image.empty()) return false;
    flushPendingDrawing();
    if (!TextureAtlas::shared().replace(m_region, image)) return false;
    requestRedraw();
    // reload() prefers the kept image, so it must follow the pixels now on the page or the old
    // picture would come back.
    m_keptImage = image;
    setPixelSize(image.width(), image.height());
    return true;
}

void Texture2D::setPixelSize(int width, int height) {
    m_width = width;
    m_height = height;
    if (isInAtlas()) {
        // A 100 x 50 picture whose region starts at (1, 1) gets scale (100/1024, 50/1024) and
        // offset (1/1024, 1/1024), so its corner (1, 1) maps to (101/1024, 51/1024). m_region must
        // be current before this runs.
        const float page = float(TextureAtlas::kPageSize);
        m_uvScale = Point(m_width / page, m_height / page);
        m_uvOffset = Point(m_region.x / page, m_region.y / page);
    } else {
        m_uvScale = Point(1, 1);
        m_uvOffset = Point(0, 0);
    }
}

bool Texture2D::upload(const Image& image) {
    Renderer* renderer = Renderer::current();
    ENGINE_FAIL_COND_V(!renderer, false, "Texture2D: no renderer to upload %d x %d to",
                       image.width(), image.height());
    const TextureAtlas::Region region =
        m_antiAlias ? TextureAtlas::shared().place(image) : TextureAtlas::Region();
    // The page's name doubles as the texture's; page 0 means the atlas took nothing.
    const uint32_t name = region.page ? region.page : renderer->createTexture(image, m_antiAlias);
    // On failure the members keep what they held, so callers that reload clear m_name and m_region
    // first.
    if (name == 0) return false;
    requestRedraw();
    m_name = name;
    m_region = region;
    setPixelSize(image.width(), image.height());
    return true;
}

bool Texture2D::reload() {
    if (!m_keptImage.empty()) return upload(m_keptImage);
    Image image;
    ENGINE_FAIL_COND_V(!image.initWithFile(m_sourcePath), false, "Texture2D: cannot reload %s",
                       m_sourcePath.c_str());
    return upload(image);
}

void Texture2D::setAntiAlias(bool on) {
    if (on == m_antiAlias) return;
    flushPendingDrawing();
    requestRedraw();
    // Set before leaveAtlas(), whose upload reads it to stay out of the atlas. Turning the flag on
    // again only changes the filter; the texture keeps its own storage until a later upload.
    m_antiAlias = on;
    if (isInAtlas()) return leaveAtlas();
    if (Renderer* renderer = Renderer::current()) renderer->setTextureFilter(m_name, on);
}

void Texture2D::leaveAtlas() {
    // Atlas pages sample linearly; a texture of its own can sample otherwise.
    TextureAtlas::shared().release(m_region);
    m_region = TextureAtlas::Region();
    m_name = 0;
    reload();
    // Out of the atlas, a texture from a file reloads from the file again.
    if (!isInAtlas() && !m_sourcePath.empty()) m_keptImage = Image();
}

void Texture2D::reloadAll() {
    // The names belonged to the lost context: deleting them now could hit textures of the
    // new one, so they are only forgotten, and the atlas starts with new pages.
    TextureAtlas::shared().forgetPages();
    for (Texture2D* texture : liveTextures()) {
        texture->m_name = 0;
        texture->m_region = TextureAtlas::Region();
        texture->reload();
    }
}

void Texture2D::unloadAll() {
    Renderer* renderer = Renderer::current();
    if (renderer) renderer->flush();
    for (Texture2D* texture : liveTextures()) {
        // An atlas texture's name is its page's, shared with others; deletePages() below deletes
        // each page once.
        if (renderer && texture->m_name && !texture->isInAtlas())
            renderer->deleteTexture(texture->m_name);
        texture->m_name = 0;
        texture->m_region = TextureAtlas::Region();
    }
    TextureAtlas::shared().deletePages();
    requestRedraw();
}

size_t Texture2D::liveTextureCount() {
    return liveTextures().size();
}

}  // namespace engine
