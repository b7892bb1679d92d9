// The desktop simulator: plays the phone shell's role. It owns the drawing surface, starts
// the game, turns mouse and keyboard into touches and text, records or replays them, and
// steps frames at 30 per second (headless: as fast as it can, with the clock advancing
// 1/30 s per frame from a fixed start, so runs are deterministic).
//
// For the game's developer it also: shows the design area letterboxed in any surface size;
// reports script errors (ending a --strict run, or showing them over the game in a window
// until Escape, the next error or a reload); restarts the game with fresh scripts when a
// script under the data folder changes (window runs) or on F5; writes screenshots (F12,
// --screenshot-every) and a dump of the node tree (host.dumpTree, --dump-tree).
//
// Window and --realtime runs draw and present a frame only when something on the screen
// changed (the director's render on demand); other headless runs draw every frame.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/window/GLContext.h"
#include "host/desktop/InputRecording.h"
#include "host/desktop/Options.h"
#include "host/desktop/ScriptWatcher.h"

namespace engine {
class Texture2D;
}

namespace tzgame {

class Simulator {
public:
    explicit Simulator(Options options);
    ~Simulator();

    // start(), then runFrame() until the run ends, paced in window and --realtime runs.
    // Exit code of the process: 0 after a clean run, the code given to host.quit,
    // kStrictExitCode after a script error in a strict run, and another non-zero code
    // with a one-line message on standard error when the run could not start or a step
    // failed.
    int run();

    // The steps of run(), for tests. start() is false with `error` set when the run cannot
    // start. runFrame() runs one frame; false when the run is over (after the last frame,
    // host.quit or a strict error), with `error` set when writing an output failed.
    bool start(std::string& error);
    bool runFrame(std::string& error);
    int exitCode() const { return m_exitCode; }

    // Ends the run after the current frame with this exit code (scripts call host.quit).
    // The first reason to stop wins.
    void quit(int code);
    long frame() const { return m_frame; }

    // Hot reload: the game restarts with fresh scripts before the next frame.
    void requestReload() { m_reloadRequested = true; }
    // Looks for changed scripts under the data folder (window runs do every few frames);
    // true when it found some and asked for a reload.
    bool checkScriptChanges();
    // How many times the game restarted.
    int reloads() const { return m_reloads; }

    // The script error on screen (message and traceback); "" when none is shown.
    const std::string& shownError() const { return m_shownError; }

private:
    bool launchGame(std::string& error);
    void reload();
    // The script engine with the error listener and the `host` table: quit(code), frame(),
    // screenshot(path) (the frame being drawn goes to that PNG) and dumpTree().
    void prepareScriptEngine();
    void onScriptError(const std::string& message);
    void feedInput();
    void feedWindowEvents();
    void onKey(const std::string& key);
    void deliver(const RecordedEvent& event);
    void drawErrorScreen();
    void clearErrorScreen();
    bool writeScreenshot(const std::string& path, std::string& error);
    std::string numberedScreenshotPath() const;
    bool writeTreeDump(std::string& error);

    Options m_options;
    std::string m_dataRoot;   // absolute
    std::string m_updateDir;  // absolute or ""
    std::string m_saveDir;    // absolute or ""
    std::unique_ptr<engine::GLContext> m_context;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::vector<RecordedEvent> m_replay;
    size_t m_replayNext = 0;
    std::ofstream m_record;
    bool m_mouseDown[2] = {false, false};
    std::vector<std::string> m_pendingShots;  // written after the current frame is drawn
    bool m_screenshotsSkipped = false;        // host.screenshot under --render null, logged once
    long m_frame = 0;
    bool m_quit = false;
    int m_exitCode = 0;

    std::unique_ptr<ScriptWatcher> m_watcher;
    bool m_reloadRequested = false;
    int m_reloads = 0;

    bool m_showErrors = false;  // window runs that are not strict
    std::string m_shownError;
    engine::Texture2D* m_errorTexture = nullptr;  // retained; the rendered error text
};

}  // namespace tzgame
