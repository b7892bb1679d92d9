// Texts handed to C callers (scripts through the bindings) that must outlive the call that
// made them, but not much longer.
#pragma once

#include <string>

namespace TzEngine {

// A copy of `text` that stays valid until the autorelease pool next drains (the end of the
// frame); the caller does not free it. Cut short at an embedded NUL for C readers.
const char* autoreleasedText(std::string text);

}  // namespace TzEngine
