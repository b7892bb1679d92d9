// Command line of the simulator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Config.h"
#include "engine/base/Log.h"

namespace tzgame {

struct Options {
    std::string dataDir;
    bool headless = false;
    int width = ENGINE_DESIGN_WIDTH, height = ENGINE_DESIGN_HEIGHT;  // surface, pixels
    float contentScale = 1.0f;
    int frames = -1;  // -1: run until the window closes or a script quits
    std::string screenshot;
    int screenshotEvery = 0;  // > 0: also a numbered screenshot every N frames
    std::string recordFile;
    std::string replayFile;
    bool realtime = false;
    std::string audio;  // "sdl", "null" or "" (sdl when a device opens)
    // --render null: headless, drawn by the null renderer, without any GL.
    bool nullRender = false;
    // Any script error or missing listed script ends the run with kStrictExitCode.
    bool strict = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    // Unset: the per-game default (defaultUpdateDir); "": no update folder.
    std::optional<std::string> updateDir;
    // Unset: "save" beside the update folder.
    std::optional<std::string> saveDir;
    std::string dumpTreeFile;  // the node tree of the last frame goes here
    // Manual-clock start, microseconds since the Unix epoch: runs repeat to the second.
    int64_t clockStartMicros = kDefaultClockStart;
    // math.random's start; headless runs default to 1 so they repeat, window runs keep
    // Lua's own generator unless one is named.
    std::optional<uint32_t> seed;
    // Window runs restart the game when a script under the data folder changes.
    bool watchScripts = true;

    // 2026-01-01 00:00:00 UTC.
    static constexpr int64_t kDefaultClockStart = 1767225600LL * 1000000;
};

// Exit code of a strict run that met a script error.
constexpr int kStrictExitCode = 4;

// False with `error` set when the command line is unusable.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
const char* usage();

// $XDG_DATA_HOME/tzgame/<name>/update (or ~/.local/share/...), <name> being the last
// component of the data folder; "" when neither variable is usable.
std::string defaultUpdateDir(const std::string& dataDir);

}  // namespace tzgame
