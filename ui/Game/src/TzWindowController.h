// TzWindowController: one window on a navigation controller's stack.
//
// A controller wraps one window (retained), carries a tag (the window's, taken by init) that
// identifies it in the stack, and is told about the steps of its window's life through
// overridable hooks and through its event script handler, which is called with (tag, event
// code) after the hook; the codes are the LuaControllerEvent constants:
//   push ended (0, onPushEnded), pop began (1, onPopBegan), add ended (2, onAddEnded),
//   remove began (3, onRemovBegan), back on top (4, onBackToSelf).
//
// Orphan check: the constructor schedules doCleanupIfNotBeAdded for the next scheduler tick
// (the scheduler retains the controller until then). A controller that is not on a
// navigation controller's stack by then runs cleanup() and so loses its event handler:
// create a controller and hand it over in the same frame.
//
// Ownership: controllerWithWindow returns an auto-released controller; the navigation
// controller's stack retains it, and a closing window keeps it alive until its animation
// ends. The event handler is owned and released through the script engine.
// Main thread only.
#pragma once

#include "engine/base/Ref.h"
#include "engine/lua/ScriptHandler.h"

namespace TzEngine {

class TzNavigationController;
class TzWindow;

class TzWindowController : public engine::Ref {
public:
    // Allocates, auto-releases and runs init(window); null when it fails.
    static TzWindowController* controllerWithWindow(TzWindow* window);

    TzWindowController();
    ~TzWindowController() override;

    // True while a pop or remove of this controller runs.
    virtual bool getRemoveIng() const { return m_bRemoving; }
    virtual void setRemoveIng(bool removing) { m_bRemoving = removing; }
    // False for a null window; otherwise retains it (releasing a previous one) and takes its
    // tag.
    virtual bool init(TzWindow* window);
    // Hooks for derived controllers; they do nothing here.
    virtual void onPushEnded() {}
    virtual void onPopBegan() {}
    virtual void onAddEnded() {}
    virtual void onRemovBegan() {}
    virtual void onBackToSelf() {}
    // Releases the event handler and stops every timer of the controller.
    virtual void cleanup();

    void setTag(int tag) { m_nTag = tag; }
    int getTag() const { return m_nTag; }
    TzWindow* getWindow() const { return m_pWindow; }

    // The navigation controller whose stack holds this controller; null when none.
    TzNavigationController* bindNavigationController() const { return m_pNavigationController; }
    // Set by the navigation controller; a plain back pointer.
    void setNavigationController(TzNavigationController* controller) {
        m_pNavigationController = controller;
    }

    // The event script handler; 0 = none. Takes it over and releases the previous one.
    void luaSetSelectorOnEvent(int handler);
    int getEventHandler() const { return m_eventHandler.handle(); }
    // Calls the event handler with (tag, event), keeping this controller alive across the
    // call; false when it is gone afterwards.
    bool callEventHandler(int event);
    // The hook of `event` (a LuaControllerEvent), then the handler with (tag, event).
    void sendEvent(int event);

    // The one-shot orphan check (see above).
    void doCleanupIfNotBeAdded(float dt);

private:
    bool m_bRemoving = false;
    TzWindow* m_pWindow = nullptr;  // retained
    int m_nTag = -1;
    engine::ScriptHandler m_eventHandler;
    TzNavigationController* m_pNavigationController = nullptr;
};

}  // namespace TzEngine
