// A CPU-side RGBA8 picture, rows top to bottom. Decodes PNG and JPEG, encodes PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height);  // transparent black

    // False (and the image left empty) when the file or data cannot be decoded.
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

private:
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
};

}  // namespace engine
