// TzSciSSorNode: clips the drawing of itself and its children to its own rectangle.
//
// Each visit sets the renderer's scissor to the node's content rectangle in world points,
// one point larger on every side, intersected with a scissor that is already on (a
// scissor node or scroll box around it), and puts the previous scissor back afterwards, so
// the siblings drawn after it are clipped only as before. Touches are not clipped.
// The node answers classTzNode.
//
// Ownership: create() returns an auto-released node with the orphan check of TzNode. The
// plain constructor (script `new`) gives an object its creator owns alone: it has no
// orphan check. Units: points. Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"

namespace TzEngine {

class TzSciSSorNode : public TzNode {
public:
    // Initialised (TzNode::init), width and height stored and the content size set to
    // (width, height); auto-released. Null when init fails.
    static TzSciSSorNode* create(unsigned int width, unsigned int height);

    TzSciSSorNode();
    ~TzSciSSorNode() override;

    void visit() override;

    // The size given at creation. The setters change only the stored numbers; the clip
    // follows the content size.
    virtual unsigned int getWidth() const { return m_uWidth; }
    virtual void setWidth(unsigned int width) { m_uWidth = width; }
    virtual unsigned int getHeight() const { return m_uHeight; }
    virtual void setHeight(unsigned int height) { m_uHeight = height; }

private:
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
};

}  // namespace TzEngine
