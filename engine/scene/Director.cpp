/*
 * Runs the engine frame by frame and holds a reference to the running scene, the pending scene and
 * each live touch. A tick applies posted tasks and queued input, then updates the scheduler, then
 * carries out a pending scene switch, so timers and input handlers still see the old scene in the
 * frame that replaces it. Drawing is a separate step, driven by a shared redraw request that
 * changes raise and drawFrame takes. Input locations are turned into world points here, before the
 * touch dispatcher gets them.
 */
#include "engine/scene/Director.h"

#include <chrono>

#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/base/LogOnce.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace engine {

Director& Director::shared() {
    // Never destroyed: nodes released during static destruction would reach a dead director.
    static Director* director = new Director();
    return *director;
}

// The interval is seconds per frame, the inverse of the default frame rate: 50 frames a second
// would give 0.02. The scheduler needs the action manager before its first update, since it steps
// the actions.
Director::Director() : m_animationInterval(1.0 / ENGINE_DEFAULT_FPS) {
    m_scheduler.setActionManager(&m_actionManager);
}

TouchDispatcher* Director::getTouchDispatcher() {
    return &TouchDispatcher::shared();
}

// With a design resolution the content scale plays no part. Without one, a 960 x 640 frame at
// scale 2 gives 480 x 320 points.
Size Director::getWinSize() const {
    if (!m_view) return Size();
    if (m_view->hasDesignResolution()) return m_view->getDesignResolutionSize();
    const Size& frame = m_view->getFrameSize();
    return Size(frame.width / m_contentScale, frame.height / m_contentScale);
}

Rect Director::getVisibleRect() const {
    if (m_view && m_view->hasDesignResolution()) return m_view->getVisibleRect();
    return Rect(Point(), getWinSize());
}

Rect Director::getSafeRect() const {
    if (m_view && m_view->hasDesignResolution()) return m_view->getSafeRect();
    return getVisibleRect();
}

Size Director::getWinSizeInPixels() const {
    const Size points = getWinSize();
    return Size(points.width * m_contentScale, points.height * m_contentScale);
}

void Director::setContentScaleFactor(float scale) {
    // Written as !(scale > 0) so that NaN is refused along with zero and negative values;
    // getWinSize divides by this factor.
    ENGINE_FAIL_COND(!(scale > 0), "Director: content scale factor must be positive, got %g",
                     scale);
    // Compared before the assignment below. Setting the same scale again asks for no redraw,
    // though the texture cache is still told.
    if (scale != m_contentScale) requestRedraw();
    m_contentScale = scale;
    TextureCache::shared().setContentScale(scale);
}

// Flips y about the win height: with a height of 320, a view y of 20 becomes 300. The flip is its
// own inverse, so convertToUI uses the same formula.
Point Director::convertToGL(const Point& viewPoint) const {
    return Point(viewPoint.x, getWinSize().height - viewPoint.y);
}

Point Director::convertToUI(const Point& worldPoint) const {
    return Point(worldPoint.x, getWinSize().height - worldPoint.y);
}

Point Director::convertPixelsToView(const Point& pixels) const {
    if (!m_view) return pixels;
    if (m_view->hasDesignResolution()) return m_view->convertFramePixelToPoints(pixels);
    const Size& frame = m_view->getFrameSize();
    const Size points = getWinSize();
    // Keeps the divisions below from running on an empty or NaN frame size.
    if (!(frame.width > 0) || !(frame.height > 0)) return pixels;
    // Pixel x 480 on a frame 960 wide that shows 480 points becomes 240.
    return Point(pixels.x * points.width / frame.width, pixels.y * points.height / frame.height);
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    ENGINE_FAIL_COND(!scene, "Director: runWithScene with a null scene");
    ENGINE_FAIL_COND(m_runningScene, "Director: a scene is already running; use replaceScene");
    // The reference is taken and the scene made current before its callbacks, so code run from
    // onEnter already finds it as the running scene.
    scene->retain();
    m_runningScene = scene;
    requestRedraw();
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    ENGINE_FAIL_COND(!scene, "Director: replaceScene with a null scene");
    if (!m_runningScene) return runWithScene(scene);
    ENGINE_FAIL_COND(scene == m_runningScene, "Director: the scene is already running");
    // A pending scene that gets displaced is cleaned up without onExit, because its onEnter was
    // never called from here. Asking again for the scene that is already pending must not clean it
    // up.
    if (m_nextScene && m_nextScene != scene) m_nextScene->cleanup();
    assignRetained(m_nextScene, scene);
}

// Needs a pending scene; tick checks for one. The pending reference passes to m_runningScene
// without another retain, and the old scene's reference is given up last, after the new scene has
// entered.
void Director::switchToNextScene() {
    Scene* next = m_nextScene;
    // Cleared before any callback runs, so a replaceScene made from onExit or onEnter stays as a
    // new request for the next tick.
    m_nextScene = nullptr;
    Scene* old = m_runningScene;
    // The old scene is still the running one while it exits.
    if (old) {
        old->onExit();
        old->cleanup();
    }
    m_runningScene = next;
    requestRedraw();
    next->onEnter();
    next->onEnterTransitionDidFinish();
    if (old) old->release();
}

// --- frames ---

bool Director::tick(double dt) {
    // Posted tasks and input call scripts, which may change anything.
    if (MainQueue::shared().drain() > 0) requestRedraw();
    // The loop below works on this local batch, so events queued by the handlers wait for a later
    // tick.
    const std::vector<InputEvent> events = InputQueue::shared().takeAll();
    if (!events.empty()) requestRedraw();
    for (const InputEvent& event : events) dispatchInput(event);

    // The clock moves before the scheduler runs, so timers and actions read the new time. It
    // advances even while the director is paused.
    if (Clock::isManual()) Clock::advance(dt);
    if (!m_paused) m_scheduler.update(static_cast<float>(dt));

    // After the update, so a replaceScene called by a timer or an action takes effect in the same
    // tick.
    if (m_nextScene) switchToNextScene();
    AutoreleasePool::shared().drain();
    ++m_totalFrames;
    m_frameDrawn = false;
    return isRedrawRequested();
}

void Director::drawFrame() {
    // Taken before drawing: what asks for a redraw while the scene is drawn (a clip state
    // handed down one level a frame) is drawn in the next frame.
    takeRedrawRequest();
    drawScene();
    AutoreleasePool::shared().drain();
    m_frameDrawn = true;
}

void Director::stepFrame(double dt) {
    if (tick(dt)) drawFrame();
}

void Director::drawScene() {
    // The scene is visited even without a renderer: nodes report their touch order to the
    // dispatcher while they are visited, and GL-less runs rely on that order too.
    Renderer* renderer = Renderer::current();
    // The frame size, viewport and bar colour come from the view, so without one the renderer is
    // left out.
    if (!m_view) renderer = nullptr;
    if (renderer) {
        const Size& frame = m_view->getFrameSize();
        renderer->beginFrame(static_cast<int>(frame.width), static_cast<int>(frame.height),
                             m_view->getViewport(), getVisibleRect(), m_view->getBarColor());
    }
    if (m_runningScene) m_runningScene->visit();
    if (renderer) renderer->endFrame();
    ++m_drawnFrames;
}

bool Director::tickMainLoop() {
    // Steady time, so a change of the wall clock cannot make the frame time jump.
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    double dt = m_animationInterval;
    // Microseconds to seconds: 20000 between two calls gives 0.02. A negative mark means there is
    // no earlier call to measure from, and one animation interval stands.
    if (!Clock::isManual() && m_lastMainLoopMicros >= 0) dt = (now - m_lastMainLoopMicros) / 1e6;
    // Stored before tick, because a pause event handled inside it sets the mark back to -1 and
    // that must not be overwritten.
    m_lastMainLoopMicros = now;
    return tick(dt);
}

void Director::mainLoop() {
    if (tickMainLoop()) drawFrame();
}

// Text, key, lifecycle and view events are finished inside the switch and return. Only the touch
// kinds break out, with their phase set, to the code after it.
void Director::dispatchInput(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    TouchPhase phase = TouchPhase::Began;
    switch (event.kind) {
        case Kind::InsertText:
            IMEDispatcher::shared().dispatchInsertText(event.text.c_str(), event.text.size());
            return;
        case Kind::DeleteBackward:
            IMEDispatcher::shared().dispatchDeleteBackward();
            return;
        case Kind::ComposeText:
            IMEDispatcher::shared().dispatchSetMarkedText(event.text);
            return;
        case Kind::FinishComposing:
            IMEDispatcher::shared().dispatchFinishComposing();
            return;
        case Kind::DeleteSurrounding:
            IMEDispatcher::shared().dispatchDeleteSurrounding(event.before, event.after);
            return;
        case Kind::Pause:
            pause();
            m_lastMainLoopMicros = -1;
            if (m_lifecycleListener) m_lifecycleListener(true);
            return;
        case Kind::Resume:
            resume();
            if (m_lifecycleListener) m_lifecycleListener(false);
            return;
        case Kind::Resize:
            if (m_view) m_view->setFrameSize(event.size.width, event.size.height);
            return;
        case Kind::SafeAreaInsets:
            if (m_view)
                m_view->setSafeAreaInsets(event.insets[0], event.insets[1], event.insets[2],
                                          event.insets[3]);
            return;
        case Kind::KeyBack:
            KeypadDispatcher::shared().dispatchBack();
            return;
        case Kind::KeyMenu:
            KeypadDispatcher::shared().dispatchMenu();
            return;
        case Kind::TouchBegan:
            phase = TouchPhase::Began;
            break;
        case Kind::TouchMoved:
            phase = TouchPhase::Moved;
            break;
        case Kind::TouchEnded:
            phase = TouchPhase::Ended;
            break;
        case Kind::TouchCancelled:
            phase = TouchPhase::Cancelled;
            break;
    }

    // Pixels are scaled to view points first and y is flipped afterwards, since the flip works in
    // points. The touch is given both locations.
    const Point location = event.inPixels ? convertPixelsToView(event.location) : event.location;
    const Point world = convertToGL(location);
    Touch* touch = nullptr;
    auto it = m_touches.find(event.touchId);
    // A finger put down on a bar outside the picture touches nothing (and its moves and end
    // are dropped with it, having no began).
    if (phase == TouchPhase::Began && !getVisibleRect().containsPoint(world)) {
        return;
    }
    if (phase == TouchPhase::Began) {
        // A began for an id still down: the old touch ends first, as cancelled, so the
        // delegate that claimed it lets it go.
        if (it != m_touches.end()) {
            Touch* stale = it->second;
            // Out of the map before the dispatch, so a handler that calls reset cannot make
            // releaseTouches drop the same reference as the release below.
            m_touches.erase(it);
            dispatchTouch(stale, TouchPhase::Cancelled);
            stale->release();
        }
        touch = Touch::create(event.touchId, location, world);
        // This reference belongs to the map entry and is given up when the entry is removed.
        touch->retain();
        m_touches[event.touchId] = touch;
    } else {
        if (it == m_touches.end()) return;  // no began seen for this id
        touch = it->second;
        touch->setTouchInfo(location, world);
    }

    dispatchTouch(touch, phase);

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Looked up again because the handlers may have changed the map. After a reset the entry
        // is gone and its reference already dropped; the pointer comparison makes sure that only
        // this touch's own entry is released.
        it = m_touches.find(event.touchId);
        if (it != m_touches.end() && it->second == touch) {
            m_touches.erase(it);
            touch->release();
        }
    }
}

void Director::dispatchTouch(Touch* touch, TouchPhase phase) {
    TouchSet* set = TouchSet::create();
    set->addObject(touch);
    TouchDispatcher::shared().touches(set, phase);
}

void Director::pause() {
    m_paused = true;
}
void Director::resume() {
    m_paused = false;
}

void Director::useManualClock(bool manual) {
    Clock::setManual(manual);
}

void Director::restoreDefaultState() {
    if (Renderer* renderer = Renderer::current()) renderer->restoreDefaultState();
    requestRedraw();
}

void Director::releaseTouches() {
    std::map<int, Touch*> touches;
    // Emptied before the releases, so whatever they set off finds no entry that is about to go.
    touches.swap(m_touches);
    for (auto& entry : touches) entry.second->release();
}

// The scenes go first, so their exit and cleanup code can still use the scheduler, the action
// manager and the dispatchers; what remains registered there is then swept out. The pool is
// drained once the scenes and touches have been let go.
void Director::reset() {
    if (Scene* next = m_nextScene) {
        m_nextScene = nullptr;
        // The pending scene gets cleanup only; onExit is for the running one.
        next->cleanup();
        next->release();
    }
    if (Scene* running = m_runningScene) {
        running->onExit();
        running->cleanup();
        // Cleared after the callbacks, so the scene still counts as running while it exits.
        m_runningScene = nullptr;
        running->release();
    }
    m_actionManager.removeAllActions();
    m_scheduler.unscheduleAll();
    TouchDispatcher::shared().removeAllDelegates();
    KeypadDispatcher::shared().removeAllDelegates();
    releaseTouches();
    InputQueue::shared().takeAll();
    AutoreleasePool::shared().drain();
    forgetLoggedFiles();
    m_totalFrames = 0;
    m_drawnFrames = 0;
    m_frameDrawn = false;
    requestRedraw();
    m_lastMainLoopMicros = -1;
    m_paused = false;
    m_contentScale = 1;
    TextureCache::shared().setContentScale(1);
    m_animationInterval = 1.0 / ENGINE_DEFAULT_FPS;
    m_lifecycleListener = nullptr;
}

void Director::purgeDirector() {
    reset();
    // The view is not owned, so it is forgotten and not released.
    m_view = nullptr;
}

}  // namespace engine
