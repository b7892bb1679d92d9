// A receiver of input-method text: an edit field or any control that can be typed into.
//
// A delegate registers itself with IMEDispatcher::shared() when it is constructed and
// unregisters when it is destroyed (detaching first if it has the input method), so it
// never outlives its registration. At most one delegate has the input method at a time;
// typed text and delete presses reach only that one.
#pragma once

#include <cstddef>

namespace engine {

class IMEDelegate {
public:
    virtual ~IMEDelegate();

    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;

    // Asks the dispatcher to give this delegate the input method (see
    // IMEDispatcher::attachDelegateWithIME). True when it has it afterwards.
    virtual bool attachWithIME();
    // Asks the dispatcher to take the input method away from this delegate. True when it
    // was attached and agreed to leave.
    virtual bool detachWithIME();

    // Asked before this delegate gets the input method; false refuses it. May have side
    // effects (an edit field starts its input session here).
    virtual bool canAttachWithIME() { return false; }
    // Told after this delegate got the input method.
    virtual void didAttachWithIME() {}
    // Asked before this delegate loses the input method; false keeps it attached.
    virtual bool canDetachWithIME() { return false; }
    // Told after this delegate lost the input method.
    virtual void didDetachWithIME() {}

    // Typed text: `length` bytes of UTF-8 at `text` (not zero-terminated; a Return key
    // press arrives as a piece holding "\n").
    virtual void insertText(const char* text, size_t length) {}
    // The delete (backspace) key.
    virtual void deleteBackward() {}
    // The text the input method is composing (pinyin before its characters are chosen):
    // `length` bytes of UTF-8, shown marked after the content until it is committed (through
    // insertText) or replaced; empty when composing ends. It is not content.
    virtual void setMarkedText(const char* text, size_t length) {}
    // The delegate's current content, zero-terminated UTF-8, owned by the delegate; never
    // null.
    virtual const char* getContentText() { return ""; }

protected:
    IMEDelegate();
};

}  // namespace engine
