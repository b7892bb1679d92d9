/*
 * Loads each picture file once and hands the same texture to everyone who asks. A requested name
 * is first resolved to a file, and the map is keyed by that file, so lookups by name depend on the
 * content scale at the time of the call.
 */
#include "engine/render/TextureCache.h"

#include <vector>

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

PictureFile TextureCache::chooseFile(const std::string& path) const {
    PictureFile file;
    if (!choosePictureFile(path, m_contentScale, file)) file = PictureFile{path, 1};
    return file;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    return load(chooseFile(path));
}

Texture2D* TextureCache::addImageFile(const std::string& path) {
    const std::vector<PictureFile> variants = pictureVariants(path);
    // A single variant brings its own scale; any other count falls back to the path itself at
    // scale 1.
    return load(variants.size() == 1 ? variants.front() : PictureFile{path, 1});
}

Texture2D* TextureCache::load(const PictureFile& file) {
    auto it = m_textures.find(file.path);
    if (it != m_textures.end()) return it->second;
    Texture2D* texture = Texture2D::createWithFile(file.path);
    if (!texture) return nullptr;
    texture->setScale(file.scale);
    // createWithFile() returns an auto-released texture; this reference keeps it alive while it is
    // in the map.
    texture->retain();
    m_textures[file.path] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    // After a change of content scale this may resolve to another file and miss a texture loaded
    // earlier.
    auto it = m_textures.find(chooseFile(path).path);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    auto it = m_textures.find(chooseFile(path).path);
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference, so releasing it frees the texture.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Releasing may run destructors that look at the cache; empty it first.
    std::unordered_map<std::string, Texture2D*> textures;
    textures.swap(m_textures);
    for (auto& entry : textures) entry.second->release();
}

void TextureCache::reloadAllTextures() {
    Texture2D::reloadAll();
}

}  // namespace engine
