// TzAnimationNode: puts a frame animation (TzAnimation) into the node tree.
//
// The node holds (retains) one animation, which runs while the node is on the stage (it
// enters and leaves with the node, keeping its frame) and is cleaned up (its updates
// stopped) when it is replaced or the node dies. Setting an animation sizes the
// node to the animation's picture, the frame rectangle (or, when the frames differ in
// size, the bounding box of all of them), and places the animation so that the picture's
// bottom edge lies on the node's bottom edge and its anchor on the node's vertical centre
// line. The animation is drawn first, then the background colour over it.
//
// setContentSize only sets the node's size; the animation keeps its place.
// Ownership: node() and nodeWithAnimation() return auto-released nodes. Sizes in points.
// Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"

namespace TzEngine {

class TzAnimation;

class TzAnimationNode : public TzNode {
    DECLARE_TZ_CLASS(TzAnimationNode)

    // Full-screen, without an animation; null when init fails.
    static TzAnimationNode* node();
    // node(), then setAnimation(animation) (null leaves the node without one).
    static TzAnimationNode* nodeWithAnimation(TzAnimation* animation);

    TzAnimationNode();
    ~TzAnimationNode() override;

    virtual TzAnimation* getAnimation();
    // Retains `animation` (started at once on the stage), then cleans up and releases the
    // previous one; null only drops the previous one (the size stays).
    virtual void setAnimation(TzAnimation* animation);

    void onEnter() override;
    void onExit() override;
    void draw() override;
    void setContentSize(const engine::Size& size) override;

private:
    TzAnimation* m_pAnimation = nullptr;  // retained
};

}  // namespace TzEngine
