// GameStartShow: the banner shown when a game begins.
//
// A 780 x 200 window (close button hidden, backdrop colour (74, 59, 34, 180), anchor
// (0.5, 0.5), centred on the screen) showing the two players' names on name plates
// ("img/img00214.png" at (30, 140) and (450, 140), each with a centred label of the name in
// the default font at getFontSize(10)), the emblem "img/img00202.png" centred on the banner,
// and an indicator "img/img00211.png" (tag kIndicatorTag) that jumps between kLeft and
// kRight like a roulette.
//
// setTwoFighterName starts the roulette: the indicator is shown at kLeft, then every 0.1 s
// (the node's timer on the director's scheduler) it goes right, left, right, ... for 16
// ticks; the 17th tick (1.7 s after the start) puts it on the first player's side (kLeft
// when `first` is 1, else kRight), and 1.0 s later the banner removes itself from its
// parent with clean-up. Removing the banner earlier stops its timer and actions.
//
// Pictures are resolved through TzPath; a plate that does not load leaves out the plate and
// its label, a missing emblem is left out, and without an indicator the roulette does not
// run (the banner then stays until its owner removes it).
// Ownership: create() returns an auto-released banner; the caller adds it to a parent.
// Points throughout. Main thread only.
#pragma once

#include "ui/Game/src/TzWindow.h"

namespace TzEngine {

class GameStartShow : public TzWindow {
public:
    static constexpr int kIndicatorTag = 100;
    static constexpr int kStartTicks = 16;
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kLingerSeconds = 1.0f;
    static const engine::Point kLeft;   // (120, 40)
    static const engine::Point kRight;  // (540, 40)
    static constexpr const char* kPlateImage = "img/img00214.png";
    static constexpr const char* kEmblemImage = "img/img00202.png";
    static constexpr const char* kIndicatorImage = "img/img00211.png";

    // Auto-released and initialised; null when init fails.
    static GameStartShow* create();

    // The window's init with the close button hidden, the size, backdrop and centring.
    bool init() override;

    // Null names leave their plates out. `first` 1: the left player moves first; any other
    // value: the right one.
    void setTwoFighterName(const char* left, const char* right, int first);
    // Does nothing.
    void setFourFighterName(const char* a, const char* b, const char* c, const char* d, int first);

    int getFirst() const { return m_nFirst; }
    int getTicksLeft() const { return m_nTicksLeft; }

    // The roulette's timer callback.
    void tick(float dt);

private:
    void addPlate(const char* name, const engine::Point& at);
    void startRoulette();
    void vanish();

    int m_nFirst = 0;
    engine::Point m_tNext;
    int m_nTicksLeft = kStartTicks;
};

}  // namespace TzEngine
