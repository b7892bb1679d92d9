// The sample game's board (examples/demo) as the simulator shows it after its first
// seconds: draw calls of the last frame against the goal of 12, and the frame time.
#include <cstdio>

#include "bench/support/Rows.h"
#include "bench/support/Timing.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "host/desktop/Simulator.h"

#ifndef TZ_SOURCE_DIR
#error "TZ_SOURCE_DIR names the source folder"
#endif

int main() {
    tzgame::Options options;
    options.dataDir = TZ_SOURCE_DIR "/tests/host/sample-board";
    options.headless = true;
    options.frames = 90;
    options.audio = "null";
    tzgame::Simulator simulator(options);
    if (simulator.run() != 0) return 1;
    engine::Renderer* renderer = engine::Renderer::current();
    if (!renderer) return 1;
    bench::printRow("draw calls, sample board, vs the goal", renderer->frameStats().drawCalls,
                    12, "calls");
    std::fprintf(stderr, "quads %u\n", renderer->frameStats().quads);
    return 0;
}
