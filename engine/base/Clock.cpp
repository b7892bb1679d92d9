#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {
bool g_manual = false;
int64_t g_manualMicros = 0;
// The part of a microsecond the manual clock has been advanced by and not yet counted: frames
// of 1/30 s are 33333.3 us, and dropping the third would leave 30 frames short of a second.
double g_manualFraction = 0;

int64_t realMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t Clock::nowMicros() {
    return g_manual ? g_manualMicros : realMicros();
}

void Clock::setManual(bool manual) {
    if (manual && !g_manual) setManualMicros(realMicros());
    g_manual = manual;
}

bool Clock::isManual() {
    return g_manual;
}

void Clock::setManualMicros(int64_t micros) {
    g_manualMicros = micros;
    g_manualFraction = 0;
}

void Clock::advance(double seconds) {
    const double micros = seconds * 1e6 + g_manualFraction;
    // Within a nanosecond of a whole microsecond counts as it: a sum of thirds lands below.
    const double whole = std::floor(micros + 1e-3);
    g_manualMicros += int64_t(whole);
    g_manualFraction = micros - whole;
}

}  // namespace engine
