// TzDraw: immediate drawing helpers for widgets, called from inside a node's draw().
//
// Every call draws through engine::Renderer::current() in the current node space, so
// coordinates are points of the node being drawn (y up, origin at its bottom-left). Without
// a current renderer the calls do nothing. Colours are straight (not premultiplied) RGBA.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Texture2D;
}

namespace TzEngine {

// Flags of TzDraw::drawTextureAtPoint; they combine with |. The flip values match
// TzTile's transform so a widget can pass one to the other.
enum TzDrawTextureFlag {
    kTzDrawTextureNormal = 0,
    kTzDrawTextureFlipVertical = 1,    // the image is drawn upside down
    kTzDrawTextureFlipHorizontal = 2,  // the image is drawn mirrored left to right
};

class TzDraw {
public:
    // Fills `rect` (points). An empty rectangle draws nothing.
    static void drawRecttangle(const engine::Rect& rect, const engine::Color4B& colour);
    // Outlines `rect` with a border `width` points wide lying inside it; width <= 0 draws
    // nothing.
    static void drawPolygon(const engine::Rect& rect, const engine::Color4B& colour, float width);
    // A band `width` points wide centred on the segment; width <= 0 or from == to draws
    // nothing.
    static void drawLine(const engine::Point& from, const engine::Point& to,
                         const engine::Color4B& colour, float width);
    // Draws the whole texture with its bottom-left corner at `point` (points), at its size in
    // points (pixels / the texture's own scale), each texel multiplied by
    // `colour`. `flag` is a combination of TzDrawTextureFlag. A null texture draws nothing.
    static void drawTextureAtPoint(engine::Texture2D* texture, const engine::Point& point,
                                   const engine::Color4B& colour, int flag = kTzDrawTextureNormal);

    // The director's content scale factor (pixels per point), never 0.
    static float contentScale();
};

}  // namespace TzEngine
