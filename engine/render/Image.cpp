/*
 * Turns PNG bytes into RGBA8 pixels and back, and keeps the process-wide size limits. Both init
 * functions end in decode, which empties the image, checks the size in the header against the
 * limits, decodes within a memory budget, checks the size again and only then stores the pixels.
 * The limits are read at every check, so changing them affects later images but not existing ones.
 * Saving runs the other way: the encoder fills a vector in memory, which is then written out
 * whole.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <stb_image_write.h>

#include "engine/base/FileUtils.h"
#include "engine/base/LogOnce.h"
#include "engine/render/StbDecoder.h"

// The encoder comes from the engine's stb library; the decoder is engine/render/StbDecoder.

namespace engine {

namespace {

// Atomics, so limits can be set while other threads decode, without a lock.
std::atomic<int> g_maxSide{ENGINE_IMAGE_MAX_SIDE};
std::atomic<size_t> g_maxBytes{ENGINE_IMAGE_MAX_BYTES};
}  // namespace

void Image::setLimits(const Limits& limits) {
    g_maxSide = limits.maxSide;
    g_maxBytes = limits.maxBytes;
}

Image::Limits Image::limits() {
    return {g_maxSide.load(), g_maxBytes.load()};
}

bool Image::fitsLimits(int width, int height) {
    const Limits l = limits();
    // The casts make the product a size_t, so large sides do not overflow an int. With maxBytes
    // 4096, 1024 pixels fit: 32 x 32 passes, 33 x 32 (1056) does not.
    return width > 0 && height > 0 && width <= l.maxSide && height <= l.maxSide &&
           size_t(width) * size_t(height) <= l.maxBytes / 4;
}

Image::Image(int width, int height) {
    // Zero or negative sizes return here, before the limit check and its log line.
    if (width <= 0 || height <= 0) return;
    ENGINE_FAIL_COND(!fitsLimits(width, height),
                     "Image: %d x %d pixels is beyond the image limits (%d a side, %zu bytes)",
                     width, height, limits().maxSide, limits().maxBytes);
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * height * 4, 0);
}

bool Image::initWithFile(const std::string& path) {
    std::vector<unsigned char> data;
    // When reading fails, decode never runs to empty the image, so that is done here; the previous
    // picture must not survive a failed load.
    if (!FileUtils::readFile(path, data)) {
        *this = Image();
        logOncePerFile(path, "Image: cannot read %s", path.c_str());
        return false;
    }
    std::string why;
    if (!decode(data.data(), data.size(), why)) {
        logOncePerFile(path, "Image: cannot decode %s: %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool Image::initWithData(const unsigned char* data, size_t size) {
    std::string why;
    ENGINE_FAIL_COND_V(!decode(data, size, why), false, "Image: %s", why.c_str());
    return true;
}

bool Image::decode(const unsigned char* data, size_t size, std::string& why) {
    *this = Image();
    // The INT_MAX bound is there because stb takes data lengths as an int.
    if (!data || size == 0 || size > size_t(INT_MAX)) {
        why = "no data to decode";
        return false;
    }
    int w = 0, h = 0;
    // The header alone says how large the picture is: nothing too large is decoded.
    if (!stb::pictureSize(data, size, w, h)) {
        why = "not a PNG picture";
        return false;
    }
    if (!fitsLimits(w, h)) {
        why = std::to_string(w) + " x " + std::to_string(h) +
              " pixels is beyond the image limits (" + std::to_string(limits().maxSide) +
              " a side, " + std::to_string(limits().maxBytes) + " bytes)";
        return false;
    }
    // Room for what a picture within the limits needs, summed over the decode: the inflated
    // rows and the picture at 16 bits a channel, its 8-bit copy, interlace passes, and the
    // compressed data twice.
    const size_t budget = 6 * limits().maxBytes + 2 * size + (1u << 20);
    // With maxBytes at 64 MiB and a 1 MiB file, the budget is 384 + 2 + 1 = 387 MiB. The returned
    // buffer belongs to this function, so every path below must free it.
    unsigned char* decoded = stb::decodeRgba(data, size, budget, w, h, why);
    if (!decoded) return false;
    if (!fitsLimits(w, h)) {  // a decoder that read the header otherwise the second time
        std::free(decoded);
        why = "its size changed while it was decoded";
        return false;
    }
    // Members change only after the last check, so any earlier return leaves the image empty.
    m_width = w;
    m_height = h;
    m_pixels.assign(decoded, decoded + size_t(w) * h * 4);
    std::free(decoded);
    return true;
}

namespace {
// The context is savePng's vector. Appending keeps the output right however many pieces the
// encoder delivers.
void appendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool Image::savePng(const std::string& path) const {
    ENGINE_FAIL_COND_V(empty(), false, "Image: nothing to save to %s", path.c_str());
    std::vector<unsigned char> png;
    int ok = stbi_write_png_to_func(appendToVector, &png, m_width, m_height, 4, m_pixels.data(),
                                    m_width * 4);
    ENGINE_FAIL_COND_V(!ok, false, "Image: cannot encode %s", path.c_str());
    ENGINE_FAIL_COND_V(!FileUtils::writeFile(path, png.data(), png.size()), false,
                       "Image: cannot write %s", path.c_str());
    return true;
}

void Image::premultiplyPixels(const uint8_t* from, uint8_t* to, size_t count) {
    for (size_t i = 0; i < count; ++i, from += 4, to += 4) {
        const unsigned a = from[3];
        // The shortcuts give the same bytes as the general formula: at alpha 255 a colour stays
        // itself, at 0 it becomes 0, and white becomes alpha in all channels.
        if (a == 255) {
            std::memcpy(to, from, 4);
        } else if (a == 0) {
            std::memset(to, 0, 4);
        } else if (from[0] == 255 && from[1] == 255 && from[2] == 255) {
            std::memset(to, int(a), 4);  // white, as text is rendered
        } else {
            // Adding 127 rounds to nearest: colour 200 at alpha 200 gives 40127 / 255 = 157, where
            // plain division would give 156.
            for (int c = 0; c < 3; ++c) to[c] = uint8_t((from[c] * a + 127) / 255);
            to[3] = uint8_t(a);
        }
    }
}

void Image::flipVertically() {
    const size_t row = size_t(m_width) * 4;
    std::vector<uint8_t> tmp(row);
    // Rows swap inwards until the indices meet. With 5 rows, 0-4 and 1-3 swap and row 2 stays; an
    // empty image starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = m_pixels.data() + top * row;
        uint8_t* b = m_pixels.data() + bottom * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace engine
