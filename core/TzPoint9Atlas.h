// TzPoint9Atlas: a nine-patch frame (button and window skins).
//
// The image is cut by four insets into corners (drawn at their size), edges (stretched
// along one axis) and a centre (stretched, tiled or left out), so the frame keeps crisp
// corners at any size. The insets and the centre mode come from a small description file;
// its format is in docs/formats.md ("Nine-patch descriptions"):
//
//     insets 12 10 12 10     # left top right bottom, points (pixels of the 1x image)
//     center stretch         # optional: stretch (default), tile or none
//
// One description serves every variant of the image ("skin.png", "skin@2x.png"): the
// insets are in points, so they cut a 2x image at twice their numbers, and the corners
// are drawn at their size in points on any screen.
//
// Units: pixels. setRect takes the frame's rectangle in the owner's pixel space as
// (left, top, width, height) with y up, that is the frame covers x .. x + width and
// y - height .. y; widgets pass (0, H, W, H) to cover their whole content (0, 0)-(W, H).
// A frame smaller than two insets shrinks its corners proportionally. draw() divides by
// the director's content scale factor, because the engine draws in points. A tiled
// centre costs at most kMaxTilesPerAxis quads along each axis: a small centre is first
// repeated into a larger tile of its own texture (at most kMaxRepeatedSide pixels a side),
// and a frame too large even for that stretches its tiles, so neither memory nor quads
// grow with the frame. Insets are cut to kMaxInset (logged) before any arithmetic.
//
// Ownership: a plain object owned by its widget; it retains its texture (from the engine's
// texture cache). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Redraw.h"
#include "engine/render/Image.h"

namespace engine {
class Texture2D;
}

namespace TzEngine {

class TzPoint9Atlas {
public:
    enum CenterMode { kCenterStretch, kCenterTile, kCenterNone };

    // The four insets and the centre mode of a description.
    struct Description {
        int left = 0, top = 0, right = 0, bottom = 0;
        CenterMode center = kCenterStretch;
    };

    // A tiled centre draws at most this many quads along each axis...
    static constexpr int kMaxTilesPerAxis = 16;
    // ...from a texture of its centre repeated, at most this many pixels a side.
    static constexpr int kMaxRepeatedSide = 1024;
    static constexpr int kMaxInset = 16384;

    TzPoint9Atlas() = default;
    ~TzPoint9Atlas();
    TzPoint9Atlas(const TzPoint9Atlas&) = delete;
    TzPoint9Atlas& operator=(const TzPoint9Atlas&) = delete;

    // Full file paths (resolve them with TzPath::getResourceFile first). False, with
    // the frame left as it was, when the image cannot be loaded, the description cannot be
    // read or parsed, or its insets do not fit the image (left + right > width, top + bottom
    // > height); each file at fault is logged once per run.
    bool initWithFile(const char* imagePath, const char* descriptionPath);

    // Parses a description text; false on an unknown key, a missing or negative inset or
    // an unknown centre mode, with the line and the fault in *reason when given.
    static bool parseDescription(const std::string& text, Description& out,
                                 std::string* reason = nullptr);

    // The drawn rectangle, pixels: (left, top, width, height), y up (see above).
    void setRect(const engine::Rect& pixels);
    const engine::Rect& getRect() const { return m_rect; }
    // Multiplies every texel; white by default.
    void setColor(const engine::Color4B& colour) { engine::setDrawn(m_colour, colour); }

    const Description& getDescription() const { return m_description; }
    engine::Texture2D* getTexture() const { return m_texture; }
    // Quads one draw() draws.
    size_t quadCount() const { return m_pieces.size(); }
    // The longer side of the repeated centre's texture in pixels; 0 while there is none.
    int repeatedCentreSide() const;

    // Draws in the current node space; nothing before a successful initWithFile, for an
    // empty rectangle, or without a renderer.
    void draw();

private:
    struct Piece {
        engine::Rect destination;  // owner pixels, y up
        engine::Rect source;       // texture pixels, y down
        engine::Texture2D* texture;
    };
    void layout();
    // The centre repeated copiesX x copiesY times, made when first asked for; null (logged)
    // when it cannot be made.
    engine::Texture2D* repeatedCentre(int copiesX, int copiesY);

    engine::Texture2D* m_texture = nullptr;   // retained
    engine::Image m_centre;                   // a tiled centre's texels
    engine::Texture2D* m_repeated = nullptr;  // retained
    int m_repeatedX = 0, m_repeatedY = 0;
    Description m_description;
    engine::Rect m_rect;
    engine::Color4B m_colour = engine::Color4B::white();
    std::vector<Piece> m_pieces;
};

}  // namespace TzEngine
