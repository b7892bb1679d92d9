// Textures loaded from files, shared by path. The cache holds one reference to each.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // The cached texture for the path, loading it on first use; null when it cannot be
    // loaded (nothing is cached then, so a later call tries again).
    Texture2D* addImage(const std::string& path);
    Texture2D* textureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Uploads every live texture again (cached or not) after the GL context was recreated.
    void reloadAllTextures();
    size_t count() const { return m_textures.size(); }

private:
    std::unordered_map<std::string, Texture2D*> m_textures;
};

}  // namespace engine
