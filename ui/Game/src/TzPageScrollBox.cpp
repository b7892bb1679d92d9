/*
 * Turns a scroll box into a paged one in which every child counts as a page and the end of a drag
 * sets the offset to a page boundary. The base class follows the finger, while this class
 * remembers where the touch and the offset began. At the end it compares the snapped offset with
 * that start to tell the delegate and then the script handler which way the box went. A parallel
 * array of flags records which pages are still to be selected for the first time.
 */
#include "ui/Game/src/TzPageScrollBox.h"

#include <cmath>
#include <vector>

#include "core/TzDetectLogObject.h"
#include "engine/base/Array.h"
#include "engine/input/TouchSet.h"
#include "engine/base/CallOut.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzPageScrollBox, TzScrollBox)

namespace {

using Flag = TzNumber<bool>;

// The boundary a drag that ended at offset `o` snaps to along one axis of page length
// `page` and content length `content`; `forward` when the finger did not move back.
float snap(float o, float page, float content, bool forward) {
    const int whole = int(page);
    // A page shorter than one point cannot be divided by, so the offset is kept.
    if (whole == 0) return o;
    // Integer remainder with the sign of the offset, as the threshold tests expect.
    const int r = int(o) % whole;
    if (r == 0) return o;
    const float pages = std::trunc(o / page);
    // Going forward, more than a quarter page turns the page. With page 320 and content 960,
    // offset 100 goes to 320 and offset 60 back to 0. On the last page there is nothing to turn
    // to: offset 750 returns to 640.
    if (forward) {
        if (r > page / 4 && o < content - page) return (pages + 1) * page;
        return pages * page;
    }
    // Going back, the offset must fall below three quarters of the page to reach its start. With
    // page 320, offset 500 (remainder 180) goes to 320, while 600 (remainder 280) returns to 640.
    // An offset dragged below 0 comes back to 0.
    if (r < page * 3 / 4 && o > 0) return pages * page;
    if (o < 0) return 0;
    return (pages + 1) * page;
}

}  // namespace

TzPageScrollBox* TzPageScrollBox::boxWithWidthHeight(unsigned width, unsigned height) {
    TzPageScrollBox* box = new TzPageScrollBox();
    box->autorelease();
    return box->initWithWidthHeight(width, height) ? box : nullptr;
}

TzPageScrollBox::TzPageScrollBox() {
    m_firstSelectedFlags = engine::Array::create();
    m_firstSelectedFlags->retain();
}

TzPageScrollBox::~TzPageScrollBox() {
    m_firstSelectedFlags->release();
}

bool TzPageScrollBox::initWithWidthHeight(unsigned width, unsigned height) {
    if (!TzScrollBox::initWithWidthHeight(width, height)) return false;
    m_pageSize = engine::Size(float(width), float(height));
    return true;
}

const engine::Size& TzPageScrollBox::getPageSize() const {
    return m_pageSize;
}
void TzPageScrollBox::setPageSize(const engine::Size& size) {
    m_pageSize = size;
}
TzPageScrollBoxDelegate* TzPageScrollBox::getDelegate() const {
    return m_pDelegate;
}
// The pointer is stored without a retain, so the delegate must outlive the box or be set to null
// first.
void TzPageScrollBox::setDelegate(TzPageScrollBoxDelegate* delegate) {
    m_pDelegate = delegate;
}

// Both values are cut to whole numbers and the division drops the rest: offset 639 with page 320
// is still page 1. When horizontal scrolling is on, the vertical offset plays no part.
int TzPageScrollBox::getPageIndex() const {
    const int offset = m_bScrollHorizontal ? int(m_offset.x) : int(m_offset.y);
    const int page = m_bScrollHorizontal ? int(m_pageSize.width) : int(m_pageSize.height);
    return page == 0 ? 0 : offset / page;
}

unsigned TzPageScrollBox::getPageCount() const {
    engine::Array* children = getChildren();
    return children ? children->count() : 0;
}

// A page without a flag counts as not selected yet.
bool TzPageScrollBox::isPageFirstTimeSelected(unsigned index) const {
    const Flag* flag = static_cast<Flag*>(m_firstSelectedFlags->objectAtIndex(index));
    return flag ? flag->getNumber() : true;
}

// Makes the page count as never selected again.
void TzPageScrollBox::canclePageSelectedFlag(unsigned index) {
    setPageIndexSelected(index, true);
}

void TzPageScrollBox::setPageIndexSelected(unsigned index, bool firstTime) {
    if (Flag* flag = static_cast<Flag*>(m_firstSelectedFlags->objectAtIndex(index)))
        flag->setNumber(firstTime);
}

// Includes the spare flags made by addChild, so this can exceed the page count.
unsigned TzPageScrollBox::getPageFlagCount() const {
    return m_firstSelectedFlags->count();
}

void TzPageScrollBox::addChild(TzNode* child, int zOrder, int tag) {
    TzScrollBox::addChild(child, zOrder, tag);
    const unsigned pages = getPageCount();
    unsigned flags = m_firstSelectedFlags->count();
    if (flags < pages) {
        // Flags grow ahead of the pages by doubling: the first page makes 2 flags, the third makes
        // 4.
        const unsigned grown = flags == 0 ? 2 : flags * 2;
        for (; flags < grown; ++flags) m_firstSelectedFlags->addObject(Flag::number(true));
    }
    // The first page is on show as soon as it exists.
    if (pages == 1) setPageIndexSelected(0, false);
}

void TzPageScrollBox::removeChild(TzNode* child, bool cleanup) {
    // The flag is found from the child's position, not its place in the child array: at 640 with
    // page 320 it is flag 2. Removing it moves later flags down by one. This must come before the
    // base call, which may release the child.
    if (child) {
        const bool horizontal = m_bScrollHorizontal;
        const float page = horizontal ? m_pageSize.width : m_pageSize.height;
        const float along = horizontal ? child->getPosition().x : child->getPosition().y;
        // A child before the first page or an empty page size has no flag to drop.
        if (page != 0 && along >= 0) {
            const double index = std::floor(double(along) / double(page));
            // Compared as double, so an index too large for unsigned is rejected before the cast.
            if (index < double(m_firstSelectedFlags->count()))
                m_firstSelectedFlags->removeObjectAtIndex(unsigned(index));
        }
    }
    TzScrollBox::removeChild(child, cleanup);
}

void TzPageScrollBox::removeAllChildrenWithCleanup(bool cleanup) {
    TzScrollBox::removeAllChildrenWithCleanup(cleanup);
    // With no flags left, the next child added starts again as a first page.
    m_firstSelectedFlags->removeAllObjects();
}

void TzPageScrollBox::luaSetSelectorOnScrollToPrevious(int handler) {
    m_scrollToPreviousHandler.reset(handler);
}

void TzPageScrollBox::luaSetSelectorOnScrollToNext(int handler) {
    m_scrollToNextHandler.reset(handler);
}

void TzPageScrollBox::touchesBegan(engine::TouchSet* touches) {
    TzScrollBox::touchesBegan(touches);
    // The base class decides whether this touch starts a drag; without one the start values stay
    // untouched.
    if (!m_bDragging) return;
    m_beginTouch = m_lastTouch;
    m_beginOffset = m_offset;
}

void TzPageScrollBox::touchesMoved(engine::TouchSet* touches) {
    TzScrollBox::touchesMoved(touches);
}

void TzPageScrollBox::touchesEnded(engine::TouchSet* touches) {
    TZ_TRACE_SCOPE();
    // The snap replaces the scroll box's coasting; the drag flag stays set until the next
    // touch begins.
    if (!m_bDragging || !touches) return;
    engine::Touch* touch = touches->anyObject();
    if (!touch) return;
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    // Forward means the finger did not move right, or did not move down for the vertical axis. A
    // finger that ends where it began counts as forward on both.
    const bool forwardX = !(p.x > m_beginTouch.x);
    const bool forwardY = !(p.y < m_beginTouch.y);
    float x = snap(m_offset.x, m_pageSize.width, m_contentSize.width, forwardX);
    float y = snap(m_offset.y, m_pageSize.height, m_contentSize.height, forwardY);
    if (!m_bScrollHorizontal) x = 0;
    if (!m_bScrollVertical) y = 0;
    setOffset(engine::Point(x, y));

    // The delegate and the handlers may drop the last reference to the box.
    const bool forward = x > m_beginOffset.x || y > m_beginOffset.y;
    // Snapping back to the starting offset reports nothing. If one axis grew and the other shrank,
    // forward wins.
    if (!forward && !(x < m_beginOffset.x || y < m_beginOffset.y)) return;
    if (m_pDelegate && !engine::callOut(this, [&] {
            if (forward)
                m_pDelegate->onPageScrollToNext(this);
            else
                m_pDelegate->onPageScrollToPrevious(this);
        }))
        return;
    // A false result ends the method before another member is touched, as after the delegate call
    // above.
    if (!(forward ? m_scrollToNextHandler : m_scrollToPreviousHandler).call(this, {getTag()}))
        return;
    // The flag is cleared after the callbacks, so during them isPageFirstTimeSelected can still
    // tell a first visit. A negative page must be skipped, because it would turn into a huge
    // unsigned index.
    const int page = getPageIndex();
    if (page >= 0) setPageIndexSelected(unsigned(page), false);
}

// A cancelled drag snaps and reports like a finished one. The qualified call bypasses any override
// of touchesEnded in a derived class.
void TzPageScrollBox::touchesCancelled(engine::TouchSet* touches) {
    TzPageScrollBox::touchesEnded(touches);
}

}  // namespace TzEngine
