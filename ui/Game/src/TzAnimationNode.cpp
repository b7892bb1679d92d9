/*
 * Holds one retained animation for a scene-tree node and passes the node's enter, exit, draw and
 * teardown on to it. Setting an animation also sizes the node to the picture, so layout code can
 * treat the node like any other. Each forwarding method tests the pointer, because a node without
 * an animation is valid.
 */
#include "ui/Game/src/TzAnimationNode.h"

#include "core/TzAnimation.h"
#include "core/TzDetectLogObject.h"
#include "engine/scene/Director.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzAnimationNode, TzNode)

TzAnimationNode* TzAnimationNode::node() {
    TzAnimationNode* node = new TzAnimationNode();
    node->autorelease();
    return node->TzNode::init() ? node : nullptr;
}

TzAnimationNode* TzAnimationNode::nodeWithAnimation(TzAnimation* animation) {
    TzAnimationNode* node = TzAnimationNode::node();
    if (node) node->setAnimation(animation);
    return node;
}

TzAnimationNode::TzAnimationNode() = default;

TzAnimationNode::~TzAnimationNode() {
    if (m_pAnimation) {
        m_pAnimation->cleanup();
        m_pAnimation->release();
    }
}

TzAnimation* TzAnimationNode::getAnimation() {
    return m_pAnimation;
}

void TzAnimationNode::setAnimation(TzAnimation* animation) {
    TZ_TRACE_SCOPE();
    // Retained first: setting the held animation again must not free it in between.
    if (animation) animation->retain();
    if (m_pAnimation) {
        m_pAnimation->cleanup();
        m_pAnimation->release();
    }
    m_pAnimation = animation;
    if (!animation) return;

    // A node already on stage gets no further onEnter of its own, so the animation is started
    // here; otherwise onEnter does it later.
    if (getIsRunning()) animation->onEnter();
    const engine::Rect r = animation->getIsUniformFrames() ? animation->getFrameRect()
                                                           : animation->getAlternativeRect();
    const engine::Point p = animation->getPosition();
    const float dy = r.origin.y - p.y;
    // Shifts the anchor by its height above the rectangle's bottom: with position y 10 and
    // rectangle origin y -20, dy is -30 and the new y is 30.
    animation->setPosition(engine::Point(r.size.width / 2, -dy));
    setContentSize(r.size);
}

void TzAnimationNode::onEnter() {
    TzNode::onEnter();
    if (m_pAnimation) m_pAnimation->onEnter();
}

void TzAnimationNode::onExit() {
    if (m_pAnimation) m_pAnimation->onExit();
    TzNode::onExit();
}

void TzAnimationNode::draw() {
    if (m_pAnimation) {
        const float scale = engine::Director::shared().getContentScaleFactor();
        const engine::Size& size = getContentSize();
        // drawEx is given pixels: 100 x 50 points at scale 2 become 200 x 100.
        m_pAnimation->drawEx(engine::Size(size.width * scale, size.height * scale));
    }
    TzNode::draw();
}

void TzAnimationNode::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
}

}  // namespace TzEngine
