// The director: owns the running scene, the scheduler and the action manager, and steps
// the engine one frame at a time. Hosts call stepFrame once per display refresh; tests
// call it with a manual clock.
//
// One frame, stepFrame(dt) = tick(dt), then drawFrame() when tick says the frame wants it:
//   tick(dt):
//   1. MainQueue::shared().drain()  (closures posted by worker threads)
//   2. the host's events from InputQueue: touches to the touch dispatcher (one TouchSet
//      per event; a Touch object lives from its began to its ended or cancelled event, and
//      its locations are converted from view points, y down, to world points, y up; touches
//      given in surface pixels are first scaled to view points; a touch that begins outside
//      the view's visible rectangle is dropped whole), text and delete to the
//      input-method dispatcher, back and menu keys to the keypad dispatcher, pause and
//      resume to pause() / resume(), a resize to the view's frame size, safe-area insets to
//      the view
//   3. with the manual clock, Clock advances by dt; then, unless paused, scheduler.update(dt)
//      (the action manager, per-frame updates, timers)
//   4. a pending scene switch (replaceScene) happens; AutoreleasePool::shared().drain(),
//      frame counter + 1; the frame wants drawing when a redraw was asked for since the last
//      drawn frame (engine/base/Redraw.h)
//   drawFrame(): drawScene(), then the pool is drained again
//
// Render on demand: a frame where nothing asked for a redraw (no node or widget changed,
// no action ran, no input, no posted task but quiet ones, the view's size the same) draws
// nothing, and hosts skip its present: the screen keeps the last picture. A host whose
// surface presents after every draw and draws only when asked (a GL surface view that
// renders when dirty) ticks on each display refresh and asks its surface for a frame only
// when tick returns true; that frame's drawing is drawFrame(). Touches still go
// to the right widgets: the touch order comes from the nodes' reports while visited, and
// the last drawn frame's reports stand until the next one.
//
// Sizes: getWinSize() is in points: the design resolution when set, else the frame size
// divided by the content scale factor; (0, 0) without a view. getWinSizeInPixels() is the
// win size times the content scale factor.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Redraw.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Scene;
class Touch;
class TouchDispatcher;
class View;
enum class TouchPhase;
struct InputEvent;

class Director {
public:
    static Director& shared();

    // Not owned; null until set.
    void setOpenGLView(View* view) {
        if (view != m_view) requestRedraw();
        m_view = view;
    }
    View* getOpenGLView() const { return m_view; }
    // The only projection: world points (0, 0)-(win size) over the whole frame. Kept for
    // hosts written against other engines; it changes nothing.
    void setProjection2D() {}

    // Seconds per frame the host should pace itself to.
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }

    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    // The part of the world the screen shows, world points (y up): the design area (or the
    // win size) unless the view's policy fills the screen with more (View.h). The safe
    // rectangle is that part less the screen's cut-outs and rounded corners.
    Rect getVisibleRect() const;
    Rect getSafeRect() const;
    // Pixels per point of the screen; 1 by default. The texture cache chooses the pictures'
    // variants for it (TextureCache.h).
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return m_contentScale; }

    // View points (origin top-left, y down) to world points (y up), and back.
    Point convertToGL(const Point& viewPoint) const;
    Point convertToUI(const Point& worldPoint) const;
    // Surface pixels (origin top-left, y down) to view points (through the view's viewport
    // when it has a design resolution, so letterbox bars are outside); unchanged without a
    // view.
    Point convertPixelsToView(const Point& pixels) const;

    // Starts the first scene at once: onEnter, then onEnterTransitionDidFinish. Refused
    // (with a log line) when a scene is already running; use replaceScene.
    void runWithScene(Scene* scene);
    // With a running scene, the switch happens in the next stepFrame, before drawing: the
    // old scene gets onExit and cleanup, the new one onEnter and onEnterTransitionDidFinish.
    // Without one it happens at once, as runWithScene.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    // The scene a replaceScene will switch to; null when none is pending.
    Scene* getNextScene() const { return m_nextScene; }

    Scheduler* getScheduler() { return &m_scheduler; }
    ActionManager* getActionManager() { return &m_actionManager; }
    TouchDispatcher* getTouchDispatcher();

    // A frame's step without its drawing (1-4 above). Returns whether the frame wants
    // drawing: a redraw was asked for since the last drawn frame.
    bool tick(double dt);
    // Draws the frame now, asked for or not, and clears the request (frameWasDrawn, the
    // drawn frames count it): for a surface that presents whatever was drawn.
    void drawFrame();
    // tick(dt), then drawFrame() when the frame wants it.
    void stepFrame(double dt);
    // The running scene visited, inside beginFrame(view frame pixels, view viewport, win
    // size, black) ... endFrame() when a renderer is current and a view is set (without them
    // nodes draw nothing but are still visited, so their per-frame touch-order reports
    // happen in GL-less runs too). stepFrame calls it when a redraw was asked for; a host
    // that needs the picture of a frame that drew nothing (a screenshot on a window whose
    // back buffer is gone after a present) calls it itself.
    void drawScene();
    // Whether the last frame drew (since its tick; hosts present only then), and how many
    // frames drew.
    bool frameWasDrawn() const { return m_frameDrawn; }
    uint64_t getDrawnFrames() const { return m_drawnFrames; }
    // Makes the next frame draw, whatever changed (a script's engine.redraw(), a host).
    void setNeedsRedraw() { requestRedraw(); }
    // One frame as every host runs it on each display refresh: stepFrame with the
    // animation interval under the manual clock, else with the real time since the previous
    // call. The first call, and the first after a pause event, take one animation interval,
    // so time spent in the background does not rush the game's timers and actions.
    void mainLoop();
    // mainLoop's tick alone, timed the same way (a host that draws on its surface's terms
    // follows it with drawFrame() when it returns true).
    bool tickMainLoop();
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // While paused, frames still drain queues, dispatch input and draw, but the scheduler
    // (timers, actions) does not run.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Told after the host's pause and resume events were applied (true: paused).
    void setLifecycleListener(std::function<void(bool paused)> listener) {
        m_lifecycleListener = std::move(listener);
    }

    // Puts the Clock in manual mode (advanced by stepFrame) or back to real time.
    void useManualClock(bool manual);

    // After a GL context loss: the renderer's default state (textures reload separately).
    void restoreDefaultState();

    // For tests and shutdown: the running and pending scenes get onExit and cleanup and are
    // dropped; the scheduler, action manager and touch dispatcher are emptied, live touches
    // and queued input dropped, the pool drained, the frame counters, pause state and content
    // scale reset, and the files already logged as missing forgotten; the next frame draws.
    // The view stays.
    void reset();
    // reset(), and the view is forgotten.
    void purgeDirector();

private:
    Director();
    void dispatchInput(const InputEvent& event);
    void dispatchTouch(Touch* touch, TouchPhase phase);
    void switchToNextScene();
    void releaseTouches();

    View* m_view = nullptr;
    double m_animationInterval;
    float m_contentScale = 1;
    Scene* m_runningScene = nullptr;  // retained
    Scene* m_nextScene = nullptr;     // retained
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    std::map<int, Touch*> m_touches;  // retained, by touch id
    uint64_t m_totalFrames = 0;
    uint64_t m_drawnFrames = 0;
    bool m_frameDrawn = false;
    int64_t m_lastMainLoopMicros = -1;  // steady time of the previous mainLoop; -1: none
    bool m_paused = false;
    std::function<void(bool)> m_lifecycleListener;
};

}  // namespace engine
