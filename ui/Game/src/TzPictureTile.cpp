/*
 * Turns file names and texts into textures and tiles for widgets. findSkin and findPicture resolve
 * a name to a path through findLogged, loadPictureImage takes a path to a texture, and
 * makePictureTile wraps a texture in a tile, as makeTextTile also does once its text is rendered.
 * Two scales meet here: the part read goes by the texture's own scale, the size drawn by the
 * content scale.
 */
#include "ui/Game/src/TzPictureTile.h"

#include "core/TzDraw.h"
#include "core/TzPath.h"
#include "core/TzTexture2D.h"
#include "core/TzTile.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/LogOnce.h"
#include "engine/render/PictureVariants.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace TzEngine {

namespace {

std::unique_ptr<TzString> findLogged(const char* owner, const char* what, const char* file) {
    if (!file) return nullptr;
    std::unique_ptr<TzString> found = TzPath::getResourceFileR(nullptr, file);
    if (!found) engine::logOncePerFile(file, "%s: cannot load %s %s", owner, what, file);
    return found;
}

}  // namespace

engine::Texture2D* loadPictureImage(const char* owner, const char* path) {
    if (!path || !*path) return nullptr;
    engine::TextureCache& cache = engine::TextureCache::shared();
    // A cached texture is returned without looking for its file, so that check runs only for
    // pictures not yet loaded.
    if (engine::Texture2D* cached = cache.textureForKey(path)) return cached;
    // Only a file that is there (or a denser variant of it) reaches the loader, which logs
    // the ones it cannot decode.
    engine::PictureFile file;
    if (!engine::choosePictureFile(path, 1, file)) {
        engine::logOncePerFile(path, "%s: cannot load picture %s", owner, path);
        return nullptr;
    }
    return cache.addImage(path);
}

std::unique_ptr<TzString> findSkin(const char* owner, const char* file) {
    return findLogged(owner, "skin", file);
}

std::unique_ptr<TzString> findPicture(const char* owner, const char* file) {
    return findLogged(owner, "picture", file);
}

engine::Rect pointsToPixels(const engine::Rect& points) {
    const float scale = TzDraw::contentScale();
    if (scale == 1) return points;
    return engine::Rect(points.origin.x * scale, points.origin.y * scale, points.size.width * scale,
                        points.size.height * scale);
}

// Needs a texture that is not null, as do wholeTextureInPoints and makePictureTile, so test a
// result of loadPictureImage before passing it on.
engine::Rect pointsToTexturePixels(const engine::Texture2D* texture, const engine::Rect& points) {
    const float scale = texture->scale();
    return engine::Rect(points.origin.x * scale, points.origin.y * scale, points.size.width * scale,
                        points.size.height * scale);
}

engine::Rect wholeTextureInPoints(engine::Texture2D* texture) {
    return engine::Rect(engine::Point(), texture->contentSize());
}

TzTile* makePictureTile(engine::Texture2D* texture, const engine::Rect& points) {
    // Set on the texture, not the tile, so it also affects others drawing the same cached texture.
    texture->setAntiAlias(true);
    TzTile* tile = new TzTile();
    tile->setTexture(texture);
    tile->setTextureRect(pointsToTexturePixels(texture, points));
    tile->setPosition(engine::Point(0, 0));
    // The origin of the rectangle only picks the part of the texture. At texture scale 2 and
    // content scale 1, a 30 x 10 point part reads 60 x 20 texture pixels and is drawn 30 x 10.
    tile->setSize(pointsToPixels(points).size);
    return tile;
}

TzTile* makeTextTile(const char* owner, const char* text, const char* font, float size) {
    if (!text) return nullptr;
    TzTexture2D* rendered = TzTexture2D::create();
    if (!rendered->initWithString(text, font, size) || !rendered->getTexture()) {
        engine::logWarning("%s: cannot render the title '%s'", owner, text);
        return nullptr;
    }
    engine::Texture2D* texture = rendered->getTexture();
    return makePictureTile(texture, wholeTextureInPoints(texture));
}

}  // namespace TzEngine
