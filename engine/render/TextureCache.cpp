/*
 * Keeps loaded textures in a map from path to pointer, where each entry stands for one reference
 * that addImage took. Every way of removing an entry releases that reference, and the texture
 * lives on if someone else still retains it. Callers get a plain pointer without a reference of
 * their own, so they must retain what they keep.
 */
#include "engine/render/TextureCache.h"

#include <vector>

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* cached = textureForKey(path)) return cached;
    Texture2D* texture = Texture2D::createWithFile(path);
    if (!texture) return nullptr;
    // The texture arrives auto-released; without this reference the map would soon hold a dangling
    // pointer.
    texture->retain();
    m_textures[path] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // The release may destroy the texture; afterwards the loop uses `texture` for comparing
        // addresses only.
        if (it->second == texture) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    auto it = m_textures.find(path);
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference.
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
