#include "engine/input/IMEDispatcher.h"

#include <algorithm>

#include "engine/input/IMEDelegate.h"

namespace engine {

IMEDelegate::IMEDelegate() {
    IMEDispatcher::shared().addDelegate(this);
}

IMEDelegate::~IMEDelegate() {
    IMEDispatcher::shared().removeDelegate(this);
}

bool IMEDelegate::attachWithIME() {
    return IMEDispatcher::shared().attachDelegateWithIME(this);
}

bool IMEDelegate::detachWithIME() {
    return IMEDispatcher::shared().detachDelegateWithIME(this);
}

IMEDispatcher& IMEDispatcher::shared() {
    // Never destroyed: delegates that are static objects unregister during static
    // destruction, in no particular order relative to this.
    static IMEDispatcher* dispatcher = new IMEDispatcher();
    return *dispatcher;
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
    if (!delegate || hasDelegate(delegate)) return;
    m_delegates.push_back(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    auto found = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (found == m_delegates.end()) return;
    m_delegates.erase(found);
    if (m_attached == delegate) {
        m_attached = nullptr;
        delegate->didDetachWithIME();
    }
}

bool IMEDispatcher::hasDelegate(IMEDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || !hasDelegate(delegate)) return false;
    if (delegate == m_attached) return true;
    if (!delegate->canAttachWithIME()) return false;
    IMEDelegate* previous = m_attached;
    if (previous && !previous->canDetachWithIME()) return false;
    // State first, then the callbacks, so a callback that attaches or detaches again sees
    // where the input method is now.
    m_attached = delegate;
    if (previous) previous->didDetachWithIME();
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || delegate != m_attached) return false;
    if (!delegate->canDetachWithIME()) return false;
    m_attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length) {
    if (!m_attached || !text || length == 0) return;
    m_attached->insertText(text, length);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (m_attached) m_attached->deleteBackward();
}

const char* IMEDispatcher::getContentText() const {
    if (!m_attached) return "";
    const char* text = m_attached->getContentText();
    return text ? text : "";
}

void IMEDispatcher::setKeyboardType(int type) {
    KeyboardState next = m_keyboard;
    next.keyboardType = type;
    updateKeyboard(next);
}

void IMEDispatcher::setReturnKeyType(int type) {
    KeyboardState next = m_keyboard;
    next.returnKeyType = type;
    updateKeyboard(next);
}

void IMEDispatcher::setIMEKeyboardState(bool visible) {
    KeyboardState next = m_keyboard;
    next.visible = visible;
    updateKeyboard(next);
}

void IMEDispatcher::updateKeyboard(const KeyboardState& next) {
    if (next == m_keyboard) return;
    m_keyboard = next;
    if (m_listener) m_listener(m_keyboard);
}

}  // namespace engine
