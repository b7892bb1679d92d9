/*
 * Stacks items downwards in a vertical scroll box and turns taps into selection reports. The item
 * array gives the order; positions and tags are kept in step with it by shifting the later items
 * on insertion and removal, after which the content size is worked out again from the last item.
 * The touch handlers run on top of the scroll box's drag: a touch that begins arms the tap and the
 * end report, movement can cancel or use them, and the end of a tap looks up the item under it.
 * Reports go to the native delegate, the script handlers, or both.
 */
#include "ui/Game/src/TzListBox.h"

#include <cmath>

#include "core/TzDetectLogObject.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/input/TouchSet.h"
#include "engine/base/CallOut.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzListBox, TzScrollBox)

namespace {

// A drag that moved the content further than this is no tap.
constexpr float kTapSlop = 10;
// How far past the end the list must be pulled to report scroll-to-end.
constexpr float kEndPull = 20;

}  // namespace

TzListBox* TzListBox::boxWithWidthHeight(unsigned width, unsigned height) {
    TzListBox* box = new TzListBox();
    box->autorelease();
    return box->initWithWidthHeight(width, height) ? box : nullptr;
}

TzListBox::TzListBox() {
    // This retain is balanced by the release in the destructor.
    m_pItems = engine::Array::create();
    m_pItems->retain();
}

TzListBox::~TzListBox() {
    engine::assignRetained(m_pSelectedItem, static_cast<TzNode*>(nullptr));
    m_pItems->release();
}

TzListBoxDelegate* TzListBox::getDelegate() const {
    return m_pDelegate;
}
void TzListBox::setDelegate(TzListBoxDelegate* delegate) {
    m_pDelegate = delegate;
}

bool TzListBox::initWithWidthHeight(unsigned width, unsigned height) {
    if (!TzScrollBox::initWithWidthHeight(width, height)) return false;
    setScrollHorizontal(false);
    return true;
}

TzNode* TzListBox::itemAt(unsigned index) const {
    return static_cast<TzNode*>(m_pItems->objectAtIndex(index));
}

void TzListBox::addItem(TzNode* item) {
    insertItemAtIndex(item, itemCount());
}

void TzListBox::insertItemAtIndex(TzNode* item, unsigned index) {
    TZ_TRACE_SCOPE();
    if (item && index <= itemCount()) {
        // With the anchor at the top left, an item's y is its top edge and y minus height its
        // bottom. In a view 300 high, items of 40 and 50 sit at y 300 and 260; inserting one of 30
        // at index 1 puts it at 260 and moves the 50 to 230.
        item->setAnchorPoint(engine::Point(0, 1));
        if (index == 0) {
            item->setPosition(engine::Point(0, viewportSize().height));
        } else {
            TzNode* above = itemAt(index - 1);
            item->setPosition(
                engine::Point(0, above->getPosition().y - above->getContentSize().height));
        }
        item->setTag(int(index));
        addChild(item);
        m_pItems->insertObject(item, index);
        const float height = item->getContentSize().height;
        // The new item is already in the array at `index`, so the shift starts one after it.
        // Adding 1 to the later tags keeps them equal to the indices.
        for (unsigned i = index + 1; i < itemCount(); ++i) {
            TzNode* later = itemAt(i);
            const engine::Point& p = later->getPosition();
            later->setPosition(engine::Point(p.x, p.y - height));
            later->setTag(later->getTag() + 1);
        }
    }
    resetContentSize();
}

void TzListBox::removeItem(TzNode* item) {
    const int index = item ? m_pItems->indexOfObject(item) : -1;
    if (index >= 0) removeItemAtIndex(unsigned(index));
}

void TzListBox::removeItemAtIndex(unsigned index) {
    TZ_TRACE_SCOPE();
    if (TzNode* item = itemAt(index)) {
        const float height = item->getContentSize().height;
        // Runs while the item is still in the array, so the items to move up start at index + 1.
        // Its height was read beforehand, and their tags drop by 1 to match their coming indices.
        for (unsigned i = index + 1; i < itemCount(); ++i) {
            TzNode* later = itemAt(i);
            const engine::Point& p = later->getPosition();
            later->setPosition(engine::Point(p.x, p.y + height));
            later->setTag(later->getTag() - 1);
        }
        // The selection must not outlive the item's place in the list. It is cleared without an
        // unselected report.
        if (item == m_pSelectedItem)
            engine::assignRetained(m_pSelectedItem, static_cast<TzNode*>(nullptr));
        removeChild(item, true);
        m_pItems->removeObjectAtIndex(index);
    }
    resetContentSize();
}

void TzListBox::removeAllItems() {
    m_pItems->removeAllObjects();
    removeAllChildrenWithCleanup(true);
    engine::assignRetained(m_pSelectedItem, static_cast<TzNode*>(nullptr));
}

// Selecting from code sends no unselected report for the previous item, unlike a tap. When itemAt
// gives null the selection is cleared and nothing is reported.
void TzListBox::setSelectItem(unsigned index) {
    engine::assignRetained(m_pSelectedItem, itemAt(index));
    if (m_pSelectedItem) reportSelected(m_pSelectedItem, index);
}

unsigned TzListBox::itemCount() const {
    return m_pItems->count();
}
engine::Array* TzListBox::getItems() const {
    return m_pItems;
}
TzNode* TzListBox::getSelectedItem() const {
    return m_pSelectedItem;
}

void TzListBox::resetContentSize() {
    const engine::Size view = viewportSize();
    if (itemCount() == 0) {
        setContentSize(view);
        return;
    }
    TzNode* last = itemAt(itemCount() - 1);
    // The bottom of the last item lies below 0 once the items exceed the view. Three items of 150
    // in a view of 300 end at -150, so the content height becomes 300 + 150 = 450.
    const float bottom = last->getPosition().y - last->getContentSize().height;
    // A list that shrank keeps its height, so the user's place in it does not jump.
    if (bottom < 0) setContentSize(engine::Size(view.width, view.height - bottom));
}

void TzListBox::luaSetSelectorOnItemSelected(int handler) {
    m_itemSelectedHandler.reset(handler);
}
void TzListBox::luaSetSelectorOnItemUnSelected(int handler) {
    m_itemUnSelectedHandler.reset(handler);
}
void TzListBox::luaSetSelectorOnScrollToEnd(int handler) {
    m_scrollToEndHandler.reset(handler);
}

// The delegate is told first, then the script handler with the list's tag, the item's tag and the
// index. A false result tells the caller to stop without using the list again.
bool TzListBox::reportSelected(TzNode* item, unsigned index) {
    const int itemTag = item->getTag();  // the delegate may remove the item
    if (m_pDelegate &&
        !engine::callOut(this, [&] { m_pDelegate->onItemSelected(this, item, index); }))
        return false;
    return m_itemSelectedHandler.call(this, {getTag(), itemTag, index});
}

bool TzListBox::reportUnSelected(TzNode* item, unsigned index) {
    const int itemTag = item->getTag();
    if (m_pDelegate &&
        !engine::callOut(this, [&] { m_pDelegate->onItemUnSelected(this, item, index); }))
        return false;
    return m_itemUnSelectedHandler.call(this, {getTag(), itemTag, index});
}

void TzListBox::touchesBegan(engine::TouchSet* touches) {
    // The base class goes first because it decides whether this touch starts a drag; the start
    // position is then recorded for the tap test.
    TzScrollBox::touchesBegan(touches);
    if (!m_bDragging) return;
    m_bTapPossible = true;
    m_bEndNotReported = true;
    m_beginContainerPosition = m_pContainer->getPosition();
}

void TzListBox::touchesMoved(engine::TouchSet* touches) {
    TzScrollBox::touchesMoved(touches);
    if (!m_bDragging) return;
    const engine::Point& position = m_pContainer->getPosition();
    // Measures how far the content moved, not the finger. Once cancelled, the tap stays cancelled
    // until another touch begins, even if the content returns to its start.
    if (std::fabs(position.x - m_beginContainerPosition.x) > kTapSlop ||
        std::fabs(position.y - m_beginContainerPosition.y) > kTapSlop)
        m_bTapPossible = false;
    // With a view of 300 and content of 450 the end is reached at y 150, so the report comes above
    // 170. It comes at most once per touch, as touchesBegan alone arms it again.
    if (m_bEndNotReported && position.y + viewportSize().height > m_contentSize.height + kEndPull) {
        // Marked first: a handler that adds items must not see a second report.
        m_bEndNotReported = false;
        if (!m_scrollToEndHandler.call(this, {getTag()})) return;
        if (m_pDelegate) engine::callOut(this, [&] { m_pDelegate->onScrollToEnd(this); });
    }
}

void TzListBox::touchesEnded(engine::TouchSet* touches) {
    // With no delegate and no item handler there is nobody to tell, so a tap is left to the scroll
    // box and the selection does not change.
    const bool selecting = m_bDragging && m_bTapPossible && itemCount() > 0 &&
                           (m_pDelegate || m_itemSelectedHandler || m_itemUnSelectedHandler);
    if (!selecting) {
        TzScrollBox::touchesEnded(touches);
        return;
    }
    // A tap neither coasts nor ends the drag: the content has not moved enough to matter,
    // and the next touch to begin clears the drag.
    engine::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch) return;
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    const float containerY = m_pContainer->getPosition().y;
    const float width = viewportSize().width;
    for (unsigned i = 0; i < itemCount(); ++i) {
        TzNode* item = itemAt(i);
        const float height = item->getContentSize().height;
        // Item positions are relative to the container, so its y is added to compare with the
        // touch. An item with its top at 260 and a height of 50, with the container at 20, covers
        // 230 to 280. The band spans the whole view width, so a tap beside a narrow item still
        // counts.
        const engine::Rect band(0, item->getPosition().y - height + containerY, width, height);
        if (!band.containsPoint(p)) continue;
        // Tapping the selected item again reports it unselected and then selected. Its index is
        // looked up afresh because insertions or removals may have moved it since it was chosen.
        if (TzNode* previous = m_pSelectedItem) {
            const int j = m_pItems->indexOfObject(previous);
            if (!reportUnSelected(previous, unsigned(j))) return;
        }
        // Set before the report, so a callback that asks for the selected item gets the new one.
        engine::assignRetained(m_pSelectedItem, item);
        reportSelected(item, i);
        return;
    }
}

}  // namespace TzEngine
