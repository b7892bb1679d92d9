/*
 * Holds the switch that locks the input method to one text control, and steps through UTF-8 text
 * by lead byte. The counting and cutting helpers both advance with nextCharacter, so their
 * character indices agree. Text is not validated, but a step stops at the terminator.
 */
#include "ui/Game/src/TzInputFlags.h"

#include <cstring>
#include <string>

#include "core/TzAutoreleasedText.h"
#include "engine/input/IMEDelegate.h"
#include "engine/input/IMEDispatcher.h"

namespace TzEngine {

bool s_can_detach_input = true;

// Does nothing when another control has the input method, so that control's session is not
// disturbed. The switch must be set before detachWithIME, because a control refuses to detach
// while it is false; it stays true afterwards.
void giveUpInputMethod(engine::IMEDelegate* control) {
    engine::IMEDispatcher& ime = engine::IMEDispatcher::shared();
    if (!control || ime.attachedDelegate() != control) return;
    s_can_detach_input = true;
    control->detachWithIME();
    ime.hideKeyboard();
}

namespace {

// Byte offset of the start of the next character after `offset`, never past the terminator.
size_t nextCharacter(const char* s, size_t offset) {
    // The caller must make sure s[offset] is not the terminator, as the first byte is stepped over
    // unchecked. For the bytes E4 B8 00 the table says 3, but the loop stops at offset 2.
    const size_t step = utf8_look_for_table[static_cast<unsigned char>(s[offset])];
    size_t next = offset + 1;
    while (next < offset + step && s[next] != '\0') ++next;
    return next;
}

}  // namespace

// Indexed by the lead byte, 32 entries per row.
const unsigned char utf8_look_for_table[256] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 1, 1,
};

int getUtf8Length(const char* s) {
    if (!s) return 0;
    int count = 0;
    for (size_t at = 0; s[at] != '\0'; at = nextCharacter(s, at)) ++count;
    return count;
}

const char* subUtfString(const char* s, int start, int end) {
    if (!s) return nullptr;
    const int n = getUtf8Length(s);
    if (start < 0 || start >= n) return nullptr;
    if (end > n) end = n;
    // Walks once, noting the byte offset where character `start` begins. For "aéb" with [1, 2),
    // from is 1 and the walk stops at byte 3, giving the two bytes of "é". When end <= start the
    // walk never reaches `start`, so both offsets are 0 and the result is an empty string.
    size_t at = 0, from = 0;
    int index = 0;
    for (; s[at] != '\0' && index < end; at = nextCharacter(s, at), ++index)
        if (index == start) from = at;
    const size_t to = index > start ? at : from;
    return autoreleasedText(std::string(s + from, to - from));
}

unsigned _calcCharCount(const char* s) {
    return s ? static_cast<unsigned>(std::strlen(s)) : 0;
}

}  // namespace TzEngine
