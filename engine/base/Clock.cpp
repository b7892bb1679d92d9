/*
 * Serves the time from the system clock or from a stored microsecond count, with one flag choosing
 * between them.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {
bool g_manual = false;
int64_t g_manualMicros = 0;

int64_t realMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t Clock::nowMicros() {
    return g_manual ? g_manualMicros : realMicros();
}

void Clock::setManual(bool manual) {
    // Only the switch from real to manual seeds the value; a repeated setManual(true) keeps the
    // time reached so far.
    if (manual && !g_manual) g_manualMicros = realMicros();
    g_manual = manual;
}

bool Clock::isManual() {
    return g_manual;
}

void Clock::setManualMicros(int64_t micros) {
    g_manualMicros = micros;
}

void Clock::advance(double seconds) {
    g_manualMicros += std::llround(seconds * 1e6);
}

}  // namespace engine
