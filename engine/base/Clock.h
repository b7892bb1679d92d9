// The engine's one clock source. Real time by default; tests and headless runs switch it
// to manual mode and advance it themselves, so everything that reads the time (timers,
// actions, the script time helpers) is deterministic.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    // Microseconds since the Unix epoch: real, or the manual value.
    static int64_t nowMicros();
    static double nowSeconds() { return nowMicros() / 1e6; }

    // Manual mode starts at the given time (default: the real time at the switch).
    static void setManual(bool manual);
    static bool isManual();
    static void setManualMicros(int64_t micros);
    // Keeps the fractions of a microsecond, so n frames of 1/n s add up to one second.
    static void advance(double seconds);
};

}  // namespace engine
