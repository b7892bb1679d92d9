// Textures loaded from files, shared by file. The cache holds one reference to each.
//
// A picture is asked for by its plain name; the cache loads the variant of it that suits
// the screen's content scale factor (PictureVariants.h: "name@2x.png" beside "name.png"),
// keyed by the file it chose, and gives the texture that file's density as its scale.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/PictureVariants.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // The cached texture for the picture, loading the chosen variant on first use; null
    // when none can be loaded (nothing is cached then, so a later call tries again).
    Texture2D* addImage(const std::string& path);
    // The very file `path`, no other variant (a sprite sheet's image, whose rectangles fit
    // only that one); its scale comes from its name.
    Texture2D* addImageFile(const std::string& path);
    // The cached texture that addImage(path) would give now; null when not loaded.
    Texture2D* textureForKey(const std::string& path) const;
    // Pixels per point of the screen the variants are chosen for (the director sets it with
    // its content scale factor); 1 by default.
    void setContentScale(float scale) {
        if (scale > 0) m_contentScale = scale;
    }
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Uploads every live texture again (cached or not) after the GL context was recreated.
    void reloadAllTextures();
    size_t count() const { return m_textures.size(); }

private:
    // The file standing for `path` now: the chosen variant, or `path` when none exists.
    PictureFile chooseFile(const std::string& path) const;
    Texture2D* load(const PictureFile& file);

    std::unordered_map<std::string, Texture2D*> m_textures;  // by the file loaded
    float m_contentScale = 1;
};

}  // namespace engine
