/*
 * A scene node that either plays an animation once and then leaves its parent, or steps the alpha
 * of its background colour on a timer. For the first use, buildNode() or delayBuild() follows
 * create(); for the second, the setters come before startFadeTime(). Fading in or out ends through
 * stopFadeTime(), which calls a named Lua function, and during that call getCurActionNode()
 * returns this node.
 */
#include "game/ActionNode.h"

#include <algorithm>

#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/scene/Actions.h"

namespace TzEngine {

namespace {

// Alpha change per tick after an in-out fade has reached a bound: 0 to 255 takes 17 ticks.
constexpr int kInOutStep = 15;

// Not retained, and set only while an end function runs.
ActionNode* g_ActionNode = nullptr;

}  // namespace

// The node is autoreleased, so the caller has to retain it or add it to a parent. If init fails,
// the pool frees it.
ActionNode* ActionNode::create(int group, int index) {
    ActionNode* node = new ActionNode();
    node->autorelease();
    if (!node->TzNode::init()) return nullptr;
    node->m_nGroup = group;
    node->m_nIndex = index;
    return node;
}

ActionNode* ActionNode::crateFadeNode() {
    ActionNode* node = new ActionNode();
    node->autorelease();
    return node->TzNode::init() ? node : nullptr;
}

ActionNode* ActionNode::getCurActionNode() {
    return g_ActionNode;
}

ActionNode::ActionNode() = default;

ActionNode::~ActionNode() {
    if (g_ActionNode == this) g_ActionNode = nullptr;
    // The animation does not retain its completion target and may outlive this node.
    if (TzAnimation* animation = getAnimation()) animation->setSelectorOnComplete(nullptr, nullptr);
}

// With a zero group or index, or when the factory has no animation, the current one stays in
// place.
void ActionNode::buildNode() {
    if (m_nGroup == 0 || m_nIndex == 0) return;
    TzAnimation* animation =
        TzAnimationFactory::getSingleton()->generateAnimationFormPlist(m_nGroup, m_nIndex, 0);
    if (!animation) return;
    animation->setRepeatCount(1);
    animation->setSelectorOnComplete(this, callfuncN_selector(ActionNode::onAnimationDone));
    // The animation being replaced must not call back into this node any more.
    if (TzAnimation* previous = getAnimation()) previous->setSelectorOnComplete(nullptr, nullptr);
    setAnimation(animation);
}

void ActionNode::onAnimationDone(engine::Node*) {
    // The node may have been taken out of its parent before the animation ended.
    if (getParent()) removeFromParentAndCleanup(true);
}

void ActionNode::delayBuild(float seconds) {
    setIsVisible(false);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(seconds),
        engine::CallFunc::create(this, callfunc_selector(ActionNode::delayedBuild)),
    }));
}

void ActionNode::delayedBuild() {
    // Built while still hidden, so the node does not appear without its animation.
    buildNode();
    setIsVisible(true);
}

void ActionNode::setTime(float seconds) {
    m_fTick = seconds;
}

void ActionNode::setARegion(int lower, int upper) {
    m_nLowerAlpha = lower;
    m_nUpperAlpha = upper;
}

void ActionNode::setEndLuaRecall(const char* name) {
    if (name) m_strEndFunction = name;
}

void ActionNode::startFadeTime() {
    // Removing the old timer first lets a restart pick up the current m_fTick.
    unschedule(schedule_selector(ActionNode::fadeTick));
    schedule(schedule_selector(ActionNode::fadeTick), m_fTick);
}

void ActionNode::stopFadeTime() {
    unschedule(schedule_selector(ActionNode::fadeTick));
    if (m_strEndFunction.isEmpty()) return;
    // The end function may drop the last other reference to this node.
    g_ActionNode = this;
    engine::callGlobalFunction(this, m_strEndFunction.str().c_str());
    // Only the global is touched after the call, since the node may be gone.
    g_ActionNode = nullptr;
}

// Fading in with upper bound 200 and step 30, alpha 190 becomes 220, is cut to 200 and stops.
// Fading out with lower bound 50, alpha 70 becomes 40, which ends at 0.
void ActionNode::fadeTick(float) {
    engine::Color4B colour = getBackgroundColor();
    const int a = colour.a;
    int n = a;
    bool stop = false;
    switch (m_nFadeMode) {
        case kFadeIn:
            if (a < m_nUpperAlpha) n = a + m_nStep;
            if (n >= m_nUpperAlpha) {
                n = m_nUpperAlpha;
                stop = true;
            }
            break;
        case kFadeOut:
            if (a > m_nLowerAlpha) n = a - m_nStep;
            // Deliberately fully transparent, not the lower bound: the fade out ends hidden.
            if (n <= m_nLowerAlpha) {
                n = 0;
                stop = true;
            }
            break;
        case kFadeInOut:
            // The sign of m_nStep is the direction. With upper bound 200 and step 15, alpha 190
            // gives 205, is cut to 200 and turns the step to -15; the next tick gives 185. This
            // mode does not stop itself.
            if ((a < m_nUpperAlpha && m_nStep > 0) || (a > m_nLowerAlpha && m_nStep < 0))
                n = a + m_nStep;
            if (n >= m_nUpperAlpha) {
                n = m_nUpperAlpha;
                m_nStep = -kInOutStep;
            } else if (n <= m_nLowerAlpha) {
                n = m_nLowerAlpha;
                m_nStep = kInOutStep;
            }
            break;
        default:
            break;
    }
    // Clamped before narrowing, as a value like 300 would wrap to 44.
    colour.a = static_cast<unsigned char>(std::clamp(n, 0, 255));
    setBackgroundColor(colour);
    // Comes last because the end function may destroy this node.
    if (stop) stopFadeTime();
}

}  // namespace TzEngine
