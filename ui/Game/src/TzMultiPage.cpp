/*
 * Keeps two parallel arrays, pages and tab buttons, where the same index names a page and its tab.
 * Adding a page builds its tab, encodes the index in the tab's tag and lays the row out again. A
 * tab click decodes that tag and takes the same path as a selection made from code: the index is
 * stored, tabs and pages are refreshed from it, then the native delegate and the script handler
 * are told. Titles can be set only once the page has been added.
 */
#include "ui/Game/src/TzMultiPage.h"

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/DisplayScale.h"
#include "ui/Game/src/TzPictureTile.h"
#include "core/TzString.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/CallOut.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "core/TzDraw.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzMultiPage, TzNode)

namespace {

const engine::Color4B kTitleColour(253, 230, 171, 255);

}  // namespace

TzMultiPage* TzMultiPage::pageWithType(unsigned type) {
    // Autoreleased before init, so a failed init needs no delete here: the pool drops the object.
    TzMultiPage* multiPage = new TzMultiPage();
    multiPage->autorelease();
    return multiPage->initWithType(type) ? multiPage : nullptr;
}

TzMultiPage::TzMultiPage() {
    m_tabButtons = engine::Array::create();
    m_tabButtons->retain();
    m_pages = engine::Array::create();
    m_pages->retain();
}

TzMultiPage::~TzMultiPage() {
    for (engine::Ref* page : *m_pages) static_cast<TzNode*>(page)->cleanup();
    m_tabButtons->release();
    m_pages->release();
}

TzMultiPageDelegate* TzMultiPage::getDelegate() const {
    return m_pDelegate;
}
void TzMultiPage::setDelegate(TzMultiPageDelegate* delegate) {
    m_pDelegate = delegate;
}

bool TzMultiPage::initWithType(unsigned type) {
    // TzNode::init succeeds once per node, so a second call returns false and leaves the type and
    // selection as they were.
    if (!TzNode::init()) return false;
    m_selectedIndex = 0;
    m_type = type;
    return true;
}

void TzMultiPage::setContentSize(const engine::Size& size) {
    TzNode::setContentSize(size);
    resetButtonsPosition();
}

TzNode* TzMultiPage::getChildByTag(int tag) {
    return getPageWithTag(tag);
}

void TzMultiPage::luaSetSelectorOnPageSelected(int handler) {
    m_pageSelectedHandler.reset(handler);
}

const char* TzMultiPage::currentImage() const {
    return m_type == EnumMultiPageTypeSmall ? "kernal/multi-page-small-current.png"
                                            : "kernal/multi-page-large-current.png";
}
const char* TzMultiPage::otherImage() const {
    return m_type == EnumMultiPageTypeSmall ? "kernal/multi-page-small-other.png"
                                            : "kernal/multi-page-large-other.png";
}

void TzMultiPage::addPage(TzNode* page) {
    ENGINE_FAIL_COND(!page, "TzMultiPage::addPage: null page");
    addChild(page);
    // Tested before the page joins the array, so zero means this is the first page. It becomes
    // current without any report to the delegate or handler.
    if (m_pages->count() == 0) {
        m_selectedIndex = 0;
        m_firstSelectedFlags[0] = false;
    } else {
        page->setIsVisible(false);
    }
    m_pages->addObject(page);

    TzButton* tab = new TzButton();
    if (!tab->init()) {
        tab->release();
        ENGINE_FAIL_COND(true, "TzMultiPage::addPage: tab button init failed");
    }
    // The count already includes the new page, hence the minus one: the third page gives 10086 - 1
    // + 3 = 10088, which onPageSelected turns back into index 2.
    tab->setTag(kTabTagBase - 1 + int(m_pages->count()));
    tab->setSelectorOnButtonClicked(this, callfuncN_selector(TzMultiPage::onPageSelected));
    addChild(tab);
    // Drops the reference from new. This must follow addChild, whose reference keeps the tab alive
    // until the array retains it too.
    tab->release();
    m_tabButtons->addObject(tab);
    if (m_type == EnumMultiPageTypeSmall) tab->setTouchRectScale(1.0f, 1.5f);

    resetButtonsBackground();
    resetButtonsPosition();
}

void TzMultiPage::setTitleAtPage(const char* title, const char* font, float size, unsigned index) {
    if (TzButton* tab = getTabButton(index)) tab->setTitle(title, font, size, kTitleColour);
}
void TzMultiPage::setTitleAtPage(const char* image, unsigned index) {
    if (TzButton* tab = getTabButton(index)) tab->setTitle(image);
}
void TzMultiPage::setTitleAtPage(const char* image, const engine::Rect& rect, unsigned index) {
    if (TzButton* tab = getTabButton(index)) tab->setTitle(image, rect);
}

// Selecting the current page again is not filtered out: it refreshes and reports like any other
// selection.
void TzMultiPage::selectPageWithIndex(unsigned index) {
    if (index >= m_pages->count()) return;
    m_selectedIndex = index;
    resetButtonsBackground();
    resetPage();
    // The page is already switched when the listeners run, the delegate first. A false result from
    // either call ends the method at once, with the later steps skipped.
    if (m_pDelegate &&
        !engine::callOut(this, [&] { m_pDelegate->onMultiPageSelected(this, index); }))
        return;
    if (!m_pageSelectedHandler.call(this, {getTag(), index})) return;
    // Cleared last, so during both callbacks isPageFirstTimeSelected still answers true on a first
    // visit and a listener can fill the page then.
    if (index < kFlagCount) m_firstSelectedFlags[index] = false;
}

int TzMultiPage::selectedPageIndex() const {
    // The stored index is 0 even when empty, so the page count has to tell "none" from "first".
    return m_pages->count() == 0 ? -1 : int(m_selectedIndex);
}

TzNode* TzMultiPage::getPageWithIndex(unsigned index) const {
    return static_cast<TzNode*>(m_pages->objectAtIndex(index));
}

TzNode* TzMultiPage::getCurrentPage() const {
    return getPageWithIndex(m_selectedIndex);
}

TzNode* TzMultiPage::getPageWithTag(int tag) const {
    for (engine::Ref* object : *m_pages) {
        TzNode* page = static_cast<TzNode*>(object);
        if (page->getTag() == tag) return page;
    }
    return nullptr;
}

bool TzMultiPage::isPageFirstTimeSelected(unsigned index) const {
    return index < kFlagCount ? m_firstSelectedFlags[index] : true;
}

void TzMultiPage::canclePageSelectedFlag(unsigned index) {
    if (index < kFlagCount) m_firstSelectedFlags[index] = true;
}

unsigned TzMultiPage::getPageCount() const {
    return m_pages->count();
}

TzButton* TzMultiPage::getTabButton(unsigned index) const {
    return static_cast<TzButton*>(m_tabButtons->objectAtIndex(index));
}

void TzMultiPage::onPageSelected(engine::Node* sender) {
    if (!sender) return;
    const int index = sender->getTag() - kTabTagBase;
    // A tag below the base gives a negative index, dropped here before the cast could wrap it to a
    // huge unsigned value.
    if (index >= 0) selectPageWithIndex(unsigned(index));
}

void TzMultiPage::resetButtonsBackground() {
    const std::unique_ptr<TzString> current = findSkin("TzMultiPage", currentImage());
    const std::unique_ptr<TzString> other = findSkin("TzMultiPage", otherImage());
    const unsigned count = m_tabButtons->count();
    for (unsigned i = 0; i < count; ++i) {
        TzButton* tab = getTabButton(i);
        const bool selected = i == m_selectedIndex;
        const std::unique_ptr<TzString>& file = selected ? current : other;
        // Without a resolved skin the tab keeps its present background, but its z-order below is
        // still updated.
        if (file) tab->setBackgroundImage(file->getData());
        reorderChild(tab, selected ? 10 : 0);
    }
}

void TzMultiPage::resetButtonsPosition() {
    const unsigned count = m_tabButtons->count();
    if (count == 0) return;
    // The unselected image sets the spacing for every tab, so the row does not shift when the
    // selection changes.
    const std::unique_ptr<TzString> file = findSkin("TzMultiPage", otherImage());
    if (!file) return;
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(file->getData());
    if (!texture) return;
    const int tabWidth = int(texture->contentSize().width);
    const engine::Size& size = TzNode::getContentSize();
    const engine::Point scale = uiScale();
    float x, y;
    if (m_type == EnumMultiPageTypeSmall) {
        // Halved as an integer to start on a whole point: width 641 with three 100-point tabs
        // leaves 341, so tabs start at 170, 270 and 370. A row wider than the node starts at a
        // negative x.
        x = float(int(size.width - float(tabWidth) * float(count)) / 2);
        y = size.height - scale.y * 18;
    } else {
        x = float(int(scale.x * 145));
        y = size.height - scale.y * 16;
    }
    for (unsigned i = 0; i < count; ++i) {
        TzButton* tab = getTabButton(i);
        // Anchored at the top left, so x is the tab's left edge and y its top edge, measured down
        // from the node's height.
        tab->setAnchorPoint(engine::Point(0, 1));
        tab->setPosition(x + float(tabWidth) * float(i), y);
    }
}

void TzMultiPage::resetPage() {
    const unsigned count = m_pages->count();
    for (unsigned i = 0; i < count; ++i) getPageWithIndex(i)->setIsVisible(i == m_selectedIndex);
}

}  // namespace TzEngine
