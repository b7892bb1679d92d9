// TzInputControl: the input-method side the toolkit's typing controls share, the edit
// field (TzEdit) and the rich text control (TzText, typing into a text box).
//
//  - Input session: canAttachWithIME / canDetachWithIME refuse while s_can_detach_input
//    (TzInputFlags.h) is false; otherwise the control tells its observers (onBeginInput /
//    onEndInput: the subclass's delegate and script handlers). The control is inputting
//    from an accepted begin to an accepted end.
//  - attachWithIME / detachWithIME go through the input-method bridge; on success, with a
//    view, the keyboard is asked for the control's keyboard and return-key kinds and shown
//    (hidden on detach). Their result is the bridge's.
//  - Leaving the stage, or being cleaned up, gives the input method up (giveUpInputMethod).
//  - The tap that opens the keyboard: a press is cancelled when the clip origin moves more
//    than 10 points while the finger is down (the control sits in a scrolled box).
//  - The caret's blink phase, flipped by the subclass's timer.
//
// Main thread only.
#pragma once

#include <cstddef>

#include "ui/Game/src/TzNode.h"
#include "engine/input/IMEDelegate.h"
#include "ui/Game/src/TzUiConstants.h"

namespace engine {
class Texture2D;
class TouchSet;
}  // namespace engine

namespace TzEngine {

class TzInputControl : public TzNode, public engine::IMEDelegate {
public:
    // Points the clip origin may move during a tap that opens the keyboard.
    static constexpr float kPressSlop = 10;

    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    bool attachWithIME() override;
    bool detachWithIME() override;
    void onExit() override;
    void cleanup() override;
    // Cancels the press when the clip origin moved too far, then the layer's handling.
    void touchesMoved(engine::TouchSet* touches) override;

    bool getIsInputing() const { return m_bInputing; }
    bool getIsFocusVisible() const { return m_bFocusVisible; }
    bool getIsPressed() const { return m_bPressed; }

protected:
    TzInputControl() = default;

    // Told when input begins, before the control is inputting; false refuses the input
    // method (an observer took the control off the stage or let it go).
    virtual bool onBeginInput() = 0;
    // Told when input ends, after the control stopped inputting.
    virtual void onEndInput() = 0;

    // The caret timer's work.
    void flipCaret() { m_bFocusVisible = !m_bFocusVisible; }

    // `text` rendered in `font` at `size` pixels, anti-aliased and retained (the caller
    // releases it); null when it cannot be rendered (logged).
    static engine::Texture2D* renderText(const char* text, const char* font, float size);
    // Byte offset of the start of the last UTF-8 character of the `length` bytes at `bytes`
    // (walking back over continuation bytes, never before 0); 0 for empty text.
    static size_t lastCharacterStart(const char* bytes, size_t length);

    VNKeyboardType m_keyboardType = VNKeyboardTypeDefault;
    VNReturnKeyType m_returnKeyType = VNReturnKeyDefault;
    bool m_bPressed = false;
    bool m_bInputing = false;
    bool m_bFocusVisible = false;
    engine::Point m_pressOrigin;  // clip origin when the press began
};

}  // namespace TzEngine
