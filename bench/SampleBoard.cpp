// The sample game's screens as a headless bot-against-bot match shows them
// (scripts/play-demo.sh, with the reference server): the draw calls of the frame of each
// screenshot, the board's against the goal of 12.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/support/Rows.h"

#ifndef TZ_SOURCE_DIR
#error "TZ_SOURCE_DIR names the source folder"
#endif
#ifndef TZ_BINARY_DIR
#error "TZ_BINARY_DIR names the build folder"
#endif

int main() {
    char folder[] = "/tmp/sample-board-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string work = folder;
    const std::string command = std::string("bash '") + TZ_SOURCE_DIR + "/scripts/play-demo.sh' '" +
                                TZ_BINARY_DIR + "/host/desktop/tzgame' '" + TZ_BINARY_DIR +
                                "/tools/tzserver/tzserver' '" + work + "' headless >&2";
    if (std::system(command.c_str()) != 0) return 1;
    // "tzgame: screenshot <work>/shots/2-board.png (800 x 480, 2 draw calls)"
    std::ifstream log(work + "/game.log");
    std::string line;
    while (std::getline(log, line)) {
        const size_t shots = line.find("/shots/"), open = line.rfind(", ");
        unsigned calls = 0;
        if (line.rfind("tzgame: screenshot ", 0) != 0 || shots == std::string::npos ||
            open == std::string::npos || std::sscanf(line.c_str() + open, ", %u", &calls) != 1)
            continue;
        const std::string shot = line.substr(shots + 7, line.find(".png") - shots - 7);
        if (shot.find("board") != std::string::npos)
            bench::printRow("draw calls, sample board, vs the goal", calls, 12, "calls");
        else
            bench::printRow("draw calls, sample screen " + shot, calls, bench::kNoReference,
                            "calls");
    }
    std::system(("rm -rf '" + work + "'").c_str());
    return 0;
}
