// TzListBox: a vertical list on a scroll box.
//
// Items of any height are stacked from the top of the viewport downwards: each item is a
// child of the box's container with anchor (0, 1) (its top-left corner), x 0, and a tag
// always equal to its index. The scrollable height follows the items (it grows while the
// items reach below the viewport and is kept when they shrink, until all are removed).
// Horizontal scrolling is off.
//
// A tap (a drag whose content moved at most 10 points) on an item selects it: the
// previously selected item is reported as unselected first, then the new one as selected,
// to the delegate and to the script handlers (list tag, item tag, index). Taps select only
// while a delegate or a selection handler is set; otherwise the list coasts as a plain
// scroll box. Dragging the list more than 20 points past its end reports scroll-to-end
// once per drag (handler argument: the list's tag). No touch is claimed by the list.
//
// Ownership: boxWithWidthHeight returns an auto-released box; the items are retained by
// the item array and by the container; the delegate is not owned; the script handlers
// are owned and released when replaced or when the list dies. Units: points. Main thread
// only.
#pragma once

#include "ui/Game/src/TzScrollBox.h"
#include "engine/lua/ScriptHandler.h"

namespace engine {
class Array;
}

namespace TzEngine {

class TzListBox;

// Native listener of a list box; index is the item's position in the list.
class TzListBoxDelegate {
public:
    virtual ~TzListBoxDelegate() = default;
    virtual void onItemSelected(TzListBox* list, TzNode* item, unsigned index) = 0;
    virtual void onItemUnSelected(TzListBox* list, TzNode* item, unsigned index) = 0;
    virtual void onScrollToEnd(TzListBox* list) = 0;
};

class TzListBox : public TzScrollBox {
    DECLARE_TZ_CLASS(TzListBox)

    // A list with a viewport of width x height points; null when it cannot be built.
    static TzListBox* boxWithWidthHeight(unsigned width, unsigned height);

    TzListBox();
    ~TzListBox() override;

    virtual TzListBoxDelegate* getDelegate() const;
    // Not owned; null removes it.
    virtual void setDelegate(TzListBoxDelegate* delegate);

    // The scroll box's initialisation, then horizontal scrolling off.
    bool initWithWidthHeight(unsigned width, unsigned height) override;

    // insertItemAtIndex(item, itemCount()).
    void addItem(TzNode* item);
    // Places the item below the one before it (at the viewport's top for index 0), moves
    // the later items down by its height and renumbers their tags. An index beyond the
    // end or a null item inserts nothing (the content size is still recomputed).
    void insertItemAtIndex(TzNode* item, unsigned index);
    // Removes the item when it is in the list.
    void removeItem(TzNode* item);
    // Moves the later items up by the removed item's height and renumbers them; clears the
    // selection when it was the selected item. A missing index removes nothing.
    void removeItemAtIndex(unsigned index);
    // Empties the list and its container, resets the content size to the viewport and
    // clears the selection.
    void removeAllItems();
    // Selects the item at `index` and reports it as selected (the previous selection is
    // not reported); out of range: clears the selection without reports.
    void setSelectItem(unsigned index);
    unsigned itemCount() const;
    // The items in display order (owned by the list).
    engine::Array* getItems() const;
    // Null when nothing is selected.
    TzNode* getSelectedItem() const;
    // Content height = viewport height plus how far the last item reaches below the
    // viewport's bottom; no items: the viewport size. A last item above the bottom keeps
    // the current content size.
    void resetContentSize();

    // Script handlers (0 = none); the previous one is released.
    void luaSetSelectorOnItemSelected(int handler);
    void luaSetSelectorOnItemUnSelected(int handler);
    void luaSetSelectorOnScrollToEnd(int handler);

    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;

private:
    TzNode* itemAt(unsigned index) const;
    // The delegate, then the handler; false when the box is gone afterwards.
    bool reportSelected(TzNode* item, unsigned index);
    bool reportUnSelected(TzNode* item, unsigned index);

    TzListBoxDelegate* m_pDelegate = nullptr;
    bool m_bTapPossible = false;
    bool m_bEndNotReported = false;
    TzNode* m_pSelectedItem = nullptr;  // one of the items, retained: scripts can remove it
    engine::Array* m_pItems = nullptr;  // retained
    engine::ScriptHandler m_itemSelectedHandler;
    engine::ScriptHandler m_itemUnSelectedHandler;
    engine::ScriptHandler m_scrollToEndHandler;
    engine::Point m_beginContainerPosition;
};

}  // namespace TzEngine
