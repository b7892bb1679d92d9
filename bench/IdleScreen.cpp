// Still screens in paced runs of tzgame (--realtime, 30 frames a second, headless GL, SDL's
// audio on its dummy driver), each against LÖVE 11.4 drawing a screen of the same kind
// paced the same, which redraws every frame:
//  - the widget gallery (examples/widgets) against twelve framed cells with a name each;
//  - the sample's lobby (examples/demo logged in against the reference server, standing
//    still, its music playing) against a header, a list of four rooms, six buttons and a
//    line of text, with the same music streamed through OpenAL (its null output).
// Rows, a second of still screen (start-up and logging in left out): frames drawn
// (presented), from a short and a long run of each program; the CPU time the process used
// (every thread, the audio ones included), in milliseconds: ours summed over the game's
// threads in a window of the long run, LÖVE's (with the X server's) as the difference
// between the two runs; and our wake-ups (context switches of every thread) in the same
// window. LÖVE's rows are skipped (with a note) when love or xvfb-run is missing.
//
// The gallery also runs through the Java shell's classes in a JVM (bench/java TzStillShell,
// headless, paced the same, 210 frames of which the last 150 count, timed by the JVM itself):
// drawing on demand, as the Android view does, against the same shell drawing every frame,
// as a continuously rendering surface did. Skipped without the JDK.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// Frames at 30 a second; the windows (seconds after the start) lie in the long runs, after
// the start-up and, in the lobby, after logging in, the room list and the first look's
// 3 s cover.
constexpr int kShort = 60, kLong = 210;
constexpr int kLobbyShort = 150, kLobbyLong = 300;

struct Run {
    double seconds = 0;  // wall time
    double cpuMs = 0;    // user + system
    long drawn = -1;     // frames presented; -1 when not reported
    long wakeups = -1;   // context switches; -1 when not counted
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

// The CPU time and context switches of every thread `pid` has now (a thread that ends
// takes its share along).
Run threadsOf(pid_t pid) {
    Run run;
    run.wakeups = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        double runNs = 0;
        if (std::ifstream(task.path() / "schedstat") >> runNs) run.cpuMs += runNs / 1e6;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            long count = 0;
            if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %ld", &count) == 1 ||
                std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %ld", &count) == 1)
                run.wakeups += count;
        }
    }
    return run;
}

// Runs `command` (its output to `output`) and measures its threads from `from` to `to`
// seconds after it started; the drawn frames are its whole run's.
Run runWatched(const std::string& command, const std::string& output, double from, double to) {
    const std::string line = "exec env " + command + " > '" + output + "' 2>&1";
    const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return Run{};
    const double start = bench::now();
    auto sleepUntil = [start](double seconds) {
        const double left = start + seconds - bench::now();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    };
    sleepUntil(from);
    const Run before = threadsOf(pid);
    sleepUntil(to);
    const Run after = threadsOf(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    if (status != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    Run run;
    run.seconds = to - from;
    run.cpuMs = after.cpuMs - before.cpuMs;
    run.wakeups = after.wakeups - before.wakeups;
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

const char* kLoveGallery = R"(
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

const char* kLoveLobby = R"(
local frames = tonumber(arg[2])
function love.run()
    local font, big = love.graphics.newFont(14), love.graphics.newFont(18)
    local music = love.audio.newSource("bgm.wav", "stream")
    music:setLooping(true)
    music:play()
    local buttons = {{"Play the bot", 24, 176}, {"Watch bots play", 208, 176},
                     {"Seats: 2", 396, 120}, {"Rules", 528, 100}, {"Updates", 640, 136}}
    local drawn, next = 0, love.timer.getTime()
    local function button(text, x, y, w)
        love.graphics.setColor(0.25, 0.4, 0.75, 1)
        love.graphics.rectangle("fill", x, y, w, 38, 6, 6)
        love.graphics.setColor(0.1, 0.15, 0.3, 1)
        love.graphics.rectangle("line", x, y, w, 38, 6, 6)
        love.graphics.setColor(0.95, 0.95, 0.95, 1)
        love.graphics.printf(text, font, x, y + 10, w, "center")
    end
    for f = 1, frames do
        love.event.pump()
        love.graphics.clear(0.12, 0.35, 0.24, 1)
        love.graphics.setColor(0.07, 0.2, 0.14, 1)
        love.graphics.rectangle("fill", 0, 0, 800, 46)
        love.graphics.setColor(0.95, 0.95, 0.85, 1)
        love.graphics.print("Lobby - watcher", big, 16, 10)
        love.graphics.print("Gold 0  Exp 0", font, 580, 14)
        love.graphics.print("Rooms", big, 24, 66)
        for i = 1, 4 do
            local y = 100 + (i - 1) * 40
            love.graphics.setColor(0.16, 0.42, 0.3, 1)
            love.graphics.rectangle("fill", 24, y, 350, 40)
            love.graphics.setColor(0.95, 0.95, 0.85, 1)
            love.graphics.print("Room " .. i, font, 36, y + 10)
            love.graphics.print("0/2 players", font, 174, y + 10)
            love.graphics.print("waiting", font, 294, y + 10)
        end
        love.graphics.setColor(0.8, 0.8, 0.8, 1)
        love.graphics.rectangle("fill", 375, 100, 8, 240, 4, 4)
        button("Settings", 650, 54, 126)
        for _, b in ipairs(buttons) do button(b[1], b[2], 357, b[3]) end
        love.graphics.setColor(0.95, 0.95, 0.95, 1)
        love.graphics.print("The play buttons make a new room; tap a waiting room to join it instead.",
                            font, 24, 402)
        love.graphics.present()
        drawn = drawn + 1
        next = next + 1 / 30
        local wait = next - love.timer.getTime()
        if wait > 0 then love.timer.sleep(wait) end
    end
    music:stop()
    print("drawn " .. drawn)
    io.stdout:flush()
    return function() return 0 end
end
)";

// The reference server on loopback, for the sample's lobby; stopped (and waited for, so
// its CPU time never counts in a run's) when this goes.
class Server {
public:
    explicit Server(const std::string& work) {
        const std::string portFile = work + "/port", passwordFile = work + "/password";
        std::ofstream(passwordFile) << "secret\n";
        const std::string binary = std::string(TZ_BINARY_DIR) + "/tools/tzserver/tzserver";
        const std::string map = std::string(TZ_SOURCE_DIR) + "/examples/demo/data/remote.txt";
        std::vector<std::string> args = {binary,       "--map",         map,      "--port",
                                         "0",          "--port-file",   portFile, "--password-file",
                                         passwordFile, "--max-seconds", "0"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            m_pid = 0;
            return;
        }
        for (int i = 0; i < 100 && m_port.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream(portFile) >> m_port;
        }
    }
    ~Server() {
        if (m_pid == 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    // Empty when the server did not start.
    const std::string& port() const { return m_port; }

private:
    pid_t m_pid = 0;
    std::string m_port;
};

#ifdef TZ_JAVA
// The JVM shell's rows: on demand against every frame, each over the frames after the first
// kShort, as the shell measures them itself.
void jvmShellRows(const std::string& work) {
    auto still = [&](const char* mode) {
        const std::string log = work + "/jvm-" + mode + ".log";
        runMeasured(std::string("'") + TZ_JAVA + "' -Djava.awt.headless=true " +
                        "-Djava.library.path='" + TZ_JNI_FOLDER + "' -cp '" +
                        TZ_BENCH_JAVA_CLASSES + "' org.TzEngine.bench.TzStillShell '" +
                        TZ_SOURCE_DIR + "/examples/widgets' " + std::to_string(kLong) + " " + mode +
                        " " + std::to_string(kShort),
                    log);
        Run run;
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            if (std::sscanf(line.c_str(), "still: %ld drawn, %lf ms CPU, %lf s", &run.drawn,
                            &run.cpuMs, &run.seconds) == 3)
                break;
        }
        return run;
    };
    const Run onDemand = still("on-demand"), everyFrame = still("every-frame");
    if (onDemand.seconds <= 0 || everyFrame.seconds <= 0) {
        std::fprintf(stderr, "JVM shell rows skipped: the shell reported no still frames\n");
        return;
    }
    const char* what = "still gallery through the JVM shell, 30 frames/s";
    bench::printRow(std::string(what) + ": frames drawn a second, vs drawing every frame",
                    onDemand.drawn / onDemand.seconds, everyFrame.drawn / everyFrame.seconds,
                    "frames/s");
    bench::printRow(std::string(what) + ": CPU a second, vs drawing every frame",
                    onDemand.cpuMs / onDemand.seconds, everyFrame.cpuMs / everyFrame.seconds,
                    "ms/s");
}
#else
void jvmShellRows(const std::string&) {
    std::fprintf(stderr, "JVM shell rows skipped: built without the JDK\n");
}
#endif

// Ours: the frames drawn between a short and a long run of `command` (which ends in
// --frames), and its threads' CPU time and wake-ups in a window of the long run where the
// screen stands still.
struct Ours {
    Run drawn;
    Run window;
};

Ours measureOurs(const std::string& command, const std::string& log, int shortFrames,
                 int longFrames, double from, double to) {
    const std::string shortLog = log + "-short.log", longLog = log + "-long.log";
    runMeasured(command + " " + std::to_string(shortFrames), shortLog);
    Ours ours;
    ours.window = runWatched(command + " " + std::to_string(longFrames), longLog, from, to);
    const long shorter = drawnFrom(shortLog, "tzgame: %ld frames, %ld drawn");
    const long longer = drawnFrom(longLog, "tzgame: %ld frames, %ld drawn");
    ours.drawn.drawn = shorter < 0 || longer < 0 ? -1 : longer - shorter;
    ours.drawn.seconds = (longFrames - shortFrames) / 30.0;
    return ours;
}

void printRows(const char* what, const Ours& ours, const Run* love) {
    const double oursDrawn = ours.drawn.drawn / ours.drawn.seconds;
    const double oursCpu = ours.window.cpuMs / ours.window.seconds;
    const std::string name(what);
    if (love) {
        bench::printRow(name + ": frames drawn a second, vs LÖVE 11.4", oursDrawn,
                        love->drawn / love->seconds, "frames/s");
        bench::printRow(name + ": CPU a second, vs LÖVE 11.4", oursCpu, love->cpuMs / love->seconds,
                        "ms/s");
    } else {
        bench::printRow(name + ": frames drawn a second", oursDrawn, bench::kNoReference,
                        "frames/s");
        bench::printRow(name + ": CPU a second", oursCpu, bench::kNoReference, "ms/s");
    }
    bench::printRow(name + ": wake-ups (context switches) a second",
                    ours.window.wakeups / ours.window.seconds, bench::kNoReference, "1/s");
}

// LÖVE drawing `mainLua` for kLong and kShort frames (with audio: kLobbyLong, kLobbyShort).
// The CPU time includes the X server's, which a phone's compositor would spend too.
Run loveDifference(const std::string& work, const char* mainLua, bool audio) {
    auto lovely = [&](int frames) {
        const std::string log = work + "/love-" + std::to_string(frames) + ".log";
        Run run =
            runMeasured(bench::loveCommand(work, mainLua, std::to_string(frames), audio), log);
        run.drawn = drawnFrom(log, "%ld %ld");
        return run;
    };
    const Run run = audio ? difference(lovely(kLobbyLong), lovely(kLobbyShort))
                          : difference(lovely(kLong), lovely(kShort));
    if (run.drawn <= 0) std::fprintf(stderr, "LÖVE rows skipped: love failed\n");
    return run;
}

// The sample logged in and standing in its lobby. False when the server or the game failed.
bool lobby(const std::string& work, bool haveLove) {
    const Server server(work);
    if (server.port().empty()) {
        std::fprintf(stderr, "lobby rows skipped: the reference server did not start\n");
        return false;
    }
    const std::string command =
        "SDL_AUDIODRIVER=dummy TZ_DEMO_AUTOPLAY=lobby TZ_DEMO_PASSWORD=secret TZ_DEMO_PORT=" +
        server.port() + " XDG_DATA_HOME='" + work + "/xdg' '" + TZ_BINARY_DIR +
        "/host/desktop/tzgame' --data '" + TZ_SOURCE_DIR +
        "/examples/demo' --headless --realtime --no-watch --audio sdl --frames";
    const Ours ours = measureOurs(command, work + "/lobby", kLobbyShort, kLobbyLong, 5.5, 9.5);
    if (ours.drawn.drawn < 0) {
        std::fprintf(stderr, "the lobby runs reported no frames drawn\n");
        return false;
    }
    Run love;
    if (haveLove) {
        std::filesystem::copy_file(std::string(TZ_SOURCE_DIR) + "/examples/demo/data/audio/bgm.wav",
                                   work + "/bgm.wav",
                                   std::filesystem::copy_options::overwrite_existing);
        love = loveDifference(work, kLoveLobby, true);
    }
    printRows("idle lobby, music playing, 30 frames/s", ours,
              haveLove && love.drawn > 0 ? &love : nullptr);
    return true;
}

}  // namespace

int main() {
    char folder[] = "/tmp/idle-screen-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string work = folder;

    int status = 0;
    const Ours ours = measureOurs(std::string("SDL_AUDIODRIVER=dummy '") + TZ_BINARY_DIR +
                                      "/host/desktop/tzgame' --data '" + TZ_SOURCE_DIR +
                                      "/examples/widgets' --headless --realtime --no-watch "
                                      "--audio sdl --frames",
                                  work + "/gallery", kShort, kLong, 2.5, 6.5);
    if (ours.drawn.drawn < 0) {
        std::fprintf(stderr, "the gallery runs reported no frames drawn\n");
        return 1;
    }
    const bool haveLove = bench::haveLove("LÖVE rows");
    const Run love = haveLove ? loveDifference(work, kLoveGallery, false) : Run{};
    printRows("still gallery, 30 frames/s", ours, haveLove && love.drawn > 0 ? &love : nullptr);
    jvmShellRows(work);

    if (!lobby(work, haveLove)) status = 1;
    std::system(("rm -rf '" + work + "'").c_str());
    return status;
}
