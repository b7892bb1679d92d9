// The null renderer: draws nothing and records what it was asked to draw, for runs without
// GL (tests that never read pixels, headless simulator runs).
//
// Implements: the Renderer calls, batched by the rules of the GLES2 renderer (a new batch
// when the texture or the scissor changes; a solid colour joins a batch on an atlas page
// through the page's white block, else it samples the white texture), so frameStats()
// counts the draw calls and quads GLES2 would issue; each frame's quads (world points,
// the texture name and the texture coordinates in it, the colour), its batches with their
// texture and scissor, its clear colour; a running count of frames; textures as names
// with the size and filter they were made with, and sub-image uploads checked against
// that size (RGBA8 is the only format).
// Does not: pixels (readPixels fails), blending, a batch limit, or any GL call: it needs
// no context.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    // The texture name solid colours sample outside atlas pages.
    static constexpr uint32_t kWhiteTexture = 1;

    struct Quad {
        uint32_t texture;  // the name sampled
        Point corners[4];  // bl, br, tl, tr in world points
        Point uvs[4];      // in the texture named (an atlas page's coordinates)
        Color4B color;
    };
    // One draw call: quads [firstQuad, firstQuad + quads) of the frame.
    struct Batch {
        uint32_t texture;
        size_t firstQuad, quads;
        bool scissored;
        Rect scissor;  // world points, when scissored
    };
    struct TextureInfo {
        int width, height;
        bool antiAlias;
    };

    // The current renderer when it is a null renderer, else null (tests).
    static NullRenderer* current();

    NullRenderer() = default;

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
    void restoreDefaultState() override {}

    uint32_t createTexture(const Image& image, bool antiAlias) override;
    uint32_t createBlankTexture(int width, int height) override;
    bool uploadSubImage(uint32_t name, int x, int y, const Image& image) override;
    void setTextureFilter(uint32_t name, bool antiAlias) override;
    void deleteTexture(uint32_t name) override;

    // The frame being drawn, or the last one ended, until the next beginFrame. Quads drawn
    // but not flushed yet are in quads() but in no batch.
    const std::vector<Quad>& quads() const { return m_quads; }
    const std::vector<Batch>& batches() const { return m_batches; }
    const Color4B& clearColor() const { return m_clear; }
    const Size& pointSize() const { return m_pointSize; }
    // The world point at the viewport's bottom-left corner.
    const Point& pointOrigin() const { return m_pointOrigin; }
    const Rect& viewport() const { return m_viewport; }
    // Frames begun since the renderer was made.
    unsigned frameCount() const { return m_frames; }

    // The textures alive on this renderer (atlas pages included), and one of them by name
    // (null when the name is not alive).
    size_t textureCount() const { return m_textures.size(); }
    const TextureInfo* texture(uint32_t name) const;

private:
    uint32_t newTexture(int width, int height, bool antiAlias);

    std::vector<Quad> m_quads;
    std::vector<Batch> m_batches;
    size_t m_batchStart = 0;  // the first quad not yet in a batch
    Color4B m_clear;
    Size m_pointSize;
    Point m_pointOrigin;
    Rect m_viewport;
    unsigned m_frames = 0;

    std::unordered_map<uint32_t, TextureInfo> m_textures;
    uint32_t m_nextName = kWhiteTexture + 1;
};

}  // namespace engine
