// Easing curves by name, for tweens: each maps progress t in 0..1 to eased progress, 0 at
// 0 and 1 at 1 (back and elastic curves leave 0..1 on the way).
//
// Names: "linear"; "inQuad", "outQuad", "inOutQuad"; "inCubic", "outCubic", "inOutCubic";
// "inBack", "outBack", "inOutBack" (overshoot 1.70158, 1.70158 x 1.525 for in-out);
// "inBounce", "outBounce", "inOutBounce" (the bounce actions' curve); "inElastic",
// "outElastic" (period 0.3), "inOutElastic" (period 0.45).
#pragma once

namespace engine {

using EaseFunction = float (*)(float t);

// Null for a name not listed above.
EaseFunction findEase(const char* name);
// The names above, separated by ", " (for messages).
const char* easeNames();

}  // namespace engine
