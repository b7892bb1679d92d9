// Command line of the simulator.
#pragma once

#include <string>

namespace tzgame {

struct Options {
    std::string dataDir;
    bool headless = false;
    int width = 800, height = 480;  // surface, pixels
    float contentScale = 1.0f;
    int frames = -1;  // -1: run until the window closes or a script quits
    std::string screenshot;
    std::string recordFile;
    std::string replayFile;
    bool realtime = false;
    std::string audio;  // "sdl", "null" or "" (sdl when a device opens)
};

// False with `error` set when the command line is unusable.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
const char* usage();

}  // namespace tzgame
