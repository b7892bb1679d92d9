/*
 * Makes, fills, filters and deletes GL texture objects, judging success by GL's error flag. The
 * two creators and the sub-image upload first drain errors left by earlier calls, so the check at
 * their end speaks for their own calls. Image pixels pass through one premultiplying helper on the
 * way to GL. Creating, uploading and filtering bind the texture they work on and do not restore
 * the earlier binding, so a caller that relies on its own binding has to bind again.
 */
#include "engine/render/gles2/GLES2Texture.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"

namespace engine::gles2 {

namespace {
// The image's texels with their colour multiplied by their alpha: the image's own when it
// holds them so already, else a premultiplied copy kept in `copy`.
const uint8_t* premultiplied(const Image& image, std::vector<uint8_t>& copy) {
    // The pointer returned belongs to the image or to `copy`, so both must outlive its use.
    if (image.isPremultiplied()) return image.pixels();
    // The cast makes the product a size_t, so a large image does not overflow int.
    const size_t count = size_t(image.width()) * image.height();
    copy.resize(count * 4);
    Image::premultiplyPixels(image.pixels(), copy.data(), count);
    return copy.data();
}
}  // namespace

uint32_t createTexture(const Image& image, bool antiAlias) {
    ENGINE_FAIL_COND_V(image.empty(), 0, "texture: empty image");
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    ENGINE_FAIL_COND_V(name == 0, 0, "texture: no GL texture name (no current context?)");
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are packed without padding. With an alignment of 8 left by other code, a 3-texel row of
    // 12 bytes would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::vector<uint8_t> copy;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, premultiplied(image, copy));
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and sample as black.
    setTextureFilter(name, antiAlias);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        logError("texture: upload of %d x %d failed (GL error 0x%x)", image.width(), image.height(),
                 error);
        return 0;
    }
    return name;
}

uint32_t createBlankTexture(int width, int height) {
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    ENGINE_FAIL_COND_V(name == 0, 0, "texture: no GL texture name (no current context?)");
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setTextureFilter(name, true);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        logError("texture: blank %d x %d failed (GL error 0x%x)", width, height, error);
        return 0;
    }
    return name;
}

bool uploadSubImage(uint32_t name, int x, int y, const Image& image) {
    while (glGetError() != GL_NO_ERROR) {
    }
    std::vector<uint8_t> copy;
    const uint8_t* texels = premultiplied(image, copy);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width(), image.height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, texels);
    // On an error the texture is kept, unlike in the creators, since the name belongs to the
    // caller.
    const GLenum error = glGetError();
    ENGINE_FAIL_COND_V(error != GL_NO_ERROR, false,
                       "texture: upload of %d x %d at (%d, %d) failed (GL error 0x%x)",
                       image.width(), image.height(), x, y, error);
    return true;
}

void setTextureFilter(uint32_t name, bool antiAlias) {
    // Name 0 is GL's default texture, whose filters would be changed instead.
    if (name == 0) return;
    const GLint filter = antiAlias ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void deleteTexture(uint32_t name) {
    if (name == 0) return;
    GLuint n = name;
    glDeleteTextures(1, &n);
}

}  // namespace engine::gles2
