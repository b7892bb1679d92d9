// actionLabel: a TzLabel that floats up and vanishes, or waits hidden and then flies to a
// place while scaling and vanishes. Used for short feedback texts (the global showMsg).
//
// "Vanish" means: when the label has a parent, the parent removes it with clean-up (which
// also stops its actions); a label without a parent stays where it is.
//
// Positions are in the parent's points, durations in seconds. The animations are engine
// actions, so they run on the director's clock. The label answers the runtime class record
// of TzLabel (it has none of its own).
// Ownership: the factories return auto-released labels. Main thread only.
#pragma once

#include "ui/Game/src/TzLabel.h"

namespace TzEngine {

class actionLabel : public TzLabel {
public:
    // In the default font at getFontSize(12). Null when the label cannot be made (null text,
    // a text that does not render).
    static actionLabel* createActionText(const char* text);
    // In `font` at `size` (handed to the text renderer as TzLabel takes it). Null as above,
    // and for a null font name.
    static actionLabel* createActionText(const char* text, const char* font, float size);

    // From the current position (x, y): move to (x, y + 100) in 1.0 s, wait 0.7 s, vanish.
    void showActionUp();
    // Move to (x, y) in `duration`; running actions go on.
    void moveTo(float x, float y, float duration);
    // Hides the label; after `delay` it shows again, moves to (x, y) and scales to `scale`
    // (both in `duration`), then vanishes.
    void forPsSpeAction(float x, float y, float duration, float delay, float scale);

private:
    void reappear();
    void vanish();
};

}  // namespace TzEngine
