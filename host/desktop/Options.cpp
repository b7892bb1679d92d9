/*
 * Turns the command line into an Options value and supplies the usage text and the default update
 * folder. parseOptions walks the arguments once from left to right and stores each value as it
 * goes, so of two options that set the same field the later one wins, and a failure leaves the
 * result partly filled. Checks that involve several options wait until the loop is done. The small
 * parsers for counts, sizes and times refuse a value with unread characters at its end.
 */
#include "host/desktop/Options.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace tzgame {

namespace {
// One --device preset, equal to a --size and a --content-scale given together.
struct Device {
    const char* name;
    int width, height;  // pixels, landscape unless the name says portrait
    float contentScale;
};

// Common screens; those whose aspect is not the design's 5:3 show the game letterboxed.
constexpr Device kDevices[] = {
    {"phone", 800, 480, 1},        {"phone-hd", 1280, 720, 2},       {"phone-fhd", 1920, 1080, 3},
    {"phone-tall", 2400, 1080, 3}, {"phone-portrait", 720, 1280, 2}, {"tablet", 1024, 768, 1},
    {"tablet-wide", 1280, 800, 1}, {"tablet-hd", 2048, 1536, 2},
};
}  // namespace

// The device names and the options are spelled out by hand, so a change to kDevices or to the
// branches of parseOptions has to be repeated here.
const char* usage() {
    return "usage: tzgame --data DIR [--headless] [--size WxH] [--content-scale S]\n"
           "              [--device phone|phone-hd|phone-fhd|phone-tall|phone-portrait|tablet|\n"
           "                        tablet-wide|tablet-hd]\n"
           "              [--frames N] [--screenshot FILE] [--screenshot-every N]\n"
           "              [--record FILE] [--replay FILE] [--realtime] [--audio sdl|null]\n"
           "              [--render gles2|null]\n"
           "              [--strict] [--log-level error|warning|info|debug]\n"
           "              [--update-dir DIR] [--save-dir DIR] [--dump-tree FILE] [--clock-start "
           "SECONDS|YYYY-MM-DDTHH:MM:SS]\n"
           "              [--seed N] [--no-watch]\n";
}

std::string defaultUpdateDir(const std::string& dataDir) {
    // Made absolute first, so that a relative folder has a name as well: "." inside /games/foo
    // becomes /games/foo/, whose last component is empty, and the parent path then yields "foo".
    // Two data folders with the same last component share one update folder.
    const std::filesystem::path folder = std::filesystem::absolute(dataDir).lexically_normal();
    // A trailing separator leaves an empty last component.
    std::string name = folder.filename().string();
    if (name.empty()) name = folder.parent_path().filename().string();
    // The root folder "/" has no component to take a name from.
    if (name.empty()) name = "game";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tzgame/" + name + "/update";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/tzgame/" + name + "/update";
    return std::string();
}

namespace {
// Whole seconds since the epoch, or a UTC date and time.
bool parseClockStart(const char* text, int64_t& micros) {
    char* end = nullptr;
    long long seconds = std::strtoll(text, &end, 10);
    // The whole text must be digits. A date such as 2026-01-01T00:00:00 stops strtoll at the first
    // dash, so it falls through to the date parser below.
    if (end != text && *end == '\0' && seconds >= 0) {
        micros = seconds * 1000000;
        return true;
    }
    std::tm tm{};
    const char* rest = strptime(text, "%Y-%m-%dT%H:%M:%S", &tm);
    // strptime returns the first character it did not read: either the text ends there or a single
    // Z follows.
    if (!rest || !(*rest == '\0' || (rest[0] == 'Z' && rest[1] == '\0'))) return false;
    // timegm takes the fields as UTC. mktime would apply the local time zone, and the same option
    // would start the clock at different moments on different machines.
    const time_t utc = timegm(&tm);
    // Refuses dates before 1970 as well as timegm's failure value, -1.
    if (utc < 0) return false;
    micros = static_cast<int64_t>(utc) * 1000000;
    return true;
}

bool parsePositiveInt(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // An empty text leaves end == text. Zero is refused, and the upper limit makes the cast to int
    // exact.
    if (end == text || *end != '\0' || value <= 0 || value > 100000) return false;
    out = static_cast<int>(value);
    return true;
}

// Splits at the first x: "1280x720" gives 1280 and 720. When the height is bad, w has already been
// written.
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
        // Moves i on to the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like, even when it begins with dashes. The pointer refers into
        // argv.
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
        } else if (arg == "--strict") {
            out.strict = true;
        } else if (arg == "--no-watch") {
            out.watchScripts = false;
        } else if (arg == "--log-level") {
            if (!value(v)) return false;
            if (!engine::parseLogLevel(v, out.logLevel)) {
                error = "bad --log-level (error, warning, info or debug): " + std::string(v);
                return false;
            }
        } else if (arg == "--update-dir") {
            if (!value(v)) return false;
            // Giving "" still sets the optional, which means no update folder; leaving the option
            // out selects the default.
            out.updateDir = v;
        } else if (arg == "--save-dir") {
            if (!value(v)) return false;
            out.saveDir = v;
        } else if (arg == "--dump-tree") {
            if (!value(v)) return false;
            out.dumpTreeFile = v;
        } else if (arg == "--clock-start") {
            if (!value(v)) return false;
            if (!parseClockStart(v, out.clockStartMicros)) {
                error = "bad --clock-start (seconds since 1970 or YYYY-MM-DDTHH:MM:SS, UTC): " +
                        std::string(v);
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            const unsigned long long seed = std::strtoull(v, &end, 10);
            // strtoull accepts a minus sign and wraps the number, so a leading one is tested
            // separately. A number too large for it comes back as the maximum and fails the
            // UINT32_MAX test.
            if (end == v || *end != '\0' || v[0] == '-' || seed > UINT32_MAX) {
                error = "bad --seed (0 to 4294967295): " + std::string(v);
                return false;
            }
            out.seed = uint32_t(seed);
        } else if (arg == "--device") {
            if (!value(v)) return false;
            const Device* device = nullptr;
            for (const Device& d : kDevices) {
                if (std::strcmp(d.name, v) == 0) device = &d;
            }
            if (!device) {
                error = "unknown --device " + std::string(v) + " (see --help)";
                return false;
            }
            // Overwrites the size and the scale together, so the order matters: --size 800x600
            // after --device tablet gives 800 x 600, while before it the size is lost to 1024 x
            // 768.
            out.width = device->width;
            out.height = device->height;
            out.contentScale = device->contentScale;
        } else if (arg == "--screenshot-every") {
            if (!value(v)) return false;
            if (!parsePositiveInt(v, out.screenshotEvery)) {
                error = "bad --screenshot-every: " + std::string(v);
                return false;
            }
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
            // Text without a number reads as 0 and is refused here. Written as a negated range so
            // that NaN, for which both comparisons are false, is refused too.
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
            // An explicit "" is refused; the empty default, which leaves the choice open, comes
            // from omitting the option.
            if (out.audio != "sdl" && out.audio != "null") {
                error = "bad --audio (sdl or null): " + out.audio;
                return false;
            }
        } else if (arg == "--render") {
            if (!value(v)) return false;
            const std::string render = v;
            if (render != "gles2" && render != "null") {
                error = "bad --render (gles2 or null): " + render;
                return false;
            }
            out.nullRender = render == "null";
        } else if (arg == "--help" || arg == "-h") {
            // False with an empty error is how the caller tells a request for help from a mistake,
            // since the other failures set a message.
            error = "";
            return false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Tested after the loop so that --data may stand anywhere on the line.
    if (out.dataDir.empty()) {
        error = "--data DIR is required";
        return false;
    }
    // Comes before the null renderer check, so that --screenshot-every is refused there even
    // without a --screenshot. The default name also makes the last frame write its own picture.
    if (out.screenshotEvery > 0 && out.screenshot.empty()) out.screenshot = "tzgame.png";
    if (out.nullRender && !out.screenshot.empty()) {
        error = "--screenshot needs pixels: not with --render null";
        return false;
    }
    return true;
}

}  // namespace tzgame
