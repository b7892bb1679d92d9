// TzMultiPage: a tabbed container. Each page added (any toolkit node) gets a tab button
// along the top edge; tapping a tab shows its page, hides the others and restyles the
// tabs (the current tab image drawn above the other tabs' image).
//
// Two looks (EnumMultiPageType, ui/Game/src/TzUiConstants.h): large tabs placed from a fixed left
// margin of trunc(145 x ui scale x) and small tabs centred, each with its pair of images
// "kernal/multi-page-<large|small>-<current|other>.png" resolved through TzPath. The
// tabs are laid out from the other-tab image's width (points, truncated) each time a
// page is added or the content size changes; when that image does not resolve or load
// the tabs keep their positions.
//
// Tab buttons carry the tag kTabTagBase + page index (the first tab 10086); they are not
// found by getChildByTag, which looks among the pages.
//
// Each of the first five pages has a first-time-selected flag, true until the page is
// selected (the first page added counts as selected), so scripts can fill a page lazily.
//
// Ownership: pageWithType returns an auto-released container; pages and tabs are its
// children and also retained in its arrays. The delegate is not owned; the script handler
// is owned and released when replaced or when the container dies. Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"
#include "engine/lua/ScriptHandler.h"
#include "ui/Game/src/TzUiConstants.h"

namespace engine {
class Array;
}

namespace TzEngine {

class TzButton;
class TzMultiPage;

// Native listener of page selections.
class TzMultiPageDelegate {
public:
    virtual ~TzMultiPageDelegate() = default;
    virtual void onMultiPageSelected(TzMultiPage* multiPage, unsigned index) = 0;
};

class TzMultiPage : public TzNode {
    DECLARE_TZ_CLASS(TzMultiPage)

    // Tag of the tab of page i is kTabTagBase + i.
    static constexpr int kTabTagBase = 10086;
    static constexpr unsigned kFlagCount = 5;

    // Auto-released container of `type`; null when init fails.
    static TzMultiPage* pageWithType(unsigned type);

    TzMultiPage();
    ~TzMultiPage() override;

    virtual TzMultiPageDelegate* getDelegate() const;
    // Not owned; null removes it.
    virtual void setDelegate(TzMultiPageDelegate* delegate);
    // TzNode::init, selected index 0, the type stored. False when the node init fails.
    virtual bool initWithType(unsigned type);

    // The node size, then the tabs are placed again.
    void setContentSize(const engine::Size& size) override;
    // The first page with the tag (tabs are not searched); null when none.
    TzNode* getChildByTag(int tag) override;

    // Called with (container tag, page index) on every selection; 0 = none. The previous
    // handler is released.
    void luaSetSelectorOnPageSelected(int handler);

    // Adds the page as a child with a new tab; the first page is shown and selected, later
    // ones are added hidden. Null is ignored.
    void addPage(TzNode* page);
    // Tab titles; each form does nothing for an index beyond the tabs. The text form uses
    // the colour (253, 230, 171, 255), font size in pixels.
    void setTitleAtPage(const char* title, const char* font, float size, unsigned index);
    void setTitleAtPage(const char* image, unsigned index);
    void setTitleAtPage(const char* image, const engine::Rect& rect, unsigned index);

    // Shows page `index`, restyles the tabs and reports to the delegate and the handler;
    // nothing for an index beyond the pages.
    void selectPageWithIndex(unsigned index);
    // The selected index; -1 when there are no pages.
    int selectedPageIndex() const;
    // Null beyond the pages.
    TzNode* getPageWithIndex(unsigned index) const;
    TzNode* getCurrentPage() const;
    TzNode* getPageWithTag(int tag) const;
    // True until the page has been selected; true for indices of kFlagCount and above.
    bool isPageFirstTimeSelected(unsigned index) const;
    // Marks the page as not yet selected (indices below kFlagCount only).
    void canclePageSelectedFlag(unsigned index);

    unsigned getType() const { return m_type; }
    unsigned getPageCount() const;
    // Null beyond the tabs.
    TzButton* getTabButton(unsigned index) const;

    // A tab's click: selects the tab's page.
    void onPageSelected(engine::Node* sender);

private:
    void resetButtonsBackground();
    void resetButtonsPosition();
    void resetPage();
    const char* currentImage() const;
    const char* otherImage() const;

    TzMultiPageDelegate* m_pDelegate = nullptr;
    engine::Array* m_tabButtons = nullptr;  // retained
    unsigned m_type = EnumMultiPageTypeLarge;
    engine::Array* m_pages = nullptr;  // retained
    unsigned m_selectedIndex = 0;
    engine::ScriptHandler m_pageSelectedHandler;
    bool m_firstSelectedFlags[kFlagCount] = {true, true, true, true, true};
};

}  // namespace TzEngine
