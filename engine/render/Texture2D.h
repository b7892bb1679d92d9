// A GPU texture. Sizes are in pixels. The texture knows its own density, scale(): the
// pixels its art has per point (1 for a plain picture file, 2 for "name@2x.png", whatever its
// maker set for drawn text), so its size in points is its pixels divided by that, whatever
// the screen's content scale factor.
// Its backend object is made, filtered and deleted through Renderer::current(); with no
// renderer, nothing uploads.
//
// Every live texture is known to the engine so that all of them can be uploaded again
// after the GL context was lost (reloadAll). A texture made from a file reloads from the
// file; one made from pixels, or placed in the atlas, keeps a CPU copy for that purpose.
//
// A small linearly filtered texture lies in a region of a shared atlas page
// (TextureAtlas) rather than in a GL texture of its own; name() is then the page's, and
// backendUv() maps the texture's own coordinates into the page. Turning anti-aliasing off
// moves it out into a texture of its own.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Auto-released; null when the image is empty or the upload failed.
    static Texture2D* createWithImage(const Image& image);
    // Auto-released; null when the file cannot be decoded.
    static Texture2D* createWithFile(const std::string& path);

    // Puts the image in place of the texture's pixels, in the atlas spot the texture holds,
    // when the texture lies in the atlas and the image fits that spot (TextureAtlas::replace);
    // false, with nothing changed, otherwise. For a maker that draws a new picture into a
    // texture nobody else shows (a label given a new text).
    bool replaceImage(const Image& image);

    int pixelsWide() const { return m_width; }
    int pixelsHigh() const { return m_height; }
    Size contentSizeInPixels() const { return Size(float(m_width), float(m_height)); }
    // Pixels per point of the art; positive (1 unless set).
    float scale() const { return m_scale; }
    void setScale(float scale) {
        if (scale > 0) m_scale = scale;
    }
    // Points: pixels / scale(), unless set: a maker whose pixels are not a whole multiple of
    // its points (text drawn at a screen's size) gives the exact size it laid out.
    Size contentSize() const {
        return m_points.width > 0 ? m_points : Size(m_width / m_scale, m_height / m_scale);
    }
    void setContentSize(const Size& points) { m_points = points; }
    const std::string& sourcePath() const { return m_sourcePath; }

    // Linear (anti-aliased, the default) or nearest sampling.
    void setAntiAlias(bool on);
    bool isAntiAlias() const { return m_antiAlias; }

    // Backend handle (a GL texture name, perhaps an atlas page's); 0 when not uploaded.
    uint32_t name() const { return m_name; }
    bool isInAtlas() const { return m_region.page != 0; }
    // Texture coordinates over this texture (0..1) to those of the GL texture it lies in.
    Point backendUv(const Point& uv) const {
        return Point(m_uvOffset.x + uv.x * m_uvScale.x, m_uvOffset.y + uv.y * m_uvScale.y);
    }

    // Uploads every live texture again, with its filter; call after the GL context was
    // recreated and made current. The old GL names are forgotten (they died with the old
    // context), not deleted. A texture whose file can no longer be read keeps name 0 and
    // draws nothing (logged).
    static void reloadAll();
    // Deletes the backend object of every live texture, and the atlas pages, through the
    // current renderer; each texture keeps what it needs to load again and draws nothing
    // until reloadAll. Moving the textures to a renderer of another backend is unloadAll,
    // Renderer::setCurrent(other), reloadAll.
    static void unloadAll();
    static size_t liveTextureCount();

    ~Texture2D() override;

private:
    Texture2D();
    bool upload(const Image& image);
    // The size and, from the region, the texture coordinates.
    void setPixelSize(int width, int height);
    bool reload();
    void leaveAtlas();

    uint32_t m_name = 0;
    TextureAtlas::Region m_region;  // page 0: a texture of its own
    Point m_uvScale{1, 1}, m_uvOffset{0, 0};
    int m_width = 0, m_height = 0;
    float m_scale = 1;
    Size m_points;  // set by the maker; empty: pixels / scale
    bool m_antiAlias = true;
    std::string m_sourcePath;  // empty for textures made from pixels
    Image m_keptImage;         // CPU copy for textures made from pixels or in the atlas
};

}  // namespace engine
