// TzImage: a picture, or a rectangular part of one, shown at its own size.
//
// The picture is one TzTile (owned) drawn at (0, 0) over the background colour; the node's
// content size is the shown rectangle's size in points. The tile's transform flips it: 0
// none, 1 vertically, 2 horizontally, 3 both; setImage starts a new tile, so a transform
// does not survive a new picture.
//
// Touches: while touch-enabled the image is a standard delegate of priority
// kWidgetTouchPriority and, while visible, removes every touch of every phase from the set.
// A full-screen touch-enabled image is thus modal for what is drawn below it, while its own
// children, reported later, still see the touches first.
//
// Paths are given to the engine's texture cache as they are (createImageEx resolves them
// through TzPath first). Rectangles are in points of the picture, y down from its top row,
// as the texture's pixels are when the content scale factor is 1.
// Ownership: the factories return auto-released images. Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"

namespace TzEngine {

class TzTile;

class TzImage : public TzNode {
    DECLARE_TZ_CLASS(TzImage)

    // Null for a null path or a picture that does not load.
    static TzImage* createImage(const char* path);
    static TzImage* createImage(const char* path, const engine::Rect& rect);
    // The same, with the path resolved through TzPath::getResourceFile first: null when the
    // lookup finds nothing, even if the plain path would load.
    static TzImage* createImageEx(const char* path);
    static TzImage* createImageEx(const char* path, const engine::Rect& rect);

    TzImage();
    ~TzImage() override;

    // The whole picture: its size in points. False when the picture does not load.
    virtual bool initWithFile(const char* path);
    // TzNode::init (false when the node was already initialised), then setImage.
    virtual bool initWithFile(const char* path, const engine::Rect& rect);
    // Drops the current picture, then shows the whole new one. False (no picture left) when
    // it does not load.
    virtual bool setImage(const char* path);
    // Drops the current picture, then shows `rect` of the new one and takes its size.
    // False (no picture left, size kept) when it does not load.
    virtual bool setImage(const char* path, const engine::Rect& rect);

    // Replace the whole transform: 2 / 0 and 1 / 0 (so flipping both ways takes
    // setTransform(3)). Nothing without a picture.
    void setFlipX(bool flip);
    void setFlipY(bool flip);
    void setTransform(unsigned transform);
    // 0 without a picture.
    unsigned getTransform() const;
    // On: the picture is stretched over the content size (setContentSize); off (the
    // default): it is drawn at its own size from the bottom-left corner.
    void setScaleToSize(bool stretch) { engine::setDrawn(m_bScaleToSize, stretch); }
    bool getScaleToSize() const { return m_bScaleToSize; }

    void draw() override;

    void registerWithTouchDispatcher() override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;
    void touchesCancelled(engine::TouchSet* touches) override;

private:
    void dropTile();
    void swallow(engine::TouchSet* touches);

    TzTile* m_pTile = nullptr;    // owned
    engine::Size m_tPictureSize;  // points, of the shown rectangle
    bool m_bScaleToSize = false;
};

}  // namespace TzEngine
