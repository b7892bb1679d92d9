#!/usr/bin/env bash
# Builds the simulator and runs the sample game. Headless when there is no display; the
# last frame is written to out.png. Extra arguments go to tzgame.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target tzgame
args=(--data examples/demo --frames 90 --screenshot out.png)
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then args+=(--headless); fi
./build/host/desktop/tzgame "${args[@]}" "$@"
echo "screenshot: $(pwd)/out.png"
