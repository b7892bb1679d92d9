// Runs one script scenario through the real bindings in the headless engine:
//
//   lua_scenarios <scenario.lua>
//
// The game starts as on a device (the root scene enters, the script API opens, the main
// list of tests/lua/data runs); then prelude.lua and the scenario load and every case
// registered with test() runs. Prints "N passed, M failed"; exits non-zero on a failure.
//
// Scenarios reach the host through the `host` table:
//   host.step([n])       run n frames (default 1) of 1/30 s on the manual clock
//   host.frame()         frames run so far
//   host.log()           everything logged since the last host.clear_log(), one line each
//   host.clear_log()
//   host.objects()       engine objects alive (leak checks)
//   host.handlers()      script handlers retained
//   host.data_dir()      the data folder (tests/lua/data)
//   host.scratch_dir()   an empty folder for this scenario's files
//   host.touch(phase, id, x, y)  queues a touch ("began", "moved", "ended", "cancelled") at
//                        view points (origin top-left, y down), delivered at the next step
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "core/TzPath.h"
#include "app/AppEntry.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/input/InputQueue.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "net/TzHttpProcessor.h"
#include "net/TzUnZipProcessor.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestPaths.h"

using engine::ScriptValue;
using Values = std::vector<ScriptValue>;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lua_scenarios <scenario.lua>\n");
        return 2;
    }
    const std::string scenario = argv[1];
    const std::string name = std::filesystem::path(scenario).stem().string();

    // Worker threads (downloads, unzip, the connection) log too.
    std::mutex logMutex;
    std::vector<std::string> log;
    engine::setLogSink([&log, &logMutex](engine::LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        log.push_back(line);
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    // Scenarios read no pixels: the null renderer draws them, without GL.
    testing_support::ensureNullRenderer();
    const std::string dataDir = testing_support::sourcePath("tests/lua/data");
    const std::string scratch = testing_support::scratchDir("lua/" + name);
    std::filesystem::create_directories(scratch + "/update");
    TzEngine::TzPath::setDataPath(dataDir.c_str());
    TzEngine::TzPath::setUncompressPath((scratch + "/update").c_str());

    engine::Director& director = engine::Director::shared();
    director.useManualClock(true);
    tzAppSurfaceCreated(800, 480);
    director.stepFrame(1.0 / 30);

    engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine();
    if (!scripts) {
        std::fprintf(stderr, "lua_scenarios: the root scene opened no script engine\n");
        return 2;
    }
    scripts->registerFunction("host", "step", [&director](const Values& args) {
        int frames = args.empty() || args[0].kind() != ScriptValue::Kind::Number
                         ? 1
                         : static_cast<int>(args[0].number());
        for (int i = 0; i < frames; ++i) director.stepFrame(1.0 / 30);
        return Values{};
    });
    scripts->registerFunction("host", "frame", [&director](const Values&) {
        return Values{ScriptValue(static_cast<double>(director.getTotalFrames()))};
    });
    scripts->registerFunction("host", "drawn", [&director](const Values&) {
        return Values{ScriptValue(static_cast<double>(director.getDrawnFrames()))};
    });
    scripts->registerFunction("host", "log", [&log, &logMutex](const Values&) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::string all;
        for (const std::string& line : log) all += line + "\n";
        return Values{ScriptValue(all)};
    });
    scripts->registerFunction("host", "clear_log", [&log, &logMutex](const Values&) {
        std::lock_guard<std::mutex> lock(logMutex);
        log.clear();
        return Values{};
    });
    scripts->registerFunction("host", "objects", [](const Values&) {
        return Values{ScriptValue(static_cast<double>(engine::Ref::liveObjectCount()))};
    });
    scripts->registerFunction("host", "handlers", [scripts](const Values&) {
        return Values{ScriptValue(scripts->registryHandlerCount())};
    });
    scripts->registerFunction("host", "data_dir",
                              [dataDir](const Values&) { return Values{ScriptValue(dataDir)}; });
    scripts->registerFunction("host", "scratch_dir",
                              [scratch](const Values&) { return Values{ScriptValue(scratch)}; });

    scripts->registerFunction("host", "touch", [](const Values& args) {
        using Queue = engine::InputQueue;
        static const std::pair<const char*, void (Queue::*)(int, const engine::Point&)> kPhases[] =
            {{"began", &Queue::touchBegan},
             {"moved", &Queue::touchMoved},
             {"ended", &Queue::touchEnded},
             {"cancelled", &Queue::touchCancelled}};
        if (args.size() != 4 || args[0].kind() != ScriptValue::Kind::String) return Values{};
        for (const auto& [name, push] : kPhases)
            if (args[0].string() == name)
                (Queue::shared().*push)(static_cast<int>(args[1].number()),
                                        engine::Point(args[2].number(), args[3].number()));
        return Values{};
    });

    const std::string prelude = testing_support::sourcePath("tests/lua/prelude.lua");
    if (!scripts->executeFile(prelude) || !scripts->executeFile(scenario) ||
        !scripts->executeString("__passed, __failed = run_cases()", "=run_cases")) {
        std::printf("0 passed, 1 failed\n");
        return 1;
    }
    lua_State* L = scripts->getLuaState();
    lua_getglobal(L, "__passed");
    lua_getglobal(L, "__failed");
    const int passed = static_cast<int>(lua_tonumber(L, -2));
    const int failed = static_cast<int>(lua_tonumber(L, -1));
    lua_pop(L, 2);
    std::printf("%d passed, %d failed\n", passed, failed);

    // Stop the workers before the log they write into goes away.
    TzEngine::TzHttpProcessor::purgeSingleton();
    TzEngine::TzUnZipProcessor::purgeSingleton();
    director.reset();
    engine::TextureCache::shared().removeAllTextures();
    engine::setLogSink(nullptr);
    return failed == 0 && passed > 0 ? 0 : 1;
}
