// Tweens for scripts, in the engine table (script/pkg/script/ScriptTween.pkg):
//
//   engine.tween(node, seconds, {x =, y =, scale =, scaleX =, scaleY =, rotation =,
//                opacity =}, {ease = "outBack", delay = s, onDone = fn})
//   engine.sequence(node, {step, step, ...}, {delay =, onDone =})
//   engine.parallel(node, {step, step, ...}, {delay =, onDone =})
//
// A step is {seconds, {properties}, {options}} (a tween), or {sequence = {steps}} or
// {parallel = {steps}} (a group, options in the same table). A tween moves each property it
// names from the value the node has when the step starts to the one given, along the ease
// (engine/scene/actions/Easing.h; default "linear"); onDone(), called when a step or the
// whole ends, may cancel anything, remove the node or start more tweens.
//
// A tween runs as one of the node's engine actions: it waits while the node is off the
// stage, as script timers do, and goes when the node is cleaned up. Scripts hold a Tween: an
// id, never the node or the action, so cancel() and isActive() stay safe after either has
// gone. Cancelling leaves the node as it is at that moment and calls no onDone.
//
// Bad arguments (no node, an unknown property or ease, a number that is not finite) are
// reported as script errors; the result is then an inactive Tween and nothing runs.
#pragma once

struct lua_State;

namespace TzEngine {

class TzNode;

class Tween {
public:
    explicit Tween(int id = 0) : m_id(id) {}

    // Stops the tween where it is; nothing once it has ended or its node has gone. Safe
    // from inside its own onDone.
    void cancel();
    // True until the tween ends, is cancelled or goes with its node.
    bool isActive() const;

private:
    int m_id;
};

// `properties`, `options` and `steps` are stack indices of `L` (0 or nil: none).
Tween scriptTween(lua_State* L, TzNode* node, double seconds, int properties, int options);
Tween scriptSequence(lua_State* L, TzNode* node, int steps, int options);
Tween scriptParallel(lua_State* L, TzNode* node, int steps, int options);

}  // namespace TzEngine
