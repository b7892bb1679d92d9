// The device's back and menu keys, for whoever listens.
//
// The director hands each frame's key presses from the input queue to dispatchBack() and
// dispatchMenu(); every registered delegate is told, in the order they were added. A
// delegate added or removed from inside a call takes effect from the next key press.
// Delegates are not retained: each removes itself before it dies. Main thread only.
#pragma once

#include <vector>

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    static KeypadDispatcher& shared();

    // Adding a delegate twice does nothing; removing an unknown one does nothing.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates() { m_delegates.clear(); }
    bool hasDelegate(KeypadDelegate* delegate) const;

    void dispatchBack();
    void dispatchMenu();

private:
    KeypadDispatcher() = default;
    void dispatch(void (KeypadDelegate::*key)());

    std::vector<KeypadDelegate*> m_delegates;
};

}  // namespace engine
