// The 2D renderer every node draws through.
//
// Coordinates given to the drawing calls are in the current node space, in points; the
// renderer applies its current matrix (node space -> world points) on the CPU and batches
// consecutive quads that share a texture and the scissor state into one draw call. Solid
// colours use a built-in white texture, so they batch with each other too.
//
// The projection maps the world rectangle (0, 0)-(pointWidth, pointHeight) onto the
// viewport (by default the whole framebuffer); points to pixels is viewport size / point
// size on each axis.
//
// The renderer also owns the backend objects of textures: Texture2D and the texture atlas
// make, fill and delete them through Renderer::current().
//
// Backends:
//   render/gles2/  GLES2 (needs a current GLES2 context)
//   render/null/   draws nothing and records the calls (no GL at all)
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D;

struct FrameStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
};

class Renderer {
public:
    // The renderer of the current GL context, or null before one exists.
    static Renderer* current();
    static void setCurrent(Renderer* renderer);
    // Needs a current GL context; null when the shaders cannot be built.
    static std::unique_ptr<Renderer> createGLES2();
    // Needs nothing; see render/null/NullRenderer.h for what it records.
    static std::unique_ptr<Renderer> createNull();

    // No longer current once destroyed.
    virtual ~Renderer();

    // Starts a frame over a framebuffer of the given pixel size showing `pointSize` points,
    // cleared to `clear`. Resets the matrix stack, the scissor and the frame statistics.
    void beginFrame(int pixelWidth, int pixelHeight, const Size& pointSize, const Color4B& clear) {
        beginFrame(pixelWidth, pixelHeight, Rect(0, 0, pixelWidth, pixelHeight), pointSize, clear);
    }
    // Same, showing the points in the `viewport` part of the framebuffer only (pixels,
    // origin bottom-left; letterboxing). The whole framebuffer is cleared.
    void beginFrame(int pixelWidth, int pixelHeight, const Rect& viewport, const Size& pointSize,
                    const Color4B& clear) {
        beginFrame(pixelWidth, pixelHeight, viewport, Rect(Point(), pointSize), clear);
    }
    // Same, the viewport showing the world rectangle `points` (its origin at the viewport's
    // bottom-left corner), which may start left of or below the world's origin.
    virtual void beginFrame(int pixelWidth, int pixelHeight, const Rect& viewport,
                            const Rect& points, const Color4B& clear) = 0;
    // Flushes what is batched. The statistics of the frame stay readable until the next begin.
    virtual void endFrame() = 0;
    virtual void flush() = 0;
    const FrameStats& frameStats() const { return m_stats; }

    // Matrix stack: node space -> world points.
    void pushMatrix() { m_stack.push_back(m_matrix); }
    void popMatrix();
    void multMatrix(const AffineTransform& t) { m_matrix = t.concat(m_matrix); }
    void loadIdentity() { m_matrix = AffineTransform(); }
    const AffineTransform& matrix() const { return m_matrix; }

    // Tint stack: every quad's colour is multiplied, channel by channel, by the current
    // tint (white: unchanged). A node pushes its colour and opacity while it is visited,
    // so a parent's opacity fades everything it draws, children included.
    void pushTint(const Color4B& tint);
    void popTint();
    const Color4B& tint() const { return m_tint; }
    Color4B tinted(const Color4B& color) const;

    // Draws a quad with corners bl, br, tl, tr (node space) and texture coordinates (0..1,
    // v = 0 at the top row of the image) per corner, tinted by `color` (the texel times the
    // colour, then blended with straight alpha). Null texture: solid colour. A texture that
    // is not uploaded (name 0) draws nothing.
    virtual void drawQuad(Texture2D* texture, const Point corners[4], const Point uvs[4],
                          const Color4B& color) = 0;
    // Draws the texture sub-rectangle `sourcePixels` (pixels, y down from the top of the
    // image) into `destination` (node space); the flips mirror the source inside the
    // destination. Null texture: nothing.
    void drawTexture(Texture2D* texture, const Rect& destination, const Rect& sourcePixels,
                     const Color4B& tint, bool flipX = false, bool flipY = false);
    void fillRect(const Rect& rect, const Color4B& color);
    // Outlines the rectangle with a border `lineWidth` points wide lying inside it (so the
    // outline never leaves the rectangle); fills it when the border would cover it all.
    // lineWidth <= 0 draws nothing.
    void drawRect(const Rect& rect, const Color4B& color, float lineWidth);
    // A straight band `width` points wide centred on the segment, with square-cut ends at
    // the end points. width <= 0 or from == to draws nothing.
    void drawLine(const Point& from, const Point& to, const Color4B& color, float width);

    // Scissor test, in world points (not the current matrix); flushes before the state
    // changes. It replaces the previous scissor rather than intersecting with it, and
    // beginFrame turns it off.
    virtual void setScissor(const Rect& worldPoints) = 0;
    virtual void clearScissor() = 0;
    bool isScissorEnabled() const { return m_scissorOn; }
    const Rect& scissorRect() const { return m_scissor; }

    // Flushes, then reads the frame's pixelWidth x pixelHeight pixels from the bottom-left
    // of the bound framebuffer into `out`, rows top to bottom. False (logged) on a GL error.
    virtual bool readPixels(Image& out) = 0;

    // Recreates the shaders, buffers and white texture after a context loss, with the new
    // context current (textures reload separately: Texture2D::reloadAll). The old GL names
    // are forgotten, not deleted, so calling this without a loss leaks them.
    virtual void restoreDefaultState() = 0;

    // Texture objects of the backend, named by a handle (0: none). Images are RGBA8, rows
    // top to bottom, with straight alpha unless they say they are premultiplied.
    // A texture holding the image, sampled linearly or not; 0 (logged) on failure.
    virtual uint32_t createTexture(const Image& image, bool antiAlias) = 0;
    // A linearly sampled texture of undefined content; 0 (logged) on failure.
    virtual uint32_t createBlankTexture(int width, int height) = 0;
    // Writes the image at (x, y) of the texture (y down from its top row); false (logged)
    // on failure.
    virtual bool uploadSubImage(uint32_t name, int x, int y, const Image& image) = 0;
    virtual void setTextureFilter(uint32_t name, bool antiAlias) = 0;
    // Name 0 is ignored.
    virtual void deleteTexture(uint32_t name) = 0;

protected:
    FrameStats m_stats;
    bool m_scissorOn = false;
    Rect m_scissor;
    AffineTransform m_matrix;
    std::vector<AffineTransform> m_stack;
    Color4B m_tint = Color4B::white();
    std::vector<Color4B> m_tintStack;

    // What every beginFrame starts from: no statistics, the identity matrix, no tint, no
    // scissor.
    void resetFrameState();
};

}  // namespace engine
