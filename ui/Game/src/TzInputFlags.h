// State and helpers shared by the toolkit's text-input controls (edit fields and the input
// side of rich text).
//
// s_can_detach_input: while false, no text-input control may take or give up the input
// method. A control whose content is below its minimum length clears it, so the keyboard
// stays on that control; it starts true. Main thread only.
//
// UTF-8 helpers: every count, limit and index of the text controls is a byte count; these
// helpers step through text by the lead byte of each sequence without validating it.
#pragma once

namespace engine {
class IMEDelegate;
}

namespace TzEngine {

extern bool s_can_detach_input;

// Takes the input method from `control` when it has it, whatever its character minimum
// says (the switch is set first), and hides the keyboard. For controls leaving the stage:
// the input-method dispatcher holds the control while it has the input method.
void giveUpInputMethod(engine::IMEDelegate* control);

// Sequence length for each lead byte: 1 for 0x00-0xBF (continuation bytes count as one),
// 2 for 0xC0-0xDF, 3 for 0xE0-0xEF, 4 for 0xF0-0xF7, 5 for 0xF8-0xFB, 6 for 0xFC-0xFD,
// 1 for 0xFE-0xFF.
extern const unsigned char utf8_look_for_table[256];

// Characters of the zero-terminated `s` by the table; a truncated last sequence counts as
// one character, so the count never exceeds the byte length. 0 for null.
int getUtf8Length(const char* s);

// Characters [start, end) of `s` (end lowered to the character count), as the bytes of an
// auto-released string: valid until the autorelease pool next drains. Null when `s` is
// null or start >= the character count (or start < 0).
const char* subUtfString(const char* s, int start, int end);

// The byte length of `s`; 0 for null.
unsigned _calcCharCount(const char* s);

}  // namespace TzEngine
