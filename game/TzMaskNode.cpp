/*
 * Covers an area with rectangles that leave the holes free, and uses the same rectangles for
 * drawing and for touches. Holes and background pieces live in two lists that share one id
 * counter. Adding a hole cuts the pieces it meets into smaller ones; a resize starts again from
 * one full piece and replays the stored holes. Touch handlers look at the holes first and then at
 * the pieces, and claim a touch by emptying its set.
 */
#include "game/TzMaskNode.h"

#include "core/TzDraw.h"
#include "engine/base/Redraw.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"

namespace TzEngine {

TzMaskNode* TzMaskNode::create() {
    TzMaskNode* node = new TzMaskNode();
    node->autorelease();
    // The plain constructor gave up the orphan check (see below); an auto-released node
    // needs it again to live until the next tick.
    node->scheduleCleanupIfNotBeAdded();
    return node->init() ? node : nullptr;
}

TzMaskNode::TzMaskNode() {
    // Scripts own what `new` gives them and free it directly (`delete`, collectors), so the
    // scheduler must not hold a reference of its own to this node.
    undoCleanupIfNotBeAdded();
    // Leaves the lists and the counter in a valid state even if init is never called.
    removeAllRect();
}

TzMaskNode::~TzMaskNode() {
    // Only a direct delete from a script reaches here while a parent, the scheduler or the
    // action manager still holds the node: let go of them before the memory goes.
    if (getParent()) {
        removeFromParentAndCleanup(true);
    } else {
        stopAllActions();
        unscheduleAllSelectors();
    }
}

bool TzMaskNode::init() {
    if (!TzNode::init()) return false;
    setIsTouchEnabled(true);
    addFullPiece();
    return true;
}

// Only appends; callers that want a single piece clear the list first.
void TzMaskNode::addFullPiece() {
    const engine::Size& size = getContentSize();
    maskInfo piece;
    piece.kind = 0;
    piece.id = m_nId++;
    piece.rect = engine::Rect(0, 0, size.width, size.height);
    m_backgrounds.push_back(piece);
    engine::requestRedraw();
}

void TzMaskNode::removeAllRect() {
    m_masks.clear();
    m_backgrounds.clear();
    // Restarting is possible because both lists are empty, so no old id can clash.
    m_nId = 0;
    addFullPiece();
}

void TzMaskNode::setContentSize(const engine::Size& size) {
    TzNode::setContentSize(size);
    // Pieces already cut for the old size cannot be stretched, so they are dropped and cut anew.
    m_backgrounds.clear();
    addFullPiece();
    // splitBy changes only the background list, so walking the holes and passing a reference to
    // one is fine.
    for (const maskInfo& hole : m_masks) splitBy(hole.rect);
}

void TzMaskNode::addMaskRect(const engine::Rect& rect, const engine::Color4B& colour) {
    maskInfo hole;
    hole.kind = 1;
    hole.id = m_nId++;
    hole.colour = colour;
    hole.rect = rect;
    m_masks.push_back(hole);
    splitBy(rect);
    engine::requestRedraw();
}

// Replaces each piece that meets the hole with up to four pieces around it. Piece (0, 0, 100, 100)
// and hole (20, 30, 40, 10) give (0, 40, 100, 60) above, (0, 0, 20, 40) left, (60, 0, 40, 40)
// right and (20, 0, 40, 30) below.
void TzMaskNode::splitBy(const engine::Rect& r) {
    // Changes are collected first, since erasing or appending inside the loop would invalidate its
    // iterator and the references into the list.
    std::vector<int> removed;
    std::vector<engine::Rect> pieces;
    const float rMaxX = r.getMaxX(), rMaxY = r.getMaxY();
    for (const maskInfo& piece : m_backgrounds) {
        const engine::Rect& p = piece.rect;
        if (!p.intersectsRect(r)) continue;
        removed.push_back(piece.id);
        const float pMaxX = p.getMaxX(), pMaxY = p.getMaxY();
        const float px = p.origin.x, py = p.origin.y, rx = r.origin.x, ry = r.origin.y;
        if (pMaxY > rMaxY) {
            pieces.emplace_back(px, rMaxY, p.size.width, pMaxY - rMaxY);
            if (rMaxY > py) {
                pieces.emplace_back(px, py, rx - px, rMaxY - py);
                if (rMaxX < pMaxX) pieces.emplace_back(rMaxX, py, pMaxX - rMaxX, rMaxY - py);
            }
            if (py < ry) pieces.emplace_back(rx, py, r.size.width, ry - py);
        } else {
            // Here the hole reaches the piece's top edge or passes it, so nothing is left above.
            // Piece (0, 0, 100, 100) and hole (20, 70, 40, 50) give (0, 70, 20, 30), (60, 70, 40,
            // 30) and (0, 0, 100, 70).
            if (rx > px) pieces.emplace_back(px, ry, rx - px, pMaxY - ry);
            if (pMaxX > rMaxX) pieces.emplace_back(rMaxX, ry, pMaxX - rMaxX, pMaxY - ry);
            if (py < ry) pieces.emplace_back(px, py, p.size.width, ry - py);
        }
    }
    // Looked up by id because positions shift with each erase.
    for (int id : removed) {
        for (auto it = m_backgrounds.begin(); it != m_backgrounds.end(); ++it) {
            if (it->id == id) {
                m_backgrounds.erase(it);
                break;
            }
        }
    }
    for (const engine::Rect& rect : pieces) {
        maskInfo piece;
        piece.kind = 0;
        piece.id = m_nId++;
        piece.rect = rect;
        m_backgrounds.push_back(piece);
    }
}

void TzMaskNode::draw() {
    // The plain layer drawing: the toolkit's full background fill would cover the holes.
    engine::Layer::draw();
    // Holes are painted even when the background is fully transparent.
    for (const maskInfo& hole : m_masks) TzDraw::drawRecttangle(hole.rect, hole.colour);
    const engine::Color4B& background = getBackgroundColor();
    if (background.a == 0) return;
    for (const maskInfo& piece : m_backgrounds) {
        // Skips the empty or negative pieces a split can produce, for example when a hole starts
        // left of the piece.
        if (piece.rect.size.width <= 0 || piece.rect.size.height <= 0) continue;
        TzDraw::drawRecttangle(piece.rect, background);
    }
}

void TzMaskNode::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
}

void TzMaskNode::handleTouches(engine::TouchSet* touches) {
    // One touch decides for the whole set.
    engine::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch) return;
    if (!isTouchInsideClip(touch->getLocation())) return;
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    for (const maskInfo& hole : m_masks) {
        // Holes are tested before pieces, so a point that falls in both passes through.
        if (hole.rect.containsPoint(p)) return;
    }
    if (!getIsTouchenabled()) return;
    for (const maskInfo& piece : m_backgrounds) {
        if (piece.rect.containsPoint(p)) {
            touches->removeAllObjects();
            return;
        }
    }
}

// The four phases share one path and no memory of where a touch began: one that starts in a hole
// and moves onto a piece is claimed from that move on.
void TzMaskNode::touchesBegan(engine::TouchSet* touches) {
    handleTouches(touches);
}
void TzMaskNode::touchesMoved(engine::TouchSet* touches) {
    handleTouches(touches);
}
void TzMaskNode::touchesEnded(engine::TouchSet* touches) {
    handleTouches(touches);
}
void TzMaskNode::touchesCancelled(engine::TouchSet* touches) {
    handleTouches(touches);
}

}  // namespace TzEngine
