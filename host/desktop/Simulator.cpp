/*
 * Runs the game on a desktop machine. run() calls start(), which checks the folders, loads a
 * replay, opens a window or an off-screen context and launches the game; then it repeats
 * runFrame() until that returns false. A frame first restarts the game if asked to, passes window
 * and replay events to the input queue through deliver(), steps the director, and last writes
 * screenshots and presents. Requests to quit, reload or take a script's screenshot are just noted,
 * and runFrame() acts on them at a fixed point. The context and renderer are set up before the
 * game and dropped after it.
 */
#include "host/desktop/Simulator.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/AppEntry.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/lua/ScriptClock.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/text/TextRenderer.h"
#include "engine/window/MessageBox.h"
#include "host/desktop/GameEntry.h"
#include "host/desktop/TreeDump.h"

namespace tzgame {

namespace fs = std::filesystem;

namespace {
// Window runs look for changed scripts this often (a walk of the data folder).
constexpr long kWatchEveryFrames = 10;

// Normalising keeps a trailing slash, and with it parent_path() would return the same folder
// instead of its parent. The size test spares the root: "/games/foo/" becomes "/games/foo", but
// "/" stays.
std::string absoluteFolder(const std::string& dir) {
    std::string path = fs::absolute(dir).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Without a line feed find returns npos, and substr then gives the whole text.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}
}  // namespace

Simulator::Simulator(Options options) : m_options(std::move(options)) {}

Simulator::~Simulator() {
    // The error texture is this object's own reference, not the game's, so it is given back here
    // while the renderer and the context still exist.
    clearErrorScreen();
    // The handler captures this object, and so do the script engine's error listener and the
    // keyboard listener; each has to go before the object does.
    tzAppSetFinishHandler(nullptr);
    // The game ends as a phone would end it, and its script state goes with it, so another
    // simulator starts a fresh one.
    stopGame();
    engine::ScriptEngineManager::shared().removeScriptEngine();
    // The process-wide settings go back to their defaults (tests run several simulators).
    engine::FileUtils::setRoot("");
    engine::setLogLevel(engine::LogLevel::Info);
    engine::AudioPlayer::setShared(nullptr);  // ends the player if the game started one
    engine::IMEDispatcher::shared().setKeyboardListener(nullptr);
    // setCurrent was handed a bare pointer, so it is cleared before the renderer goes. The
    // renderer in turn goes before the context it draws with.
    engine::Renderer::setCurrent(nullptr);
    m_renderer.reset();
    m_context.reset();
}

// The first call decides the exit code: a strict error's 4 is not replaced when the game later
// asks to finish with 0. The run ends at the end of a frame, not here.
void Simulator::quit(int code) {
    if (m_quit) return;
    m_quit = true;
    m_exitCode = code;
}

// Folders and files are checked before a context is made, so a wrong path is reported without a
// window opening. After a failure some members are already set; the destructor copes with that.
bool Simulator::start(std::string& error) {
    engine::setLogLevel(m_options.logLevel);
    if (!fs::is_directory(m_options.dataDir)) {
        error = "data folder not found: " + m_options.dataDir;
        return false;
    }
    m_dataRoot = absoluteFolder(m_options.dataDir);
    // The usual slip: --data naming the game's data/ subfolder instead of the game folder.
    if (!fs::exists(m_dataRoot + "/data/main/mainLuaInfo.lua") &&
        fs::exists(m_dataRoot + "/main/mainLuaInfo.lua")) {
        // Just a warning: the run goes on with the folder as it was named.
        engine::logWarning(
            "tzgame: %s holds main/mainLuaInfo.lua; the game folder is probably its "
            "parent (--data %s)",
            m_dataRoot.c_str(), fs::path(m_dataRoot).parent_path().c_str());
    }
    // An option holding "" means no update folder, while an unset one takes the default.
    const std::string updateDir =
        m_options.updateDir ? *m_options.updateDir : defaultUpdateDir(m_dataRoot);
    m_updateDir = updateDir.empty() ? "" : absoluteFolder(updateDir);
    engine::log("tzgame: data folder %s", m_dataRoot.c_str());
    if (m_updateDir.empty()) {
        engine::log("tzgame: no update folder");
    } else {
        engine::log("tzgame: update folder %s (searched before the data folder%s)",
                    m_updateDir.c_str(),
                    fs::is_directory(m_updateDir) ? "" : "; it does not exist yet");
    }
    // Saved data sits beside the update folder unless --save-dir names another.
    if (m_options.saveDir && !m_options.saveDir->empty())
        m_saveDir = absoluteFolder(*m_options.saveDir);
    else if (!m_updateDir.empty())
        m_saveDir = (fs::path(m_updateDir).parent_path() / "save").string();
    // With /x/foo/update as the update folder, the default is /x/foo/save. An empty --save-dir
    // counts as not given, so the path is empty here when there is no update folder either.
    if (m_saveDir.empty())
        engine::log("tzgame: no save folder (engine.save keeps its values in memory)");
    else
        engine::log("tzgame: save folder %s", m_saveDir.c_str());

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
        // Truncates the file. The replay has been read completely by now, so recording to the
        // replay's own file does not destroy the input.
        m_record.open(m_options.recordFile, std::ios::out | std::ios::trunc);
        if (!m_record) {
            error = "cannot write record file " + m_options.recordFile;
            return false;
        }
        // parseRecording skips lines that start with '#', so the recorded file can be replayed as
        // it is.
        m_record << "# tzgame input recording: <frame> began|moved|ended|cancelled <x> <y> [<id>]"
                    " | text <utf-8> | text \"<escaped>\" | return | delete | pause | resume\n";
    }

    std::string contextError;
    bool window = !m_options.headless && !m_options.nullRender && engine::GLContext::hasDisplay();
    if (window) {
        m_context = engine::GLContext::createWindow("tzgame", m_options.width, m_options.height,
                                                    &contextError);
        // A window that cannot be opened is not fatal: m_context stays null and the headless
        // branch below takes over.
        if (!m_context)
            engine::log("tzgame: no window (%s), running headless", contextError.c_str());
    }
    if (m_options.nullRender) {
        m_context = engine::GLContext::createNull(m_options.width, m_options.height);
    } else if (!m_context) {
        m_context =
            engine::GLContext::createHeadless(m_options.width, m_options.height, &contextError);
    }
    // The context has to be current before the GLES2 renderer is created, as GL calls act on the
    // current context.
    if (!m_context || !m_context->makeCurrent()) {
        error = "no GL context: " + contextError;
        return false;
    }
    m_renderer =
        m_options.nullRender ? engine::Renderer::createNull() : engine::Renderer::createGLES2();
    if (!m_renderer) {
        error = "cannot set up the GLES2 renderer";
        return false;
    }
    // The global renderer pointer does not own the renderer; m_renderer does.
    engine::Renderer::setCurrent(m_renderer.get());

    // Headless runs are deterministic: the clock starts at a fixed time and advances
    // exactly one frame per step.
    engine::Director::shared().useManualClock(m_context->isHeadless());
    // Set before launchGame(), because prepareScriptEngine() asks whether the clock is manual when
    // it picks the scripts' clock and seed.
    if (m_context->isHeadless()) engine::Clock::setManualMicros(m_options.clockStartMicros);

    // An empty option leaves the choice of backend to the audio player.
    if (!m_options.audio.empty()) engine::AudioPlayer::useBackend(m_options.audio);
    if (!m_context->isHeadless()) {
        // Dialogs and keyboard requests show in the window; headless runs only log them.
        engine::setMessageBoxUsesWindow(m_replay.empty());
        // Shows the state as a status text such as "keyboard 1, return key 2" and blanks it when
        // the keyboard hides. The destructor removes this listener.
        engine::IMEDispatcher::shared().setKeyboardListener(
            [this](const engine::KeyboardState& state) {
                m_context->setStatusText(
                    state.visible ? "keyboard " + std::to_string(state.keyboardType) +
                                        ", return key " + std::to_string(state.returnKeyType)
                                  : "");
            });
        // A strict run ends at its first script error, so there would be no later frame to show it
        // in.
        m_showErrors = !m_options.strict;
        // The watcher takes its first look now, before any script is loaded, so a file saved
        // during the launch is noticed at a later check.
        if (m_options.watchScripts) m_watcher = std::make_unique<ScriptWatcher>(m_dataRoot);
    }
    return launchGame(error);
}

// Used by start() and by each reload(). It relies on the folders and the context that start() has
// set up, and the script engine must be prepared before startGame() runs the scripts.
bool Simulator::launchGame(std::string& error) {
    engine::Director::shared().setContentScaleFactor(m_options.contentScale);
    prepareScriptEngine();
    GameConfig config;
    config.dataDir = m_dataRoot;
    config.updateDir = m_updateDir;
    config.saveDir = m_saveDir;
    config.pixelWidth = m_context->pixelWidth();
    config.pixelHeight = m_context->pixelHeight();
    // Back at the root ends the run, as a phone's shell finishes its activity.
    tzAppSetFinishHandler([this] {
        engine::log("tzgame: the game asked to finish at frame %ld", m_frame);
        // Sets the flag alone; the frame in progress still completes, with its last screenshot and
        // tree dump.
        quit(0);
    });
    return startGame(config, error);
}

// Restarts the game inside the same window, renderer and context. The frame counter and the replay
// position carry on, so recorded frame numbers keep rising across a restart.
void Simulator::reload() {
    m_reloadRequested = false;
    engine::log("tzgame: restarting the game with the scripts reloaded");
    // The scene and the singletons release their handlers into the old engine first.
    stopGame();
    // prepareScriptEngine() keeps an engine that is already set, so without this removal the old
    // script state would live on.
    engine::ScriptEngineManager::shared().removeScriptEngine();
    clearErrorScreen();
    // A button held during the restart counts as up, so the new game gets no move or release for a
    // touch whose start it did not see.
    m_mouseDown[0] = m_mouseDown[1] = false;
    ++m_reloads;
    std::string error;
    // A failed restart does not end the run: the loop goes on, and F5 or the next saved script can
    // try again.
    if (!launchGame(error)) engine::logError("tzgame: %s", error.c_str());
}

// Without a watcher the first call merely takes the look to compare with; changes are found from
// the second call on. The result also covers a reload requested earlier, for example with F5.
bool Simulator::checkScriptChanges() {
    if (!m_watcher)
        m_watcher = std::make_unique<ScriptWatcher>(m_dataRoot);
    else if (m_watcher->changed())
        requestReload();
    return m_reloadRequested;
}

void Simulator::prepareScriptEngine() {
    // The script engine is made here rather than by the root scene, so that the `host`
    // table already exists while the main script list runs.
    engine::ScriptEngineManager& manager = engine::ScriptEngineManager::shared();
    // Creates an engine only when none is set, which is the case on a first start and after
    // reload() has removed the old one.
    if (!manager.getScriptEngine()) manager.setScriptEngine(engine::ScriptEngine::create());
    engine::ScriptEngine* scripts = manager.getScriptEngine();
    if (!scripts) return;
    scripts->setErrorListener([this](const std::string& message) { onScriptError(message); });
    // A headless run repeats: the scripts' clocks follow the fixed one and chance starts
    // from a named seed. A window run keeps the real clocks.
    if (engine::Clock::isManual()) engine::followEngineClock(scripts->getLuaState());
    if (m_options.seed || engine::Clock::isManual()) {
        // With --seed 7 both kinds of run start from 7. Without it a headless run gets 1, and a
        // window run does not come here.
        const uint32_t seed = m_options.seed.value_or(1);
        engine::seedScriptRandom(scripts->getLuaState(), seed);
        engine::log("tzgame: math.random seed %u", unsigned(seed));
    }
    using Values = std::vector<engine::ScriptValue>;
    scripts->registerFunction("host", "quit", [this](const Values& args) {
        // A missing argument or one that is not a number gives exit code 0; a fraction is cut off,
        // so 3.9 gives 3.
        int code = !args.empty() && args[0].kind() == engine::ScriptValue::Kind::Number
                       ? static_cast<int>(args[0].number())
                       : 0;
        quit(code);
        return Values{};
    });
    scripts->registerFunction("host", "frame", [this](const Values&) {
        return Values{engine::ScriptValue(static_cast<double>(m_frame))};
    });
    scripts->registerFunction("host", "screenshot", [this](const Values& args) {
        // A call without a path string is ignored without an error.
        if (args.empty() || args[0].kind() != engine::ScriptValue::Kind::String) return Values{};
        // The null renderer has no pixels: a game's own screenshots are skipped, said once.
        if (m_options.nullRender) {
            if (!m_screenshotsSkipped)
                engine::log("tzgame: --render null draws no pixels: screenshots skipped (%s)",
                            args[0].string().c_str());
            m_screenshotsSkipped = true;
        } else {
            // Queued rather than written, since the script may run before the frame is drawn.
            // runFrame() takes the picture after the director's step, so it shows the frame in
            // which the script asked.
            m_pendingShots.push_back(args[0].string());
        }
        return Values{};
    });
    scripts->registerFunction("host", "audioCalls", [](const Values&) {
        // Without a current null player the script gets an empty list rather than nil.
        Values calls;
        if (engine::NullAudioPlayer* player = engine::NullAudioPlayer::current()) {
            for (std::string& call : player->takeCalls()) calls.emplace_back(std::move(call));
        }
        return Values{engine::ScriptValue::list(std::move(calls))};
    });
    scripts->registerFunction("host", "dumpTree", [](const Values&) {
        return Values{
            engine::ScriptValue(dumpNodeTree(engine::Director::shared().getRunningScene()))};
    });
}

void Simulator::onScriptError(const std::string& message) {
    if (m_options.strict) {
        // m_quit is still false at the first error, so later errors of the same frame are not
        // printed again.
        if (!m_quit) std::fprintf(stderr, "tzgame: --strict: %s\n", firstLine(message).c_str());
        quit(kStrictExitCode);
        return;
    }
    if (!m_showErrors) return;
    // Drawn after the next frame; the game goes on underneath.
    clearErrorScreen();
    // Clearing first has dropped the previous message's texture. drawErrorScreen() makes a texture
    // when there is none, so otherwise the old text would stay on the screen.
    m_shownError = message;
    engine::log("tzgame: the script error is shown in the window (Escape hides it)");
}

void Simulator::clearErrorScreen() {
    m_shownError.clear();
    // May be called when nothing is shown. Setting the pointer to null afterwards keeps a second
    // call from releasing the texture twice.
    if (m_errorTexture) m_errorTexture->release();
    m_errorTexture = nullptr;
}

// Draws over the finished scene, so it has to run after the director's step and before the buffers
// are swapped. The text is rendered once per message and the texture reused for later frames.
void Simulator::drawErrorScreen() {
    if (m_shownError.empty()) return;
    const engine::Size win = engine::Director::shared().getWinSize();
    const float scale = engine::Director::shared().getContentScaleFactor();
    const float margin = 16;
    if (!m_errorTexture) {
        engine::TextRequest request;
        request.text = "Script error (F5 restarts the game, Escape hides this)\n\n" + m_shownError;
        request.fontName = "monospace";
        // The text is rendered in pixels and drawn in points, which keeps it sharp. For a view 800
        // points wide at scale 2, the text area is (800 - 32) * 2 = 1536 pixels and is drawn 768
        // points wide.
        request.fontSize = 13 * scale;
        request.dimensions =
            engine::Size((win.width - 2 * margin) * scale, (win.height - 2 * margin) * scale);
        engine::RenderedText rendered;
        engine::TextRenderer::shared().render(request, rendered);
        m_errorTexture = engine::Texture2D::createWithImage(rendered.image);
        // The message is kept, so the next drawn frame tries again.
        if (!m_errorTexture) return;
        // This reference keeps the texture beyond the current frame; clearErrorScreen() gives it
        // back.
        m_errorTexture->retain();
    }
    const engine::Size pixels = m_errorTexture->contentSizeInPixels();
    const engine::Size points(pixels.width / scale, pixels.height / scale);
    // Drops whatever transform the scene left behind, so the rectangles below are in plain view
    // coordinates.
    m_renderer->loadIdentity();
    m_renderer->fillRect(engine::Rect(0, 0, win.width, win.height), engine::Color4B(48, 8, 8, 224));
    // y + height comes to win.height - margin for a text of any height: in a view 480 high, a text
    // of 448 points gets y = 480 - 16 - 448 = 16.
    m_renderer->drawTexture(
        m_errorTexture,
        engine::Rect(margin, win.height - margin - points.height, points.width, points.height),
        engine::Rect(0, 0, pixels.width, pixels.height), engine::Color4B(255, 235, 225, 255));
    m_renderer->flush();
}

// Live events, the Back and menu keys and replayed events all pass through here, so a recording
// holds everything the game was given. Window resizes bypass it and are not recorded.
void Simulator::deliver(const RecordedEvent& event) {
    engine::InputQueue& input = engine::InputQueue::shared();
    using Kind = RecordedEvent::Kind;
    switch (event.kind) {
        case Kind::Began:
            input.touchBegan(event.touchId, event.location);
            break;
        case Kind::Moved:
            input.touchMoved(event.touchId, event.location);
            break;
        case Kind::Ended:
            input.touchEnded(event.touchId, event.location);
            break;
        case Kind::Cancelled:
            input.touchCancelled(event.touchId, event.location);
            break;
        case Kind::Text:
            input.insertText(event.text);
            break;
        case Kind::Compose:
            input.composeText(event.text);
            break;
        // The input method reports Return as a typed line feed.
        case Kind::Return:
            input.insertText("\n");
            break;
        case Kind::Delete:
            input.deleteBackward();
            break;
        case Kind::Pause:
            input.pause();
            break;
        case Kind::Resume:
            input.resume();
            break;
        case Kind::Back:
            input.keyBack();
            break;
        case Kind::Menu:
            input.keyMenu();
            break;
    }
    // Written with the event's own frame number. A window event carries the number of the frame
    // about to run, and a replay delivers it before that same frame.
    if (m_record.is_open()) m_record << formatRecordedEvent(event) << '\n';
}

// Escape and F2 are the phone's Back and menu keys, as on Android's emulator; while a script
// error is shown, Escape only hides it.
void Simulator::onKey(const std::string& key) {
    if (key == "F5") {
        // Only asks for the restart: the window's events are being walked at this moment, and
        // runFrame() reloads at the start of the next frame instead.
        requestReload();
    } else if (key == "Escape" && !m_shownError.empty()) {
        clearErrorScreen();
    } else if (key == "Escape" || key == "F2") {
        RecordedEvent event;
        event.frame = m_frame;
        // These two keys go through deliver() like touches do, so they end up in a recording.
        event.kind = key == "F2" ? RecordedEvent::Kind::Menu : RecordedEvent::Kind::Back;
        deliver(event);
    } else if (key == "F12") {
        std::string error;
        if (!writeScreenshot(numberedScreenshotPath(), error))
            engine::logWarning("tzgame: %s", error.c_str());
    }
}

void Simulator::feedWindowEvents() {
    std::vector<engine::WindowEvent> events;
    m_context->pollEvents(events);
    const engine::Director& director = engine::Director::shared();
    for (const engine::WindowEvent& e : events) {
        using WindowKind = engine::WindowEvent::Kind;
        RecordedEvent event;
        event.frame = m_frame;
        // The window reports pixels while the game and the recording use design points, so a
        // recording does not depend on the window's size.
        event.location = director.convertPixelsToView(engine::Point(float(e.x), float(e.y)));
        event.touchId = e.button;
        // Button 1 has a slot of its own and the other buttons share slot 0. The button number
        // doubles as the touch id, so two pressed buttons act as two fingers.
        bool& down = m_mouseDown[e.button == 1 ? 1 : 0];
        switch (e.kind) {
            case WindowKind::MouseDown:
                down = true;
                event.kind = RecordedEvent::Kind::Began;
                break;
            case WindowKind::MouseMove:
                // A mouse also moves with no button pressed, but a touch exists only between its
                // start and its end.
                if (!down) continue;
                event.kind = RecordedEvent::Kind::Moved;
                break;
            case WindowKind::MouseUp:
            case WindowKind::MouseCancel:
                // A release without a known press is dropped, for instance after reload() has
                // cleared the slots.
                if (!down) continue;
                down = false;
                event.kind = e.kind == WindowKind::MouseUp ? RecordedEvent::Kind::Ended
                                                           : RecordedEvent::Kind::Cancelled;
                break;
            case WindowKind::Text:
                event.kind = RecordedEvent::Kind::Text;
                event.text = e.text;
                break;
            case WindowKind::Editing:
                event.kind = RecordedEvent::Kind::Compose;
                event.text = e.text;
                break;
            case WindowKind::Backspace:
                event.kind = RecordedEvent::Kind::Delete;
                break;
            case WindowKind::Return:
                event.kind = RecordedEvent::Kind::Return;
                break;
            case WindowKind::Key:
                // onKey() itself delivers the keys meant for the game, so `continue` skips the
                // common deliver() below.
                onKey(e.text);
                continue;
            case WindowKind::Resize:
                // The view takes the size now, so that the clicks polled with it map through
                // the new fit; the director re-fits the drawing from the same event.
                engine::View::shared().setFrameSize(float(e.x), float(e.y));
                engine::InputQueue::shared().resize(e.x, e.y);
                continue;
            case WindowKind::Quit:
                // The events polled after this one are still handled, and the current frame still
                // runs as the last.
                quit(0);
                continue;
        }
        deliver(event);
    }
}

void Simulator::feedInput() {
    feedWindowEvents();
    // Compares with <= so that an event whose frame has already passed is delivered late instead
    // of blocking the rest. If a file lists frame 5 and then frame 3, both arrive before frame 5,
    // in file order.
    while (m_replayNext < m_replay.size() && m_replay[m_replayNext].frame <= m_frame) {
        deliver(m_replay[m_replayNext++]);
    }
}

// Puts the frame number between stem and extension: shots/run.png at frame 120 becomes
// shots/run-000120.png. Six digits keep the files in order by name up to frame 999999.
std::string Simulator::numberedScreenshotPath() const {
    const fs::path base =
        m_options.screenshot.empty() ? fs::path("tzgame.png") : fs::path(m_options.screenshot);
    char number[32];
    std::snprintf(number, sizeof number, "-%06ld", m_frame);
    fs::path numbered =
        base.parent_path() / (base.stem().string() + number + base.extension().string());
    return numbered.string();
}

bool Simulator::writeScreenshot(const std::string& path, std::string& error) {
    engine::Image image;
    // Reads what the renderer has drawn so far, so the picture has to be complete when this is
    // called.
    if (!m_renderer->readPixels(image) || !image.savePng(path)) {
        error = "cannot write screenshot " + path;
        return false;
    }
    engine::log("tzgame: screenshot %s (%d x %d, %u draw calls)", path.c_str(), image.width(),
                image.height(), m_renderer->frameStats().drawCalls);
    return true;
}

bool Simulator::writeTreeDump(std::string& error) {
    const std::string tree = dumpNodeTree(engine::Director::shared().getRunningScene());
    if (!engine::FileUtils::writeFile(m_options.dumpTreeFile, tree.data(), tree.size())) {
        error = "cannot write node tree " + m_options.dumpTreeFile;
        return false;
    }
    return true;
}

// Returns false after the last frame and also on failure; a non-empty `error` tells the two apart.
bool Simulator::runFrame(std::string& error) {
    if (m_quit) return false;  // a strict error while the game started
    // With the interval of 10, frames 0, 10, 20 and so on walk the folder, so a saved script is
    // picked up within ten frames.
    if (m_watcher && m_frame % kWatchEveryFrames == 0) checkScriptChanges();
    // Done before the input is fed, so that this frame's events reach the new game and not the one
    // being torn down.
    if (m_reloadRequested) reload();
    feedInput();
    engine::Director& director = engine::Director::shared();
    // The error screen is drawn over every frame. Headless runs that are not paced draw
    // every frame too: they step as fast as they can, and a frame that drew nothing would
    // make a wait for the network or a server last many more frames of the fixed clock.
    const bool paced = !m_context->isHeadless() || m_options.realtime;
    if (!m_shownError.empty() || !paced) director.setNeedsRedraw();
    director.mainLoop();
    bool drawn = director.frameWasDrawn();
    if (drawn) drawErrorScreen();
    // Counted before the tests below, so m_frame is now the number of finished frames:
    // --screenshot-every 10 first fires after the tenth frame and names it -000010.
    ++m_frame;
    if (m_options.screenshotEvery > 0 && m_frame % m_options.screenshotEvery == 0) {
        m_pendingShots.push_back(numberedScreenshotPath());
    }
    // With --frames 3 this becomes true once the third frame is done. The default of -1 sets no
    // limit.
    const bool last = m_quit || (m_options.frames > 0 && m_frame >= m_options.frames);
    if (last && !m_options.screenshot.empty()) m_pendingShots.push_back(m_options.screenshot);
    std::vector<std::string> shots;
    // Takes the whole queue and leaves it empty, so no path is written again in the next frame.
    shots.swap(m_pendingShots);
    // A frame that drew nothing shows the last picture; a window's back buffer no longer
    // holds it after the present, so it is drawn again for the screenshot.
    if (!shots.empty() && !drawn) {
        director.drawScene();
        drawn = true;
    }
    // Runs before the swap below, while the back buffer still holds this frame. The first file
    // that cannot be written ends the run.
    for (const std::string& path : shots) {
        if (!writeScreenshot(path, error)) return false;
    }
    if (last && !m_options.dumpTreeFile.empty() && !writeTreeDump(error)) return false;
    // Nothing changed: the screen keeps the last picture.
    if (drawn) m_context->swapBuffers();
    return !last;
}

// The exit code is 2 when the start fails and 3 when a frame fails; otherwise it is the one given
// to quit(), which is 4 after a strict error.
int Simulator::run() {
    std::string error;
    if (!start(error)) {
        std::fprintf(stderr, "tzgame: %s\n", error.c_str());
        return 2;
    }
    const bool paced = !m_context->isHeadless() || m_options.realtime;
    auto next = std::chrono::steady_clock::now();
    while (runFrame(error)) {
        if (paced) {
            // The deadline moves on by one interval from the previous deadline, not from now, so
            // sleep errors do not add up. After a slow frame it may lie in the past; sleep_until
            // then returns at once and the loop catches up. An interval of 1/60 s is 16666
            // microseconds here, and it is read anew each time.
            next += std::chrono::microseconds(
                static_cast<long>(engine::Director::shared().getAnimationInterval() * 1e6));
            std::this_thread::sleep_until(next);
        }
    }
    engine::log("tzgame: %ld frames, %llu drawn", m_frame,
                static_cast<unsigned long long>(engine::Director::shared().getDrawnFrames()));
    // A failed screenshot or tree dump outranks the exit code the game asked for.
    if (!error.empty()) {
        std::fprintf(stderr, "tzgame: %s\n", error.c_str());
        return 3;
    }
    return m_exitCode;
}

}  // namespace tzgame
