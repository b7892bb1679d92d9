/*
 * Drives ActionNode through its two uses: fading a background colour by timer ticks, and playing
 * an animation once before leaving its parent. The fixture writes a tiny sprite sheet and
 * animation group to a scratch directory and points the data path at it. It also registers a Lua
 * function that records which node is current whenever a fade ends. Some tests call fadeTick
 * directly to check the arithmetic; the others step frames and check the timing, where 0.1 s takes
 * three frames.
 */
#include "game/ActionNode.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "core/TzPath.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/ui/UiTestFixture.h"

using engine::Color4B;
using TzEngine::ActionNode;
using TzEngine::TzAnimationFactory;

namespace {

const char* kSheet = R"({
  "frames": {"a.png": {"frame": {"x": 0, "y": 0, "w": 8, "h": 16}}},
  "meta": {"image": "sheet.png"}
})";

// 3: two frames at 10 frames per second, so one play takes 0.2 s.
const char* kGroup = R"({
  "sheet": "data/ani/sheet.json",
  "speed": 10,
  "animations": {"3": {"frames": ["a.png", "a.png"], "anchor": [4, 16]}}
})";

class ActionNodeTest : public tz_ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked before
        // going on.
        if (IsSkipped()) return;
        const std::string root = testing_support::scratchDir("actionnode");
        ASSERT_EQ(system(("mkdir -p '" + root + "/data/ani'").c_str()), 0);
        engine::Image sheet(8, 16);
        // Makes the single frame fully opaque.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) sheet.pixelAt(x, y)[3] = 255;
        ASSERT_TRUE(sheet.savePng(root + "/data/ani/sheet.png"));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(root + "/data/ani/sheet.json") << kSheet;
        std::ofstream(root + "/data/ani/1.json") << kGroup;
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(root.c_str());

        engine::ScriptEngine* script = engine::ScriptEngine::create();
        ASSERT_NE(script, nullptr);
        engine::ScriptEngineManager::shared().setScriptEngine(script);
        // The lambda captures the fixture, so the script engine must not call it once the fixture
        // is gone; TearDown removes the engine first.
        script->registerFunction("probe", "seen", [this](const std::vector<engine::ScriptValue>&) {
            seen.push_back(ActionNode::getCurActionNode());
            return std::vector<engine::ScriptValue>();
        });
        // The global name the fade nodes are given as their end function.
        ASSERT_TRUE(script->executeString("function gFadeEnd() probe.seen() end"));
    }
    void TearDown() override {
        engine::ScriptEngineManager::shared().removeScriptEngine();
        UiTest::TearDown();
        TzAnimationFactory::purgeSingleton();
        engine::AutoreleasePool::shared().drain();
        engine::TextureCache::shared().removeAllTextures();
        TzEngine::TzPath::purgeSingleton();
    }

    // Mode 0 fades in, 1 fades out and 2 goes back and forth. The alpha of the background colour
    // is the fade's starting point.
    ActionNode* fadeNode(int mode, int lower, int upper, int alpha) {
        ActionNode* node = ActionNode::crateFadeNode();
        EXPECT_NE(node, nullptr);
        if (mode == 0) node->fadeIn();
        if (mode == 1) node->fadeOut();
        if (mode == 2) node->fadeInOutR();
        node->setARegion(lower, upper);
        node->setEndLuaRecall("gFadeEnd");
        node->setBackgroundColor(Color4B(10, 20, 30, uint8_t(alpha)));
        return node;
    }

    std::vector<ActionNode*> seen;  // getCurActionNode() inside each end call
};

// Each tick moves the alpha by 15. From 0 to 255 takes 17 ticks; with an upper bound of 200, tick
// 13 gives 195 and tick 14 stops at 200. Fading out from 255 to a bound of 30 takes 15 ticks and
// then drops to 0.
TEST_F(ActionNodeTest, FadesStopAtTheirBoundAndCallTheEndFunctionOnce) {
    const struct {
        int mode, lower, upper, from;
        int ticks;  // the tick that stops the fade
        int last;   // the alpha it leaves
    } cases[] = {
        {0, 0, 255, 0, 17, 255},
        {0, 0, 200, 0, 14, 200},   // 195 + 15 overshoots: clamped to the bound
        {0, 0, 255, 255, 1, 255},  // already there: stops at once
        {1, 0, 255, 255, 17, 0},
        {1, 30, 255, 255, 15, 0},  // reaching the lower bound ends fully transparent
        {1, 30, 255, 20, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from " << c.from);
        seen.clear();
        ActionNode* node = fadeNode(c.mode, c.lower, c.upper, c.from);
        // Covers the ticks before the last one; where a single tick ends the fade, the loop does
        // not run.
        for (int tick = 1; tick < c.ticks; ++tick) {
            const int before = node->getBackgroundColor().a;
            node->fadeTick(0.1f);
            EXPECT_EQ(node->getBackgroundColor().a, before + (c.mode == 0 ? 15 : -15));
            ASSERT_TRUE(seen.empty()) << "stopped early at tick " << tick;
        }
        node->fadeTick(0.1f);
        EXPECT_EQ(node->getBackgroundColor(), Color4B(10, 20, 30, uint8_t(c.last)));
        ASSERT_EQ(seen.size(), 1u);
        // The node is current only while its end function runs; afterwards the pointer is null
        // again.
        EXPECT_EQ(seen[0], node);
        EXPECT_EQ(ActionNode::getCurActionNode(), nullptr);
    }
}

TEST_F(ActionNodeTest, BackAndForthTurnsAtBothBoundsAndNeverEnds) {
    ActionNode* node = fadeNode(2, 30, 180, 30);
    std::vector<int> alphas;
    // 22 ticks: 10 up to 180, 10 back down to 30, then two up again, so both turns are seen.
    for (int tick = 0; tick < 22; ++tick) {
        node->fadeTick(0.1f);
        alphas.push_back(node->getBackgroundColor().a);
    }
    std::vector<int> expected;
    for (int a = 45; a <= 180; a += 15) expected.push_back(a);
    for (int a = 165; a >= 30; a -= 15) expected.push_back(a);
    expected.push_back(45);
    expected.push_back(60);
    EXPECT_EQ(alphas, expected);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ActionNodeTest, FadeTimerTicksOnTheSchedulerAndStopsItself) {
    ActionNode* node = fadeNode(0, 0, 255, 0);
    ui()->addChild(node);
    node->startFadeTime();
    step(2);
    EXPECT_EQ(node->getBackgroundColor().a, 0);
    step();
    EXPECT_EQ(node->getBackgroundColor().a, 15);
    step(48);  // tick 16 at frame 48... and tick 17 at frame 51
    EXPECT_EQ(node->getBackgroundColor().a, 255);
    EXPECT_EQ(seen.size(), 1u);
    // The fade has ended, so a timer still running would raise this alpha within 30 frames.
    node->setBackgroundColor(Color4B(0, 0, 0, 0));
    step(30);
    EXPECT_EQ(node->getBackgroundColor().a, 0);
    EXPECT_EQ(seen.size(), 1u);

    // A slower tick, restarted: the old interval is dropped.
    node->setTime(0.5f);
    node->startFadeTime();
    // 0.5 s is 15 frames, so 14 must change nothing; the old 0.1 s timer would have ticked four
    // times.
    step(14);
    EXPECT_EQ(node->getBackgroundColor().a, 0);
    step();
    EXPECT_EQ(node->getBackgroundColor().a, 15);
    node->stopFadeTime();  // stopping by hand calls the end function too
    EXPECT_EQ(seen.size(), 2u);
    step(30);
    EXPECT_EQ(node->getBackgroundColor().a, 15);

    node->setEndLuaRecall(nullptr);
    // A null name is ignored and the old one stays, whereas the empty name set next turns the call
    // off.
    EXPECT_STREQ(node->getEndLuaRecall(), "gFadeEnd");
    node->setEndLuaRecall("");
    node->stopFadeTime();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ActionNodeTest, BuildNodePlaysOnceAndVanishes) {
    // A group of 0, or an id the group does not contain, still gives a node; building it just
    // yields no animation.
    ActionNode* none = ActionNode::create(0, 3);
    ASSERT_NE(none, nullptr);
    none->buildNode();
    EXPECT_EQ(none->getAnimation(), nullptr);
    ActionNode* missing = ActionNode::create(1, 99);
    missing->buildNode();
    EXPECT_EQ(missing->getAnimation(), nullptr);
    EXPECT_EQ(missing->getContentSize(), engine::Size(800, 480));

    ActionNode* node = ActionNode::create(1, 3);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getAnimation(), nullptr);  // not played until built
    // Leaving the parent drops the parent's reference, and this one keeps the node readable for
    // the last check.
    node->retain();
    ui()->addChild(node);
    node->buildNode();
    ASSERT_NE(node->getAnimation(), nullptr);
    EXPECT_EQ(node->getAnimation()->getRepeatCount(), 1);
    EXPECT_EQ(node->getContentSize(), engine::Size(8, 16));
    // One play lasts 0.2 s, or six frames: after five the node is still attached, after seven it
    // is gone.
    step(5);
    EXPECT_EQ(node->getParent(), ui());
    step(2);
    EXPECT_EQ(node->getParent(), nullptr);
    node->release();
}

TEST_F(ActionNodeTest, DelayBuildWaitsHidden) {
    ActionNode* node = ActionNode::create(1, 3);
    ASSERT_NE(node, nullptr);
    node->retain();
    ui()->addChild(node);
    node->delayBuild(0.5f);
    EXPECT_FALSE(node->getIsVisible());
    // The delay of 0.5 s ends on frame 15, when the node is shown and its animation starts
    // together.
    step(14);
    EXPECT_FALSE(node->getIsVisible());
    EXPECT_EQ(node->getAnimation(), nullptr);
    step();
    EXPECT_TRUE(node->getIsVisible());
    EXPECT_NE(node->getAnimation(), nullptr);
    step(7);
    EXPECT_EQ(node->getParent(), nullptr);
    node->release();
}

TEST_F(ActionNodeTest, ANodeRemovedBeforeItsAnimationEndsGoesQuietly) {
    ActionNode* node = ActionNode::create(1, 3);
    ui()->addChild(node);
    node->buildNode();
    // One frame into a play of six, so the removal comes while the animation is running.
    step();
    // The test holds no reference of its own, so the node must not be touched after this. The ten
    // frames that follow run past the point where the animation would have ended.
    node->removeFromParentAndCleanup(true);
    // The node is gone with its animation; the animation's end must not call back into it
    // (checked by the sanitizer build).
    step(10);
}

}  // namespace
