#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, then runs them again in a build
# with the address and undefined-behaviour sanitizers.
# Usage: scripts/test.sh [build-dir]   (TZ_SKIP_SANITIZE=1 skips the second run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=$(nproc)

bash scripts/install-deps.sh
# Headless: no display or sound device is used even when one exists.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

if [ "${TZ_SKIP_SANITIZE:-0}" != 1 ]; then
    cmake -S . -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTZ_SANITIZE=ON \
        -DTZ_BUILD_BENCH=OFF
    cmake --build "$build-sanitize" --parallel "$jobs"
    # LeakSanitizer's exit-time scan now and then dies on the GL driver's threads ("Tracer
    # caught signal 11"); a case that fails once is run once more. Real faults fail twice.
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir "$build-sanitize" --output-on-failure --parallel "$jobs" \
        --repeat until-pass:2
fi
