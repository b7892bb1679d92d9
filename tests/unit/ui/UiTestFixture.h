// Fixture of the toolkit tests: a fresh director on an 800 x 480 view with the manual
// clock, a renderer (the null one unless the fixture reads pixels; the touch order comes
// from the visits), a running TzBaseScene, frame stepping and touches pushed through the
// host's queue. Skips the test when it asks for GL and there is no headless GL.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "ui/Game/src/TzBaseScene.h"
#include "core/TzPath.h"
#include "ui/Game/src/TzNode.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/base/Ref.h"
#include "engine/input/InputQueue.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "core/LanguageTextParser.h"
#include "engine/scene/View.h"
#include "tests/support/DrawingFixture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestPaths.h"

namespace tz_ui_test {

// Claims the touches that begin inside its content rectangle and counts them.
class TapProbe : public TzEngine::TzNode {
public:
    static TapProbe* create(const engine::Rect& frame) {
        TapProbe* probe = new TapProbe();
        probe->autorelease();
        probe->init();
        probe->setPosition(frame.origin);
        probe->setContentSize(frame.size);
        probe->setIsTouchEnabled(true);
        return probe;
    }
    void registerWithTouchDispatcher() override {
        engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
    }
    void touchesBegan(engine::TouchSet* touches) override {
        engine::Touch* touch = touches->anyObject();
        const engine::Point local = convertToNodeSpace(touch->getLocation());
        const engine::Size& size = getContentSize();
        if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return;
        ++taps;
        touches->removeObject(touch);
    }
    int taps = 0;
};

class UiTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30;

    // Tests that read pixels run on a sub-fixture asking for Graphics::GL (e.g.
    // TzNodePixelTest over TzNodeTest); the rest draw through the null renderer, which
    // needs no GL at all.
    explicit UiTest(testing_support::Graphics graphics = testing_support::Graphics::Null)
        : graphics(graphics) {}

    void SetUp() override {
        renderer = testing_support::ensureGraphics(graphics, 800, 480);
        if (!renderer) GTEST_SKIP() << "no headless GL";
        engine::Director& director = engine::Director::shared();
        director.reset();
        engine::View::shared().setFrameSize(800, 480);
        engine::View::shared().setDesignResolutionSize(0, 0);
        director.setOpenGLView(&engine::View::shared());
        director.useManualClock(true);
        scene = TzEngine::TzBaseScene::scene();
        ASSERT_NE(scene, nullptr);
        director.runWithScene(scene);
    }

    // Leaves no scene, cached texture or data folder behind, and the clock real again.
    void TearDown() override {
        engine::Director::shared().reset();
        engine::Director::shared().useManualClock(false);
        engine::TextureCache::shared().removeAllTextures();
        TzEngine::TzPath::purgeSingleton();
    }

    // Lookups read the sample game's data (skins, fonts), with no update folder.
    static void useDemoData() {
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(testing_support::sourcePath("examples/demo").c_str());
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().stepFrame(kFrame);
    }

    TzEngine::TzNode* ui() const { return scene->getUINode(); }

    // A plain node over `frame` (in its parent's space) filled with `colour`.
    static TzEngine::TzNode* block(const engine::Rect& frame, const engine::Color4B& colour) {
        TzEngine::TzNode* node = TzEngine::TzNode::node();
        node->setPosition(frame.origin);
        node->setContentSize(frame.size);
        node->setBackgroundColor(colour);
        return node;
    }
    // World points (y up) to the host's view points (y down).
    static engine::Point toView(const engine::Point& world) {
        return {world.x, engine::Director::shared().getWinSize().height - world.y};
    }
    // Began and ended at one place, dispatched in the next frame.
    void tap(const engine::Point& world, int id = 1) {
        engine::InputQueue::shared().touchBegan(id, toView(world));
        engine::InputQueue::shared().touchEnded(id, toView(world));
        step();
    }
    // One phase of touch `id` at a world point, dispatched in its own frame.
    void began(const engine::Point& world, int id = 1) {
        engine::InputQueue::shared().touchBegan(id, toView(world));
        step();
    }
    void moved(const engine::Point& world, int id = 1) {
        engine::InputQueue::shared().touchMoved(id, toView(world));
        step();
    }
    void ended(const engine::Point& world, int id = 1) {
        engine::InputQueue::shared().touchEnded(id, toView(world));
        step();
    }
    void cancelled(const engine::Point& world, int id = 1) {
        engine::InputQueue::shared().touchCancelled(id, toView(world));
        step();
    }

    // The colour of the last drawn frame at world pixel (x, y).
    engine::Color4B at(int x, int y) {
        engine::Image image;
        EXPECT_TRUE(renderer->readPixels(image));
        return testing_support::pixelUp(image, x, y);
    }
    // A one-colour picture of w x h pixels (folders created as needed).
    static void writePicture(const std::string& path, int w, int h, engine::Color4B colour) {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = image.pixelAt(x, y);
                p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
            }
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(image.savePng(path));
    }

    // A handler of `scripts` that removes `node` from its parent: a script taking away the
    // widget whose handler is running.
    static int handlerRemoving(engine::ScriptEngine* scripts, engine::Node* node) {
        scripts->registerFunction("host", "remove",
                                  [node](const std::vector<engine::ScriptValue>&) {
                                      node->removeFromParentAndCleanup(true);
                                      return std::vector<engine::ScriptValue>{};
                                  });
        EXPECT_TRUE(scripts->executeString("__remover = function() host.remove() return 0 end"));
        lua_State* L = scripts->getLuaState();
        lua_getglobal(L, "__remover");
        const int handle = scripts->retainHandler(L, -1);
        lua_pop(L, 1);
        return handle;
    }

    const testing_support::Graphics graphics;
    engine::Renderer* renderer = nullptr;
    TzEngine::TzBaseScene* scene = nullptr;
};

// UiTest with a current script engine for handlers and helpers to make and read them.
class ScriptedUiTest : public UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        engine::ScriptEngineManager::shared().setScriptEngine(engine::ScriptEngine::create());
        scripts = engine::ScriptEngineManager::shared().getScriptEngine();
        ASSERT_NE(scripts, nullptr);
    }
    void TearDown() override {
        UiTest::TearDown();
        engine::AutoreleasePool::shared().drain();
        engine::ScriptEngineManager::shared().removeScriptEngine();
    }

    // A handle to the script function that `code` assigns to the global __f.
    int retainedFunction(const std::string& code) {
        EXPECT_TRUE(scripts->executeString(code, "=fixture"));
        lua_getglobal(scripts->getLuaState(), "__f");
        const int h = scripts->retainHandler(scripts->getLuaState(), -1);
        lua_settop(scripts->getLuaState(), 0);
        return h;
    }
    // A script handler that appends its argument to the global `name`, emptied first.
    int appendingHandler(const std::string& name) {
        return retainedFunction(name + " = '' __f = function(i) " + name + " = " + name +
                                " .. tostring(i) end");
    }
    // A handler appending `prefix` and its first argument to the global seq.
    int seqHandler(const std::string& prefix) {
        return retainedFunction("__f = function(tag) seq = (seq or '') .. '" + prefix +
                                "' .. tostring(tag) end");
    }
    // What the handlers appended to seq since the last call.
    std::string seq() {
        const std::string out = scriptGlobal("seq");
        scripts->executeString("seq = nil");
        return out;
    }
    // The script global `name` as text ("" when it is not a string or a number).
    std::string scriptGlobal(const char* name) {
        lua_getglobal(scripts->getLuaState(), name);
        const char* s = lua_tostring(scripts->getLuaState(), -1);
        std::string out = s ? s : "";
        lua_settop(scripts->getLuaState(), 0);
        return out;
    }

    engine::ScriptEngine* scripts = nullptr;
};

// ScriptedUiTest with the sample game's data (skins, sounds) and the null audio backend
// that records calls. Tests that need files of their own put them in the update folder
// (setUpdateFolder), which lookups search before the data.
class DemoUiTest : public ScriptedUiTest {
protected:
    using ScriptedUiTest::ScriptedUiTest;

    void SetUp() override {
        ScriptedUiTest::SetUp();
        if (IsSkipped()) return;
        useDemoData();
        ASSERT_TRUE(engine::AudioPlayer::useBackend("null"));
    }
    void TearDown() override {
        ScriptedUiTest::TearDown();
        engine::AudioPlayer::setShared(nullptr);
        TzEngine::LanguageTextParser::purgeSingleton();
    }

    // A fresh scratch folder searched before the sample data; returns its path.
    std::string setUpdateFolder(const std::string& name) {
        const std::string folder = testing_support::scratchDir(name);
        TzEngine::TzPath::setUncompressPath(folder.c_str());
        TzEngine::LanguageTextParser::purgeSingleton();
        return folder;
    }
    // The sounds played since the last call whose call line contains `name`.
    static std::vector<std::string> effects(const std::string& name = "") {
        std::vector<std::string> out;
        for (const std::string& call : engine::NullAudioPlayer::current()->takeCalls())
            if (call.rfind("playEffect ", 0) == 0 && call.find(name) != std::string::npos)
                out.push_back(call);
        return out;
    }
};

}  // namespace tz_ui_test
