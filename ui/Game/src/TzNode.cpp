#include "ui/Game/src/TzNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/Game/src/TzBaseScene.h"
#include "core/TzDraw.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/Redraw.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace TzEngine {

// The base link is null, and that is what ends the walk in isKindOfClass.
TzRuntimeClass TzNode::classTzNode = {"TzNode", static_cast<int>(sizeof(TzNode)), nullptr, nullptr};

// The node is auto-released before init runs, so a failed init can return null without releasing
// anything here.
TzNode* TzNode::node() {
    TzNode* node = new TzNode();
    node->autorelease();
    return node->init() ? node : nullptr;
}

// The pending orphan checks, each with the scheduler tick it is due at (the first to begin
// after the node was made, as a timer of interval 0 would fire), in the order they were
// scheduled. One scheduler entry, this object's, runs them; the scheduler owns it while
// checks are pending (Director::reset drops it, and so the nodes' references).
class OrphanChecks : public engine::Ref {
public:
    static void add(TzNode* node) {
        engine::Scheduler* scheduler = engine::Director::shared().getScheduler();
        if (!s_current) {
            s_current = new OrphanChecks(scheduler);
            // Not paused although nothing is running yet: the checks fire off the stage.
            scheduler->scheduleSelector(schedule_selector(OrphanChecks::run), s_current, 0, false);
            s_current->release();  // the scheduler's now
        }
        node->retain();
        node->m_bOrphanCheckPending = true;
        s_current->m_pending.push_back({node, scheduler->ticksStarted() + 1});
    }

    // False when the node's check is not queued (it is being run, and the run releases it).
    static bool remove(TzNode* node) {
        if (!s_current) return false;
        std::vector<Pending>& pending = s_current->m_pending;
        // From the end: a node is mostly cancelled right after it was made.
        for (size_t i = pending.size(); i-- > 0;) {
            if (pending[i].node != node) continue;
            pending.erase(pending.begin() + static_cast<long>(i));
            return true;
        }
        return false;
    }

    ~OrphanChecks() override {
        if (s_current == this) s_current = nullptr;
        // A node freed here may cancel others' checks: those are no longer queued.
        std::vector<Pending> pending;
        pending.swap(m_pending);
        for (const Pending& entry : pending) {
            entry.node->m_bOrphanCheckPending = false;
            entry.node->release();
        }
    }

private:
    struct Pending {
        TzNode* node;
        unsigned long long dueTick;
    };

    explicit OrphanChecks(engine::Scheduler* scheduler) : m_scheduler(scheduler) {}

    void run(float) {
        const unsigned long long tick = m_scheduler->ticksStarted();
        const auto due = std::find_if(m_pending.begin(), m_pending.end(),
                                      [tick](const Pending& p) { return p.dueTick > tick; });
        std::vector<Pending> ready(m_pending.begin(), due);
        m_pending.erase(m_pending.begin(), due);
        // A check's clean-up may make nodes (queued for the next tick) or cancel others'.
        for (const Pending& entry : ready) {
            if (entry.node->m_bOrphanCheckPending) entry.node->doCleanupIfNotBeAdded(0);
            entry.node->release();
        }
        if (m_pending.empty()) {
            // Released after the tick; the next node made starts a new entry.
            s_current = nullptr;
            m_scheduler->unscheduleSelector(schedule_selector(OrphanChecks::run), this);
        }
    }

    static OrphanChecks* s_current;
    engine::Scheduler* m_scheduler;
    std::vector<Pending> m_pending;
};

OrphanChecks* OrphanChecks::s_current = nullptr;

TzNode::TzNode() {
    OrphanChecks::add(this);
}

TzNode::~TzNode() {
    // Deleted directly (by a script) with its check pending: the check forgets it.
    if (m_bOrphanCheckPending) OrphanChecks::remove(this);
    std::free(m_pScriptContent);
}

const engine::Point& TzNode::getPosition() const {
    return engine::Layer::getPosition();
}
void TzNode::setPosition(const engine::Point& position) {
    engine::Layer::setPosition(position);
}
// Goes through the virtual point form, so a widget that overrides only that one also sees
// positions given as two floats.
void TzNode::setPosition(float x, float y) {
    setPosition(engine::Point(x, y));
}
engine::Array* TzNode::getChildren() const {
    return engine::Layer::getChildren();
}
bool TzNode::getIsVisible() const {
    return engine::Layer::getIsVisible();
}
void TzNode::setIsVisible(bool visible) {
    engine::Layer::setIsVisible(visible);
}
const engine::Point& TzNode::getAnchorPoint() const {
    return engine::Layer::getAnchorPoint();
}
void TzNode::setAnchorPoint(const engine::Point& anchor) {
    engine::Layer::setAnchorPoint(anchor);
}
const engine::Size& TzNode::getContentSize() const {
    return engine::Layer::getContentSize();
}
void TzNode::setContentSize(const engine::Size& size) {
    engine::Layer::setContentSize(size);
}
int TzNode::getTag() const {
    return engine::Layer::getTag();
}
void TzNode::setTag(int tag) {
    engine::Layer::setTag(tag);
}

// The overload is chosen by the static type of the argument: even a TzNode passed through an
// engine::Node pointer lands here and is not added. Callers must pass a TzNode pointer.
void TzNode::addChild(engine::Node*) {}
void TzNode::addChild(engine::Node*, int) {}
void TzNode::addChild(engine::Node*, int, int) {}

void TzNode::removeFromParentAndCleanup(bool cleanup) {
    engine::Layer::removeFromParentAndCleanup(cleanup);
}
void TzNode::removeAllChildrenWithCleanup(bool cleanup) {
    engine::Layer::removeAllChildrenWithCleanup(cleanup);
}

void TzNode::draw() {
    engine::Layer::draw();
    if (m_tBackgroundColor.a == 0) return;
    const engine::Size& size = getContentSize();
    TzDraw::drawRecttangle(engine::Rect(0, 0, size.width, size.height), m_tBackgroundColor);
}

void TzNode::visit() {
    // Reported before drawing, so parents precede children and earlier siblings later ones:
    // the dispatcher offers touches to the latest report first.
    if (getIsTouchEnabled() && getIsVisible())
        engine::TouchDispatcher::shared().updateStandardDelegate(this);

    engine::Layer::visit();

    if (!m_bChildrenDirty) return;
    if (engine::Array* children = getChildren()) {
        for (engine::Ref* object : *children) {
            TzNode* child = dynamic_cast<TzNode*>(object);
            if (!child) continue;
            child->m_bChildrenDirty = true;
            child->m_bClip = m_bClip;
            child->m_clipRect = m_clipRect;
            // The children hand it on in the next frame, which must be visited for that.
            engine::requestRedraw();
        }
    }
    m_bChildrenDirty = false;
}

void TzNode::setIsTouchEnabled(bool enabled) {
    engine::Layer::setIsTouchEnabled(enabled);
}
bool TzNode::getIsTouchenabled() const {
    return getIsTouchEnabled();
}

const engine::Color4B& TzNode::getBackgroundColor() const {
    return m_tBackgroundColor;
}
void TzNode::setBackgroundColor(const engine::Color4B& color) {
    setDrawn(m_tBackgroundColor, color);
}

bool TzNode::init() {
    if (m_bInitialized) return false;
    m_bInitialized = true;
    // Qualified, hence non-virtual: a widget's setContentSize override must not run on a
    // half-built widget.
    engine::Node::setContentSize(engine::Director::shared().getWinSize());
    // Unlike the size above, these calls are virtual: overrides of them run before the rest of a
    // derived widget's own init and must cope with that.
    setIsRelativeAnchorPoint(true);
    setAnchorPoint(engine::Point(0, 0));
    setPosition(engine::Point(0, 0));
    return true;
}

const TzRuntimeClass* TzNode::getRuntimeClass() const {
    return &classTzNode;
}

void TzNode::addChild(TzNode* child) {
    if (!child) return;
    addChild(child, child->getZOrder(), child->getTag());
}

void TzNode::addChild(TzNode* child, int zOrder) {
    if (!child) return;
    addChild(child, zOrder, child->getTag());
}

// The shorter forms reach this one by virtual call, so a widget that needs to see every toolkit
// child being added overrides just this form. The child's clip state is still the old one on
// return; the next visit of this node updates it.
void TzNode::addChild(TzNode* child, int zOrder, int tag) {
    ENGINE_FAIL_COND(!child, "TzNode::addChild: null child");
    engine::Layer::addChild(child, zOrder, tag);
    m_bChildrenDirty = true;
}

void TzNode::removeChild(TzNode* child, bool cleanup) {
    engine::Layer::removeChild(child, cleanup);
}
void TzNode::removeChildByTag(int tag, bool cleanup) {
    engine::Layer::removeChildByTag(tag, cleanup);
}

TzNode* TzNode::getChildByTag(int tag) {
    return dynamic_cast<TzNode*>(engine::Layer::getChildByTag(tag));
}

void TzNode::setOpacityFromScript(float opacity) {
    // NaN fails both tests and stays 0.
    float clamped = 0;
    if (opacity >= 255)
        clamped = 255;
    else if (opacity > 0)
        clamped = opacity;
    setOpacity(uint8_t(std::lround(clamped)));
}

// Records are compared by address, so each class needs exactly one record. A null record gives
// false.
bool TzNode::isKindOfClass(const TzRuntimeClass* record) const {
    for (const TzRuntimeClass* cls = getRuntimeClass(); cls; cls = cls->m_pBaseClass)
        if (cls == record) return true;
    return false;
}

// The old blob is freed before the copy, so data must not point into the blob returned by
// getScriptContent.
void TzNode::setScriptContent(const void* data, unsigned size) {
    if (!data || size == 0) return;
    std::free(m_pScriptContent);
    m_pScriptContent = static_cast<unsigned char*>(std::malloc(size));
    ENGINE_FAIL_COND(!m_pScriptContent, "TzNode::setScriptContent: out of memory (%u bytes)", size);
    std::memcpy(m_pScriptContent, data, size);
    m_uScriptContentSize = size;
}

// A null data pointer is allowed when just the length is wanted. The length depends on the pointer
// because a failed allocation in setScriptContent leaves the old size behind with no blob.
void TzNode::getScriptContent(void** data, unsigned& size) const {
    if (data) *data = m_pScriptContent;
    size = m_pScriptContent ? m_uScriptContentSize : 0;
}

void TzNode::scheduleCleanupIfNotBeAdded() {
    if (!m_bOrphanCheckPending) OrphanChecks::add(this);
}

void TzNode::undoCleanupIfNotBeAdded() {
    if (!m_bOrphanCheckPending) return;
    m_bOrphanCheckPending = false;
    if (OrphanChecks::remove(this)) release();
}

void TzNode::doCleanupIfNotBeAdded(float) {
    // Cancelling drops the check's reference, which may be the last one: keep the node
    // alive until the pool drains at the end of this frame.
    retain();
    autorelease();
    // The selector was scheduled without a repeat limit, so it has to be taken off here to run
    // once. The parent is tested only now: a node that was attached and detached again before this
    // tick is cleaned up as well.
    undoCleanupIfNotBeAdded();
    if (!getParent()) cleanup();
}

TzString TzNode::getUIlist(TzNode* node) {
    TzString list;
    if (!node) return list;
    TzBaseScene* scene = TzBaseScene::getRunningScene();
    if (!scene) return list;
    engine::Node* uiNode = scene->getUINode();
    bool first = true;
    // Climbs from the node and puts each tag in front of the list so far. For a node tagged 3
    // inside one tagged 7 the list is "3" first, then "7-3".
    for (engine::Node* current = node; current && current != uiNode;
         current = current->getParent()) {
        TzString step(current->getTag());
        if (!first) {
            step += "-";
            step += list;
        }
        list = step;
        first = false;
    }
    return list;
}

bool TzNode::isTouchInsideClip(const engine::Point& worldPoint) const {
    return !m_bClip || m_clipRect.containsPoint(worldPoint);
}

}  // namespace TzEngine
