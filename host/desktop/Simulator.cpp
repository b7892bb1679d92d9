#include "host/desktop/Simulator.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/scene/Director.h"
#include "engine/window/MessageBox.h"
#include "host/desktop/GameEntry.h"

namespace tzgame {

Simulator::Simulator(Options options) : m_options(std::move(options)) {}

Simulator::~Simulator() {
    engine::Director::shared().reset();
    engine::AudioPlayer::setShared(nullptr);  // ends the player if the game started one
    engine::IMEDispatcher::shared().setKeyboardListener(nullptr);
    engine::Renderer::setCurrent(nullptr);
    m_renderer.reset();
    m_context.reset();
}

void Simulator::quit(int code) {
    m_quit = true;
    m_exitCode = code;
}

bool Simulator::start(std::string& error) {
    if (!std::filesystem::is_directory(m_options.dataDir)) {
        error = "data folder not found: " + m_options.dataDir;
        return false;
    }
    if (!m_options.replayFile.empty()) {
        std::string content;
        if (!engine::FileUtils::readTextFile(m_options.replayFile, content)) {
            error = "cannot read replay file " + m_options.replayFile;
            return false;
        }
        if (!parseRecording(content, m_replay, error)) {
            error = m_options.replayFile + ": " + error;
            return false;
        }
    }
    if (!m_options.recordFile.empty()) {
        m_record.open(m_options.recordFile, std::ios::out | std::ios::trunc);
        if (!m_record) {
            error = "cannot write record file " + m_options.recordFile;
            return false;
        }
        m_record << "# tzgame input recording: <frame> began|moved|ended <x> <y> | text <utf-8> | delete | pause | resume\n";
    }

    std::string contextError;
    bool window = !m_options.headless && engine::GLContext::hasDisplay();
    if (window) {
        m_context = engine::GLContext::createWindow("tzgame", m_options.width, m_options.height,
                                                    &contextError);
        if (!m_context) engine::log("tzgame: no window (%s), running headless", contextError.c_str());
    }
    if (!m_context) {
        m_context = engine::GLContext::createHeadless(m_options.width, m_options.height, &contextError);
    }
    if (!m_context || !m_context->makeCurrent()) {
        error = "no GL context: " + contextError;
        return false;
    }
    m_renderer = engine::Renderer::createGLES2();
    if (!m_renderer) {
        error = "cannot set up the GLES2 renderer";
        return false;
    }
    engine::Renderer::setCurrent(m_renderer.get());

    engine::Director& director = engine::Director::shared();
    // Headless runs are deterministic: the clock advances exactly one frame per step.
    director.useManualClock(m_context->isHeadless());
    director.setContentScaleFactor(m_options.contentScale);

    if (!m_options.audio.empty()) engine::AudioPlayer::useBackend(m_options.audio);
    if (!m_context->isHeadless()) {
        // Dialogs and keyboard requests show in the window; headless runs only log them.
        engine::setMessageBoxUsesWindow(m_replay.empty());
        engine::IMEDispatcher::shared().setKeyboardListener(
            [this](const engine::KeyboardState& state) {
                m_context->setStatusText(state.visible ? "keyboard " + std::to_string(state.keyboardType) +
                                                             ", return key " + std::to_string(state.returnKeyType)
                                                       : "");
            });
    }
    installHostTable();

    GameConfig config;
    config.dataDir = m_options.dataDir;
    config.pixelWidth = m_context->pixelWidth();
    config.pixelHeight = m_context->pixelHeight();
    return startGame(config, error);
}

void Simulator::installHostTable() {
    // The script engine is made here rather than by the root scene, so that the `host`
    // table already exists while the main script list runs.
    engine::ScriptEngineManager& manager = engine::ScriptEngineManager::shared();
    if (!manager.getScriptEngine()) manager.setScriptEngine(engine::ScriptEngine::create());
    engine::ScriptEngine* scripts = manager.getScriptEngine();
    if (!scripts) return;
    using Values = std::vector<engine::ScriptValue>;
    scripts->registerFunction("host", "quit", [this](const Values& args) {
        int code = !args.empty() && args[0].kind() == engine::ScriptValue::Kind::Number
                       ? static_cast<int>(args[0].number()) : 0;
        quit(code);
        return Values{};
    });
    scripts->registerFunction("host", "frame", [this](const Values&) {
        return Values{engine::ScriptValue(static_cast<double>(m_frame))};
    });
    scripts->registerFunction("host", "screenshot", [this](const Values& args) {
        if (!args.empty() && args[0].kind() == engine::ScriptValue::Kind::String)
            m_pendingShots.push_back(args[0].string());
        return Values{};
    });
}

void Simulator::deliver(const RecordedEvent& event) {
    engine::InputQueue& input = engine::InputQueue::shared();
    switch (event.kind) {
        case RecordedEvent::Kind::Began: input.touchBegan(0, event.location); break;
        case RecordedEvent::Kind::Moved: input.touchMoved(0, event.location); break;
        case RecordedEvent::Kind::Ended: input.touchEnded(0, event.location); break;
        case RecordedEvent::Kind::Text: input.insertText(event.text); break;
        case RecordedEvent::Kind::Delete: input.deleteBackward(); break;
        case RecordedEvent::Kind::Pause: input.pause(); break;
        case RecordedEvent::Kind::Resume: input.resume(); break;
    }
    if (m_record.is_open()) m_record << formatRecordedEvent(event) << '\n';
}

void Simulator::feedWindowEvents() {
    std::vector<engine::WindowEvent> events;
    m_context->pollEvents(events);
    const engine::Director& director = engine::Director::shared();
    for (const engine::WindowEvent& e : events) {
        RecordedEvent event;
        event.frame = m_frame;
        event.location = director.convertPixelsToView(engine::Point(e.x, e.y));
        switch (e.kind) {
            case engine::WindowEvent::Kind::MouseDown:
                m_mouseDown = true;
                event.kind = RecordedEvent::Kind::Began;
                break;
            case engine::WindowEvent::Kind::MouseMove:
                if (!m_mouseDown) continue;
                event.kind = RecordedEvent::Kind::Moved;
                break;
            case engine::WindowEvent::Kind::MouseUp:
                if (!m_mouseDown) continue;
                m_mouseDown = false;
                event.kind = RecordedEvent::Kind::Ended;
                break;
            case engine::WindowEvent::Kind::Text:
                event.kind = RecordedEvent::Kind::Text;
                event.text = e.text;
                break;
            case engine::WindowEvent::Kind::Backspace:
                event.kind = RecordedEvent::Kind::Delete;
                break;
            case engine::WindowEvent::Kind::Quit:
                quit(0);
                continue;
        }
        deliver(event);
    }
}

void Simulator::feedInput() {
    feedWindowEvents();
    while (m_replayNext < m_replay.size() && m_replay[m_replayNext].frame <= m_frame) {
        deliver(m_replay[m_replayNext++]);
    }
}

bool Simulator::writeScreenshot(const std::string& path, std::string& error) {
    engine::Image image;
    if (!m_renderer->readPixels(image) || !image.savePng(path)) {
        error = "cannot write screenshot " + path;
        return false;
    }
    engine::log("tzgame: screenshot %s (%d x %d)", path.c_str(), image.width(), image.height());
    return true;
}

int Simulator::run() {
    std::string error;
    if (!start(error)) {
        std::fprintf(stderr, "tzgame: %s\n", error.c_str());
        return 2;
    }
    const bool paced = !m_context->isHeadless() || m_options.realtime;
    auto next = std::chrono::steady_clock::now();
    engine::Director& director = engine::Director::shared();
    while (!m_quit) {
        feedInput();
        director.mainLoop();
        ++m_frame;
        const bool last = m_options.frames > 0 && m_frame >= m_options.frames;
        if ((last || m_quit) && !m_options.screenshot.empty())
            m_pendingShots.push_back(m_options.screenshot);
        for (const std::string& path : m_pendingShots) {
            if (!writeScreenshot(path, error)) {
                std::fprintf(stderr, "tzgame: %s\n", error.c_str());
                return 3;
            }
        }
        m_pendingShots.clear();
        m_context->swapBuffers();
        if (last) break;
        if (paced) {
            next += std::chrono::microseconds(static_cast<long>(director.getAnimationInterval() * 1e6));
            std::this_thread::sleep_until(next);
        }
    }
    return m_exitCode;
}

}  // namespace tzgame
