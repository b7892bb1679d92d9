/*
 * Drives the application's entry calls as a platform shell would: surface creation, key, pause and
 * resume events, and shutdown, then looks at the scene, view, textures, scripts, connection and
 * audio that result. Much of that state sits in process-wide singletons, so the base fixture
 * resets it before and after each test and runs the director on a manual clock. Work moves on when
 * a test calls stepFrame; input pushed into the queue is likewise followed by a step before its
 * effect is checked. The key and audio tests build on a fixture that has already launched the app,
 * while the pixel test runs the base fixture on real GL.
 */
#include "app/AppEntry.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/TzCoreFlags.h"
#include "ui/Game/src/TzNode.h"
#include "core/TzPath.h"
#include "app/JavaBridge.h"
#include "engine/input/InputQueue.h"
#include "ui/Game/src/TzWindow.h"
#include "engine/lua/ScriptEngine.h"
#include "net/BusinessMsg.h"
#include "net/DataReader.h"
#include "net/NetException.h"
#include "script/GameScene.h"
#include "script/GlobalFunctions.h"
#include "script/LuaData.h"
#include "ui/Game/src/TzActivityIndicator.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestPaths.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/LoopbackServer.h"
#include "core/TzDataTransThread.h"
#include "engine/base/MainQueue.h"
#include "engine/audio/MixerAudioPlayer.h"
#include "engine/audio/file/FileSink.h"
#include "audio/TzAudioProcssor.h"

namespace {

// Shared base of the fixtures here. The graphics choice is passed up through the constructor
// because SetUp needs it to pick the renderer before the test body runs.
class AppEntryTest : public ::testing::Test {
protected:
    // The tests that read pixels or lose the context ask for Graphics::GL.
    explicit AppEntryTest(testing_support::Graphics graphics = testing_support::Graphics::Null)
        : m_graphics(graphics) {}

    void SetUp() override {
        tzAppResetForTesting();
        m_renderer = testing_support::ensureGraphics(m_graphics, 800, 480);
        // The skip returns from this SetUp only: a derived SetUp goes on running and has to ask
        // IsSkipped() itself. TearDown runs after a skip too, so it must cope with a test that
        // never launched.
        if (!m_renderer) GTEST_SKIP() << "no headless GL";
        // With the manual clock, time moves by the step handed to stepFrame, so results don't
        // depend on how fast the machine runs.
        engine::Director::shared().useManualClock(true);
    }

    // The root scene leaves the dispatcher, the drop handler, the indicator and the script
    // host behind; later tests of the process start from none.
    void TearDown() override {
        engine::TextureCache::shared().removeAllTextures();
        tzAppResetForTesting();
        engine::Director::shared().useManualClock(false);
        TzEngine::BusinessMsg::purgeSingleton();
        TzEngine::NetException::purgeSingleton();
        TzEngine::TzActivityIndicator::purgeSingleton();
        TzEngine::LuaData::purgeSingleton();
        engine::ScriptEngineManager::shared().removeScriptEngine();
        TzEngine::TzPath::purgeSingleton();
        // Drained after the purges, so that objects they leave in the autorelease pool are freed
        // here and not during the next test.
        engine::AutoreleasePool::shared().drain();
    }

    // Counts the line that start-up writes to the log. A count still at 1 after a second surface
    // call shows that start-up was not repeated.
    int surfaceLogLines() const { return m_log.count("wwwwwwwwwwwwwwwwww"); }

    // The texture drawn over the whole frame; the pixel at the frame's centre.
    std::vector<int> drawnCentre(engine::Texture2D* texture) {
        // The frame is cleared to opaque black and the whole texture is stretched over it with a
        // white tint. A failed read gives an empty vector instead of four channels, so callers
        // must check the size before they compare two results.
        engine::Image frame;
        m_renderer->beginFrame(800, 480, engine::Size(800, 480), {0, 0, 0, 255});
        m_renderer->drawTexture(
            texture, engine::Rect(0, 0, 800, 480),
            engine::Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())),
            {255, 255, 255, 255});
        m_renderer->endFrame();
        if (!m_renderer->readPixels(frame)) return {};
        const uint8_t* p = frame.pixelAt(400, 240);
        return {p[0], p[1], p[2], p[3]};
    }

    const testing_support::Graphics m_graphics;
    // Not owned: the test support keeps its renderers for the whole process. Stays null when SetUp
    // skips.
    engine::Renderer* m_renderer = nullptr;
    // Being a member, it exists before SetUp runs, so it also covers what a launch inside a
    // derived SetUp logs.
    testing_support::CapturedLog m_log;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class AppEntryPixelTest : public AppEntryTest {
protected:
    // Asking for GL makes these tests skip where no headless context can be made; the null
    // renderer has no GL behind it.
    AppEntryPixelTest() : AppEntryTest(testing_support::Graphics::GL) {}
};

TEST_F(AppEntryTest, FirstSurfaceCallStartsTheRootScene) {
    // Set to the opposite of what is expected, so the getFullName() check further down can only
    // pass if start-up cleared it.
    TzEngine::TzPath::setFullName(true);
    tzAppSurfaceCreated(800, 480);
    engine::Director& director = engine::Director::shared();
    director.stepFrame(1.0 / 30);

    ASSERT_EQ(surfaceLogLines(), 1);
    EXPECT_TRUE(m_log.contains("wwwwwwwwwwwwwwwwww 800  480")) << m_log.text();
    EXPECT_EQ(director.getOpenGLView(), &engine::View::shared());
    EXPECT_EQ(engine::View::shared().getFrameSize().width, 800);
    EXPECT_EQ(engine::View::shared().getDesignResolutionSize().width, 800);
    EXPECT_EQ(engine::View::shared().getDesignResolutionSize().height, 480);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 30);
    EXPECT_EQ(tzAppSurfaceStats().launches, 1);
    EXPECT_FALSE(TzEngine::TzPath::getFullName());

    // The cast gives null for a scene of another type, so the assert below checks the type as well
    // as the presence.
    auto* scene = dynamic_cast<GameScene*>(director.getRunningScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTag(), 8888888);
    ASSERT_NE(scene->getUINode(), nullptr);
    engine::Array* layers = scene->getUINode()->getChildren();
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->count(), 3u);
    const engine::Size winSize = director.getWinSize();
    for (unsigned i = 0; i < 3; ++i) {
        auto* layer = dynamic_cast<TzEngine::TzNode*>(layers->objectAtIndex(i));
        ASSERT_NE(layer, nullptr);
        // Tags count from 1 while indices count from 0: the layer at index 0 has tag 1, the last
        // one tag 3.
        EXPECT_EQ(layer->getTag(), int(i + 1));
        EXPECT_EQ(layer->getContentSize().width, winSize.width);
        EXPECT_EQ(layer->getContentSize().height, winSize.height);
    }
    // The layers survive the orphan check of the next ticks: they have a parent.
    director.stepFrame(1.0 / 30);
    EXPECT_EQ(scene->getUINode()->getChildren()->count(), 3u);
}

TEST_F(AppEntryTest, StartUpLetterboxesTheDesignOnASurfaceOfAnyAspect) {
    tzAppSurfaceCreated(2400, 1080);
    const engine::View& view = engine::View::shared();
    EXPECT_EQ(view.getPolicy(), engine::View::Policy::Letterbox);
    // The smaller scale wins: 2400/800 = 3 and 1080/480 = 2.25, so the design is drawn 800 * 2.25
    // = 1800 wide and 1080 high. The 600 pixels left over are split into 300 on either side.
    EXPECT_EQ(view.getViewport(), engine::Rect(300, 0, 1800, 1080));
    EXPECT_EQ(engine::Director::shared().getWinSize(), engine::Size(800, 480));
}

// Launching installs what the lower layers reach the scripts and the shell through.
TEST_F(AppEntryTest, LaunchWiresFailedRepliesAndUrlsToTheirServices) {
    tzAppSurfaceCreated(800, 480);
    engine::Director::shared().stepFrame(1.0 / 30);
    TzEngine::TzNode* top = TzEngine::gGTL();
    ASSERT_NE(top, nullptr);
    // The child array may be null while the node has no children, which counts as zero here.
    const unsigned before = top->getChildren() ? top->getChildren()->count() : 0;

    TzEngine::DataReader reader;
    // A non-zero statusCode makes the read fail, and the failure itself has to bring the message
    // to the screen; nothing else here adds a child.
    EXPECT_FALSE(reader.readJson(R"({"srId":"x","statusCode":5,"statusMessage":"busy"})"));
    ASSERT_NE(top->getChildren(), nullptr);
    EXPECT_EQ(top->getChildren()->count(), before + 1) << "showMsg puts the text on the top layer";

    // Setting an opener hands back the previous one, so swapping in null is the way to read it. It
    // is put back below to leave the launched state as it was.
    const TzEngine::UrlOpener opener = TzEngine::setUrlOpener(nullptr);
    EXPECT_EQ(opener, &AndroidOpenUrl);
    TzEngine::setUrlOpener(opener);
}

// Shutting down joins the connection first; the next launch still hears of a drop.
TEST_F(AppEntryTest, ShutdownStopsTheConnectionAndTheNextLaunchReportsDropsAgain) {
    tz_net_test::LoopbackServer server;
    ASSERT_TRUE(server.listening());
    // An ASSERT inside the lambda returns from the lambda only; the test body carries on after it.
    auto run = [](const std::string& code) {
        engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine();
        ASSERT_NE(scripts, nullptr);
        EXPECT_TRUE(scripts->executeString(code, "=test"));
    };
    tzAppSurfaceCreated(800, 480);
    TzEngine::BusinessMsg::getSingleton()->connect("127.0.0.1", server.port());
    ASSERT_TRUE(server.accept());

    tzAppShutdown();
    // Waits up to 5 s for the end of file, discarding bytes the client sent before it closed.
    EXPECT_TRUE(server.waitClientClosed()) << "the connection ends with the game";
    EXPECT_FALSE(TzEngine::TzDataTransThread::getSingleton()->isRunning());

    tzAppSurfaceCreated(800, 480);
    // The counter and the handler are defined after the second launch, so they live in the script
    // state which that launch set up.
    run("drops = 0 function gDisConnect() drops = drops + 1 end");
    TzEngine::BusinessMsg::getSingleton()->connect("127.0.0.1", server.port());
    ASSERT_TRUE(server.accept());
    // Only the server's end is closed, so the client sees a drop it did not ask for, unlike the
    // shutdown above.
    server.closeClient();
    lua_State* state = engine::ScriptEngineManager::shared().getScriptEngine()->getLuaState();
    int drops = 0;
    // Real sleeps are needed because the drop arrives over a real socket, and the frames between
    // them let it reach the script. The loop gives up after 500 * 10 ms = 5 s of sleeping.
    for (int i = 0; i < 500 && drops == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine::Director::shared().stepFrame(1.0 / 30);
        lua_getglobal(state, "drops");
        drops = static_cast<int>(lua_tointeger(state, -1));
        // Pops the value lua_getglobal pushed; otherwise the Lua stack would grow with every
        // round.
        lua_pop(state, 1);
    }
    // The loop ends at the first non-zero count, so a 2 here would mean the same drop was reported
    // twice within one step.
    EXPECT_EQ(drops, 1);
}

TEST_F(AppEntryPixelTest, LaterSurfaceCallsOnlyReloadTextures) {
    tzAppSurfaceCreated(800, 480);
    engine::Director& director = engine::Director::shared();
    director.stepFrame(1.0 / 30);
    engine::Scene* scene = director.getRunningScene();
    ASSERT_NE(scene, nullptr);
    engine::Texture2D* logo = engine::TextureCache::shared().addImage(
        testing_support::sourcePath("examples/demo/img/logo.png"));
    ASSERT_NE(logo, nullptr);
    const size_t textures = engine::TextureCache::shared().count();
    const std::vector<int> before = drawnCentre(logo);
    // Two failed reads would both be empty and compare equal at the end, so the first one must be
    // proved to hold a pixel.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(s_need_to_reflash_map_texture, 0);

    // The surface comes back on a new context, as after the application returned.
    ASSERT_TRUE(testing_support::simulateContextLoss());
    // The size differs from the first call on purpose: the frame width staying at 800 below shows
    // that a later call does not take it over. simulateContextLoss reloads no texture while the
    // renderer stays the same, so the reload has to come from this call.
    tzAppSurfaceCreated(1280, 720);
    director.stepFrame(1.0 / 30);

    EXPECT_EQ(surfaceLogLines(), 1);
    EXPECT_EQ(tzAppSurfaceStats().launches, 1);
    EXPECT_EQ(tzAppSurfaceStats().textureReloads, 1);
    EXPECT_EQ(s_need_to_reflash_map_texture, 1);
    EXPECT_EQ(director.getRunningScene(), scene);
    EXPECT_EQ(engine::View::shared().getFrameSize().width, 800);
    EXPECT_EQ(engine::TextureCache::shared().count(), textures);
    // The same object must come back under its key, because code that holds a texture pointer
    // across the loss goes on using it.
    EXPECT_EQ(engine::TextureCache::shared().textureForKey(
                  testing_support::sourcePath("examples/demo/img/logo.png")),
              logo);
    EXPECT_EQ(drawnCentre(logo), before) << "the texture was not uploaded again";
}

// The device's keys as the application answers them. Windows take their close button's
// skin from the sample's data folder.
class AppKeysTest : public AppEntryTest {
protected:
    void SetUp() override {
        AppEntryTest::SetUp();
        // The base SetUp may have skipped, which does not stop this function; without the check
        // the app would be launched with no renderer.
        if (IsSkipped()) return;
        tzAppSetFinishHandler([this] { ++finishes; });
        tzAppSurfaceCreated(800, 480);
        step();
        TzEngine::TzPath::setDataPath(testing_support::sourcePath("examples/demo").c_str());
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before the base tears the app down
        // and before the fixture is destroyed.
        tzAppSetFinishHandler(nullptr);
        AppEntryTest::TearDown();
    }
    static void step() { engine::Director::shared().stepFrame(1.0 / 30); }
    // Queues the event and steps one frame, so its effects can be checked as soon as this returns.
    static void press(engine::InputEvent::Kind key) {
        engine::InputQueue::shared().push(engine::InputEvent(key));
        step();
    }
    static void back() { press(engine::InputEvent::Kind::KeyBack); }
    // A window on the top layer; the test holds it, so it can be looked at after it closed.
    TzEngine::TzWindow* openWindow() {
        TzEngine::TzWindow* window = TzEngine::TzWindow::window();
        // This reference keeps a closed window's memory valid, so getParent() can be asked after
        // Back removed it. The destructor gives it back.
        window->retain();
        held.push_back(window);
        TzEngine::gGTL()->addChild(window);
        step();
        return window;
    }
    static void run(const std::string& code) {
        engine::ScriptEngine* scripts = engine::ScriptEngineManager::shared().getScriptEngine();
        ASSERT_NE(scripts, nullptr);
        EXPECT_TRUE(scripts->executeString(code, "=test"));
    }
    // Runs after TearDown, so the windows outlive the reset of the app and are released last.
    ~AppKeysTest() override {
        for (engine::Ref* window : held) window->release();
    }

    int finishes = 0;
    std::vector<engine::Ref*> held;
};

TEST_F(AppKeysTest, BackClosesTheTopWindowAndAtTheRootAsksTheShellToFinish) {
    TzEngine::TzWindow* lower = openWindow();
    TzEngine::TzWindow* upper = openWindow();
    ASSERT_NE(upper->getCloseButton(), nullptr) << "the close button's skin is missing";
    back();
    EXPECT_EQ(upper->getParent(), nullptr) << "the window on top closes first";
    EXPECT_NE(lower->getParent(), nullptr);
    back();
    EXPECT_EQ(lower->getParent(), nullptr);
    // Both presses were used up by windows, so the shell has not been asked yet.
    EXPECT_EQ(finishes, 0);
    back();
    EXPECT_EQ(finishes, 1) << "at the root the shell decides";
    EXPECT_TRUE(m_log.contains("app: asking the shell to finish")) << m_log.text();

    // A window without a close button waits for its own answer: Back does nothing.
    TzEngine::TzWindow* modal = openWindow();
    modal->setCloseButtonVisibled(false);
    back();
    EXPECT_NE(modal->getParent(), nullptr);
    EXPECT_EQ(finishes, 1);
    // Back left the modal window open, so the test takes it away itself before trying the menu
    // key.
    modal->removeFromParentAndCleanup(true);
    press(engine::InputEvent::Kind::KeyMenu);
    EXPECT_EQ(finishes, 1) << "menu does nothing without a hook";
}

// The script's hook hears both keys first; only its true keeps Back from its default.
TEST_F(AppKeysTest, TheScriptsKeyHookTakesTheKeysItReturnsTrueFor) {
    // For 'menu' the hook returns true; for 'back' it returns the global taken, which is nil, and
    // so false, until the script sets it.
    run("engine.onKey(function(key) luaLog('key ' .. key) return key == 'menu' or taken end)");
    TzEngine::TzWindow* window = openWindow();
    run("taken = true");
    back();
    EXPECT_NE(window->getParent(), nullptr) << "the hook took Back";
    run("taken = false");
    back();
    EXPECT_EQ(window->getParent(), nullptr) << "the hook left Back to its default";
    press(engine::InputEvent::Kind::KeyMenu);
    // Both presses of Back are logged, the one the hook took and the one it passed on: it hears
    // the key whatever it answers.
    EXPECT_EQ(m_log.count("key back"), 2);
    EXPECT_EQ(m_log.count("key menu"), 1);

    run("engine.onKey(nil)");
    back();
    // The window is already closed, so this Back reaches the root and raises finishes from 0 to 1.
    EXPECT_EQ(finishes, 1) << "a removed hook hears nothing";
    EXPECT_EQ(m_log.count("key back"), 2);
}

// Going to the background and back: the library's own steps, then the script's hooks.
TEST_F(AppKeysTest, BackgroundAndForegroundReachTheScriptsHooks) {
    // The two literals join into one chunk with nothing between them; Lua needs no separator
    // between statements.
    run("engine.onBackground(function() luaLog('hook: background') end)"
        "engine.onForeground(function() luaLog('hook: foreground') end)");
    press(engine::InputEvent::Kind::Pause);
    EXPECT_EQ(m_log.count("hook: background"), 1);
    press(engine::InputEvent::Kind::Resume);
    EXPECT_EQ(m_log.count("hook: foreground"), 1);
    // Counted again to show that coming back does not run the background hook a second time.
    EXPECT_EQ(m_log.count("hook: background"), 1);
}

// Going to the background stops the audio output; coming back starts it with the music
// that was playing, and leaves out music the game had stopped itself.
TEST_F(AppKeysTest, GoingAwayStopsTheAudioOutputAndComingBackReplaysTheMusic) {
    auto sink = std::make_unique<engine::FileSink>(
        testing_support::scratchDir("AppKeysAudio") + "/out.wav", engine::AudioFormat{8000, 1});
    // The raw pointers to the sink and the player are taken before ownership moves on, and are
    // good only until the shared player is replaced at the end.
    engine::FileSink* output = sink.get();
    std::unique_ptr<engine::MixerAudioPlayer> owned =
        engine::MixerAudioPlayer::create("file", std::move(sink));
    ASSERT_NE(owned, nullptr);
    engine::MixerAudioPlayer* player = owned.get();
    engine::AudioPlayer::setShared(std::move(owned));
    TzEngine::TzAudioProcssor* audio = TzEngine::TzAudioProcssor::getSingleton();
    audio->playBackgroundMusic("bgm.wav", true);
    ASSERT_TRUE(player->isBackgroundMusicPlaying());

    press(engine::InputEvent::Kind::Pause);
    EXPECT_FALSE(player->isOutputRunning());
    EXPECT_FALSE(output->pull(100)) << "nothing plays in the background";
    // The second Pause finds the music already silent. It must not overwrite the note that music
    // was playing, or the Resume below would bring nothing back.
    press(engine::InputEvent::Kind::Pause);  // told twice
    press(engine::InputEvent::Kind::Resume);
    EXPECT_TRUE(player->isOutputRunning());
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    EXPECT_TRUE(output->pull(100));

    // This time the game stops the music before the app goes away, so Resume has nothing to replay
    // even though the earlier round did.
    audio->stopBackgroundMusic(false);
    press(engine::InputEvent::Kind::Pause);
    press(engine::InputEvent::Kind::Resume);
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    // Gives up the shared player, so later tests don't inherit it; player and output must not be
    // used after this.
    engine::AudioPlayer::setShared(nullptr);
}

}  // namespace
