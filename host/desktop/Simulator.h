// The desktop simulator: plays the phone shell's role. It owns the drawing surface, starts
// the game, turns mouse and keyboard into touches and text, records or replays them, and
// steps frames at 30 per second (headless: as fast as it can, with the clock advancing
// 1/30 s per frame, so runs are deterministic).
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/window/GLContext.h"
#include "host/desktop/InputRecording.h"
#include "host/desktop/Options.h"

namespace tzgame {

class Simulator {
public:
    explicit Simulator(Options options);
    ~Simulator();

    // Exit code of the process: 0 after a clean run, non-zero with a one-line message
    // on standard error when the run could not start or a step failed.
    int run();

    // Ends the run after the current frame with this exit code (scripts call host.quit).
    void quit(int code);
    long frame() const { return m_frame; }

private:
    bool start(std::string& error);
    // Registers host.quit(code), host.frame() and host.screenshot(path) (the frame being
    // drawn goes to that PNG) for scripts that automate a run.
    void installHostTable();
    void feedInput();
    void feedWindowEvents();
    void deliver(const RecordedEvent& event);
    bool writeScreenshot(const std::string& path, std::string& error);

    Options m_options;
    std::unique_ptr<engine::GLContext> m_context;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::vector<RecordedEvent> m_replay;
    size_t m_replayNext = 0;
    std::ofstream m_record;
    bool m_mouseDown = false;
    std::vector<std::string> m_pendingShots;  // written after the current frame is drawn
    long m_frame = 0;
    bool m_quit = false;
    int m_exitCode = 0;
};

}  // namespace tzgame
