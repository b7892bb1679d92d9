#!/usr/bin/env bash
# Builds the simulator and the reference server and plays the sample game against the
# server's bot on loopback. With a display: in a window, with the mouse. Without one: two
# bots play a whole match headless; screenshots go to demo-run/shots and the summary line
# is printed at the end. Extra arguments go to tzgame.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target tzgame tzserver
mode=headless
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then mode=window; fi
bash scripts/play-demo.sh build/host/desktop/tzgame build/tools/tzserver/tzserver demo-run "$mode" "$@"
if [ "$mode" = headless ]; then echo "screenshots: $(pwd)/demo-run/shots"; fi
