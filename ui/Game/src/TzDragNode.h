// TzDragNode: a node with an optional nine-patch frame around its content and an optional
// long-press drag and drop.
//
// Frame: setFrameWithFile / setFrameType load a TzPoint9Atlas (owned) sized to the whole
// content rectangle and kept in step with setContentSize; it is drawn over the background
// colour only while setFrameVisibled(true).
//
// Dragging (off by default; setDragEnabled is the touch-enabled flag): the node is a
// standard touch delegate of priority kWidgetTouchPriority that takes part in clipping.
//  - A touch beginning inside the content rectangle, while no drag node is pressed or
//    dragged, makes this node the current one and starts a 0.5 s long-press timer.
//  - If the node moves in the world meanwhile (its list scrolled), the press is dropped.
//  - At 0.5 s the node is lifted: it leaves its parent and goes onto the running base
//    scene's UI node (z-order and tag 2147483647), 10 points up and to the left of where
//    its anchor was, scales to 1.5 in 0.2 s and follows the finger. The delegate's
//    onDragBegin and the drag-begin handler (called with the home tag) are told.
//  - On release (or cancel) it goes back to its home parent with its home z-order, tag and
//    position, at scale 1; onDragEnd gets the drop position (the node's position on the UI
//    node when released) and the drag-end handler gets (tag, drop x, drop y) as integers.
//  While dragged and visible the node removes every touch that begins, so other fingers
//  reach nothing. Only one drag node is pressed or dragged at a time (module-wide).
//
// Without a running base scene the long press still scales the node in place and the
// release puts it back into its home parent.
//
// Ownership: node() returns an auto-released node. The delegate is not owned. The script
// handlers are owned and released when replaced or when the node dies. While dragged the
// node holds a reference to its home parent. Sizes and positions are in points. Main
// thread only.
#pragma once

#include "ui/Game/src/TzNode.h"
#include "engine/lua/ScriptHandler.h"

namespace TzEngine {

class TzDragNode;
class TzPoint9Atlas;

// Native listener of a drag node.
class TzDragNodeDelegate {
public:
    virtual ~TzDragNodeDelegate() = default;
    virtual void onDragBegin(TzDragNode* node) = 0;
    // `drop`: the node's position on the UI node when it was released, points.
    virtual void onDragEnd(TzDragNode* node, const engine::Point& drop) = 0;
};

class TzDragNode : public TzNode {
    DECLARE_TZ_CLASS(TzDragNode)

    // Drag states.
    enum : unsigned char { kDragIdle = 0, kDragWaiting = 1, kDragDragging = 2 };
    // Tag of the scale action run when the node is lifted.
    static constexpr int kLiftActionTag = 0x5444;

    // Full-screen size from TzNode::init; null when init fails.
    static TzDragNode* node();

    TzDragNode();
    ~TzDragNode() override;

    virtual TzDragNodeDelegate* getDelegate() const;
    virtual void setDelegate(TzDragNodeDelegate* delegate);

    // The touch-enabled flag.
    void setDragEnabled(bool enabled);
    bool getDragEnabled() const;

    // Full paths. Drops the current frame, then loads the new one; when that fails the
    // node has no frame.
    void setFrameWithFile(const char* image, const char* description);
    // EnumFrameType (ui/Game/src/TzUiConstants.h): resolves the skin's two files under
    // "kernal/" through TzPath; when either is missing, or for EnumFrameTypeNone and
    // unknown types, the current frame is kept.
    void setFrameType(unsigned char type);
    void setFrameVisibled(bool visible);
    bool getFrameVisibled() const;
    // The frame, null when none; owned by the node.
    TzPoint9Atlas* getFrame() const { return m_pFrame; }

    // Script handlers: the previous one is released.
    void luaSetSelectorOnDragBegin(int handler);
    void luaSetSelectorOnDragEnd(int handler);

    // The long-press timer callback: lifts the node.
    void anchorTouchStatus(float dt);

    unsigned char getDragState() const { return m_ucDragState; }
    // The drag node currently pressed or dragged, null when none.
    static TzDragNode* getCurrentNode();

    void setContentSize(const engine::Size& size) override;
    void draw() override;

    void registerWithTouchDispatcher() override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;
    void touchesCancelled(engine::TouchSet* touches) override;

private:
    void layoutFrame();
    engine::Point positionInWorld() const;

    TzDragNodeDelegate* m_pDelegate = nullptr;
    engine::ScriptHandler m_dragBeginHandler;
    engine::ScriptHandler m_dragEndHandler;
    bool m_bPressPending = false;
    bool m_bFrameVisible = false;
    unsigned char m_ucDragState = kDragIdle;
    engine::Point m_tHomePosition;
    engine::Point m_tLastTouch;             // view points, y down
    engine::Node* m_pHomeParent = nullptr;  // retained while dragged
    int m_nHomeTag = 0;
    int m_nHomeZOrder = 0;
    TzPoint9Atlas* m_pFrame = nullptr;  // owned
    engine::Point m_tPressReference;    // world points
};

}  // namespace TzEngine
