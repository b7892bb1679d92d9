// The engine clock's time of day, as the library's native code reads it (heartbeats,
// countdowns).
#pragma once

#include <cstdint>

namespace TzEngine {

// Whole seconds, the microseconds part (0-999999), and seconds * 1000 + microseconds /
// 1000 in wrapping signed 32-bit arithmetic (only the differences of its values mean
// something).
long timeWithSec();
long timeWithUsec();
int32_t timeWithMsec();

}  // namespace TzEngine
