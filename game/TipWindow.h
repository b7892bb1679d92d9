// TipWindow: an information card for an item or a player, shown modally over the game: a
// line frame, an icon, a title, a multi-line tip in the inline markup ("[br]" breaks a
// line) and a row of buttons.
//
// Use: create(), set the texts and buttons, add it to a parent, then show(). show() builds
// the content from what is stored (calling it again builds it again, on top):
//  - size 240 wide; 100 high, plus 120 with a tip, 60 with an extra tip, 80 with a button
//    list text (the extra tip and the button list text only reserve that height);
//  - a 9600 x 9600 dimmer (0, 0, 0, 180) centred on the window's origin;
//  - the icon at (10, H - 60), scaled 0.8; the name centred at (138, H - 35);
//  - the tip in a (W - 20) x 120 markup text box at (10, H - 65 - 120), only when not empty;
//  - the buttons in the order added at (10 + 140 i, 4) with tag i + 1, i counting only the
//    buttons made: background "img/img00601.png" (enabled) or "img/img00602.png" (disabled,
//    touch off); a button whose picture is missing is skipped.
// A button click calls the handler with the button's tag, then the window removes itself
// from its parent with clean-up.
//
// Touches: a standard delegate of priority kWidgetTouchPriority; while touch-enabled every
// touch set that reaches it is emptied, so nothing behind it sees touches. A touch ending
// outside (0, 0, W, H) closes the window (without calling the handler) when close on
// outside touch is on and it has a parent. It does not drag.
//
// Units: points, the window's own coordinates. Image paths are relative resource paths
// resolved through TzPath (the icon is also tried as given).
// Ownership: create() returns an auto-released window; it owns its script handler (released
// when replaced or when the window dies). Main thread only.
#pragma once

#include <vector>

#include "ui/Game/src/TzDragNode.h"
#include "core/TzString.h"

namespace TzEngine {

class TipWindow : public TzDragNode {
public:
    // No runtime class record of its own: it answers with its base's.
    static constexpr float kWidth = 240;

    // Null when init fails.
    static TipWindow* create();

    TipWindow();
    ~TipWindow() override;

    // Drag-node init, touch enabled, line frame shown, close on outside touch on.
    bool init() override;

    // Each stores the text; null leaves it unchanged.
    void setIcon(const char* path);
    void setName(const char* name);
    void setTip(const char* tip);
    void setTipExtern(const char* tip);
    void setBtnList(const char* list);
    // Stored for the scripts only.
    void setNum(int number) { m_nNum = number; }
    int getNum() const { return m_nNum; }
    // Appends a button description; nothing for a null caption.
    void addBtn(const char* caption, bool enabled);
    unsigned getButtonCount() const { return unsigned(m_buttons.size()); }

    void show();

    // The handler called with the pressed button's tag; 0 = none. The previous one is
    // released.
    void luaSetReturnSelector(int handler);
    int getReturnHandler() const { return m_handler.handle(); }

    void setCloseOnOutsideTouch(bool close) { m_bCloseOnOutside = close; }
    bool getCloseOnOutsideTouch() const { return m_bCloseOnOutside; }

    // The click step of the buttons.
    void onButtonClicked(engine::Node* node);

    void registerWithTouchDispatcher() override;
    void touchesBegan(engine::TouchSet* touches) override;
    void touchesMoved(engine::TouchSet* touches) override;
    void touchesEnded(engine::TouchSet* touches) override;
    void touchesCancelled(engine::TouchSet* touches) override;

private:
    struct Button {
        TzString caption;
        bool enabled = true;
    };
    void claimAll(engine::TouchSet* touches);

    engine::ScriptHandler m_handler;
    bool m_bCloseOnOutside = true;
    TzString m_strIcon;
    TzString m_strTip;
    TzString m_strTipExtern;
    int m_nNum = 0;
    TzString m_strName;
    TzString m_strBtnList;
    std::vector<Button> m_buttons;
};

}  // namespace TzEngine
