// GLES2 backend of Texture2D: the GL calls behind upload, filtering and deletion.
//
// Implements: RGBA8 upload of an Image (rows top to bottom, so v = 0 samples the top row)
// with premultiplied alpha (the renderer blends premultiplied colour; the Image itself
// keeps straight alpha),
// LINEAR or NEAREST filtering, CLAMP_TO_EDGE wrapping (any size works, NPOT included).
// Blank textures filled part by part (the texture atlas's pages).
// Does not: mipmaps, compressed or non-RGBA8 formats.
// Every call needs a current GLES2 context.
#pragma once

#include <cstdint>

#include "engine/render/Image.h"

namespace engine::gles2 {

// A new GL texture name holding the image; 0 (logged) when the upload fails.
uint32_t createTexture(const Image& image, bool antiAlias);
// A linearly filtered texture of undefined content; 0 (logged) when it cannot be made.
uint32_t createBlankTexture(int width, int height);
// Writes the image at (x, y) of the texture (y down from its top row); false (logged) on a
// GL error.
bool uploadSubImage(uint32_t name, int x, int y, const Image& image);
void setTextureFilter(uint32_t name, bool antiAlias);
void deleteTexture(uint32_t name);

}  // namespace engine::gles2
