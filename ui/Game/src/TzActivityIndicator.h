// TzActivityIndicator: the single full-screen waiting overlay.
//
// While shown, the indicator is a child of the running scene (not of its UI node) at
// z-order 2147483647, draws a two-part spinner (animations 9009/9009 in front of
// 9009/9010) about the middle of the screen, swallows every touch, and closes itself when
// its timeout runs out. Each showing carries a key text, so that the code that opened it
// can close it only while it is still the latest showing (closeByText).
//
// Touches: while shown it is a targeted delegate of priority -2147483648 that claims and
// swallows every touch, so no other widget receives one.
//
// Life: getSingleton() makes the one indicator (not auto-released, not initialised: the
// root scene calls init() once at start-up); purgeSingleton() closes and releases it. The
// indicator retains its two animations, which run only while it is shown (on the stage).
// init() succeeds once per process: an indicator
// made after a purge draws only its background.
// Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"
#include "core/TzString.h"

namespace TzEngine {

class TzAnimation;

class TzActivityIndicator : public TzNode {
public:
    static TzActivityIndicator* getSingleton();
    static void purgeSingleton();

    // False when init already succeeded once in this process, when TzNode::init fails, or
    // when either animation cannot be made (then none is kept).
    bool init() override;

    // showWithText("wait", seconds) while showing is allowed; nothing otherwise.
    void show(float seconds = 10);
    // Takes the indicator off its parent, makes a non-null text the key, then, when a scene
    // runs, puts it on top of that scene with touch enabled and (re)starts the timeout of
    // `seconds` (scheduler seconds). Without a running scene it stays hidden.
    void showWithText(const char* text, float seconds = 10);
    // Stops the timeout; when shown, disables touch and takes the indicator off the scene.
    void close();
    // close() when `text` is not null and equals the key of the latest showing.
    void closeByText(const char* text);
    // The timeout's callback: close().
    void closeAfter30Second(float dt);

    // Whether show() may show; showWithText ignores it. True by default.
    virtual bool getShowAble();
    virtual void setShowAble(bool able);

    const char* getKeyText() const { return m_strKey.getData(); }
    TzAnimation* getFrontAnimation() const { return m_pFront; }
    TzAnimation* getBackAnimation() const { return m_pBack; }

    void onEnter() override;
    void onExit() override;
    void draw() override;

    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;

    ~TzActivityIndicator() override;

private:
    TzActivityIndicator() = default;
    void dropAnimations();

    static TzActivityIndicator* _singleton;

    bool m_bShowAble = true;
    bool m_bTimeoutScheduled = false;  // the timeout of the latest showing is pending
    TzAnimation* m_pFront = nullptr;   // retained
    TzAnimation* m_pBack = nullptr;    // retained
    TzString m_strKey;
};

}  // namespace TzEngine
