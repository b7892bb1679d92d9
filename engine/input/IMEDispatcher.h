// Input-method bridge: routes typed text to the one attached delegate, and records what
// the soft keyboard was asked to show.
//
// The director hands each frame's typed text and delete presses to dispatchInsertText()
// and dispatchDeleteBackward(). Delegates (IMEDelegate) register themselves; one of them
// at a time has the input method. Keyboard requests (kind of keyboard, return key, shown
// or hidden) are kept in a KeyboardState; a host that can show a keyboard, or a simulator
// that shows its state in the window title, listens for changes.
//
// Main thread only. The shared dispatcher lives for the whole process.
#pragma once

#include <cstddef>
#include <functional>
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

    std::vector<IMEDelegate*> m_delegates;
    IMEDelegate* m_attached = nullptr;
    Ref* m_attachedRef = nullptr;      // m_attached as a Ref, retained; null for plain ones
    IMEDelegate* m_leaving = nullptr;  // being asked canDetachWithIME by detachDelegateWithIME
    KeyboardState m_keyboard;
    KeyboardListener m_listener;
};

}  // namespace engine
