// TextEx: a rich text control that scripts can construct themselves and fill with markup.
//
// Scripts may call new / new_local (no init runs: use createTextEx for a usable control),
// set markup text through the parser singleton, and fly the control away with moveTo,
// which removes it from its parent when the move ends.
// Ownership: createTextEx returns an auto-released control. Main thread only.
#pragma once

#include "ui/Game/src/TzText.h"

namespace TzEngine {

class TextEx : public TzText {
public:
    // Constructs, auto-releases and runs initWithWidthFont(width, fontName, fontSize); the
    // control is returned even when that init fails.
    static TextEx* createTextEx(unsigned width, int fontSize, const char* fontName);

    // For scripts' new / new_local: no init runs, and the orphan check of TzNode is
    // cancelled so that the script may delete the control directly.
    TextEx();
    ~TextEx() override;

    // clear(), then the markup parser appends `markup` (see TextPaser.h).
    void setText(const char* markup);
    // Moves to (x, y) points in `duration` seconds, then removes itself from its parent with
    // cleanup, if it still has one.
    void moveTo(float x, float y, float duration);

private:
    void removeAfterMove();
};

}  // namespace TzEngine
