#include "game/TzSciSSorNode.h"

#include "engine/render/Renderer.h"

namespace TzEngine {

TzSciSSorNode* TzSciSSorNode::create(unsigned int width, unsigned int height) {
    TzSciSSorNode* node = new TzSciSSorNode();
    node->autorelease();
    // The plain constructor gave up the orphan check; an auto-released node needs it to
    // live until the next tick.
    node->scheduleCleanupIfNotBeAdded();
    if (!node->init()) return nullptr;
    node->m_uWidth = width;
    node->m_uHeight = height;
    node->setContentSize(engine::Size(float(width), float(height)));
    return node;
}

TzSciSSorNode::TzSciSSorNode() {
    // Scripts own what `new` gives them and free it directly (`delete`, collectors), so the
    // scheduler must not hold a reference of its own to this node.
    undoCleanupIfNotBeAdded();
}

TzSciSSorNode::~TzSciSSorNode() {
    // Only a direct delete from a script reaches here while a parent, the scheduler or the
    // action manager still holds the node: let go of them before the memory goes.
    if (getParent()) {
        removeFromParentAndCleanup(true);
    } else {
        stopAllActions();
        unscheduleAllSelectors();
    }
}

void TzSciSSorNode::visit() {
    engine::Renderer* renderer = engine::Renderer::current();
    if (!renderer || !getIsVisible()) {
        TzNode::visit();
        return;
    }
    const bool outerOn = renderer->isScissorEnabled();
    const engine::Rect outer = renderer->scissorRect();
    const engine::Point origin = convertToWorldSpace(engine::Point(0, 0));
    const engine::Size& size = getContentSize();
    engine::Rect scissor(origin.x - 1, origin.y - 1, size.width + 2, size.height + 2);
    if (outerOn) scissor = scissor.intersection(outer);
    renderer->setScissor(scissor);
    TzNode::visit();
    if (outerOn)
        renderer->setScissor(outer);
    else
        renderer->clearScissor();
}

}  // namespace TzEngine
