// TzWindow: the toolkit's modal panel.
//
// A window dims everything within 4800 points of its origin with a backdrop child
// (0, 0, 0, 180), carries a close button in its top-right corner ("kernal/close-normal.png"
// / "kernal/close-selected.png", tag kCloseButtonTag, hit area 1.5 times its image) and an
// optional title (rendered text or an image).
//
// Touches: while visible the window is a standard delegate of priority
// kWidgetTouchPriority that removes every touch of every phase from the set, so it is modal
// for everything drawn below it while its own children (drawn later) see touches first. A
// touch ending inside the window (0, 0, width, height) calls the touched callbacks (native,
// then the script handler with the window's tag) when the window has a parent; one ending
// outside closes the window when auto-close is on.
//
// Closing: shown on its own, the close button removes the window from its parent; started
// by a navigation controller (startByNavigationController(true)) it calls the back callback
// instead. Whatever removes the window from the stage, the close callbacks (native, then
// the script handler with the tag) run once, on leaving the stage, before the engine's own
// exit handling; once also when they remove the window themselves.
//
// Units: points, except where a title's tile is concerned (pixels). Missing skin files leave
// the window without a close button; a title that cannot be made leaves it without one.
// Ownership: window() returns an auto-released window. It owns its title tile and both
// script handlers (released through the script engine when replaced or when it dies).
// Native callback targets are not retained. A controller bound with setBindWndCtrl is
// retained until releaseBindWndCtrl (or until the window is cleaned up).
// Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"
#include "engine/base/CallOut.h"
#include "engine/base/Config.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/scene/Selectors.h"

namespace engine {
class TouchSet;
}  // namespace engine

namespace TzEngine {

class TzButton;
class TzTile;
class TzWindowController;

class TzWindow : public TzNode {
    DECLARE_TZ_CLASS(TzWindow)

    static constexpr int kCloseButtonTag = 5918742;
    static constexpr const char* kDefaultTitleFont = ENGINE_DEFAULT_FONT;

    // Allocates, auto-releases and runs init(); null when init fails.
    static TzWindow* window();

    TzWindow();
    ~TzWindow() override;

    // The backdrop, TzNode::init (screen size, anchor and position (0, 0)), the close button
    // when both of its images exist, touch enabled. False when TzNode::init fails.
    bool init() override;
    // Sets the size and lays out the close button and the title.
    void setContentSize(const engine::Size& size) override;

    // A rendered text title in "MarkerFelt-Wide", content scale x 18 x UI scale x pixels,
    // white. The three-argument form is white at the given font and size (pixels).
    void setTitle(const char* text);
    void setTitle(const char* text, const char* font, float size);
    void setTitle(const char* text, const char* font, float size, const engine::Color4B& colour);
    // An image title: the whole picture, or `rect` of it (points of the picture, y down).
    void setTitleWithImage(const char* path);
    void setTitleWithImage(const char* path, const engine::Rect& rect);
    bool hasTitle() const { return m_pTitleTile != nullptr; }

    // The close button's visibility; nothing without a close button.
    void setCloseButtonVisibled(bool visible);
    // The window has no back button: does nothing.
    void setBackButtonVisibled(bool visible);
    // Replaces the close button's click callback; nothing without a close button.
    void setCloseButtonSelector(engine::Ref* target, engine::SEL_CallFuncN callback);
    // Called by the close button of a window started by a navigation controller.
    void setBackButtonSelector(engine::Ref* target, engine::SEL_CallFuncN callback);
    // Called with the window when it leaves the stage.
    void setSelectorOnClose(engine::Ref* target, engine::SEL_CallFuncN callback);
    // Called with the window when a touch ends inside it.
    void setSelectorOnTouched(engine::Ref* target, engine::SEL_CallFuncN callback);

    void setAutoCloseOnTouchSpace(bool autoClose) { m_bAutoClose = autoClose; }
    bool getAutoCloseOnTouchSpace() const { return m_bAutoClose; }
    // When false the title is not drawn.
    void setFrameVisibled(bool visible) { engine::setDrawn(m_bFrameVisible, visible); }
    bool getFrameVisibled() const { return m_bFrameVisible; }

    // Script handlers, called with the window's tag; 0 = none. The window takes them over
    // and releases the previous one.
    void luaSetSelectorOnClose(int handler);
    void luaSetSelectorOnTouched(int handler);

    // The close button's default click callback.
    void onCloseButtonClicked(engine::Node* node);

    // The window on top of `root`'s subtree: the last visible one in drawing order (hidden
    // subtrees are skipped). Null when none is shown.
    static TzWindow* topWindow(engine::Node* root);
    // What the device's Back key does to a window: a click of its close button when it shows
    // one, as a tap would do (so a window of a navigation controller leaves through it); a
    // window without one waits for its own answer and nothing happens.
    void closeAsBackKey();
    void startByNavigationController(bool started) { m_bStartByNavigation = started; }
    bool getStartByNavigationController() const { return m_bStartByNavigation; }

    // Retains a non-null controller and keeps it (a controller stored before is not
    // released); it lives as long as the window's closing animation needs it.
    void setBindWndCtrl(TzWindowController* controller);
    void releaseBindWndCtrl();
    TzWindowController* getBindWndCtrl() const { return m_pBindWndCtrl; }

    // Null when the close button images were missing.
    TzButton* getCloseButton() const;

    // The node's drawing, then the title when the frame is visible.
    void draw() override;
    // Removes every child but the close button (the backdrop too); the close button stays
    // a child, untouched.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Stops actions and timers and lets go of a bound controller whose closing animation
    // can no longer end.
    void cleanup() override;

    void registerWithTouchDispatcher() override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;
    void touchesCancelled(engine::TouchSet* touches) override;
    // The close callbacks, then the layer's exit handling.
    void onExit() override;

private:
    struct Callback {
        engine::Ref* target = nullptr;
        engine::SEL_CallFuncN function = nullptr;
        // False when the call dropped the last reference to `node` (see callOut).
        bool call(engine::Node* node) const {
            if (!target || !function) return true;
            return engine::callOut(node, [t = target, f = function, node] { (t->*f)(node); });
        }
    };

    void dropTitle();
    // Takes `tile` (null: no title) as the title, tinted `colour`.
    void showTitle(TzTile* tile, const engine::Color4B& colour);
    void placeTitle();
    void claimAll(engine::TouchSet* touches);

    bool m_bAutoClose = false;
    bool m_bFrameVisible = true;
    Callback m_closeCallback;
    Callback m_touchedCallback;
    Callback m_backCallback;
    engine::ScriptHandler m_closeHandler;
    engine::ScriptHandler m_touchedHandler;
    TzTile* m_pTitleTile = nullptr;  // owned
    bool m_bStartByNavigation = false;
    TzWindowController* m_pBindWndCtrl = nullptr;  // retained
    bool m_bInitCalled = false;
    bool m_bClosing = false;  // inside the close callbacks
};

}  // namespace TzEngine
