// menuList: a pop-up menu of text buttons laid out in a grid inside a line frame.
//
// newStringList() makes the menu (tag kMenuTag, anchor (0.5, 0.5), centred on the screen,
// the window's title hidden) with a TzDragNode frame (tag kFrameTag, frame type
// EnumFrameTypeLine, at (0, -10)). createMenu(text, columns, entries) splits `entries` at
// "_" and builds one form-skinned button (kEntryWidth x kEntryHeight points, tag = entry
// index from 0, a centred label of the entry with tag 1) per entry, then adds the menu to
// the running base scene's UI node. Tapping an entry calls the script handler with the
// entry's index, then removes the menu from its parent with clean-up.
//
// Layout, with rows = ceil(n / columns), H = 50 rows + 40, W = 120 columns + 20: the menu
// is (W + 20, H + 35), the frame (W + 35, H + 35). One column: entries anchored at their
// centres at (frame width / 2, H - 54 i - 16). More columns: bottom-left corners at
// (140 (i mod columns) + 15, H - 8 - 54 (i / columns + 1)).
//
// The menu answers the runtime class record of TzWindow (it has none of its own).
// Ownership: newStringList() returns an auto-released menu; the menu owns its script
// handler (released when replaced or when the menu dies). Points throughout. Main thread
// only.
#pragma once

#include "ui/Game/src/TzWindow.h"

namespace TzEngine {

class TzDragNode;

class menuList : public TzWindow {
public:
    static constexpr int kMenuTag = 5920;
    static constexpr int kFrameTag = 1;
    static constexpr int kLabelTag = 1;
    static constexpr float kEntryWidth = 120;
    static constexpr float kEntryHeight = 50;

    // Auto-released and initialised; null when init fails.
    static menuList* newStringList();

    menuList();
    ~menuList() override;

    // The window's init, then the menu's tag, anchor, centring and its frame.
    bool init() override;

    // `text` is not used. Does nothing for columns below 1. A second call adds a second set
    // of buttons and adds the menu to the scene again (when it is not there already).
    void createMenu(const char* text, int columns, const char* entries);
    // Takes over `handler` (0 = none) and releases the previous one.
    void luasetSelector(int handler);

    // Null before init.
    TzDragNode* getFrameNode() const { return m_pFrame; }

    // The entry buttons' click callback.
    void onEntryClicked(engine::Node* button);

private:
    engine::ScriptHandler m_handler;
    TzDragNode* m_pFrame = nullptr;  // a child, retained: scripts can remove it
};

}  // namespace TzEngine
