// chess: one cell of the game board as drawn, a 74 x 74 node showing a face-down piece, a
// face-up piece (face image, name plate, remaining-steps badge) or nothing.
//
// Piece data: 0 is no piece, else (seat - 1) * 7 + kind with seat 1..4 and kind 1..7.
// The piece maps a datum to its pictures (suit, colour, kind, level), name and mirroring,
// and plays the board animations the scripts ask for: open (flip), death (flight away),
// travel to another cell and back, fire, hit and fight effects, a pulsing highlight and a
// delayed change of data. Animations are engine actions on the piece or its image, so they
// run on the director's clock; several may overlap and each step works on the children
// present when it runs.
//
// Children by tag: 10 piece image (centred), 1000 image on its death flight, 13 name plate
// (label tag 1), 14 steps badge, 11 fire animation node, effect id (>= 2000) hit effect
// node, 9000 fight animation node (child of the tag-10 image), 15 pulsing highlight.
//
// Images are looked up through TzPath::getResourceFile; a path that does not resolve
// leaves the existing image as it was and creates nothing. Operations that need the
// tag-10 image do nothing without it; an animation the factory does not have is skipped.
// Durations in seconds, positions in the parent's points.
// Ownership: createChess returns an auto-released piece. Main thread only.
#pragma once

#include <map>

#include "ui/Game/src/TzNode.h"
#include "core/TzString.h"

namespace engine {
class Node;
}

namespace TzEngine {

class TzImage;

class chess : public TzNode {
public:
    // Both arguments are ignored. Initialised, back shown; null when init fails.
    static chess* createChess(int a, int b);

    // Seat -> suit type (image set) for the seat's pieces; a seat without an entry uses 1.
    static std::map<int, int> m_mapSuit;
    // Colour (start 1) and seat (start 1) of the local player.
    static int m_nUserCurColor;
    static int m_nUserCurOrder;
    static void setSuit(int seat, int suit);
    static void setUserCurColor(int colour);
    static void setUserCurOrder(int seat);

    chess();
    ~chess() override;

    // Node init, content size 74 x 74, back shown; false only when already initialised.
    bool init() override;

    void showBack();
    // Stores data; with redraw, shows it (nothing for 0, else face, name and steps).
    void setChessData(int data, bool redraw);
    // Kind 1..7 (0 for no piece) and seat 1..4 (0 for no piece) of the current data.
    int getChessData() const;
    int chessPos() const;
    int getData() const { return m_nData; }
    void setStatus(int status) { m_nStatus = status; }
    int getStatus() const { return m_nStatus; }
    void setLev(int level, bool redraw);
    int getLev() const { return m_nLev; }
    // Colour 1..4 from the seat and the local seat and colour.
    int getChessColor() const;
    int getSuitType() const;
    // 1000 + 100 * suit + 10 * colour + level.
    int getFireIndex() const;
    int getEffectIndex(int e1, int e2, int e3) const;

    // Flips open to `data` (0.3 s); with dieAfter, after 1.0 s, and then the piece flies
    // away and the cell is empty 2.1 s after the call.
    void open(int data, bool dieAfter);
    void openWithDeath(int data);
    // Flight of the tag-1000 image (outgoing non-zero) or the tag-10 one; 0.5 s, after a
    // 1.8 s wait when delayed. Data becomes 0 at once.
    void death(int outgoing, bool delayed);
    // Travels to (x, y) in `duration`, waits, then vanishes (expected equals the data) or
    // dies there, and returns to its place in 0.5 s, empty.
    void moveTo(int x, int y, int expected, float duration, float wait);
    // After `delay`, shows `data`; when it changed, the old face flies away.
    void setDelayData(int data, float delay);
    void showFire();
    void showEffect(int e1, int e2, int e3);
    void showFightEffect();
    void showRadarFade(bool on);
    // Face of `data` on the tag-10 image; the piece's own data stays.
    void showPreTempData(int data);
    void showChangeMir();
    void setLeftStep(int count) { m_nLeftStep = count; }
    int getLeftStopCount() const { return m_nLeftStep; }
    // Updates the steps badge now or after 1.0 s.
    void showLeftStep(bool delayed);
    void setEffectTRDir(bool dir) { m_bEffectDir = dir; }
    void setFireTRDir(bool dir) { m_bFireDir = dir; }
    void setSourcePos(int x, int y);
    int getSourcePosX() const { return int(m_sourcePos.x); }
    int getSourcePosY() const { return int(m_sourcePos.y); }
    // The parent, if any, reorders the piece to 10 / to the stored line order.
    void changeDrawOrder();
    void setPosForText(int order) { m_nLineOrder = order; }
    void changeDrawOrderToLine();

    // Paths of the pictures for a datum (relative to the resource roots).
    TzString facePath(int data) const;
    static TzString stepsPath(int count);
    // Language key of a kind's name ("str00005" .. "str000011").
    static TzString nameKey(int kind);

    // Action and animation callbacks.
    void openEnd();
    void deathEnd();
    void playDeathSound();
    void arrival();
    void returnHome();
    void delayedDataEnd();
    void showSteps();
    void buildEffect();
    void buildFight();
    void onFireDone(engine::Node* animation);
    void onEffectDone(engine::Node* animation);
    void onFightDone(engine::Node* animation);

private:
    void showChess();
    void hideDisplay();
    void showFace(int data);
    void showName();
    void applyMirror(int data);
    TzImage* image(int tag);
    void clearAnimationCallbacks();

    int m_nData = 0;
    int m_nStatus = 0;
    bool m_bDeathAfterOpen = false;
    int m_nPendingData = 0;
    int m_nExpectedData = 0;
    int m_nSavedData = 0;
    int m_nLev = 1;
    int m_nLeftStep = 0;
    engine::Point m_sourcePos;
    int m_nEffectId = 0;
    bool m_bEffectDir = false;
    bool m_bFireDir = false;
    int m_nLineOrder = 0;
};

}  // namespace TzEngine
