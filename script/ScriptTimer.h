// Timers and per-frame calls for scripts: engine.schedule(fn, interval [, owner]) and
// engine.onFrame(fn [, owner]), and engine.redraw() (script/pkg/script/ScriptTimer.pkg).
//
// Each call makes a hidden, empty engine node, added as a child of `owner` (a node) or, when
// none is given, of the running scene. It calls fn(dt) every `interval` seconds of the
// director's clock (every frame for onFrame), with dt the time since its last call. It
// pauses while its owner is off the stage and goes with its owner: removing the owner (or
// replacing the root scene, as a restart does) cancels it and releases fn.
//
// Scripts hold a ScriptTimer: a collected value naming the timer, never the node itself, so
// cancel() and isActive() stay safe after the timer or its owner are gone.
#pragma once

namespace TzEngine {

class TzNode;

class ScriptTimer {
public:
    explicit ScriptTimer(int id = 0) : m_id(id) {}

    // Stops the timer and releases its function; nothing once it has gone. Safe from
    // inside the timer's own function.
    void cancel();
    // True while the timer runs (or waits for its owner to come back on stage).
    bool isActive() const;

private:
    int m_id;
};

// `handler` is a script handler handle (taken over: released when the timer goes, or at
// once when no timer can be made). A negative or invalid interval counts as 0. Without an
// owner and with no running scene, no timer is made (logged) and the result is inactive.
ScriptTimer scriptSchedule(int handler, float interval, TzNode* owner);
ScriptTimer scriptOnFrame(int handler, TzNode* owner);
// Makes the next frame draw even when nothing on the screen changed.
void scriptRedraw();

}  // namespace TzEngine
