// TwoConfirmationWnd: a small modal question over the game. Three forms, chosen by the type
// given to create():
//  - cfwndWithTwoBtn (0): a yes button (tag 1, "img/img00501.png" at (60, 18)) and a no
//    button (tag 0, "img/img00502.png" at (230, 18));
//  - cfwndAutoClose (1): no buttons; a red countdown label (tag kCountdownLabelTag) that
//    starts at 5 and closes the window when it runs out;
//  - 2: one button (tag 1, "img/img00333.png" at (138, 18)).
// The background "img/img00500.png" is centred and the window takes its size plus 28 x 10
// points. The window's close button answers 0.
//
// Answer: 1 for a node with tag 1, else 0. The script handler (if any) gets it, then the
// window removes itself from its parent with clean-up (which also stops the countdown). A
// window without a parent stays open, and its countdown goes on below 0.
//
// Units: points, the window's own coordinates (origin at its bottom left). Image paths are
// relative resource paths resolved through TzPath; a missing one leaves its element out,
// silently.
// Ownership: create() returns an auto-released window. The window owns its script handler
// (released through the script engine when replaced or when the window dies). Main thread
// only.
#pragma once

#include "ui/Game/src/TzWindow.h"

namespace TzEngine {

class TwoConfirmationWnd : public TzWindow {
public:
    // No runtime class record of its own: it answers with its base's.
    enum : int { kTypeTwoButtons = 0, kTypeAutoClose = 1, kTypeOneButton = 2 };
    static constexpr int kCountdownLabelTag = 1;
    static constexpr int kAutoCloseSeconds = 5;

    // A window of that type (see above); null when the window init fails.
    static TwoConfirmationWnd* create(int type);

    TwoConfirmationWnd();
    ~TwoConfirmationWnd() override;

    using TzWindow::init;
    // Window init, background, then the type's buttons or countdown. False when the window
    // init fails.
    virtual bool init(int type);

    // The handler called with the answer; 0 = none. The previous one is released.
    void setCloseLua(int handler);
    int getCloseHandler() const { return m_handler.handle(); }

    // Adds another 280 x 100 markup text box with the text in white, centred in the window.
    // Nothing for a null text.
    void setText(const char* text);

    // Shows the countdown label and ticks every 1.0 s from `seconds`; nothing when a child
    // with tag kCountdownLabelTag exists already.
    void startAutoClose(int seconds);
    // Seconds left before the automatic close (0 when none was started).
    int getCountdown() const { return m_nCountdown; }

    // The click step of the buttons and the close button.
    void onButtonClicked(engine::Node* node);
    // The countdown timer.
    void countdownTick(float dt);

private:
    void answer(int value);

    engine::ScriptHandler m_handler;
    int m_nCountdown = 0;
};

}  // namespace TzEngine
