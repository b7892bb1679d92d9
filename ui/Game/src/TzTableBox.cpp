/*
 * Keeps tables side by side, one viewport width apart, and finds them by a tag equal to their page
 * index. Adding takes the number of children as the next index, which works only while the tags
 * run from 0 without gaps. Removal therefore shifts the tags and positions of the later tables,
 * and both operations resize the scrollable content to match.
 */
#include "ui/Game/src/TzTableBox.h"

#include <vector>

#include "ui/Game/src/TzTable.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzTableBox, TzPageScrollBox)

TzTableBox* TzTableBox::boxWithWidthHeight(unsigned width, unsigned height) {
    TzTableBox* box = new TzTableBox();
    box->autorelease();
    return box->initWithWidthHeight(width, height) ? box : nullptr;
}

bool TzTableBox::initWithWidthHeight(unsigned width, unsigned height) {
    if (!TzPageScrollBox::initWithWidthHeight(width, height)) return false;
    m_tableHeight = height;
    setScrollVertical(false);
    return true;
}

void TzTableBox::addTable(TzTable* table) {
    ENGINE_FAIL_COND(!table, "TzTableBox::addTable: null table");
    engine::Array* children = getChildren();
    const unsigned n = children ? children->count() : 0;
    const engine::Size box = viewportSize();
    table->setTag(int(n));
    // With two tables present and a width of 320, the new one gets tag 2 and x 640, and the
    // content becomes 960 wide.
    table->setPosition(float(n) * box.width, 0);
    addChild(table, table->getZOrder(), int(n));
    setContentSize(engine::Size(float(n + 1) * box.width, box.height));
}

TzTable* TzTableBox::getTableByIndex(int index) {
    TzNode* child = getChildByTag(index);
    if (!child || !child->isKindOfClass(&TzTable::classTzTable)) return nullptr;
    return static_cast<TzTable*>(child);
}

void TzTableBox::removeTable(TzTable* table) {
    if (!table) return;
    const int tag = table->getTag();
    // A table that is not in this box may carry a tag used here; comparing pointers keeps that
    // page from being removed in its place.
    if (getChildByTag(tag) == table) removeTableByIndex(tag);
}

void TzTableBox::removeTableByIndex(int index) {
    TzNode* table = getChildByTag(index);
    if (!table) return;
    table->removeFromParentAndCleanup(true);
    engine::Array* children = getChildren();
    const unsigned remaining = children ? children->count() : 0;
    if (remaining == 0) return;
    const engine::Size box = viewportSize();
    setContentSize(engine::Size(float(remaining) * box.width, box.height));
    for (engine::Ref* object : *children) {
        TzNode* other = dynamic_cast<TzNode*>(static_cast<engine::Node*>(object));
        // Pages before the removed one stay put. Removing index 1 of four pages 320 wide turns
        // tags 2 and 3 into 1 and 2 and moves them from x 640 and 960 to 320 and 640.
        if (!other || other->getTag() <= index) continue;
        other->setTag(other->getTag() - 1);
        const engine::Point& at = other->getPosition();
        other->setPosition(at.x - box.width, at.y);
    }
}

void TzTableBox::removeAllTables() {
    removeAllChildrenWithCleanup(true);
    const engine::Size box = viewportSize();
    setContentSize(box);
}

}  // namespace TzEngine
