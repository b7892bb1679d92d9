/*
 * Implements the scene tree: a node keeps its children in one array sorted by z order and walks it
 * to draw and to pass on enter, exit and cleanup. The stage walks go over a retained snapshot, so
 * callbacks may add or remove children, while drawing goes over the live array. The matrix to the
 * parent is cached until a setter marks it stale, and world transforms are built from these
 * matrices up the parent chain. Timers and actions are handed to a scheduler and an action manager
 * with the node as their target.
 */
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/actions/Action.h"

namespace engine {

Node* Node::create() {
    Node* node = new Node();
    node->autorelease();
    return node;
}

Node::~Node() {
    if (m_children) {
        // A child held elsewhere can outlive its parent, and the parent pointer is not a
        // reference, so it is cleared here to keep it from dangling.
        for (Ref* child : *m_children) static_cast<Node*>(child)->m_parent = nullptr;
        m_children->release();
    }
}

void Node::setPosition(const Point& position) {
    if (setDrawn(m_position, position)) markTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor) {
    if (setDrawn(m_anchorPoint, anchor)) markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    // The size matters to the matrix because the anchor is a fraction of it.
    if (setDrawn(m_contentSize, size)) markTransformDirty();
}

void Node::setIsRelativeAnchorPoint(bool relative) {
    if (setDrawn(m_relativeAnchorPoint, relative)) markTransformDirty();
}

Point Node::getAnchorPointInPoints() const {
    // A 100 x 40 node with anchor (0.5, 0.5) gives (50, 20).
    return Point(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScaleX(float scale) {
    if (setDrawn(m_scaleX, scale)) markTransformDirty();
}

void Node::setScaleY(float scale) {
    if (setDrawn(m_scaleY, scale)) markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (setDrawn(m_rotation, degrees)) markTransformDirty();
}

void Node::setOpacity(uint8_t opacity) {
    // Opacity and tint are not part of the matrix, so the cached transform stays valid; visit
    // applies them.
    setDrawn(m_opacity, opacity);
}

void Node::setTint(const Color4B& tint) {
    // Alpha is fixed at 255 because opacity is kept apart; visit puts m_opacity in its place.
    setDrawn(m_tint, Color4B(tint.r, tint.g, tint.b, 255));
}

void Node::setZOrder(int zOrder) {
    if (m_parent) {
        // The parent's array is sorted by z, so the node has to be moved within it and not just
        // given a new value.
        m_parent->reorderChild(this, zOrder);
    } else {
        m_zOrder = zOrder;
    }
}

// --- children ---

namespace {

// The snapshots of the walks in progress, innermost last: one buffer for every walk, so a
// walk allocates nothing once the buffer has grown to the largest list of children (nodes
// live on the main thread only). Never destroyed: nodes may still be walked at exit.
std::vector<Node*>& walkSnapshots() {
    static auto* snapshots = new std::vector<Node*>();
    return *snapshots;
}

}  // namespace

// Calls visit on the children present at the start, in array order. They are all retained first,
// so a child removed during the walk stays alive and still gets its call; one added during the
// walk gets none.
template <class Visit>
void Node::forEachChild(Visit visit) const {
    if (!m_children) return;
    std::vector<Node*>& snapshots = walkSnapshots();
    const size_t first = snapshots.size();
    for (Ref* child : *m_children) {
        child->retain();
        snapshots.push_back(static_cast<Node*>(child));
    }
    // A nested walk shrinks the buffer back to the size it found, so first to end stays this
    // walk's own range: with 3 children in the outer walk, it uses slots 0 to 2 and a nested one
    // starts at 3.
    const size_t end = snapshots.size();
    // By index: the calls' own walks grow the buffer past `end` (and may move it), then
    // shrink it back. Each child is released right after its call.
    for (size_t i = first; i < end; ++i) {
        if (i + kPrefetchAhead < end) prefetchObject(snapshots[i + kPrefetchAhead]);
        Node* child = snapshots[i];
        visit(child);
        child->release();
    }
    snapshots.resize(first);
}

void Node::addChild(Node* child) {
    ENGINE_FAIL_COND(!child, "Node: addChild with a null child");
    addChild(child, child->m_zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder) {
    ENGINE_FAIL_COND(!child, "Node: addChild with a null child");
    addChild(child, zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    ENGINE_FAIL_COND(!child, "Node: addChild with a null child");
    // A child has to be removed from its old parent before it can be added again. A refused call
    // changes nothing.
    ENGINE_FAIL_COND(child->m_parent, "Node: the child already has a parent");
    ENGINE_FAIL_COND(child == this, "Node: a node cannot be its own child");
    insertChild(child, zOrder);
    child->m_tag = tag;
    child->m_parent = this;
    // Last, so the callbacks find the parent, tag and z order already set. Under a node that is
    // not running, the child waits for that node's own onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    if (!m_children) {
        m_children = Array::create();
        m_children->retain();
    }
    // After every child of the same z, so equal z keeps insertion order.
    unsigned index = m_children->count();
    // Searches from the back: adding z 1 to children with z 0, 1, 2 steps over the 2 and stops
    // behind the existing 1, at index 2.
    while (index > 0 &&
           static_cast<Node*>(m_children->objectAtIndex(index - 1))->m_zOrder > zOrder) {
        --index;
    }
    child->m_zOrder = zOrder;
    m_children->insertObject(child, index);
    requestRedraw();
}

void Node::reorderChild(Node* child, int zOrder) {
    ENGINE_FAIL_COND(!child || child->m_parent != this,
                     "Node: reorderChild of a node that is not a child");
    // The array's reference may be the only one, so this one keeps the child alive between the
    // removal and the insertion.
    child->retain();
    m_children->removeObject(child);
    // The child lands behind its siblings of equal z, even when its own z has not changed. It does
    // not exit or enter the stage.
    insertChild(child, zOrder);
    child->release();
}

// Exit and cleanup run while the child is still attached, so its callbacks can reach the parent.
// The extra reference keeps the child alive to the end, whatever they do.
void Node::detachChild(Node* child, bool cleanup) {
    child->retain();
    if (m_running) child->onExit();
    if (cleanup) child->cleanup();
    // The exit callbacks may already have moved the child elsewhere.
    if (child->m_parent == this) {
        child->m_parent = nullptr;
        m_children->removeObject(child);
        requestRedraw();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    // Ignoring a node that is not a child matters to removeAllChildrenWithCleanup, whose snapshot
    // may hold a child that a callback has already removed.
    if (!child || child->m_parent != this || !m_children) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        logWarning("Node: removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    if (!m_children) return nullptr;
    // Direct children only; when several share the tag, the first in z order is returned.
    for (Ref* child : *m_children) {
        if (static_cast<Node*>(child)->m_tag == tag) return static_cast<Node*>(child);
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The snapshot lets the array shrink during the walk. A child added by a callback is not in it
    // and stays.
    forEachChild([this, cleanup](Node* child) { removeChild(child, cleanup); });
}

// --- drawing ---

void Node::visit() {
    if (!m_visible) return;
    Renderer* renderer = Renderer::current();
    // Decided once, so the push and the pop stay paired even if draw changes the opacity or tint.
    const bool tinted = renderer && (m_opacity != 255 || m_tint != Color4B::white());
    if (renderer) {
        renderer->pushMatrix();
        renderer->multMatrix(nodeToParentTransform());
        if (tinted) renderer->pushTint(Color4B(m_tint.r, m_tint.g, m_tint.b, m_opacity));
    }
    // One index splits the sorted array: children with negative z are drawn before the node, the
    // others after it. With z -1, 0, 2 the first loop stops at index 1 and the second goes on from
    // there.
    unsigned i = 0;
    if (m_children) {
        for (; i < m_children->count(); ++i) {
            Node* child = static_cast<Node*>(m_children->objectAtIndex(i));
            if (child->m_zOrder >= 0) break;
            child->visit();
        }
    }
    draw();
    if (m_children) {
        for (; i < m_children->count(); ++i)
            static_cast<Node*>(m_children->objectAtIndex(i))->visit();
    }
    if (tinted) renderer->popTint();
    if (renderer) renderer->popMatrix();
}

// --- stage ---

void Node::onEnter() {
    forEachChild([](Node* child) { child->onEnter(); });
    resumeSchedulerAndActions();
    m_running = true;
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    m_running = false;
    // m_running is already false, so a child removed during this walk gets no onExit from
    // detachChild, only the one from the walk.
    forEachChild([](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    // A node kept alive only by its timers or actions would be freed halfway through.
    retain();
    stopAllActions();
    unscheduleAllSelectors();
    // Reaches the whole subtree but leaves the children attached.
    forEachChild([](Node* child) { child->cleanup(); });
    release();
}

// --- transforms ---

AffineTransform Node::nodeToParentTransform() const {
    if (!m_transformDirty) return m_transform;
    const Point anchor = getAnchorPointInPoints();
    Point origin = m_position;
    // Without a relative anchor the position places the node's (0, 0) corner. Position (10, 10)
    // with an anchor at (50, 20) gives origin (60, 30), and an unscaled, unrotated corner lands on
    // (10, 10) again.
    if (!m_relativeAnchorPoint) origin = origin + anchor;
    // The anchor is moved to zero first, so that the scale and then the rotation work about it;
    // the last translation carries it to the origin.
    AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y);
    if (m_scaleX != 1 || m_scaleY != 1) t = t.concat(AffineTransform::scale(m_scaleX, m_scaleY));
    if (m_rotation != 0) t = t.concat(AffineTransform::rotationDegrees(m_rotation));
    m_transform = t.concat(AffineTransform::translation(origin.x, origin.y));
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverse();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // From the nearest parent up to the root, as each matrix leads only one level up.
    for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    // In the parent's space, and from this node's own content size; children that reach beyond it
    // are not counted.
    return nodeToParentTransform().applyToRect(
        Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- actions and timers ---

Scheduler* Node::getScheduler() const {
    return m_scheduler ? m_scheduler : Director::shared().getScheduler();
}

ActionManager* Node::getActionManager() const {
    return m_actionManager ? m_actionManager : Director::shared().getActionManager();
}

Action* Node::runAction(Action* action) {
    ENGINE_FAIL_COND_V(!action, nullptr, "Node: runAction with a null action");
    getActionManager()->addAction(action, this, false);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    // The cast is needed because the manager's lookup takes a non-const node.
    return getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

unsigned Node::numberOfRunningActions() const {
    return getActionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    getScheduler()->scheduleSelector(selector, this, interval, false);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    getScheduler()->unscheduleSelector(selector, this);
}

void Node::unscheduleAllSelectors() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdateForTarget(this, priority, false);
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdateForTarget(this);
}

// Acts on this node alone; onExit reaches the children through its own walk.
void Node::pauseSchedulerAndActions() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

}  // namespace engine
