/*
 * Holds a table of easing curves and looks them up by name. Most out and in-out curves are made
 * from an in curve by the two templates, which mirror it; the bounce curves rest on bounceTime
 * from the ease actions. The result is a plain function pointer, so a caller can look a name up
 * once and keep it.
 */
#include "engine/scene/actions/Easing.h"

#include <cmath>
#include <cstring>

#include "engine/scene/actions/ActionEase.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// In-out from an in curve: the in curve over the first half, mirrored over the second.
template <float (*In)(float)>
float inOut(float t) {
    // Both halves meet at 0.5. With inQuad, t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
    return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}
template <float (*In)(float)>
float out(float t) {
    return 1 - In(1 - t);
}

float linear(float t) {
    return t;
}
float inQuad(float t) {
    return t * t;
}
float inCubic(float t) {
    return t * t * t;
}
float inBack(float t) {
    // Below zero until t = 1.70158 / 2.70158, about 0.63: this is the pull back before the move.
    return t * t * ((kBack + 1) * t - kBack);
}
float inOutBack(float t) {
    const float s = kBack * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    // Shifts the second half to -1..0, where the sign of s flips to overshoot past 1.
    t -= 2;
    return (t * t * ((s + 1) * t + s) + 2) / 2;
}
float inBounce(float t) {
    return 1 - bounceTime(1 - t);
}
float elastic(float t, float period) {
    // The ends are pinned because the formula misses them: at t = 0 with period 0.3 it gives about
    // -0.0005.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float shift = period / 4;
    return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * kPi / period);
}
float inElastic(float t) {
    return elastic(t, 0.3f);
}
float inOutElastic(float t) {
    return t < 0.5f ? elastic(2 * t, 0.45f) / 2 : 1 - elastic(2 - 2 * t, 0.45f) / 2;
}

struct NamedEase {
    const char* name;
    EaseFunction function;
};
// A name added here must be added to easeNames by hand too.
constexpr NamedEase kEases[] = {
    {"linear", linear},
    {"inQuad", inQuad},
    {"outQuad", out<inQuad>},
    {"inOutQuad", inOut<inQuad>},
    {"inCubic", inCubic},
    {"outCubic", out<inCubic>},
    {"inOutCubic", inOut<inCubic>},
    {"inBack", inBack},
    {"outBack", out<inBack>},
    {"inOutBack", inOutBack},
    {"inBounce", inBounce},
    {"outBounce", bounceTime},
    {"inOutBounce", inOut<inBounce>},
    {"inElastic", inElastic},
    {"outElastic", out<inElastic>},
    {"inOutElastic", inOutElastic},
};

}  // namespace

EaseFunction findEase(const char* name) {
    if (!name) return nullptr;
    for (const NamedEase& ease : kEases) {
        if (std::strcmp(ease.name, name) == 0) return ease.function;
    }
    return nullptr;
}

const char* easeNames() {
    return "linear, inQuad, outQuad, inOutQuad, inCubic, outCubic, inOutCubic, inBack, "
           "outBack, inOutBack, inBounce, outBounce, inOutBounce, inElastic, outElastic, "
           "inOutElastic";
}

}  // namespace engine
