// GLES2 backend of Texture2D: the GL calls behind upload, filtering and deletion.
//
// Implements: RGBA8 upload of an Image (rows top to bottom, so v = 0 samples the top row)
// with premultiplied alpha (the renderer blends premultiplied colour; the Image itself
// keeps straight alpha),
// LINEAR or NEAREST filtering, CLAMP_TO_EDGE wrapping (any size works, NPOT included).
// Does not: mipmaps, compressed or non-RGBA8 formats, partial updates.
// Every call needs a current GLES2 context.
#pragma once

#include <cstdint>

#include "engine/render/Image.h"

namespace engine::gles2 {

// A new GL texture name holding the image; 0 (logged) when the upload fails.
uint32_t createTexture(const Image& image, bool antiAlias);
void setTextureFilter(uint32_t name, bool antiAlias);
void deleteTexture(uint32_t name);

}  // namespace engine::gles2
