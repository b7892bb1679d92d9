// The GLES2 renderer.
//
// Implements: one shader pair (position, texture coordinate, colour; a projection uniform),
// also built without the colour for batches whose quads are all untinted;
// a CPU vertex batch (4 vertices and 6 indices per quad) transformed by the current matrix
// on the CPU and flushed when the texture or the scissor changes, when it is full, on
// flush() and at endFrame(); a 1 x 1 white texture for solid colours; premultiplied alpha
// blending (textures are uploaded premultiplied); the scissor in framebuffer pixels;
// read-back of the bound framebuffer; texture objects through gles2/GLES2Texture.h.
// Does not: depth, stencil, custom shaders or blend modes, render targets of its own, or
// binding a framebuffer (the GL context binds its draw target).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::gles2 {

class GLES2Renderer final : public Renderer {
public:
    // Needs a current GLES2 context; null (logged) when the shaders do not build.
    static std::unique_ptr<GLES2Renderer> create();
    ~GLES2Renderer() override;

    using Renderer::beginFrame;
    void beginFrame(int pixelWidth, int pixelHeight, const Rect& viewport, const Rect& points,
                    const Color4B& clear) override;
    void endFrame() override;
    void flush() override;
    void drawQuad(Texture2D* texture, const Point corners[4], const Point uvs[4],
                  const Color4B& color) override;
    void setScissor(const Rect& worldPoints) override;
    void clearScissor() override;
    bool readPixels(Image& out) override;
    void restoreDefaultState() override;

    uint32_t createTexture(const Image& image, bool antiAlias) override;
    uint32_t createBlankTexture(int width, int height) override;
    bool uploadSubImage(uint32_t name, int x, int y, const Image& image) override;
    void setTextureFilter(uint32_t name, bool antiAlias) override;
    void deleteTexture(uint32_t name) override;

    // Quads one draw call holds: a longer run of one texture is split into calls of that
    // many.
    size_t batchQuadLimit() const;

private:
    struct Vertex {
        float x, y;
        float u, v;
        uint8_t r, g, b, a;
    };

    GLES2Renderer() = default;
    bool createObjects();
    void releaseObjects();
    void applyScissor();

    struct Program {
        uint32_t name = 0;
        int projection = -1;  // uniform location
    };
    Program m_programs[2];  // untinted, tinted
    uint32_t m_vertexBuffer = 0, m_indexBuffer = 0;
    uint32_t m_whiteTexture = 0;

    std::vector<Vertex> m_vertices;
    uint32_t m_batchTexture = 0;
    bool m_batchTinted = false;    // some quad of the batch is not plain white
    bool m_batchHasWhite = false;  // the batch is on an atlas page, with white at m_batchWhite
    Point m_batchWhite;

    int m_pixelWidth = 1, m_pixelHeight = 1;  // the framebuffer
    int m_viewportX = 0, m_viewportY = 0, m_viewportWidth = 1, m_viewportHeight = 1;
    Size m_pointSize{1, 1};
    Point m_pointOrigin;  // world point at the viewport's bottom-left
};

}  // namespace engine::gles2
