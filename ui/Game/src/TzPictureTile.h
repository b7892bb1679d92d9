// Tiles that show one picture at its own size: the titles of buttons and windows (a text
// rendered into a texture, or a part of an image) and the images of buttons. Rectangles
// given in points become texture pixels through the texture's own scale, and pixels of
// the widget (what tiles are placed in) through the director's content scale factor.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"

namespace engine {
class Texture2D;
}

namespace TzEngine {

class TzString;
class TzTile;

// The image at `path` (read from the data folder), through the texture cache. Null for a
// null or empty path or an image that does not load. A missing file is logged once per run
// as "<owner>: cannot load picture <path>"; one that will not decode, by the image loader.
engine::Texture2D* loadPictureImage(const char* owner, const char* path);
// The full path of a file looked up through TzPath (update folder first), or null, logged
// once per run as "<owner>: cannot load skin <file>" (a toolkit skin under kernal/) or
// "<owner>: cannot load picture <file>" (a game's picture).
std::unique_ptr<TzString> findSkin(const char* owner, const char* file);
std::unique_ptr<TzString> findPicture(const char* owner, const char* file);
// `points` in pixels of the content scale.
engine::Rect pointsToPixels(const engine::Rect& points);
// `points` in pixels of `texture` (its own scale).
engine::Rect pointsToTexturePixels(const engine::Texture2D* texture, const engine::Rect& points);
// The whole of `texture`, in points.
engine::Rect wholeTextureInPoints(engine::Texture2D* texture);

// A new tile (the caller owns it) showing the `points` part of `texture`, antialiased, at
// (0, 0) and drawn at that size: a tile's size stretches its picture, and a title
// stretched over a whole widget would not read.
TzTile* makePictureTile(engine::Texture2D* texture, const engine::Rect& points);
// A new tile showing `text` rendered in `font` at `size` pixels. Null for a null text, and
// null with the log line "<owner>: cannot render the title '<text>'" when it cannot be
// rendered.
TzTile* makeTextTile(const char* owner, const char* text, const char* font, float size);

}  // namespace TzEngine
