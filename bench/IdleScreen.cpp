// A still screen: the widget gallery (examples/widgets) in a paced run of tzgame
// (--realtime, 30 frames a second, headless GL), against LÖVE 11.4 drawing a screen of the
// same kind (twelve framed cells with a name each) paced the same, which redraws every
// frame. Each is run for 60 and for 210 frames; the difference between the two runs (5 s of
// still screen, start-up left out) gives the rows: frames drawn (presented) a second and
// the CPU time the process used a second, in milliseconds. LÖVE's rows are skipped (with a
// note) when love or xvfb-run is missing.
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/support/Love.h"
#include "bench/support/Rows.h"
#include "bench/support/Timing.h"

#ifndef TZ_SOURCE_DIR
#error "TZ_SOURCE_DIR names the source folder"
#endif
#ifndef TZ_BINARY_DIR
#error "TZ_BINARY_DIR names the build folder"
#endif

namespace {

constexpr int kShort = 60, kLong = 210;  // 2 s and 7 s at 30 frames a second

struct Run {
    double seconds = 0;  // wall time
    double cpuMs = 0;    // user + system
    long drawn = -1;     // frames presented; -1 when not reported
};

double cpuMsOf(const rusage& usage) {
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Runs `command` through the shell; its output (standard and error) goes to `output`. The CPU time
// counts the shell's children that ended meanwhile.
Run runMeasured(const std::string& command, const std::string& output) {
    Run run;
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const double start = bench::now();
    const int status = std::system((command + " > '" + output + "' 2>&1").c_str());
    run.seconds = bench::now() - start;
    getrusage(RUSAGE_CHILDREN, &after);
    run.cpuMs = cpuMsOf(after) - cpuMsOf(before);
    if (status != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    return run;
}

Run difference(const Run& longer, const Run& shorter) {
    Run d;
    d.seconds = longer.seconds - shorter.seconds;
    d.cpuMs = longer.cpuMs - shorter.cpuMs;
    d.drawn = longer.drawn < 0 || shorter.drawn < 0 ? -1 : longer.drawn - shorter.drawn;
    return d;
}

// "tzgame: 150 frames, 1 drawn" (the simulator's last line), or LÖVE's "drawn 150".
long drawnFrom(const std::string& file, const char* format) {
    std::ifstream in(file);
    std::string line;
    long frames = 0, drawn = -1;
    while (std::getline(in, line)) {
        if (std::sscanf(line.c_str(), format, &frames, &drawn) == 2) break;
        if (std::sscanf(line.c_str(), "drawn %ld", &drawn) == 1) break;
    }
    return drawn;
}

const char* kLoveMain = R"(
local frames = tonumber(arg[2])
function love.run()
    local font = love.graphics.newFont(12)
    local names = {"TzButton", "TzImage", "TzLabel", "TzEdit", "TzText", "TzSlider",
                   "TzListBox", "TzTable", "TzPageScrollBox", "TzMultiPage", "TzScrollBox",
                   "TzWindow"}
    local drawn, next = 0, love.timer.getTime()
    for f = 1, frames do
        love.event.pump()
        love.graphics.clear(0.1, 0.1, 0.15, 1)
        for i, name in ipairs(names) do
            local x, y = ((i - 1) % 4) * 200 + 10, math.floor((i - 1) / 4) * 140 + 40
            love.graphics.setColor(0.3, 0.35, 0.5, 1)
            love.graphics.rectangle("fill", x, y, 180, 100)
            love.graphics.setColor(0.9, 0.9, 0.9, 1)
            love.graphics.rectangle("line", x, y, 180, 100)
            love.graphics.print(name, font, x + 8, y + 108)
        end
        love.graphics.present()
        drawn = drawn + 1
        next = next + 1 / 30
        local wait = next - love.timer.getTime()
        if wait > 0 then love.timer.sleep(wait) end
    end
    print("drawn " .. drawn)
    io.stdout:flush()
    return function() return 0 end
end
)";

void printRows(const char* what, const Run& ours, const Run* love) {
    const double oursDrawn = ours.drawn / ours.seconds, oursCpu = ours.cpuMs / ours.seconds;
    if (love) {
        bench::printRow(std::string(what) + ": frames drawn a second, vs LÖVE 11.4", oursDrawn,
                        love->drawn / love->seconds, "frames/s");
        bench::printRow(std::string(what) + ": CPU a second, vs LÖVE 11.4", oursCpu,
                        love->cpuMs / love->seconds, "ms/s");
    } else {
        bench::printRow(std::string(what) + ": frames drawn a second", oursDrawn,
                        bench::kNoReference, "frames/s");
        bench::printRow(std::string(what) + ": CPU a second", oursCpu, bench::kNoReference, "ms/s");
    }
}

}  // namespace

int main() {
    char folder[] = "/tmp/idle-screen-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string work = folder;

    auto gallery = [&](int frames) {
        const std::string log = work + "/gallery-" + std::to_string(frames) + ".log";
        Run run = runMeasured(std::string("'") + TZ_BINARY_DIR + "/host/desktop/tzgame' --data '" +
                                  TZ_SOURCE_DIR +
                                  "/examples/widgets' --headless --realtime --no-watch "
                                  "--frames " +
                                  std::to_string(frames),
                              log);
        run.drawn = drawnFrom(log, "tzgame: %ld frames, %ld drawn");
        return run;
    };
    const Run ours = difference(gallery(kLong), gallery(kShort));
    if (ours.drawn < 0) {
        std::fprintf(stderr, "the gallery runs reported no frames drawn\n");
        return 1;
    }
    Run love;
    const bool haveLove = bench::haveLove("LÖVE rows");
    if (haveLove) {
        // The CPU time includes the X server's, which a phone's compositor would spend too.
        auto lovely = [&](int frames) {
            const std::string log = work + "/love-" + std::to_string(frames) + ".log";
            Run run = runMeasured(bench::loveCommand(work, kLoveMain, std::to_string(frames)), log);
            run.drawn = drawnFrom(log, "%ld %ld");
            return run;
        };
        love = difference(lovely(kLong), lovely(kShort));
    }
    if (haveLove && love.drawn <= 0) std::fprintf(stderr, "LÖVE rows skipped: love failed\n");
    printRows("still gallery, 30 frames/s", ours, haveLove && love.drawn > 0 ? &love : nullptr);

    std::system(("rm -rf '" + work + "'").c_str());
    return 0;
}
