#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds and runs every test (warnings are
# errors), runs each fuzz target for a minute in a clang build, then runs the tests again in a
# build with the address and undefined-behaviour sanitizers.
# Usage: scripts/test.sh [build-dir]   (TZ_SKIP_FUZZ=1 skips the fuzz run, TZ_SKIP_SANITIZE=1
#                                       the sanitizer run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=$(nproc)

bash scripts/install-deps.sh
bash scripts/check-format.sh
# Headless: no display or sound device is used even when one exists.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTZ_WERROR=ON
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

if [ "${TZ_SKIP_FUZZ:-0}" != 1 ]; then
    # Only the fuzz targets and the library they link; the whole library is instrumented so
    # the fuzzer sees coverage inside it and the sanitizers check its memory accesses.
    CC=clang CXX=clang++ cmake -S . -B "$build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTZ_WERROR=ON -DTZ_BUILD_FUZZ=ON -DTZ_SANITIZE=ON -DTZ_BUILD_TESTS=OFF \
        -DTZ_BUILD_BENCH=OFF -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
        -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
    cmake --build "$build-fuzz" --parallel "$jobs" --target fuzzers
    bash scripts/run-fuzz.sh "$build-fuzz" 60
fi

if [ "${TZ_SKIP_SANITIZE:-0}" != 1 ]; then
    cmake -S . -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTZ_SANITIZE=ON \
        -DTZ_WERROR=ON -DTZ_BUILD_BENCH=OFF
    cmake --build "$build-sanitize" --parallel "$jobs"
    # Without intercept_tls_get_addr=0 the leak checker's exit-time scan can crash on the
    # dynamic TLS of the GL driver's threads ("Tracer caught signal 11"); leaks are still found.
    ASAN_OPTIONS=intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir "$build-sanitize" --output-on-failure --parallel "$jobs"
fi
