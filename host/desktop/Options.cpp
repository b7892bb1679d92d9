#include "host/desktop/Options.h"

#include <cstdlib>
#include <cstring>

namespace tzgame {

const char* usage() {
    return "usage: tzgame --data DIR [--headless] [--size WxH] [--content-scale S] [--frames N]\n"
           "              [--screenshot FILE] [--record FILE] [--replay FILE] [--realtime]\n"
           "              [--audio sdl|null]\n";
}

namespace {
bool parsePositiveInt(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > 100000) return false;
    out = static_cast<int>(value);
    return true;
}

bool parseSize(const char* text, int& w, int& h) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string width(text, x - text);
    return parsePositiveInt(width.c_str(), w) && parsePositiveInt(x + 1, h);
}
}  // namespace

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "missing value after " + arg;
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--realtime") {
            out.realtime = true;
        } else if (arg == "--data") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, out.width, out.height)) {
                error = "bad --size (expected WxH): " + std::string(v);
                return false;
            }
        } else if (arg == "--content-scale") {
            if (!value(v)) return false;
            out.contentScale = std::strtof(v, nullptr);
            if (!(out.contentScale > 0 && out.contentScale <= 8)) {
                error = "bad --content-scale: " + std::string(v);
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!parsePositiveInt(v, out.frames)) {
                error = "bad --frames: " + std::string(v);
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = v;
        } else if (arg == "--record") {
            if (!value(v)) return false;
            out.recordFile = v;
        } else if (arg == "--replay") {
            if (!value(v)) return false;
            out.replayFile = v;
        } else if (arg == "--audio") {
            if (!value(v)) return false;
            out.audio = v;
            if (out.audio != "sdl" && out.audio != "null") {
                error = "bad --audio (sdl or null): " + out.audio;
                return false;
            }
        } else if (arg == "--help" || arg == "-h") {
            error = "";
            return false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (out.dataDir.empty()) {
        error = "--data DIR is required";
        return false;
    }
    return true;
}

}  // namespace tzgame
