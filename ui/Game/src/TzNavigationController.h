// TzNavigationController: the window stack of one base scene.
//
// It shows the windows of its window controllers on the bound scene's UI node:
//  - push slides a window in from a screen edge to the screen centre (0.2 s, anchor
//    (0.5, 0.5)); its close button then pops. Tags are unique among stacked controllers:
//    a push whose tag is already on the stack does nothing. When the slide ends, the
//    controller on top at that moment gets push ended (0) and the open-window sound
//    "common/Audio/openWindow.mp3" plays once (while setMusicEnable(true) holds);
//  - pop slides the top window out (0.2 s) after pop began (1) and removes it at the end;
//  - add zooms a window in from 0.1 to 1 (0.2 s) at the place the caller gave it; its close
//    button then removes the top controller; the top gets add ended (2) at the end;
//  - remove shrinks a window to 0.1 (0.2 s) after remove began (3) and removes it at the
//    end.
// A popped or removed controller leaves the stack at once and is cleaned up (its event
// handler released); its window keeps it alive until the animation ends. When the window
// is gone, the new top gets back on top (4). Pop, add and remove play no sound.
//
// Styles (NavigateStyle): push starts at centre + (w, 0), - (w, 0), - (0, h), + (0, h) for
// RightToLeft, LeftToRight, BottomToTop, TopToBottom (w, h: the director's window size in
// points); pop moves the window by the opposite amount.
//
// A controller whose window has left the stage by other means stays on the stack as a stale
// entry until a pop (skips it), a tag lookup (removes it) or a removal meets it.
//
// Ownership: not auto-released; the base scene that creates it holds it. The scene is a
// plain back pointer. The stack retains its controllers; the destructor removes every
// window without animation. Every operation without a bound scene, a controller or a
// window does nothing.
// Main thread only.
#pragma once

#include "core/TzString.h"
#include "engine/base/Ref.h"

namespace engine {
class Array;
class Node;
}  // namespace engine

namespace TzEngine {

class TzBaseScene;
class TzWindowController;

class TzNavigationController : public engine::Ref {
public:
    // Seconds of every navigation animation.
    static constexpr float kAnimationTime = 0.2f;

    // The switch of the open-window sound (on at start).
    static void setMusicEnable(bool enable);
    static bool getMusicEnable();

    TzNavigationController();
    ~TzNavigationController() override;

    void setScene(TzBaseScene* scene) { m_pBindScene = scene; }
    TzBaseScene* getScene() const { return m_pBindScene; }
    // The bound scene, under the name scripts use.
    TzBaseScene* bindScene() const { return m_pBindScene; }

    // Only on an empty stack of a bound controller, with a controller that has a window:
    // shows the window on the UI node as it is (no animation, no event); true then.
    bool setRootWindowController(TzWindowController* controller);
    // `style` is a NavigateStyle value.
    void pushWindowController(TzWindowController* controller, int style = 0);
    void popWindowController(int style = 1);
    void addWindowController(TzWindowController* controller);
    // Nothing when the stack is empty or the controller is already being removed.
    void removeWindowController(TzWindowController* controller);
    void removeTopWindowController();
    void removeWindowControllerByTag(int tag);
    // Animated: the top is removed until the stack is empty, each with its events. Not
    // animated: every window is removed at once and no event is sent.
    void removeAllWindowControllers(bool animated = false);
    // Takes the window off the stage (it reports closing) and adds it again on top.
    void bringWindowControllerToTop(TzWindowController* controller);

    TzWindowController* rootWindowController() const;
    TzWindowController* topWindowController() const;
    // The first controller with the tag whose window is on a parent; stale controllers with
    // the tag met on the way are removed. Null when none.
    TzWindowController* getWindowControllerByTag(int tag);
    // The stack, bottom first; owned by the navigation controller.
    engine::Array* getWindowControllers() const { return m_pControllers; }

    // The close button of a pushed window: pops with NavigateStyleLeftToRight.
    void onBackButtonClicked(engine::Node* node);
    // The close button of an added window: removes the top controller.
    void onCloseButtonClicked(engine::Node* node);

private:
    void endOfPushAction();
    void endOfAddAction();
    void removeFromParentAction(engine::Node* node);
    void playOpenWindowSound();

    static bool m_bMusciEnable;

    TzBaseScene* m_pBindScene = nullptr;
    TzString m_strOpenSoundPath;
    engine::Array* m_pControllers = nullptr;  // retained, bottom first
};

}  // namespace TzEngine
