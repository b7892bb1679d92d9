// The scene-graph node: a transform, children in draw order, and the node's timers and
// actions.
//
// Units: positions and content size in points of the parent's space (y up); the anchor
// point is normalised (0..1 of the content size); rotation in degrees clockwise.
//
// Transform (parent <- node): p_parent = position + offset + R * S * (p - anchorInPoints),
// where anchorInPoints = anchor x contentSize and offset is anchorInPoints when the node
// is not relatively anchored (getIsRelativeAnchorPoint false: the node's bottom-left sits
// at its position, scenes and layers) and 0 when it is (the anchor sits at the position,
// the default for plain nodes).
//
// Ownership: the parent retains its children; create() returns auto-released nodes. A
// node's timers and actions run whether or not it is on the stage (the scheduler and the
// action manager retain it meanwhile); onExit pauses them and onEnter resumes them;
// cleanup() stops them for the whole subtree.
//
// Children are kept in z-order, equal z in the order they were added. visit() draws
// children with z < 0 first, then the node, then the others.
//
// Redraws: a setter that changes what is drawn (position, size, anchor, scale, rotation,
// visibility, z-order) and adding or removing a child ask the director for a redraw
// (engine/base/Redraw.h); setting a value the node already has asks nothing. Subclasses
// store their own drawn state through engine::setDrawn, which does the same.
#pragma once

#include <cstdint>

#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Redraw.h"
#include "engine/base/Ref.h"
#include "engine/scene/Selectors.h"

namespace engine {

class Action;
class ActionManager;
class Scheduler;

// Tag of a node that has none.
constexpr int kNodeTagInvalid = -1;

class Node : public Ref {
public:
    // Auto-released.
    static Node* create();
    ~Node() override;

    virtual const Point& getPosition() const { return m_position; }
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    // The children in draw order; null until the first child is added.
    virtual Array* getChildren() const { return m_children; }
    unsigned getChildrenCount() const { return m_children ? m_children->count() : 0; }
    virtual bool getIsVisible() const { return m_visible; }
    virtual void setIsVisible(bool visible) { setDrawn(m_visible, visible); }
    virtual const Point& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const Point& anchor);
    virtual const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size);
    virtual int getTag() const { return m_tag; }
    virtual void setTag(int tag) { m_tag = tag; }

    // Adds a child that has no parent yet (a child with a parent, or null, is refused with
    // a log line). The one-argument form keeps the child's z-order and tag, the two-argument
    // form its tag. A child added to a running node enters the stage at once.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Draws the node itself in its own space, through Renderer::current() (skip when null).
    virtual void draw() {}
    // Invisible: nothing. Otherwise: push the transform, visit children with z < 0, draw(),
    // visit the rest, pop. Children are visited even when there is no renderer.
    virtual void visit();

    // Removing a node that is not a child does nothing. With cleanup, the child's (and its
    // subtree's) actions and timers are stopped.
    virtual void removeChild(Node* child, bool cleanup);
    virtual void removeChildByTag(int tag, bool cleanup);
    // The first child with the tag; null when none.
    virtual Node* getChildByTag(int tag) const;
    // Moves the child to the end of the children with the new z-order.
    void reorderChild(Node* child, int zOrder);
    int getZOrder() const { return m_zOrder; }
    Node* getParent() const { return m_parent; }

    bool getIsRelativeAnchorPoint() const { return m_relativeAnchorPoint; }
    void setIsRelativeAnchorPoint(bool relative);
    // anchor x contentSize, points.
    Point getAnchorPointInPoints() const;

    void setScale(float scale);
    // The x scale; meaningful when both are equal.
    float getScale() const { return m_scaleX; }
    void setScaleX(float scale);
    void setScaleY(float scale);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // Multiplies the alpha of everything the node and its children draw (255: opaque).
    void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    // Multiplies the red, green and blue of everything the node and its children draw
    // (white: unchanged); the alpha is ignored, opacity is its own.
    void setTint(const Color4B& tint);
    const Color4B& getTint() const { return m_tint; }
    // Moves the node among its siblings (reorderChild); without a parent, the z it will
    // be added with by addChild(child).
    void setZOrder(int zOrder);

    // Between onEnter and onExit.
    bool getIsRunning() const { return m_running; }

    // A node the engine or the library adds for its own use (a script timer's node): it
    // draws nothing a game made, and tools that list the tree mark it.
    void setIsInternal(bool internal) { m_internal = internal; }
    bool getIsInternal() const { return m_internal; }

    // Not owned.
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

    // Stage events, passed on to the children. onEnter resumes the node's timers and actions
    // (children first, then the node); onExit pauses them (the node first).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops every action and timer of the node and its subtree.
    virtual void cleanup();

    // Transforms, points.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // Actions (through the director's action manager). runAction returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // Timers (through the director's scheduler). Interval in seconds; 0: every frame.
    void schedule(SEL_SCHEDULE selector, float interval = 0);
    void unschedule(SEL_SCHEDULE selector);
    // Timers and the per-frame update.
    void unscheduleAllSelectors();
    // Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // The objects the node's timers and actions go through; the director's by default.
    // Not owned: they must outlive the node's scheduled work.
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    void setScheduler(Scheduler* scheduler) { m_scheduler = scheduler; }
    void setActionManager(ActionManager* manager) { m_actionManager = manager; }

protected:
    Node() = default;

    // Calls visit(child) for each child of a snapshot of the list, each retained across
    // its call: the calls may add, remove or free children.
    template <class Visit>
    void forEachChild(Visit visit) const;
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);

    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    uint8_t m_opacity = 255;
    Color4B m_tint = Color4B::white();
    bool m_relativeAnchorPoint = true;
    bool m_visible = true;
    bool m_running = false;
    bool m_internal = false;

private:
    // Beside the flags above, where it takes no room of its own.
    mutable bool m_transformDirty = true;

protected:
    int m_tag = kNodeTagInvalid;
    int m_zOrder = 0;
    Node* m_parent = nullptr;  // not retained
    Array* m_children = nullptr;
    void* m_userData = nullptr;
    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;

private:
    void markTransformDirty() { m_transformDirty = true; }
    mutable AffineTransform m_transform;
};

}  // namespace engine
