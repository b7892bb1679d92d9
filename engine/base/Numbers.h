// Numbers from outside (data files, scripts, packets) made safe to compute with.
//
// clampTo<T> converts any arithmetic value to T saturating: a value beyond T's range becomes
// the nearest end of it (infinity for a floating type) and NaN becomes 0 for an integer
// type, so neither the conversion nor a later sum of such values is undefined behaviour.
// clampFromFile bounds a data-file value to the range its use can take and logs, once per file,
// when it had to.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/base/LogOnce.h"

namespace engine {

template <typename T, typename U>
constexpr T clampTo(U value) {
    static_assert(std::is_arithmetic_v<T> && std::is_arithmetic_v<U>);
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<U>) {
        if constexpr (std::is_floating_point_v<T>) {
            if (value > U(Limits::max())) return Limits::infinity();
            if (value < U(Limits::lowest())) return -Limits::infinity();
            return T(value);  // NaN stays NaN
        } else {
            if (std::isnan(value)) return T(0);
            // 2^digits is exact in every floating type; the largest integer of T may not be.
            constexpr U kAboveMax = U(2) * U(T(1) << (Limits::digits - 1));
            if (value >= kAboveMax) return Limits::max();
            if (value <= U(Limits::lowest())) return Limits::lowest();
            return T(value);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        return T(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value != 0;
    } else if constexpr (std::is_signed_v<U> == std::is_signed_v<T>) {
        if (value > Limits::max()) return Limits::max();
        if (value < Limits::lowest()) return Limits::lowest();
        return T(value);
    } else if constexpr (std::is_signed_v<U>) {  // signed to unsigned
        if (value < 0) return 0;
        if (std::make_unsigned_t<U>(value) > Limits::max()) return Limits::max();
        return T(value);
    } else {  // unsigned to signed
        if (value > std::make_unsigned_t<T>(Limits::max())) return Limits::max();
        return T(value);
    }
}

// `value` bounded to [low, high] (NaN: low) as T; when it was outside, one log line per run
// names `file` and what the value was for.
template <typename T, typename U>
T clampFromFile(U value, T low, T high, const std::string& file, const char* what) {
    const double v = double(value);
    if (v >= double(low) && v <= double(high)) return T(value);
    logOncePerFile(file, "%s: %s %.6g is out of range [%.6g, %.6g]; clamped", file.c_str(), what, v,
                   double(low), double(high));
    return v > double(high) ? high : low;  // NaN: low
}

}  // namespace engine
