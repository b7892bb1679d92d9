/*
 * Wraps node geometry calls in null-tolerant functions with whole-number arguments where scripts
 * pass pixels-like counts, and finds nodes by walking a path of tags.
 */
#include "ui/Game/src/TzNodeGeometry.h"

#include <cstring>

#include "core/TzString.h"
#include "engine/scene/actions/ActionInterval.h"
#include "ui/Game/src/TzNode.h"

namespace TzEngine {

void setPos(TzNode* node, int x, int y) {
    if (node) node->setPosition(float(x), float(y));
}

void setSize(TzNode* node, int width, int height) {
    if (node) node->setContentSize(engine::Size(float(width), float(height)));
}

void setAP(TzNode* node, float x, float y) {
    if (node) node->setAnchorPoint(engine::Point(x, y));
}

engine::Size getNSzie(TzNode* node) {
    return node ? node->getContentSize() : engine::Size();
}

engine::Point getPos(TzNode* node) {
    return node ? node->getPosition() : engine::Point();
}

// Only places the child and does not attach it. A 101 x 51 parent gives the position (50, 25).
void centerToNode(TzNode* parent, TzNode* child) {
    if (!parent || !child) return;
    const engine::Size size = parent->getContentSize();
    child->setAnchorPoint(engine::Point(0.5f, 0.5f));
    child->setPosition(float(int(size.width / 2)), float(int(size.height / 2)));
}

TzNode* uiByStrAPare(const char* path, TzNode* start) {
    TzNode* node = start;
    if (!path || !*path) return node;
    const char* part = path;
    while (true) {
        // Each round reads one tag up to the next '_' or the end of the text and goes one level
        // down. With "3_12", the first round moves to child 3 and the second returns its child 12.
        const char* end = std::strchr(part, '_');
        int tag = TzString(part, end ? int(end - part) : int(std::strlen(part))).toInt();
        if (tag == -1) return nullptr;
        // With a null start the path is still read, but the result is null.
        if (node) {
            node = node->getChildByTag(tag);
            if (!node) return nullptr;
        }
        if (!end) return node;
        part = end + 1;
    }
}

void moveTo(TzNode* node, int x, int y, float duration) {
    if (node) node->runAction(engine::MoveTo::create(duration, engine::Point(float(x), float(y))));
}

}  // namespace TzEngine
