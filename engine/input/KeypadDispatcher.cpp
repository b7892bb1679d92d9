#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

KeypadDispatcher& KeypadDispatcher::shared() {
    // Never destroyed: delegates (the application's) still unregister while the process exits.
    static KeypadDispatcher* dispatcher = new KeypadDispatcher();
    return *dispatcher;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (delegate && !hasDelegate(delegate)) m_delegates.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    // Drops the matching pointer without following it; an unknown one leaves the list unchanged.
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate),
                      m_delegates.end());
}

bool KeypadDispatcher::hasDelegate(KeypadDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void KeypadDispatcher::dispatchBack() {
    dispatch(&KeypadDelegate::keyBackClicked);
}
void KeypadDispatcher::dispatchMenu() {
    dispatch(&KeypadDelegate::keyMenuClicked);
}

void KeypadDispatcher::dispatch(void (KeypadDelegate::*key)()) {
    // A delegate removed by an earlier one in this dispatch is not called.
    const std::vector<KeypadDelegate*> delegates = m_delegates;
    for (KeypadDelegate* delegate : delegates) {
        // The lookup compares pointers only, so a delegate that removed itself and died is not
        // touched.
        if (hasDelegate(delegate)) (delegate->*key)();
    }
}

}  // namespace engine
