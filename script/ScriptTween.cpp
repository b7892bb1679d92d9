/*
 * Turns script tables into a tree of engine actions and runs it on a node. Each call goes through
 * the same stages: a StepReader checks the arguments and fills a Step tree, start() reports a
 * fault or makes a TweenRoot, and build() turns the Steps into actions under that root. Nothing
 * touches the node until the whole tree has been read. The root's id in liveTweens() links the
 * parts: the actions look it up before they act, so erasing the entry silences them even if the
 * engine still updates them.
 */
#include "script/ScriptTween.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "script/ScriptError.h"
#include "ui/Game/src/TzNode.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
#include "engine/scene/actions/Easing.h"

namespace TzEngine {

namespace {

// A tree of steps holds at most this many steps, this deep.
constexpr int kMaxSteps = 10000;
constexpr int kMaxDepth = 32;

class TweenRoot;

// The tweens running, by id: a Tween and every action of a tween reach it only through
// here, so a cancelled or finished one finds nothing.
std::unordered_map<int, TweenRoot*>& liveTweens() {
    static std::unordered_map<int, TweenRoot*> tweens;
    return tweens;
}

bool isLive(int id) {
    return liveTweens().count(id) != 0;
}

using Handler = std::shared_ptr<engine::ScriptHandler>;

// An empty slot means the script did not name that property. PropertyTween also uses this type for
// the start values, where it fills every slot.
struct Targets {
    std::optional<float> x, y, scaleX, scaleY, rotation, opacity;
};

// Moves the properties it names from their values at its start to the targets.
class PropertyTween : public engine::ActionInterval {
public:
    static PropertyTween* create(int id, float seconds, const Targets& targets,
                                 engine::EaseFunction ease) {
        auto* tween = new PropertyTween(id, targets, ease);
        tween->autorelease();
        tween->initWithDuration(seconds);
        return tween;
    }

    // The start values are read here, not in create(), so in a sequence a second move to x = 50
    // begins wherever the first one left the node.
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        m_from.x = target->getPosition().x;
        m_from.y = target->getPosition().y;
        m_from.scaleX = target->getScaleX();
        m_from.scaleY = target->getScaleY();
        m_from.rotation = target->getRotation();
        m_from.opacity = float(target->getOpacity());
    }

    void update(float t) override {
        // A step finishing earlier in the same tick may have cancelled the tween.
        if (!m_target || !isLive(m_id)) return;
        // The ends bypass the ease, so the last update lands exactly on the target whatever the
        // ease function returns at 1.
        const float e = t <= 0 ? 0 : t >= 1 ? 1 : m_ease(t);
        // From 10 to 30 with e = 0.25 this gives 10 + 20 * 0.25 = 15. Dereferencing `to` needs a
        // named property, so each use below tests its m_to slot first.
        auto at = [e](const std::optional<float>& from, const std::optional<float>& to) {
            return *from + (*to - *from) * e;
        };
        engine::Node* node = m_target;
        if (m_to.x || m_to.y) {
            // An axis that was not named keeps the node's present value, not the one at the start,
            // so parallel tweens of x and y don't undo each other.
            const engine::Point& p = node->getPosition();
            node->setPosition(engine::Point(m_to.x ? at(m_from.x, m_to.x) : p.x,
                                            m_to.y ? at(m_from.y, m_to.y) : p.y));
        }
        if (m_to.scaleX) node->setScaleX(at(m_from.scaleX, m_to.scaleX));
        if (m_to.scaleY) node->setScaleY(at(m_from.scaleY, m_to.scaleY));
        if (m_to.rotation) node->setRotation(at(m_from.rotation, m_to.rotation));
        if (m_to.opacity) {
            // Back and elastic eases overshoot; opacity stops at its ends.
            const float o = at(m_from.opacity, m_to.opacity);
            // Going from 200 to 250 with e = 1.2 gives 260, stored as 255. Without the limits the
            // cast to uint8_t would wrap it to 4.
            node->setOpacity(uint8_t(std::lround(o <= 0 ? 0 : o >= 255 ? 255 : o)));
        }
    }

private:
    PropertyTween(int id, const Targets& targets, engine::EaseFunction ease)
        : m_id(id), m_to(targets), m_ease(ease) {}

    int m_id;
    Targets m_to, m_from;
    engine::EaseFunction m_ease;
};

// The whole of one tween: runs its steps, calls its onDone at the end, and is what the id
// names while it runs.
class TweenRoot : public engine::ActionInterval {
public:
    // Ids start at 1, so the 0 of a default Tween never names a running one.
    explicit TweenRoot(Handler onDone) : m_id(++s_lastId), m_onDone(std::move(onDone)) {
        liveTweens()[m_id] = this;
    }
    // Covers a root that goes without stop(); erasing an id that has already left the map does
    // nothing.
    ~TweenRoot() override {
        liveTweens().erase(m_id);
        if (m_body) m_body->release();
    }

    int id() const { return m_id; }
    // Once, before it runs: the steps, built with this tween's id.
    void setBody(engine::FiniteTimeAction* body) {
        // build() returns an autoreleased action, so the root must hold it until its destructor.
        // Taking over the body's duration lets update() pass its own t on unchanged.
        body->retain();
        m_body = body;
        initWithDuration(body->getDuration());
    }

    // The body is never added to the action manager itself: the root starts, updates and stops it.
    // setBody() must therefore come before the root is run.
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        m_body->startWithTarget(target);
    }
    void update(float t) override {
        if (!m_target || !isLive(m_id)) return;
        m_body->update(t);
        // The steps just updated may have called an onDone that cancelled this tween or removed
        // the node, so both checks are made again before the final onDone.
        if (t < 1 || !m_target || !isLive(m_id)) return;
        // Ended: no longer active while its onDone runs.
        liveTweens().erase(m_id);
        if (m_onDone) m_onDone->call(m_target);
    }
    void stop() override {
        // Erased first, so the tween already counts as ended while its steps are stopped.
        liveTweens().erase(m_id);
        m_body->stop();
        ActionInterval::stop();
    }

private:
    static int s_lastId;
    int m_id;
    engine::FiniteTimeAction* m_body = nullptr;  // retained
    Handler m_onDone;
};

int TweenRoot::s_lastId = 0;

// One step as the script gave it, checked before anything runs.
struct Step {
    // Decides which fields build() reads: seconds, targets and ease for a Tween, steps for the two
    // groups. delay and onDone apply to all three.
    enum class Kind { Tween, Sequence, Parallel } kind = Kind::Tween;
    float seconds = 0;
    Targets targets;
    // Null only until options() has run, which sets the linear ease before it looks at the table.
    engine::EaseFunction ease = nullptr;
    float delay = 0;
    // Shared because the Step tree dies when the script's call returns, while the root or a
    // callback action still needs the function.
    Handler onDone;
    std::vector<Step> steps;
};

// Reads the script's tables; the first fault ends it with `error` set.
class StepReader {
public:
    explicit StepReader(lua_State* L) : L(L) {}

    // The arguments are stack indices counted from the bottom. Negative ones would shift as the
    // reader pushes values.
    bool tween(int seconds, int properties, int options, Step& out) {
        out.kind = Step::Kind::Tween;
        if (!number(seconds, "seconds", out.seconds)) return false;
        if (out.seconds < 0) return fail("seconds is negative");
        return targets(properties, out.targets) && this->options(options, out);
    }

    bool group(Step::Kind kind, int steps, int options, Step& out, int depth = 0) {
        out.kind = kind;
        // The outermost group has depth 0 and depth 32 still passes. The limit also bounds the
        // recursion here and in build(), and stops a table that contains itself.
        if (depth > kMaxDepth) return fail("steps nested deeper than 32");
        if (!lua_istable(L, steps)) return fail("the steps are not a table");
        const int count = int(lua_objlen(L, steps));
        if (count == 0) return fail("no steps");
        for (int i = 1; i <= count; ++i) {
            // Counted over the whole tree, groups included: a nested sequence of two tweens adds
            // 3.
            if (++m_steps > kMaxSteps) return fail("more than 10000 steps");
            lua_rawgeti(L, steps, i);
            const int step = lua_gettop(L);
            out.steps.emplace_back();
            const bool ok = readStep(step, out.steps.back(), depth);
            // readStep() leaves its fields on the stack. Dropping them here keeps stack use tied
            // to the nesting depth, not to the number of steps.
            lua_settop(L, step - 1);
            if (!ok) return false;
        }
        return this->options(options, out);
    }

    const std::string& error() const { return m_error; }

private:
    bool readStep(int step, Step& out, int depth) {
        if (!lua_istable(L, step)) return fail("a step is not a table");
        for (const auto& [name, kind] :
             {std::pair{"sequence", Step::Kind::Sequence}, {"parallel", Step::Kind::Parallel}}) {
            lua_getfield(L, step, name);
            // A group keeps its options beside its steps, so the step's own table is passed as the
            // options.
            if (!lua_isnil(L, -1)) return group(kind, lua_gettop(L), step, out, depth + 1);
            lua_pop(L, 1);
        }
        // Missing entries are pushed as nil: without seconds the step is refused, while properties
        // and options may be left out.
        for (int i = 1; i <= 3; ++i) lua_rawgeti(L, step, i);
        const int top = lua_gettop(L);
        return tween(top - 2, top - 1, top, out);
    }

    bool number(int index, const char* what, float& out) {
        // Strings that Lua can convert pass too, so "0.5" is read as 0.5.
        if (!lua_isnumber(L, index)) return fail(std::string(what) + " is not a number");
        const double value = lua_tonumber(L, index);
        if (!std::isfinite(value) || std::fabs(value) > 1e9)
            return fail(std::string(what) + " is not a finite number");
        out = float(value);
        return true;
    }

    bool targets(int index, Targets& out) {
        // Without properties the tween moves nothing and simply takes up its seconds.
        if (index == 0 || lua_isnoneornil(L, index)) return true;
        if (!lua_istable(L, index)) return fail("the properties are not a table");
        lua_pushnil(L);
        while (lua_next(L, index)) {
            const int key = lua_gettop(L) - 1;
            // The type is tested first because lua_tostring changes a number key into a string in
            // place, which would confuse lua_next.
            const char* name = lua_type(L, key) == LUA_TSTRING ? lua_tostring(L, key) : "";
            const std::string property = name;
            float value = 0;
            std::optional<float>* slot = nullptr;
            if (property == "x")
                slot = &out.x;
            else if (property == "y")
                slot = &out.y;
            else if (property == "scaleX")
                slot = &out.scaleX;
            else if (property == "scaleY")
                slot = &out.scaleY;
            else if (property == "rotation")
                slot = &out.rotation;
            else if (property == "opacity")
                slot = &out.opacity;
            const bool both = property == "scale";
            if (!slot && !both) {
                lua_pop(L, 2);
                return fail("unknown property '" + property +
                            "' (x, y, scale, scaleX, scaleY, rotation, opacity)");
            }
            if (!number(key + 1, name, value)) {
                lua_pop(L, 2);
                return false;
            }
            if (both)
                out.scaleX = out.scaleY = value;
            else
                *slot = value;
            // Only the value is popped; lua_next needs the key to find the following entry.
            lua_pop(L, 1);
        }
        return true;
    }

    bool options(int index, Step& out) {
        out.ease = engine::findEase("linear");
        if (index == 0 || lua_isnoneornil(L, index)) return true;
        if (!lua_istable(L, index)) return fail("the options are not a table");
        // The three fields land at top + 1 to top + 3, nil where absent, and the lua_settop below
        // drops them on success and failure alike.
        const int top = lua_gettop(L);
        lua_getfield(L, index, "ease");
        lua_getfield(L, index, "delay");
        lua_getfield(L, index, "onDone");
        bool ok = true;
        if (!lua_isnil(L, top + 1)) {
            const char* name = lua_type(L, top + 1) == LUA_TSTRING ? lua_tostring(L, top + 1) : "";
            out.ease = engine::findEase(name);
            if (!out.ease)
                ok = fail(std::string("unknown ease '") + name + "' (" + engine::easeNames() + ")");
        }
        if (ok && !lua_isnil(L, top + 2)) {
            ok = number(top + 2, "delay", out.delay);
            if (ok && out.delay < 0) ok = fail("delay is negative");
        }
        // Read last, so a function is retained only once the other options have passed. From then
        // on the ScriptHandler owns the handle, and a fault in a later step releases it along with
        // the Step tree.
        if (ok && !lua_isnil(L, top + 3)) {
            engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine();
            const int handle = scripts ? scripts->retainHandler(L, top + 3) : 0;
            if (handle == 0)
                ok = fail("onDone is not a function");
            else
                out.onDone = std::make_shared<engine::ScriptHandler>(handle);
        }
        lua_settop(L, top);
        return ok;
    }

    bool fail(const std::string& message) {
        if (m_error.empty()) m_error = message;
        return false;
    }

    lua_State* L;
    std::string m_error;
    int m_steps = 0;
};

// The actions of a step; its onDone too unless the root calls it.
engine::FiniteTimeAction* build(const Step& step, int id, bool withOnDone) {
    // Delay, body and callback run in that order: delay 1, seconds 2 and an onDone become a
    // Sequence of three actions lasting 3 seconds.
    std::vector<engine::FiniteTimeAction*> actions;
    if (step.delay > 0) actions.push_back(engine::DelayTime::create(step.delay));
    if (step.kind == Step::Kind::Tween) {
        actions.push_back(PropertyTween::create(id, step.seconds, step.targets, step.ease));
    } else {
        std::vector<engine::FiniteTimeAction*> inner;
        // Children call their own onDone. Only the outermost step leaves it to the root, which
        // would otherwise cause a second call.
        for (const Step& child : step.steps) inner.push_back(build(child, id, true));
        if (step.kind == Step::Kind::Sequence)
            actions.push_back(engine::Sequence::createWithArray(inner));
        else
            actions.push_back(engine::Spawn::createWithArray(inner));
    }
    if (withOnDone && step.onDone) {
        actions.push_back(
            engine::CallFuncN::createWithFunction([id, onDone = step.onDone](engine::Node* node) {
                // The callback holds the id, not the root, and stays silent if the tween was
                // cancelled earlier in the same tick.
                if (isLive(id)) onDone->call(node);
            }));
    }
    return actions.size() == 1 ? actions[0] : engine::Sequence::createWithArray(actions);
}

// Starts the checked step on the node, or reports what was wrong.
Tween start(lua_State* L, const char* call, TzNode* node, bool read, const StepReader& reader,
            const Step& step) {
    std::string error = reader.error();
    // A missing node is reported only when the arguments were fine; otherwise the reader's message
    // stands.
    if (read && !node) error = "no node (nil, or a node that has gone)";
    if (!read || !node) {
        reportScriptError(L, std::string(call) + ": " + error);
        return Tween();
    }
    // The root comes first because build() needs its id for every action it makes.
    auto* root = new TweenRoot(step.onDone);
    root->autorelease();
    root->setBody(build(step, root->id(), false));
    // Off the stage it waits, as a script timer does; onEnter resumes it.
    node->getActionManager()->addAction(root, node, !node->getIsRunning());
    return Tween(root->id());
}

}  // namespace

void Tween::cancel() {
    auto found = liveTweens().find(m_id);
    if (found == liveTweens().end()) return;
    TweenRoot* root = found->second;
    // A live tween is running: the action manager holds it and its node.
    if (engine::Node* node = root->getTarget()) node->stopAction(root);
    // stopAction() can lead to stop(), which erases the entry and may free the root. Neither
    // `found` nor `root` may be used here, so the erase goes by id.
    liveTweens().erase(m_id);
}

bool Tween::isActive() const {
    return isLive(m_id);
}

Tween scriptTween(lua_State* L, TzNode* node, double seconds, int properties, int options) {
    StepReader reader(L);
    Step step;
    // Pushed so that the argument passes the same checks as the seconds in a step's table. It goes
    // on top, which leaves the other indices valid.
    lua_pushnumber(L, seconds);
    const bool read = reader.tween(lua_gettop(L), properties, options, step);
    lua_pop(L, 1);
    return start(L, "engine.tween", node, read, reader, step);
}

Tween scriptSequence(lua_State* L, TzNode* node, int steps, int options) {
    StepReader reader(L);
    Step step;
    const bool read = reader.group(Step::Kind::Sequence, steps, options, step);
    return start(L, "engine.sequence", node, read, reader, step);
}

Tween scriptParallel(lua_State* L, TzNode* node, int steps, int options) {
    StepReader reader(L);
    Step step;
    const bool read = reader.group(Step::Kind::Parallel, steps, options, step);
    return start(L, "engine.parallel", node, read, reader, step);
}

}  // namespace TzEngine
