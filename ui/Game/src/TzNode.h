// TzNode: the base of every toolkit widget.
//
// A TzNode is an engine layer with
//  - a runtime class record (getRuntimeClass / isKindOfClass, see TzRuntimeClass.h);
//  - an optional background colour filled under the node's own drawing;
//  - children restricted to toolkit nodes: the engine-node addChild overloads do nothing;
//  - a deferred clean-up of nodes never attached: the constructor schedules the orphan
//    check (doCleanupIfNotBeAdded) for the next scheduler tick, which keeps a reference to
//    the node until then; a node still without a parent at that tick has cleanup() run on
//    it. The checks of every node made before a tick run together at one point of it,
//    through one scheduler entry, so a screen of widgets built in a frame costs the
//    scheduler one entry rather than one each;
//  - a clip state (m_bClip, m_clipRect in world points) handed to the children in visit,
//    one level per frame, after children were added;
//  - the per-frame touch report: a visible touch-enabled node reports itself to the touch
//    dispatcher (updateStandardDelegate) before it is drawn, so among delegates of equal
//    priority the node drawn last is offered touches first. Widgets that handle touches
//    register as standard delegates with priority kWidgetTouchPriority and claim a touch
//    by removing it from the shared set; a plain TzNode keeps the layer's default
//    registration and handlers, which act on nothing;
//  - an owned opaque byte blob (script content);
//  - getUIlist, the tag path of a node below the running scene's UI node.
//
// Ownership: node() returns an auto-released node. Sizes and positions are in points.
// Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

#include "ui/Game/src/TzRuntimeClass.h"
#include "core/TzString.h"

namespace engine {
class Array;
}

namespace TzEngine {

class TzNode : public engine::Layer {
public:
    // Touch priority of the standard delegates of touch-handling widgets.
    static constexpr int kWidgetTouchPriority = -128;

    // The record of TzNode itself: base null, not on the registry list.
    static TzRuntimeClass classTzNode;

    // Allocates, auto-releases and runs init(); null when init fails.
    static TzNode* node();

    TzNode();
    ~TzNode() override;

    // --- engine node and layer operations, forwarded so that overrides of widgets run ---
    const engine::Point& getPosition() const override;
    void setPosition(const engine::Point& position) override;
    virtual void setPosition(float x, float y);
    engine::Array* getChildren() const override;
    bool getIsVisible() const override;
    void setIsVisible(bool visible) override;
    const engine::Point& getAnchorPoint() const override;
    void setAnchorPoint(const engine::Point& anchor) override;
    const engine::Size& getContentSize() const override;
    void setContentSize(const engine::Size& size) override;
    int getTag() const override;
    void setTag(int tag) override;
    // Engine nodes are not accepted as children: these do nothing.
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // The layer's drawing, then the background colour over the content rectangle
    // (0, 0, width, height) when its alpha is not 0. Derived widgets call this first.
    void draw() override;
    // Touch report, the engine visit, then the clip state handed to the children when
    // they changed.
    void visit() override;
    void setIsTouchEnabled(bool enabled) override;
    // The layer's touch-enabled flag (spelled as scripts know it).
    bool getIsTouchenabled() const;

    // --- toolkit operations ---
    virtual const engine::Color4B& getBackgroundColor() const;
    virtual void setBackgroundColor(const engine::Color4B& color);
    // Once only: false on a second call, changing nothing. Sets the content size to the
    // director's window size (points) without running overrides of setContentSize, makes
    // the node position itself by its anchor, anchor (0, 0), position (0, 0).
    virtual bool init();
    virtual const TzRuntimeClass* getRuntimeClass() const;
    // Add with the child's current z-order and tag / with its current tag; all three end
    // in the three-argument form, which adds through the engine node and marks the
    // children dirty so the clip state reaches the child. Null children are ignored.
    virtual void addChild(TzNode* child);
    virtual void addChild(TzNode* child, int zOrder);
    virtual void addChild(TzNode* child, int zOrder, int tag);
    using engine::Layer::getChildByTag;
    using engine::Layer::removeChild;
    virtual void removeChild(TzNode* child, bool cleanup);
    void removeChildByTag(int tag, bool cleanup) override;
    // Null when no child has the tag or the child is not a toolkit node.
    virtual TzNode* getChildByTag(int tag);

    // Opacity as scripts give it: any number, rounded and clamped to 0..255 (NaN: 0).
    void setOpacityFromScript(float opacity);

    // Walks the base-record links from getRuntimeClass(); true when `record` is met.
    bool isKindOfClass(const TzRuntimeClass* record) const;

    // Copies `size` bytes; null data or size 0 keeps the previous blob.
    void setScriptContent(const void* data, unsigned size);
    // The stored blob (owned by the node) and its length; null and 0 when none.
    void getScriptContent(void** data, unsigned& size) const;

    // Schedules the orphan check again (a factory of a node whose constructor cancelled it);
    // nothing when it is pending.
    void scheduleCleanupIfNotBeAdded();
    // Cancels the pending orphan check, for nodes kept deliberately without a parent.
    void undoCleanupIfNotBeAdded();
    // The orphan check itself: cancels the pending one, then runs cleanup() when the node
    // has no parent. The node lives at least until the autorelease pool drains.
    void doCleanupIfNotBeAdded(float dt);

    // Tags from the topmost ancestor below the running base scene's UI node down to
    // `node`, joined by "-" ("7-3"); "" for null, for the UI node itself and when no base
    // scene runs. A node not below the UI node lists every tag up to the scene.
    static TzString getUIlist(TzNode* node);

    // Clip state handed down by visit; widgets that take part in clipping ignore a touch
    // beginning outside m_clipRect (world points) while m_bClip is set.
    bool m_bChildrenDirty = false;
    bool m_bClip = false;
    engine::Rect m_clipRect;

protected:
    // True when the clip state lets a touch at `worldPoint` through.
    bool isTouchInsideClip(const engine::Point& worldPoint) const;

private:
    engine::Color4B m_tBackgroundColor;
    unsigned char* m_pScriptContent = nullptr;
    unsigned m_uScriptContentSize = 0;
    bool m_bInitialized = false;
    bool m_bOrphanCheckPending = false;

    friend class OrphanChecks;
};

}  // namespace TzEngine
