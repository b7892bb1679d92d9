#include "core/TzTime.h"

#include "engine/base/Clock.h"

namespace TzEngine {

long timeWithSec() {
    return long(engine::Clock::nowMicros() / 1000000);
}

long timeWithUsec() {
    return long(engine::Clock::nowMicros() % 1000000);
}

int32_t timeWithMsec() {
    // One clock read: seconds and microseconds read apart could straddle a second and step
    // back by one. The unsigned cast wraps at 32 bits; the signed one gives the value.
    return int32_t(uint32_t(uint64_t(engine::Clock::nowMicros() / 1000)));
}

}  // namespace TzEngine
