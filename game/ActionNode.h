// ActionNode: a TzAnimationNode that either plays one frame animation once and vanishes,
// or fades its background colour's alpha in, out or back and forth on a timer and calls a
// global script function when a fade stops.
//
// Animation: create(group, index) only remembers the animation; buildNode() asks the
// animation factory for it (default anchor), plays it once and, when it completes, the
// node vanishes: its parent, if any, removes it with clean-up. Group or index 0, or a
// missing animation, leaves the node empty.
//
// Fade: startFadeTime() runs fadeTick every `tick` seconds (setTime, default 0.1) on the
// engine scheduler. Each tick moves the background alpha by the step (15) between the
// lower and upper bounds (setARegion, default 0 and 255):
//   fade in (default): up to the upper bound, then stop;
//   fade out: down until the lower bound is reached, then the alpha becomes 0 and stop;
//   back and forth: up to the upper bound, down to the lower, and so on; never stops.
// Stopping unschedules the tick and calls the end function (setEndLuaRecall) by name, with
// no argument; during that call getCurActionNode() returns this node, null otherwise.
//
// Ownership: the factories return auto-released nodes. Times in seconds, alpha 0-255.
// Main thread only.
#pragma once

#include "ui/Game/src/TzAnimationNode.h"
#include "core/TzString.h"

namespace engine {
class Node;
}

namespace TzEngine {

class ActionNode : public TzAnimationNode {
public:
    enum FadeMode { kFadeIn = 0, kFadeOut = 1, kFadeInOut = 2 };

    // Initialised, full-screen, remembering animation (group, index), not yet played.
    static ActionNode* create(int group, int index);
    // Initialised, full-screen, without an animation.
    static ActionNode* crateFadeNode();
    // The node whose end function is running, null outside that call.
    static ActionNode* getCurActionNode();

    ActionNode();
    ~ActionNode() override;

    // Plays the remembered animation once (see above).
    void buildNode();
    // Hides the node; after `seconds` runs buildNode and shows it.
    void delayBuild(float seconds);

    // Interval of the fade tick, seconds; takes effect at the next startFadeTime.
    void setTime(float seconds);
    float getTime() const { return m_fTick; }
    void fadeIn() { m_nFadeMode = kFadeIn; }
    void fadeOut() { m_nFadeMode = kFadeOut; }
    void fadeInOutR() { m_nFadeMode = kFadeInOut; }
    int getFadeMode() const { return m_nFadeMode; }
    void setARegion(int lower, int upper);
    int getLowerAlpha() const { return m_nLowerAlpha; }
    int getUpperAlpha() const { return m_nUpperAlpha; }
    int getStep() const { return m_nStep; }
    // Name of the global script function called when a fade stops; null keeps the current one.
    void setEndLuaRecall(const char* name);
    const char* getEndLuaRecall() const { return m_strEndFunction.getData(); }

    // (Re)starts the fade timer.
    void startFadeTime();
    // Unschedules the fade timer, then calls the end function when one is set.
    void stopFadeTime();

    // Timer callbacks.
    void fadeTick(float dt);
    void onAnimationDone(engine::Node* animation);

private:
    void delayedBuild();

    int m_nGroup = 0;
    int m_nIndex = 0;
    int m_nFadeMode = kFadeIn;
    int m_nStep = 15;
    int m_nUpperAlpha = 255;
    int m_nLowerAlpha = 0;
    float m_fTick = 0.1f;
    TzString m_strEndFunction;
};

}  // namespace TzEngine
