/*
 * Runs a benchmark's Lua game as a child process and takes one number back from its standard
 * output. The general figure function checks for the programs, has the command builder write the
 * game's files, then scans the pipe. Negative means no result, so a figure must be zero or more.
 */
#include "bench/support/Love.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {

namespace {
// Runs inside the child, so the audio choice reaches it through the environment; with the variable
// unset both modules stay off.
const char* kLoveConf = R"(
local audio = os.getenv("TZ_BENCH_LOVE_AUDIO") == "1"
function love.conf(t)
    t.window.width, t.window.height, t.window.vsync = 800, 480, 0
    t.modules.audio, t.modules.sound, t.modules.joystick = audio, audio, false
end
)";
}  // namespace

bool haveLove(const char* rows) {
    if (std::system("command -v love >/dev/null && command -v xvfb-run >/dev/null") == 0)
        return true;
    std::fprintf(stderr, "%s skipped: love or xvfb-run is not installed\n", rows);
    return false;
}

std::string loveCommand(const std::string& folder, const char* mainLua, const std::string& args,
                        bool audio) {
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // the command runs.
    std::ofstream(folder + "/main.lua") << mainLua;
    std::ofstream(folder + "/conf.lua") << kLoveConf;
    // LÖVE draws through SDL: it needs the X video driver, not the dummy one run.sh sets.
    return std::string("env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER ") +
           (audio ? "TZ_BENCH_LOVE_AUDIO=1 ALSOFT_DRIVERS=null " : "") +
           "xvfb-run -a -s '-screen 0 800x480x24' love '" + folder + "' " + args;
}

double loveFigure(const char* rows, const std::string& folder, const char* mainLua,
                  const std::string& args, const std::string& figure) {
    if (!haveLove(rows)) return -1;
    FILE* pipe = popen((loveCommand(folder, mainLua, args) + " 2>/dev/null").c_str(), "r");
    if (!pipe) return -1;
    // With "frame_ms", a line "frame_ms 4.2" yields 4.2; lines that don't match leave value at -1.
    const std::string format = figure + " %lf";
    double value = -1;
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
        if (std::sscanf(line, format.c_str(), &value) == 1) break;
    // Waits for the command to exit, so the game must end by itself.
    pclose(pipe);
    if (value < 0) std::fprintf(stderr, "%s skipped: love printed no %s\n", rows, figure.c_str());
    return value;
}

double loveFrameMs(const char* rows, const std::string& folder, const char* mainLua,
                   const std::string& args) {
    return loveFigure(rows, folder, mainLua, args, "frame_ms");
}

}  // namespace bench
