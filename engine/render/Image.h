// A CPU-side RGBA8 picture, rows top to bottom. Decodes and encodes PNG.
//
// Size limits (a setting: setLimits; defaults in engine/base/Config.h): no image beyond
// them is made or decoded. A file's size is read from its header before anything is
// decoded, so a small file declaring a huge picture costs nothing; it is refused with one
// log line naming it. Textures from files, sprite sheets and nine-patch skins all decode
// through here, and text textures are cut to the same limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Config.h"

namespace engine {

class Image {
public:
    struct Limits {
        int maxSide = ENGINE_IMAGE_MAX_SIDE;       // pixels, either side
        size_t maxBytes = ENGINE_IMAGE_MAX_BYTES;  // RGBA bytes, four a pixel
    };
    // Any thread; images already made keep their size.
    static void setLimits(const Limits& limits);
    static Limits limits();
    static bool fitsLimits(int width, int height);

    Image() = default;
    // Transparent black; empty (logged) when the size is not positive or beyond the limits.
    Image(int width, int height);

    // False (and the image left empty) when the file or data cannot be decoded or declares
    // a picture beyond the limits; a file is logged once per run, naming it.
    bool initWithFile(const std::string& path);
    bool initWithData(const unsigned char* data, size_t size);
    bool savePng(const std::string& path) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    uint8_t* pixels() { return m_pixels.data(); }
    const uint8_t* pixels() const { return m_pixels.data(); }
    // Address of the pixel (x, y), y counted from the top.
    uint8_t* pixelAt(int x, int y) { return m_pixels.data() + (size_t(y) * m_width + x) * 4; }
    const uint8_t* pixelAt(int x, int y) const {
        return m_pixels.data() + (size_t(y) * m_width + x) * 4;
    }
    void flipVertically();

    // Whether the colours are already multiplied by alpha, as textures hold them; false for
    // decoded and rendered pictures. Uploads premultiply the others on the way.
    bool isPremultiplied() const { return m_premultiplied; }
    void setPremultiplied(bool premultiplied) { m_premultiplied = premultiplied; }
    // `count` pixels of `from` into `to`, colours multiplied by alpha (rounded to nearest).
    static void premultiplyPixels(const uint8_t* from, uint8_t* to, size_t count);

private:
    // Decodes into this image; false with the reason in `why`.
    bool decode(const unsigned char* data, size_t size, std::string& why);

    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
    bool m_premultiplied = false;
};

}  // namespace engine
