/*
 * Checks the engine's easing curves by name against formulas written here in double precision. A
 * table pairs each name with its formula; the loop looks the name up, checks that it is listed,
 * then compares the end points and seven times in between. Names that do not exist must give null.
 */
#include "engine/scene/actions/Easing.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Robert Penner's formulas, written out independently of the engine's.
double bounceOut(double t) {
    // 7.5625 is 2.75 squared, so this first arc reaches exactly 1 where it ends, at t = 1 / 2.75.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t -= 1.5 / 2.75) * t + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t -= 2.25 / 2.75) * t + 0.9375;
    return 7.5625 * (t -= 2.625 / 2.75) * t + 0.984375;
}

TEST(Easing, EachCurveFollowsItsFormula) {
    // s sets how far the back curves swing outside 0 to 1: inBack at 0.5 is 0.25 * (2.70158 * 0.5
    // - 1.70158), about -0.088. The two-sided curve uses the larger s2.
    const double pi = std::acos(-1.0), s = 1.70158, s2 = s * 1.525;
    const struct {
        const char* name;
        std::function<double(double)> formula;
    } cases[] = {
        {"linear", [](double t) { return t; }},
        {"inQuad", [](double t) { return t * t; }},
        {"outQuad", [](double t) { return -t * (t - 2); }},
        {"inOutQuad", [](double t) { return t < 0.5 ? 2 * t * t : -2 * t * t + 4 * t - 1; }},
        {"inCubic", [](double t) { return t * t * t; }},
        {"outCubic", [](double t) { return (t - 1) * (t - 1) * (t - 1) + 1; }},
        {"inOutCubic",
         [](double t) { return t < 0.5 ? 4 * t * t * t : 4 * (t - 1) * (t - 1) * (t - 1) + 1; }},
        {"inBack", [s](double t) { return t * t * ((s + 1) * t - s); }},
        {"outBack", [s](double t) { return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1; }},
        {"inOutBack",
         [s2](double t) {
             // Doubling lets each half run over a unit of its own. The second half is shifted to
             // -1 to 0 and ends at (0 + 2) / 2 = 1.
             t *= 2;
             if (t < 1) return t * t * ((s2 + 1) * t - s2) / 2;
             t -= 2;
             return (t * t * ((s2 + 1) * t + s2) + 2) / 2;
         }},
        {"inBounce", [](double t) { return 1 - bounceOut(1 - t); }},
        {"outBounce", bounceOut},
        {"inOutBounce",
         [](double t) {
             return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
         }},
        {"inElastic",
         [pi](double t) {
             // The wave's period. The shift by a quarter of it makes the sine -1 at t = 1, so the
             // curve ends at exactly 1.
             const double p = 0.3;
             return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * pi / p);
         }},
        {"outElastic",
         [pi](double t) {
             const double p = 0.3;
             return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * pi / p) + 1;
         }},
        {"inOutElastic",
         [pi](double t) {
             // u runs from -1 to 1. At u = 0 the wave is -1, so both branches give 0.5 and the
             // halves meet.
             const double p = 0.45, u = 2 * t - 1;
             const double wave = std::sin((u - p / 4) * 2 * pi / p);
             return u < 0 ? -0.5 * std::pow(2, 10 * u) * wave
                          : 0.5 * std::pow(2, -10 * u) * wave + 1;
         }},
    };
    for (const auto& c : cases) {
        const engine::EaseFunction ease = engine::findEase(c.name);
        // An ASSERT, since the function is called right below.
        ASSERT_NE(ease, nullptr) << c.name;
        EXPECT_NE(std::string(engine::easeNames()).find(c.name), std::string::npos) << c.name;
        // The elastic curves miss an end by up to 2 to the power -10, about 0.00098, so the ends
        // need a wider tolerance than the points between.
        EXPECT_NEAR(ease(0), 0, 1e-3) << c.name;
        EXPECT_NEAR(ease(1), 1, 1e-3) << c.name;
        // The times fall in both halves and on the joint at 0.5, where the two-sided curves change
        // branch.
        for (const double t : {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9})
            EXPECT_NEAR(ease(float(t)), c.formula(t), 1e-4) << c.name << " at " << t;
    }
    EXPECT_EQ(engine::findEase("wobble"), nullptr);
    EXPECT_EQ(engine::findEase(nullptr), nullptr);
}

}  // namespace
