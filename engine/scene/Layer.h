// A node that can receive touches. Sized to the window (points), not relatively anchored,
// anchor (0.5, 0.5), like a scene.
//
// Touches: while the layer is running (from onEnter to onExit) and touch-enabled it is
// registered with TouchDispatcher::shared() through registerWithTouchDispatcher() (by
// default as a standard delegate of priority 0; override it to register otherwise, e.g. as
// a targeted delegate). Disabling touches while running unregisters it. The handlers of
// both delegate interfaces do nothing unless overridden.
#pragma once

#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node, public StandardTouchDelegate, public TargetedTouchDelegate {
public:
    // Auto-released.
    static Layer* create();

    virtual void setIsTouchEnabled(bool enabled);
    bool getIsTouchEnabled() const { return m_touchEnabled; }
    virtual void registerWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

protected:
    Layer();
    // Drops both kinds of registration.
    void unregisterFromTouchDispatcher();

    bool m_touchEnabled = false;
};

}  // namespace engine
