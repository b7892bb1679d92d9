// Input-method bridge: routes typed text to the one attached delegate, and records what
// the soft keyboard was asked to show.
//
// The director hands each frame's typed text and delete presses to dispatchInsertText()
// and dispatchDeleteBackward(), and what a composing input method does (Android's input
// connection, SDL's text editing) to dispatchSetMarkedText(), dispatchFinishComposing()
// and dispatchDeleteSurrounding(). The caret is always at the end of the content: typing
// appends, composing text stands after the content. Delegates (IMEDelegate) register themselves;
// one of them at a time has the input method. Keyboard requests (kind of keyboard, return key,
// shown or hidden) are kept in a KeyboardState; a host that can show a keyboard, or a simulator
// that shows its state in the window title, listens for changes.
//
// Main thread only. The shared dispatcher lives for the whole process.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class IMEDelegate;
class Ref;

// What the soft keyboard was last asked for. The type values are the toolkit's keyboard
// and return-key enumerations, kept as plain integers (0 = default).
struct KeyboardState {
    int keyboardType = 0;
    int returnKeyType = 0;
    bool visible = false;

    bool operator==(const KeyboardState& o) const {
        return keyboardType == o.keyboardType && returnKeyType == o.returnKeyType &&
               visible == o.visible;
    }
    bool operator!=(const KeyboardState& o) const { return !(*this == o); }
};

class IMEDispatcher {
public:
    static IMEDispatcher& shared();

    // Registers a delegate (done by IMEDelegate's constructor; registering twice is a no-op).
    void addDelegate(IMEDelegate* delegate);
    // Unregisters a delegate; when it has the input method it loses it without being asked
    // (didDetachWithIME is still told). Unknown delegates are ignored.
    void removeDelegate(IMEDelegate* delegate);
    bool hasDelegate(IMEDelegate* delegate) const;

    // Gives `delegate` the input method. Refused (false) when the delegate is not
    // registered or its canAttachWithIME() says no, or when another delegate has the input
    // method and its canDetachWithIME() says no. On success the previous delegate is told
    // didDetachWithIME(), then the new one didAttachWithIME(). Attaching the delegate that
    // already has the input method returns true and asks nothing.
    bool attachDelegateWithIME(IMEDelegate* delegate);
    // Takes the input method from `delegate`. Refused (false) when it does not have it or its
    // canDetachWithIME() says no; on success it is told didDetachWithIME().
    bool detachDelegateWithIME(IMEDelegate* delegate);
    // The delegate that has the input method, or null. A delegate that is also a Ref is
    // retained while it has the input method, as the touch dispatcher retains its delegates.
    IMEDelegate* attachedDelegate() const { return m_attached; }

    // Typed text for the attached delegate: `length` bytes of UTF-8. Dropped when no
    // delegate is attached, `text` is null or `length` is 0.
    void dispatchInsertText(const char* text, size_t length);
    // A delete press for the attached delegate; dropped when none is attached.
    void dispatchDeleteBackward();
    // Composing text: the marked text becomes `text` ("" ends composing, committing nothing)
    // and the attached delegate is told. Committed text (dispatchInsertText) replaces the
    // marked text: it is dropped first. Another delegate taking the input method, or none,
    // drops it too. Dropped when no delegate is attached.
    void dispatchSetMarkedText(const std::string& text);
    // The marked text is committed as it stands (as typed text) and composing ends.
    void dispatchFinishComposing();
    // Deletes `before` UTF-16 code units of content before the caret (as Android counts
    // them: a character above U+FFFF is two), one deleteBackward per character, at most the
    // whole content. Nothing follows the caret, so `after` deletes nothing. The marked text
    // stays.
    void dispatchDeleteSurrounding(int before, int after);
    // The text being composed; "" when none.
    const std::string& markedText() const { return m_marked; }
    // The attached delegate's content, or "" when none is attached.
    const char* getContentText() const;

    // Soft keyboard requests. Each change that alters the state is reported to the listener.
    void setKeyboardType(int type);
    void setReturnKeyType(int type);
    void setIMEKeyboardState(bool visible);
    void showKeyboard() { setIMEKeyboardState(true); }
    void hideKeyboard() { setIMEKeyboardState(false); }
    const KeyboardState& keyboardState() const { return m_keyboard; }

    // Called with the new state after each change; an empty function removes it.
    using KeyboardListener = std::function<void(const KeyboardState&)>;
    void setKeyboardListener(KeyboardListener listener) { m_listener = std::move(listener); }

private:
    IMEDispatcher() = default;
    void updateKeyboard(const KeyboardState& next);
    // Makes `delegate` the attached one, retaining it and releasing the previous one.
    void setAttached(IMEDelegate* delegate);
    // Ends composing without committing, telling the attached delegate.
    void dropMarkedText();

    std::vector<IMEDelegate*> m_delegates;
    IMEDelegate* m_attached = nullptr;
    Ref* m_attachedRef = nullptr;      // m_attached as a Ref, retained; null for plain ones
    IMEDelegate* m_leaving = nullptr;  // being asked canDetachWithIME by detachDelegateWithIME
    KeyboardState m_keyboard;
    KeyboardListener m_listener;
    std::string m_marked;  // belongs to m_attached
};

}  // namespace engine
