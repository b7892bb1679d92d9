/*
 * Keeps a node's touch registration in step with its time on stage: it is made on entering, or
 * when touches are turned on while running, and dropped on leaving or turning them off.
 */
#include "engine/scene/Layer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    m_relativeAnchorPoint = false;
    m_anchorPoint = Point(0.5f, 0.5f);
    // Taken once; a later change of the win size does not resize the layer.
    m_contentSize = Director::shared().getWinSize();
}

Layer* Layer::create() {
    Layer* layer = new Layer();
    layer->autorelease();
    return layer;
}

void Layer::setIsTouchEnabled(bool enabled) {
    // The touch order comes from the next drawn frame's reports.
    if (!setDrawn(m_touchEnabled, enabled)) return;
    // Off stage only the flag changes, and onEnter acts on it.
    if (!m_running) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterFromTouchDispatcher();
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher::shared().addStandardDelegate(this, 0);
}

void Layer::unregisterFromTouchDispatcher() {
    TouchDispatcher::shared().removeDelegate(static_cast<StandardTouchDelegate*>(this));
    TouchDispatcher::shared().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

void Layer::onEnter() {
    if (m_touchEnabled) registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    if (m_touchEnabled) unregisterFromTouchDispatcher();
    Node::onExit();
}

}  // namespace engine
