#include "engine/input/IMEDispatcher.h"

#include <algorithm>

#include "engine/base/CallOut.h"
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
        // Only a delegate that is being destroyed gets here while attached (the reference
        // held for it keeps any other alive): there is nothing left to release.
        m_attached = nullptr;
        m_attachedRef = nullptr;
        m_marked.clear();
        delegate->didDetachWithIME();
    }
}

void IMEDispatcher::setAttached(IMEDelegate* delegate) {
    Ref* previous = m_attachedRef;
    m_attached = delegate;
    m_attachedRef = dynamic_cast<Ref*>(delegate);
    if (m_attachedRef) m_attachedRef->retain();
    if (previous) previous->release();
}

bool IMEDispatcher::hasDelegate(IMEDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || !hasDelegate(delegate)) return false;
    if (delegate == m_attached) return true;
    // Every question and notice is a call out: a script behind the delegate may remove it,
    // or attach and detach others, before the call returns.
    Ref* ref = dynamic_cast<Ref*>(delegate);
    bool agreed = false;
    if (!callOut(ref, [&] { agreed = delegate->canAttachWithIME(); })) return false;
    if (!agreed || !hasDelegate(delegate)) return false;
    IMEDelegate* previous = m_attached;
    if (previous) {
        Ref* previousRef = m_attachedRef;
        if (!callOut(previousRef, [&] { agreed = previous->canDetachWithIME(); }) || !agreed ||
            m_attached != previous)
            return false;
    }
    // State first, then the callbacks, so a callback that attaches or detaches again sees
    // where the input method is now. The previous delegate is kept until its notice is over.
    Ref* previousRef = m_attachedRef;
    if (previousRef) previousRef->retain();
    dropMarkedText();
    if (m_attached != previous) {
        if (previousRef) previousRef->release();
        return false;
    }
    setAttached(delegate);
    if (previous) callOut(previousRef, [&] { previous->didDetachWithIME(); });
    if (previousRef) previousRef->release();
    if (m_attached == delegate) callOut(m_attachedRef, [&] { delegate->didAttachWithIME(); });
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    // A request made while the delegate is being asked (its handler removes it, and leaving
    // the stage detaches it) is the one already under way.
    if (!delegate || delegate != m_attached || delegate == m_leaving) return false;
    Ref* ref = m_attachedRef;
    bool agreed = false;
    // Kept across both calls: the delegate leaves the dispatcher's hands in between.
    if (ref) ref->retain();
    m_leaving = delegate;
    callOut(ref, [&] { agreed = delegate->canDetachWithIME(); });
    m_leaving = nullptr;
    if (agreed && m_attached == delegate) dropMarkedText();
    if (agreed && m_attached == delegate) {
        setAttached(nullptr);
        delegate->didDetachWithIME();
    }
    if (ref) ref->release();
    return agreed;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length) {
    if (!m_attached || !text || length == 0) return;
    IMEDelegate* delegate = m_attached;
    Ref* ref = m_attachedRef;
    // Kept across both calls: dropping the marked text is a call out too.
    if (ref) ref->retain();
    dropMarkedText();
    if (m_attached == delegate) callOut(ref, [&] { delegate->insertText(text, length); });
    if (ref) ref->release();
}

void IMEDispatcher::dropMarkedText() {
    if (m_marked.empty() || !m_attached) {
        m_marked.clear();
        return;
    }
    m_marked.clear();
    IMEDelegate* delegate = m_attached;
    callOut(m_attachedRef, [&] { delegate->setMarkedText("", 0); });
}

void IMEDispatcher::dispatchSetMarkedText(const std::string& text) {
    if (!m_attached || text == m_marked) return;
    m_marked = text;
    IMEDelegate* delegate = m_attached;
    callOut(m_attachedRef, [&] { delegate->setMarkedText(text.data(), text.size()); });
}

void IMEDispatcher::dispatchFinishComposing() {
    if (m_marked.empty()) return;
    const std::string committed = m_marked;
    dispatchInsertText(committed.data(), committed.size());
}

void IMEDispatcher::dispatchDeleteSurrounding(int before, int /*after*/) {
    if (!m_attached || before <= 0) return;
    // Count the characters the code units cover, from the end of the content.
    const std::string content = getContentText();
    size_t end = content.size();
    int characters = 0;
    for (int units = 0; units < before && end > 0; ++characters) {
        size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(content[start]) & 0xC0) == 0x80) --start;
        units += end - start == 4 ? 2 : 1;
        end = start;
    }
    IMEDelegate* delegate = m_attached;
    for (int i = 0; i < characters && m_attached == delegate; ++i) dispatchDeleteBackward();
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (!m_attached) return;
    IMEDelegate* delegate = m_attached;
    callOut(m_attachedRef, [&] { delegate->deleteBackward(); });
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
