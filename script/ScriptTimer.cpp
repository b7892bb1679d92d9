#include "script/ScriptTimer.h"

#include <cmath>
#include <unordered_map>

#include "ui/Game/src/TzNode.h"
#include "engine/base/Log.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace TzEngine {

namespace {

class ScriptTimerNode;

// The timers alive, by id: a ScriptTimer reaches its node only through here, so a stale one
// finds nothing.
std::unordered_map<int, ScriptTimerNode*>& liveTimers() {
    static std::unordered_map<int, ScriptTimerNode*> timers;
    return timers;
}

// A toolkit node, so that toolkit owners take it as a child; empty, so it neither draws nor
// takes touches.
class ScriptTimerNode : public TzNode {
public:
    ScriptTimerNode(int handler, float interval)
        : m_handler(handler), m_interval(interval), m_id(++s_lastId) {
        liveTimers()[m_id] = this;
        setIsInternal(true);
    }

    ~ScriptTimerNode() override { liveTimers().erase(m_id); }

    int id() const { return m_id; }

    void onEnter() override {
        TzNode::onEnter();
        if (!m_started) {
            m_started = true;
            schedule(schedule_selector(ScriptTimerNode::fire), m_interval);
        }
    }

    // The function may cancel this timer or remove its owner; a handler of a script engine
    // that is gone calls nothing.
    void fire(float dt) { m_handler.call(this, {dt}); }

private:
    static int s_lastId;
    engine::ScriptHandler m_handler;
    float m_interval;
    int m_id;
    bool m_started = false;
};

int ScriptTimerNode::s_lastId = 0;

ScriptTimer startTimer(const char* call, int handler, float interval, TzNode* owner) {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!owner && !scene) {
        engine::logWarning("%s: no owner and no running scene; no timer made", call);
        engine::ScriptHandler unused(handler);  // released here
        return ScriptTimer();
    }
    if (!(interval >= 0) || std::isinf(interval)) interval = 0;
    ScriptTimerNode* node = new ScriptTimerNode(handler, interval);
    node->init();
    node->setContentSize(engine::Size(0, 0));
    if (owner)
        owner->addChild(node);
    else
        scene->addChild(node);
    node->release();
    return ScriptTimer(node->id());
}

}  // namespace

void ScriptTimer::cancel() {
    auto found = liveTimers().find(m_id);
    if (found == liveTimers().end()) return;
    ScriptTimerNode* node = found->second;
    liveTimers().erase(found);
    node->unscheduleAllSelectors();
    node->removeFromParentAndCleanup(true);
}

bool ScriptTimer::isActive() const {
    return liveTimers().count(m_id) != 0;
}

ScriptTimer scriptSchedule(int handler, float interval, TzNode* owner) {
    return startTimer("engine.schedule", handler, interval, owner);
}

ScriptTimer scriptOnFrame(int handler, TzNode* owner) {
    return startTimer("engine.onFrame", handler, 0, owner);
}

void scriptRedraw() {
    engine::Director::shared().setNeedsRedraw();
}

}  // namespace TzEngine
