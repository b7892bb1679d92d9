// TzPageScrollBox: a scroll box whose content is a row or column of equal pages.
//
// When a drag ends the offset snaps to a page boundary instead of coasting: a drag
// forward (the finger moved left, or up) goes on to the next page once the offset is more
// than a quarter page past a boundary, a drag back returns to the previous page once it is
// more than a quarter page before the next boundary; the box then glides there (clamped,
// 0.3 s). A page change is reported to the delegate and to the script handlers (argument:
// the box's tag), and the page reached is marked as selected.
//
// Each page has a first-time-selected flag, true until the page is reached, so scripts can
// fill pages lazily. Flags are kept per child of the container (each child is a page):
// they grow as pages are added (page 0 counts as selected as soon as it exists) and go
// with the page a child sits on when it is removed.
//
// Ownership: boxWithWidthHeight returns an auto-released box; the delegate is not owned;
// the script handlers and the flags are owned. Units: points. Main thread only.
#pragma once

#include "ui/Game/src/TzScrollBox.h"
#include "ui/Game/src/TzNumber.h"
#include "engine/lua/ScriptHandler.h"
#include "engine/base/Ref.h"

namespace engine {
class Array;
}

namespace TzEngine {

class TzPageScrollBox;

// Native listener of page changes made by the user.
class TzPageScrollBoxDelegate {
public:
    virtual ~TzPageScrollBoxDelegate() = default;
    virtual void onPageScrollToPrevious(TzPageScrollBox* box) = 0;
    virtual void onPageScrollToNext(TzPageScrollBox* box) = 0;
};

class TzPageScrollBox : public TzScrollBox {
    DECLARE_TZ_CLASS(TzPageScrollBox)

    // Pages of width x height points (the viewport); null when the box cannot be built.
    static TzPageScrollBox* boxWithWidthHeight(unsigned width, unsigned height);

    TzPageScrollBox();
    ~TzPageScrollBox() override;

    virtual const engine::Size& getPageSize() const;
    virtual void setPageSize(const engine::Size& size);
    virtual TzPageScrollBoxDelegate* getDelegate() const;
    // Not owned; null removes it.
    virtual void setDelegate(TzPageScrollBoxDelegate* delegate);

    // The scroll box's initialisation; the page size becomes (width, height).
    bool initWithWidthHeight(unsigned width, unsigned height) override;

    // The page the offset lies in: int(offset x) / int(page width) while horizontal
    // scrolling is on, otherwise the same with y and the height; 0 for an empty page size.
    int getPageIndex() const;
    // Number of children of the container.
    unsigned getPageCount() const;
    // True while the page has not been reached; true for an index beyond the flags.
    bool isPageFirstTimeSelected(unsigned index) const;
    // Marks the page as not yet reached (nothing for an index beyond the flags).
    void canclePageSelectedFlag(unsigned index);
    // Sets the page's flag when the index is within the flags.
    void setPageIndexSelected(unsigned index, bool firstTime);
    // Number of flags held (at least the page count, grown in steps of doubling).
    unsigned getPageFlagCount() const;

    using TzScrollBox::addChild;
    // Adds the page to the container and grows the flags to cover it.
    void addChild(TzNode* child, int zOrder, int tag) override;
    // Drops the flag of the page the child sits on (by its position), then removes it.
    void removeChild(TzNode* child, bool cleanup) override;
    // The scroll box's removal, then every flag.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Script handlers (0 = none); the previous one is released.
    void luaSetSelectorOnScrollToPrevious(int handler);
    void luaSetSelectorOnScrollToNext(int handler);

    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;
    void touchesCancelled(engine::TouchSet* touches) override;

protected:
    engine::Size m_pageSize;
    TzPageScrollBoxDelegate* m_pDelegate = nullptr;
    engine::Point m_beginTouch;
    engine::Point m_beginOffset;
    engine::ScriptHandler m_scrollToPreviousHandler;
    engine::ScriptHandler m_scrollToNextHandler;
    engine::Array* m_firstSelectedFlags = nullptr;  // of TzNumber<bool>, retained
};

}  // namespace TzEngine
