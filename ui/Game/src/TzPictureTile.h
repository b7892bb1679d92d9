// Tiles that show one picture at its own size: the titles of buttons and windows (a text
// rendered into a texture, or a part of an image) and the images of buttons. Rectangles
// given in points become texture pixels through the director's content scale.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Texture2D;
}

namespace TzEngine {

class TzTile;

// The image at `path`, through the texture cache. Null for a null or empty path or an
// image that does not load.
engine::Texture2D* loadPictureImage(const char* path);
// `points` in pixels of the content scale.
engine::Rect pointsToPixels(const engine::Rect& points);
// The whole of `texture`, in points.
engine::Rect wholeTextureInPoints(engine::Texture2D* texture);

// A new tile (the caller owns it) showing the `pixels` part of `texture`, antialiased, at
// (0, 0) and drawn at that size: a tile's size stretches its picture, and a title
// stretched over a whole widget would not read.
TzTile* makePictureTile(engine::Texture2D* texture, const engine::Rect& pixels);
// A new tile showing `text` rendered in `font` at `size` pixels. Null for a null text, and
// null with the log line "<owner>: cannot render the title '<text>'" when it cannot be
// rendered.
TzTile* makeTextTile(const char* owner, const char* text, const char* font, float size);

}  // namespace TzEngine
