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
//  - Composing text: what the input method is composing (pinyin before its characters are
//    chosen) is kept as the marked text, which the subclass draws underlined after its
//    content until it is committed (an insertText, which the byte limits then judge) or
//    replaced. It is not content and counts toward no limit.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <string>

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
    void setMarkedText(const char* text, size_t length) override;
    // The text being composed; "" when none.
    const std::string& getMarkedText() const { return m_markedText; }

    bool getIsInputing() const { return m_bInputing; }
    bool getIsFocusVisible() const { return m_bFocusVisible; }
    bool getIsPressed() const { return m_bPressed; }

protected:
    TzInputControl() = default;
    ~TzInputControl() override;

    // Told when input begins, before the control is inputting; false refuses the input
    // method (an observer took the control off the stage or let it go).
    virtual bool onBeginInput() = 0;
    // Told when input ends, after the control stopped inputting.
    virtual void onEndInput() = 0;

    // The caret timer's work; the caret shows (and the frame redraws) only while inputting.
    void flipCaret() {
        m_bFocusVisible = !m_bFocusVisible;
        if (m_bInputing) engine::requestRedraw();
    }

    // `text` rendered in `font` at `size` pixels, anti-aliased and retained (the caller
    // releases it); null when it cannot be rendered (logged).
    static engine::Texture2D* renderText(const char* text, const char* font, float size);
    // Byte offset of the start of the last UTF-8 character of the `length` bytes at `bytes`
    // (walking back over continuation bytes, never before 0); 0 for empty text.
    static size_t lastCharacterStart(const char* bytes, size_t length);

    // The marked text's size in points, rendered in `font` at `size` pixels on first use;
    // zero when there is none or it cannot be rendered.
    engine::Size markedTextSize(const char* font, float size);
    // Draws the marked text rendered by markedTextSize with its bottom-left corner at `at`
    // (points) and a line under it, in `colour`.
    void drawMarkedText(const engine::Point& at, const engine::Color4B& colour) const;

    VNKeyboardType m_keyboardType = VNKeyboardTypeDefault;
    VNReturnKeyType m_returnKeyType = VNReturnKeyDefault;
    bool m_bPressed = false;
    bool m_bInputing = false;
    bool m_bFocusVisible = false;
    engine::Point m_pressOrigin;  // clip origin when the press began

private:
    std::string m_markedText;
    engine::Texture2D* m_pMarkedTexture = nullptr;  // retained; rendered on first use
};

}  // namespace TzEngine
