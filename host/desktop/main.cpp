// tzgame: the desktop simulator. See Simulator.h and `tzgame --help`.
#include <cstdio>

#include "host/desktop/Options.h"
#include "host/desktop/Simulator.h"

int main(int argc, char** argv) {
    tzgame::Options options;
    std::string error;
    // False with an empty error text prints the usage alone and exits with 0; an error text is
    // printed first and makes the exit code 1.
    if (!tzgame::parseOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "tzgame: %s\n", error.c_str());
        std::fputs(tzgame::usage(), stderr);
        return error.empty() ? 0 : 1;
    }
    tzgame::Simulator simulator(options);
    return simulator.run();
}
