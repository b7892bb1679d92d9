// LÖVE 11.4 as a reference program: a game folder of a given main.lua and an 800 x 480
// conf.lua without vsync or joysticks, and without audio unless asked for (then OpenAL
// Soft's null output, which mixes on its own thread as a device would), run under Xvfb.
#pragma once

#include <string>

namespace bench {

// Whether love and xvfb-run are installed; when not, says so on stderr for `rows`.
bool haveLove(const char* rows);
// Writes main.lua and conf.lua into `folder` and returns the shell command that runs the
// game with `args` (arg[2]... in main.lua); its output is the game's.
std::string loveCommand(const std::string& folder, const char* mainLua, const std::string& args,
                        bool audio = false);
// Runs the game as loveCommand does and returns the number of its first "<figure> <number>"
// line, or a negative number (with a note for `rows`) when LÖVE is missing or printed none.
double loveFigure(const char* rows, const std::string& folder, const char* mainLua,
                  const std::string& args, const std::string& figure);
// loveFigure of "frame_ms".
double loveFrameMs(const char* rows, const std::string& folder, const char* mainLua,
                   const std::string& args);

}  // namespace bench
