// TzMaskNode: a tinted cover over its whole area with holes in it, for guided highlights.
//
// The node's rectangle (0, 0, width, height) is split into background pieces around the
// holes added with addMaskRect. It draws every hole filled with its own colour and, when the
// background colour's alpha is not 0, every background piece filled with the background
// colour (the toolkit's full background fill is not drawn). Touches in a hole go on to the
// nodes behind; a touch on a background piece is claimed (the set is emptied) while touch
// is enabled. It registers as a standard delegate at kWidgetTouchPriority and honours the
// clip state.
//
// Pieces are rebuilt by setContentSize and removeAllRect; holes stay until removeAllRect.
// Splitting keeps pieces of zero or negative size that it computes; they hit nothing and
// draw nothing. The node answers classTzNode.
//
// Ownership: create() returns an auto-released node with the orphan check of TzNode. The
// plain constructor (script `new`) gives an object its creator owns alone: it has no
// orphan check. Units: points of the node's space. Main thread only.
#pragma once

#include <vector>

#include "ui/Game/src/TzNode.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace TzEngine {

// One rectangle of a mask node.
struct maskInfo {
    unsigned char kind = 0;  // 1 a hole, 0 a background piece
    int id = 0;              // from the node's id counter
    engine::Color4B colour;  // fill of a hole; unused for background pieces
    engine::Rect rect;       // node coordinates, points
};

class TzMaskNode : public TzNode {
public:
    // Constructed, initialised, auto-released; null when init fails.
    static TzMaskNode* create();

    // Not initialised; holds one background piece of the size at that moment (0 x 0).
    TzMaskNode();
    ~TzMaskNode() override;

    // TzNode::init, touch on, then one more full background piece of the current size.
    // False (changing nothing) on a second call.
    bool init() override;
    // Resizes, then rebuilds the background pieces: one full piece split by every hole in
    // the order the holes were added. The id counter keeps counting.
    void setContentSize(const engine::Size& size) override;
    // Appends a hole and splits the background pieces by `rect`.
    void addMaskRect(const engine::Rect& rect, const engine::Color4B& colour);
    // Drops every hole and piece, restarts the ids at 0 and adds one full piece.
    void removeAllRect();

    const std::vector<maskInfo>& getMaskRects() const { return m_masks; }
    const std::vector<maskInfo>& getBackgroundRects() const { return m_backgrounds; }

    void draw() override;

    void registerWithTouchDispatcher() override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;
    void touchesCancelled(engine::TouchSet* touches) override;

private:
    void addFullPiece();
    void splitBy(const engine::Rect& rect);
    void handleTouches(engine::TouchSet* touches);

    std::vector<maskInfo> m_masks;        // kind 1, in the order added
    std::vector<maskInfo> m_backgrounds;  // kind 0
    int m_nId = 0;                        // next id
};

}  // namespace TzEngine
