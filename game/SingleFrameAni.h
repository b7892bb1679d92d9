// SingleFrameAni: one picture (a TzImage) that bobs, sways, pulses or spins for ever.
//
// Each loop first stops every running action of the image, so starting one loop ends the
// previous one; the bob and the sway swing about the position the image has when they
// start. Loops end only when the image's actions are stopped or it is removed.
//
// Positions in the parent's points, durations in seconds, angles in degrees clockwise; the
// actions run on the director's clock. The image answers the runtime class record of
// TzImage (it has none of its own).
// Ownership: create() returns an auto-released image. Main thread only.
#pragma once

#include "ui/Game/src/TzImage.h"

namespace TzEngine {

class SingleFrameAni : public TzImage {
public:
    // The whole picture at `path`, resolved through TzPath::getResourceFile. Null for a null
    // path, a path the lookup does not find, or a picture that does not load.
    static SingleFrameAni* create(const char* path);

    // For ever: down by 20 in 0.2 s, back in 0.2 s.
    void actionTaB();
    // For ever: left by 20 in 0.2 s, back in 0.2 s.
    void actionLaR();
    // Anchor (0.5, 0.5); for ever: scale to 0.8 in 0.3 s, back to 1.0 in 0.3 s.
    void actionSaB();
    // For ever: one clockwise turn in `secondsPerTurn`.
    void rotate(float secondsPerTurn);
    // Once: move to (x, y) in `duration` (after stopping the running actions).
    void moveTo(int x, int y, float duration);

private:
    void swing(const engine::Point& offset);
};

}  // namespace TzEngine
