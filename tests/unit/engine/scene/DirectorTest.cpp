/*
 * Exercises the director's frame loop together with the view, input queue, dispatchers and
 * scheduler, without a real window. Most tests follow one path: put nodes or delegates that write
 * to a shared journal in place, queue input or tasks, step with frames(), then compare the whole
 * journal, so a missing, extra or misplaced call fails. The redraw tests count frames on the null
 * renderer instead. The director, view, queue and dispatchers are singletons, so a test that
 * changes a view policy or the clock mode puts it back, and delegates that live on the stack must
 * be gone from the dispatchers before they are destroyed.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/MainQueue.h"
#include "engine/input/InputQueue.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessGL.h"
#include "tests/unit/engine/scene/SceneFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Logs its life cycle around the base class calls: enter lines are written after the base has done
// its work, exit and cleanup lines before it.
class LoggingScene : public Scene {
public:
    // The scene comes back auto-released, so it lasts past the next pool drain only if something
    // retains it, as the director does once it runs. The journal is borrowed and has to outlive
    // the scene.
    static LoggingScene* make(const std::string& name, Journal* journal) {
        LoggingScene* scene = new LoggingScene();
        scene->autorelease();
        scene->m_name = name;
        scene->m_journal = journal;
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        m_journal->push_back(m_name + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        m_journal->push_back(m_name + " entered");
    }
    void onExit() override {
        m_journal->push_back(m_name + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        m_journal->push_back(m_name + " cleanup");
        Scene::cleanup();
    }
    // Has the signature schedule_selector needs. It logs nothing until a test schedules it, and
    // with interval 0 it adds one line per scheduler update.
    void tick(float) { m_journal->push_back(m_name + " tick"); }
    void draw() override {
        if (m_logDraw) m_journal->push_back(m_name + " draw");
    }
    // Off by default, because a draw line in each frame would break the exact journal comparisons
    // of tests that are about something else.
    bool m_logDraw = false;

    std::string m_name;
    Journal* m_journal = nullptr;
};

// Records where touches land, in world points and in its own space.
class TouchLayer : public Layer {
public:
    static TouchLayer* make(Journal* journal) {
        TouchLayer* layer = new TouchLayer();
        layer->autorelease();
        layer->m_journal = journal;
        return layer;
    }
    void touchesBegan(TouchSet* t) override { record("began", t); }
    void touchesMoved(TouchSet* t) override { record("moved", t); }
    void touchesEnded(TouchSet* t) override { record("ended", t); }
    void touchesCancelled(TouchSet* t) override { record("cancelled", t); }
    // Takes one touch out of the set, so a journal line describes a single touch even if several
    // arrive together. The local point shows the layer's own offset: a layer at 100,0 touched at
    // world 150,450 logs local 50,450. With %g whole numbers print without decimals, which keeps
    // the expected strings short.
    void record(const char* phase, TouchSet* touches) {
        Touch* touch = touches->anyObject();
        const Point world = touch->getLocation(), previous = touch->getPreviousLocation();
        const Point local = convertToNodeSpace(world);
        char line[128];
        std::snprintf(line, sizeof line, "%s %d world %g,%g prev %g,%g local %g,%g", phase,
                      touch->getId(), world.x, world.y, previous.x, previous.y, local.x, local.y);
        m_journal->push_back(line);
    }
    Journal* m_journal = nullptr;
};

// A node whose timer callback has no effect, for tests that need something scheduled but nothing
// done.
class Ticker : public Node {
public:
    static Ticker* make() {
        Ticker* ticker = new Ticker();
        ticker->autorelease();
        return ticker;
    }
    void tick(float) {}
};

class DirectorTest : public enginetest::SceneFixture {
protected:
    Journal journal;  // outlives TearDown, where the running scene still logs its exit
};

TEST_F(DirectorTest, LetterboxShowsTheDesignAreaWholeAndMapsPixelsIntoIt) {
    View& view = View::shared();
    view.setPolicy(View::Policy::Letterbox);
    // The smaller of the two frame-to-design ratios sets the scale, and what is left over is split
    // into two equal bars. For 1280 x 720 the ratios are 1.6 and 1.5, so the picture is 1200 x 720
    // and each bar is (1280 - 1200) / 2 = 40 pixels. For 1024 x 768 the scale is 1.28, and the
    // height of 614.4 is cut to 614 whole pixels.
    struct Case {
        float frameWidth, frameHeight;
        Rect viewport;        // GL pixels, origin bottom-left
        Point pixel, points;  // a mouse pixel (y down) and the design point it lands on
    } cases[] = {
        {800, 480, Rect(0, 0, 800, 480), Point(400, 240), Point(400, 240)},
        {1280, 720, Rect(40, 0, 1200, 720), Point(40, 0),
         Point(0, 0)},  // 16:9: bars left and right
        {720, 1280, Rect(0, 424, 720, 432), Point(360, 424 + 216),
         Point(400, 240)},                                               // portrait: top and bottom
        {1024, 768, Rect(0, 77, 1024, 614), Point(0, 77), Point(0, 0)},  // 4:3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameWidth);
        view.setFrameSize(c.frameWidth, c.frameHeight);
        EXPECT_EQ(view.getViewport(), c.viewport);
        EXPECT_NEAR(view.getScaleX(), view.getScaleY(), 0.01f);  // even, but for whole pixels
        const Point p = view.convertFramePixelToPoints(c.pixel);
        // Half a point of slack absorbs the rounding of the viewport to whole pixels.
        EXPECT_NEAR(p.x, c.points.x, 0.5f);
        EXPECT_NEAR(p.y, c.points.y, 0.5f);
        // Bars change where the design is shown, not its size: scene code sees 800 x 480 in each
        // case.
        EXPECT_EQ(Director::shared().getWinSize(), Size(800, 480));
    }
    // Puts the shared view back to stretching, and checks that the bars go at once: the viewport
    // is the whole of the last frame size.
    view.setPolicy(View::Policy::Stretch);
    EXPECT_EQ(view.getViewport(), Rect(0, 0, 1024, 768));
}

// Filled, a 2400 x 1080 screen shows the design 2.25 times larger, centred, and the world
// around it: 1066.7 x 480 points from x -133.3. Touches there reach the scene; the safe
// rectangle leaves out the insets.
TEST_F(DirectorTest, FillShowsTheWorldAroundTheDesignAndTouchesReachIt) {
    View& view = View::shared();
    view.setPolicy(View::Policy::Fill);
    view.setFrameSize(2400, 1080);
    // The height decides here: 1080 / 480 = 2.25, so the design is 800 * 2.25 = 1800 pixels wide
    // and starts at (2400 - 1800) / 2 = 300. Those 300 pixels are the 133.33 points visible on
    // either side of it.
    EXPECT_EQ(view.getDesignArea(), Rect(300, 0, 1800, 1080));
    EXPECT_EQ(view.getViewport(), Rect(0, 0, 2400, 1080));
    const Rect visible = Director::shared().getVisibleRect();
    EXPECT_NEAR(visible.origin.x, -133.33f, 0.01f);
    EXPECT_EQ(visible.origin.y, 0);
    EXPECT_NEAR(visible.size.width, 1066.67f, 0.01f);
    EXPECT_EQ(visible.size.height, 480);
    EXPECT_EQ(Director::shared().getSafeRect(), visible);
    // A cut-out on the left, a rounded corner on the right, as a phone's shell reports them.
    InputQueue::shared().safeAreaInsets(90, 0, 45, -1);
    // The insets were put on the input queue, so they take effect when a frame works through it.
    frames(1);
    const Rect safe = Director::shared().getSafeRect();
    // Insets are given in pixels and divided by the scale: 90 / 2.25 = 40 points move the left
    // edge from -133.33 to -93.33, and 45 / 2.25 = 20 points bring the right edge from 933.33 to
    // 913.33. The negative inset takes nothing off, so the height stays 480.
    EXPECT_NEAR(safe.origin.x, -93.33f, 0.01f);
    EXPECT_NEAR(safe.getMaxX(), 913.33f, 0.01f);
    EXPECT_EQ(safe.size.height, 480);
    // The view outlives the test, so the insets are cleared directly, without waiting for another
    // frame.
    view.setSafeAreaInsets(0, 0, 0, 0);

    Scene* scene = runScene();
    TouchLayer* layer = TouchLayer::make(&journal);
    layer->setIsTouchEnabled(true);
    layer->setPosition(Point(-133, 0));
    scene->addChild(layer);
    // The pixel lies 45 from the left and 45 above the bottom, which is 20 points each way: x is
    // -133.33 + 20 = -113.33 and y is 20. That x is outside the design area, which is the point of
    // the test.
    InputQueue::shared().touchInPixels(InputEvent::Kind::TouchBegan, 3, Point(45, 1080 - 45));
    frames(1);
    // Restored before the assertion below, since a failed ASSERT leaves the test at once and would
    // leave the shared view filled for the tests after it.
    view.setPolicy(View::Policy::Stretch);
    ASSERT_EQ(journal.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test: the previous and
    // local points, which carry long fractions, are not compared.
    EXPECT_EQ(journal[0].rfind("began 3 world -113.333,20", 0), 0u) << journal[0];
}

TEST_F(DirectorTest, WinSizeFollowsDesignOrFrameAndContentScale) {
    Director& director = Director::shared();
    EXPECT_EQ(director.getWinSize(), Size(800, 480));
    View::shared().setFrameSize(1600, 960);
    EXPECT_EQ(director.getWinSize(), Size(800, 480));  // the design resolution
    EXPECT_FLOAT_EQ(View::shared().getScaleX(), 2);
    // A design size of zero means there is none, and the win size then comes from the frame: 1600
    // x 960 over a content scale of 2 is 800 x 480 again.
    View::shared().setDesignResolutionSize(0, 0);
    director.setContentScaleFactor(2);
    EXPECT_EQ(director.getWinSize(), Size(800, 480));  // frame / content scale
    EXPECT_EQ(director.getWinSizeInPixels(), Size(1600, 960));
    director.setContentScaleFactor(0);  // refused
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 2);
    // A new layer takes the win size in points, not the 1600 x 960 pixels of the frame.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(800, 480));
    EXPECT_FALSE(Scene::create()->getIsRelativeAnchorPoint());
}

TEST_F(DirectorTest, FrameRunsQueueInputClockSchedulerThenDrainsThePool) {
    LoggingScene* scene = LoggingScene::make("s", &journal);
    Director::shared().runWithScene(scene);
    // Interval 0 means a call on each scheduler update, so one frame gives exactly one tick line.
    scene->schedule(schedule_selector(LoggingScene::tick), 0);
    scene->m_logDraw = true;  // visited without a renderer too
    MainQueue::shared().post([&] { journal.push_back("queue"); });
    const int64_t start = Clock::nowMicros();

    // Drops the enter lines. The posted task has not run yet, so its line is still to come.
    journal.clear();
    Node::create();  // auto-released during the frame: gone once it ends
    // Counted while the node above is still alive in the pool, which is why the expected count
    // after the frame is one lower.
    const size_t live = Ref::liveObjectCount();
    frames(1, 0.25);
    EXPECT_EQ(journal, (Journal{"queue", "s tick", "s draw"}));
    // The manual clock moves by exactly the step given to frames(): 0.25 seconds are 250000
    // microseconds.
    EXPECT_EQ(Clock::nowMicros() - start, 250000);
    EXPECT_EQ(Ref::liveObjectCount(), live - 1);
    EXPECT_EQ(Director::shared().getTotalFrames(), 1u);
}

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextFrame) {
    LoggingScene* first = LoggingScene::make("first", &journal);
    LoggingScene* second = LoggingScene::make("second", &journal);
    Director& director = Director::shared();
    director.replaceScene(first);  // nothing runs: at once
    EXPECT_EQ(director.getRunningScene(), first);
    EXPECT_EQ(journal, (Journal{"first enter", "first entered"}));

    Node* mover = Node::create();
    mover->retain();  // outlives the old scene, to be inspected
    first->addChild(mover);
    mover->runAction(MoveBy::create(1, Point(10, 0)));
    journal.clear();
    // With a scene already running the switch only becomes pending: the old scene stays current
    // and nothing is logged until the next frame.
    director.replaceScene(second);
    EXPECT_EQ(director.getRunningScene(), first);
    EXPECT_TRUE(journal.empty());

    frames(1);
    EXPECT_EQ(director.getRunningScene(), second);
    // The old scene is fully out, cleanup included, before the new one enters, so the two are
    // never entered at the same time.
    EXPECT_EQ(journal, (Journal{"first exit", "first cleanup", "second enter", "second entered"}));
    EXPECT_EQ(mover->numberOfRunningActions(), 0u);  // the old scene's subtree was cleaned up
    EXPECT_EQ(mover->getParent(), nullptr);          // and freed: the mover is its own now
    // Balances the retain above and frees the mover, which no longer has a parent to hold it.
    mover->release();
}

TEST_F(DirectorTest, TouchesFromTheInputQueueArriveInWorldPoints) {
    Scene* scene = runScene();
    TouchLayer* layer = TouchLayer::make(&journal);
    layer->setPosition(100, 0);
    layer->setIsTouchEnabled(true);
    EXPECT_FALSE(TouchDispatcher::shared().isStandardDelegate(layer));  // not running yet
    scene->addChild(layer);
    EXPECT_TRUE(TouchDispatcher::shared().isStandardDelegate(layer));

    // Taken once the scene is complete, so any later difference comes from touch objects made
    // while the frame is dispatched.
    const size_t live = Ref::liveObjectCount();
    InputQueue& input = InputQueue::shared();
    // World points count up from the bottom, so y becomes 480 - 30 = 450. A touch that has just
    // begun has no earlier place and reports its own as the previous one.
    input.touchBegan(3, Point(150, 30));  // view points: y down from the top
    input.touchMoved(3, Point(160, 40));
    input.touchMoved(9, Point(1, 1));  // never began: dropped
    input.touchEnded(3, Point(170, 50));
    frames(1);
    EXPECT_EQ(journal, (Journal{
                           "began 3 world 150,450 prev 150,450 local 50,450",
                           "moved 3 world 160,440 prev 150,450 local 60,440",
                           "ended 3 world 170,430 prev 160,440 local 70,430",
                       }));
    EXPECT_EQ(Ref::liveObjectCount(), live);  // the touch and its sets are gone

    // On a running layer the switch registers and unregisters at once, with no frame needed in
    // between.
    layer->setIsTouchEnabled(false);
    EXPECT_FALSE(TouchDispatcher::shared().isStandardDelegate(layer));
    layer->setIsTouchEnabled(true);
    layer->retain();  // asked about after it has left the scene
    // Touch is still enabled here: leaving the scene is enough to take the layer off the
    // dispatcher, which must not go on calling a node that may be freed.
    layer->removeFromParentAndCleanup(true);
    EXPECT_FALSE(TouchDispatcher::shared().isStandardDelegate(layer));
    layer->release();
}

// Claims every touch and notes which touch object each event is about.
class Claimer : public TargetedTouchDelegate {
public:
    explicit Claimer(Journal* journal) : m_journal(journal) {}
    // The comma expression logs first and then returns true, which claims the touch. Without the
    // claim the later ended and cancelled events would not come here.
    bool touchBegan(Touch* t) override { return note("claimer began", t), true; }
    void touchEnded(Touch* t) override { note("claimer ended", t); }
    void touchCancelled(Touch* t) override { note("claimer cancelled", t); }
    // Numbers touches in the order they are first seen, so the journal can tell two touches with
    // the same id apart. Pointers are compared but not followed, since a touch may be gone by the
    // time a later one is looked up.
    void note(const std::string& what, Touch* t) {
        if (std::find(m_seen.begin(), m_seen.end(), t) == m_seen.end()) m_seen.push_back(t);
        const size_t which = std::find(m_seen.begin(), m_seen.end(), t) - m_seen.begin();
        m_journal->push_back(what + " #" + std::to_string(which));
    }
    Journal* m_journal;
    std::vector<Touch*> m_seen;
};

TEST_F(DirectorTest, ABeganForAnIdStillDownCancelsTheOldTouchFirst) {
    Scene* scene = runScene();
    TouchLayer* layer = TouchLayer::make(&journal);
    layer->setIsTouchEnabled(true);
    scene->addChild(layer);
    Claimer claimer(&journal);
    // The last argument keeps the claim from swallowing the touch, so the layer hears of each
    // event as well, right after the claimer.
    TouchDispatcher::shared().addTargetedDelegate(&claimer, 0, false);

    const size_t live = Ref::liveObjectCount();
    InputQueue::shared().touchBegan(4, Point(10, 470));
    InputQueue::shared().touchBegan(4, Point(20, 470));  // the end of the first was lost
    InputQueue::shared().touchEnded(4, Point(30, 470));
    frames(1);
    // The second began finds id 4 still down. The old touch is cancelled at its last place, 10,10,
    // for both listeners, and then a new object starts at 20,10 with no trace of the old one in
    // its previous point.
    EXPECT_EQ(journal, (Journal{
                           "claimer began #0",
                           "began 4 world 10,10 prev 10,10 local 10,10",
                           "claimer cancelled #0",
                           "cancelled 4 world 10,10 prev 10,10 local 10,10",
                           "claimer began #1",
                           "began 4 world 20,10 prev 20,10 local 20,10",
                           "claimer ended #1",
                           "ended 4 world 30,10 prev 20,10 local 30,10",
                       }));
    EXPECT_EQ(Ref::liveObjectCount(), live);  // neither touch is held any more
    // The claimer lives on the stack and the dispatcher is shared, so it has to be taken off
    // before the test returns.
    TouchDispatcher::shared().removeDelegate(&claimer);
}

// Reports itself each frame while visited and claims what it is offered, as widgets do.
class ClaimingLayer : public Layer {
public:
    static ClaimingLayer* make(const std::string& name, Journal* journal) {
        ClaimingLayer* layer = new ClaimingLayer();
        layer->autorelease();
        layer->m_name = name;
        layer->m_journal = journal;
        layer->setIsTouchEnabled(true);
        return layer;
    }
    // The layer reports itself before its children are visited, so a child reports later and comes
    // ahead of its parent when touches are offered. A hidden layer does not report and loses its
    // place.
    void visit() override {
        if (getIsVisible()) TouchDispatcher::shared().updateStandardDelegate(this);
        Layer::visit();
    }
    // Taking the touch out of the set is the claim: delegates further down the order no longer
    // find it there, so one touch leaves one name in the journal.
    void touchesBegan(TouchSet* touches) override {
        m_journal->push_back(m_name);
        touches->removeObject(touches->anyObject());
    }
    std::string m_name;
    Journal* m_journal = nullptr;
};

TEST_F(DirectorTest, TheNodeDrawnLastIsOfferedTouchesFirst) {
    Scene* scene = runScene();
    ClaimingLayer* back = ClaimingLayer::make("back", &journal);
    ClaimingLayer* front = ClaimingLayer::make("front", &journal);
    ClaimingLayer* child = ClaimingLayer::make("child of back", &journal);
    // The order of adding is the reverse of the drawing order on purpose. Drawing goes back, child
    // of back, front, so front must win the first touch although it was registered first.
    scene->addChild(front, 1);
    scene->addChild(back, 0);  // registered later, drawn earlier
    back->addChild(child);
    frames(1);  // the first visit orders the reports
    InputQueue::shared().touchBegan(0, Point(10, 10));
    frames(1);
    front->setIsVisible(false);  // no longer reported: its place is taken by later reports
    frames(1);
    // A new id, because touch 0 was never ended and a second began for it would cancel the first.
    // With front hidden, the last to report is the child of back.
    InputQueue::shared().touchBegan(1, Point(10, 10));
    frames(1);
    EXPECT_EQ(journal, (Journal{"front", "child of back"}));
}

TEST_F(DirectorTest, PauseEventsStopTheSchedulerButNotInput) {
    LoggingScene* scene = LoggingScene::make("s", &journal);
    Director::shared().runWithScene(scene);
    scene->schedule(schedule_selector(LoggingScene::tick), 0);
    std::vector<bool> told;
    Director::shared().setLifecycleListener([&](bool paused) { told.push_back(paused); });
    journal.clear();
    InputQueue::shared().pause();
    // The first of these frames takes the pause from the queue before the scheduler runs, so not
    // even that one ticks.
    frames(3);
    EXPECT_TRUE(Director::shared().isPaused());
    EXPECT_TRUE(journal.empty());
    InputQueue::shared().resume();
    // The resume is read from the queue while the director is paused, and ahead of the scheduler,
    // so the same frame already ticks.
    frames(1);
    EXPECT_EQ(journal, (Journal{"s tick"}));
    // The listener hears of each change once, not of each paused frame.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(DirectorTest, ResetLeavesNothingBehind) {
    // Counted before anything is made, so the last check covers the scene, layer, action, timer
    // target and touch together.
    const size_t before = Ref::liveObjectCount();
    LoggingScene* scene = LoggingScene::make("s", &journal);
    Director::shared().runWithScene(scene);
    TouchLayer* layer = TouchLayer::make(&journal);
    layer->setIsTouchEnabled(true);
    scene->addChild(layer);
    layer->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    Ticker::make()->schedule(schedule_selector(Ticker::tick), 1);  // an orphan kept by its timer
    // Never ended, so the dispatcher still holds this touch when the reset comes.
    InputQueue::shared().touchBegan(1, Point(1, 1));
    frames(1);
    journal.clear();

    Director::shared().reset();
    // The running scene leaves in the usual order, exit and then cleanup, rather than just being
    // dropped.
    EXPECT_EQ(journal, (Journal{"s exit", "s cleanup"}));
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
    EXPECT_EQ(TouchDispatcher::shared().delegateCount(), 0u);
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

}  // namespace

TEST_F(DirectorTest, TouchesInSurfacePixelsFollowTheViewThroughResizes) {
    Scene* scene = runScene();
    TouchLayer* layer = TouchLayer::make(&journal);
    layer->setIsTouchEnabled(true);
    scene->addChild(layer);
    InputQueue& input = InputQueue::shared();
    input.touchInPixels(InputEvent::Kind::TouchBegan, 4, Point(150, 30));  // 800 x 480: 1 to 1
    input.resize(1600, 960);                                               // now 2 pixels a point
    // Both touches and the resize are handled in one frame, each touch mapped by the frame size in
    // force at its place in the sequence. At 2 pixels a point, 300,60 is 150,30 from the top, the
    // same spot as the first, hence world 150,450 for both.
    input.touchInPixels(InputEvent::Kind::TouchEnded, 4, Point(300, 60));
    frames(1);
    EXPECT_EQ(View::shared().getFrameSize(), Size(1600, 960));
    EXPECT_EQ(journal, (Journal{
                           "began 4 world 150,450 prev 150,450 local 150,450",
                           "ended 4 world 150,450 prev 150,450 local 150,450",
                       }));

    // Letterboxed in a window resized to 1100 x 600: the picture is 1000 x 600 between
    // 50-pixel bars, and clicks map through the same fit; one on a bar reaches nothing.
    journal.clear();
    View::shared().setPolicy(View::Policy::Letterbox);
    input.resize(1100, 600);
    // x = 20 lies in the left bar, which is 50 pixels wide, so neither event of touch 5 shows up
    // in the journal.
    input.touchInPixels(InputEvent::Kind::TouchBegan, 5, Point(20, 300));
    input.touchInPixels(InputEvent::Kind::TouchEnded, 5, Point(20, 300));
    // The scale is 600 / 480 = 1.25. Past the 50-pixel bar, 125 pixels are 100 points, and 75
    // pixels down are 60 points, so y is 480 - 60 = 420.
    input.touchInPixels(InputEvent::Kind::TouchBegan, 6, Point(50 + 125, 75));
    input.touchInPixels(InputEvent::Kind::TouchEnded, 6, Point(50 + 125, 75));
    frames(1);
    View::shared().setPolicy(View::Policy::Stretch);
    EXPECT_EQ(journal, (Journal{
                           "began 6 world 100,420 prev 100,420 local 100,420",
                           "ended 6 world 100,420 prev 100,420 local 100,420",
                       }));
}

// Writes each key to the journal under its own name, and can take another delegate off the
// dispatcher from inside the back key's call.
class KeyCounter : public KeypadDelegate {
public:
    KeyCounter(const std::string& name, Journal* journal) : m_name(name), m_journal(journal) {}
    void keyBackClicked() override {
        m_journal->push_back(m_name + " back");
        if (m_removeOnBack) KeypadDispatcher::shared().removeDelegate(m_removeOnBack);
    }
    void keyMenuClicked() override { m_journal->push_back(m_name + " menu"); }
    std::string m_name;
    Journal* m_journal;
    // Not owned. Null means the back key removes nobody.
    KeypadDelegate* m_removeOnBack = nullptr;
};

TEST_F(DirectorTest, BackAndMenuKeysReachEveryKeypadDelegateInOrder) {
    KeyCounter first("first", &journal), second("second", &journal);
    first.m_removeOnBack = &second;  // removed mid-dispatch: not called any more
    KeypadDispatcher& keypad = KeypadDispatcher::shared();
    keypad.addDelegate(&first);
    keypad.addDelegate(&second);
    // Adding a delegate twice has no effect: first is still called once per key.
    keypad.addDelegate(&first);
    InputQueue::shared().keyMenu();
    InputQueue::shared().keyBack();
    InputQueue::shared().keyMenu();
    frames(1);
    // second gets the first menu key, but first removes it while the back key is being dispatched,
    // so it misses that key and the menu key after it.
    EXPECT_EQ(journal, (Journal{"first menu", "second menu", "first back", "first menu"}));
    // The reset also empties the keypad dispatcher, which matters because both delegates are on
    // the stack.
    Director::shared().reset();
    EXPECT_FALSE(keypad.hasDelegate(&first));
}

// Records the time step of each scheduler update.
class StepRecorder : public Node {
public:
    void tick(float dt) { steps.push_back(dt); }
    std::vector<float> steps;
};

TEST_F(DirectorTest, MainLoopStepsByTheIntervalOrTheRealTimeButNeverAcrossAPause) {
    Director& director = Director::shared();
    Scene* scene = runScene();
    StepRecorder* recorder = new StepRecorder();
    scene->addChild(recorder);
    // Gives up the reference from new. The scene now keeps the recorder alive, so the pointer
    // stays usable as long as it is a child.
    recorder->release();
    recorder->schedule(schedule_selector(StepRecorder::tick), 0);
    director.setAnimationInterval(0.5);

    const int64_t start = Clock::nowMicros();
    director.mainLoop();
    director.mainLoop();
    EXPECT_EQ(Clock::nowMicros() - start, 1000000);  // manual clock: one interval a frame
    // 0.5 has an exact float form, so the steps can be compared without a tolerance.
    EXPECT_EQ(recorder->steps, (std::vector<float>{0.5f, 0.5f}));

    director.useManualClock(false);
    recorder->steps.clear();
    director.mainLoop();  // the real time since the last call: far less than the interval
    InputQueue::shared().pause();
    director.mainLoop();  // paused: no update
    InputQueue::shared().resume();
    director.mainLoop();  // the first frame back takes one interval, not the time away
    // An ASSERT, because the lines below index into the vector. Three calls give two steps, as the
    // paused one adds none.
    ASSERT_EQ(recorder->steps.size(), 2u);
    EXPECT_LT(recorder->steps[0], 0.5f);
    EXPECT_EQ(recorder->steps[1], 0.5f);
    // The clock mode belongs to the shared director, so the manual clock is put back for the tests
    // that follow.
    director.useManualClock(true);
}

namespace {

// Frames are counted by the null renderer: one beginFrame a drawn frame.
class RedrawTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        // The process's null renderer: textures of singletons made on the GL one move over
        // and back, where a renderer of the test's own would leave atlas pages behind.
        renderer = testing_support::ensureNullRenderer();
    }
    void TearDown() override {
        // The scene is torn down while the null renderer is still current; only then is it unset.
        DirectorTest::TearDown();
        Renderer::setCurrent(nullptr);
    }
    // Frames drawn out of `count` more.
    unsigned drawnIn(int count) {
        // The renderer is shared by the process and its count keeps growing, so only the
        // difference is meaningful.
        const unsigned before = renderer->frameCount();
        frames(count);
        return renderer->frameCount() - before;
    }

    NullRenderer* renderer = nullptr;
};

TEST_F(RedrawTest, AStillSceneDrawsOnceAndEachChangeDrawsTheNextFrame) {
    // Plain pointers: the scene holds the sprite and the child, and the director holds the scene,
    // so a stage is valid until the next reset.
    struct Stage {
        Scene* scene;
        Sprite* sprite;
        Layer* child;
    };
    // One change made to a still stage, and whether the next frame has to be drawn for it. Setting
    // the position 10,10 again draws nothing, as the sprite is already there, while 11,10 does.
    struct Case {
        const char* what;
        std::function<void(Stage&)> change;
        bool draws;
    } cases[] = {
        {"nothing", [](Stage&) {}, false},
        {"moved", [](Stage& s) { s.sprite->setPosition(11, 10); }, true},
        {"moved to where it is", [](Stage& s) { s.sprite->setPosition(10, 10); }, false},
        {"scaled", [](Stage& s) { s.sprite->setScale(2); }, true},
        {"rotated", [](Stage& s) { s.sprite->setRotation(30); }, true},
        {"anchored", [](Stage& s) { s.sprite->setAnchorPoint(Point(0, 0)); }, true},
        {"resized", [](Stage& s) { s.child->setContentSize(Size(5, 5)); }, true},
        {"hidden", [](Stage& s) { s.sprite->setIsVisible(false); }, true},
        {"tinted", [](Stage& s) { s.sprite->setColor(Color4B(255, 0, 0, 255)); }, true},
        {"faded", [](Stage& s) { s.sprite->setOpacity(128); }, true},
        {"flipped", [](Stage& s) { s.sprite->setFlipX(true); }, true},
        {"subtree faded", [](Stage& s) { s.child->setOpacity(100); }, true},
        {"subtree tinted", [](Stage& s) { s.child->setTint(Color4B(0, 255, 0, 255)); }, true},
        {"z-order set", [](Stage& s) { s.child->setZOrder(-1); }, true},
        {"tag changed", [](Stage& s) { s.sprite->setTag(7); }, false},
        {"child added", [](Stage& s) { s.child->addChild(Node::create()); }, true},
        {"child removed", [](Stage& s) { s.child->removeFromParentAndCleanup(true); }, true},
        {"reordered", [](Stage& s) { s.scene->reorderChild(s.sprite, 3); }, true},
        {"touch enabled", [](Stage& s) { s.child->setIsTouchEnabled(true); }, true},
        {"texture made", [](Stage&) { Texture2D::createWithImage(Image(4, 4)); }, true},
        {"touch", [](Stage&) { InputQueue::shared().touchBegan(1, Point(1, 1)); }, true},
        {"task posted", [](Stage&) { MainQueue::shared().post([] {}); }, true},
        {"quiet task posted", [](Stage&) { MainQueue::shared().postQuiet([] {}); }, false},
        {"action running", [](Stage& s) { s.child->runAction(DelayTime::create(10)); }, true},
        {"timer changing nothing",
         [](Stage& s) { s.child->schedule(schedule_selector(Ticker::tick), 0); }, false},
        {"script changing nothing",
         [](Stage&) {
             // The script engine is created and destroyed within the change, so starting and
             // closing Lua must not ask for a frame either.
             std::unique_ptr<ScriptEngine> scripts(ScriptEngine::create());
             scripts->executeString("local x = 1");
         },
         false},
        {"view resized", [](Stage&) { View::shared().setFrameSize(400, 240); }, true},
        {"asked for", [](Stage&) { Director::shared().setNeedsRedraw(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new stage, so a change cannot carry over. The frame size is set again
        // as well, because one case shrinks it to 400 x 240.
        Director::shared().reset();
        View::shared().setFrameSize(800, 480);
        Texture2D* texture = Texture2D::createWithImage(Image(8, 8));
        Stage stage{runScene(), Sprite::createWithTexture(texture), Layer::create()};
        // The case that moves the sprite to where it is relies on this position.
        stage.sprite->setPosition(10, 10);
        stage.scene->addChild(stage.sprite);
        stage.scene->addChild(stage.child);
        EXPECT_EQ(drawnIn(1), 1u) << "a new scene draws";
        EXPECT_EQ(drawnIn(3), 0u) << "and then nothing while nothing changes";

        c.change(stage);
        EXPECT_EQ(drawnIn(1), c.draws ? 1u : 0u);
        EXPECT_EQ(Director::shared().frameWasDrawn(), c.draws);
        // Some cases leave a timer or a long action behind. A running action asks for a frame each
        // time, so without this the stage would not become still again.
        Director::shared().getScheduler()->unscheduleAll();
        Director::shared().getActionManager()->removeAllActions();
        // This frame is left uncounted, to let the stage settle; the three after it must draw
        // nothing.
        drawnIn(1);
        EXPECT_EQ(drawnIn(3), 0u) << "still again";
    }
}

TEST_F(RedrawTest, AnActionDrawsEveryFrameUntilItEnds) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // Uses up the new scene's own draw, so the thirty draws counted next are owed to the action
    // alone.
    frames(1);
    node->runAction(MoveBy::create(1, Point(30, 0)));
    // The action lasts one second and is over after these thirty frames, which puts the node at
    // its full offset of 30.
    EXPECT_EQ(drawnIn(30), 30u);
    EXPECT_EQ(node->getPosition(), Point(30, 0));
    EXPECT_EQ(drawnIn(10), 0u);
    // 1 + 30 + 10 = 41: frames that draw nothing still count as steps.
    EXPECT_EQ(Director::shared().getTotalFrames(), 41u) << "every frame still stepped";
}

// A host that draws on its surface's terms: ticks say whether to ask for a frame, and the
// frame it gets draws whether or not anything changed (a new surface).
TEST_F(RedrawTest, TicksTellWhenToDrawAndAFrameAskedForDrawsAnyway) {
    Director& director = Director::shared();
    Scene* scene = runScene();
    // Counts the updates the scheduler gives it, to show that ticks run timers whether or not a
    // frame is drawn.
    struct Counter : Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    }* node = new Counter();
    node->autorelease();
    scene->addChild(node);
    node->scheduleUpdate();
    const unsigned before = renderer->frameCount();
    EXPECT_TRUE(director.tick(1.0 / 30)) << "a new scene wants drawing";
    // The wish for a frame stays until drawFrame() meets it, and further ticks do not use it up.
    EXPECT_TRUE(director.tick(1.0 / 30)) << "until it is drawn";
    director.drawFrame();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(director.tick(1.0 / 30));
    // Two ticks before the draw and five after it. drawFrame() itself does not update the
    // scheduler.
    EXPECT_EQ(node->ticks, 7) << "timers run on every tick";
    EXPECT_FALSE(director.frameWasDrawn());
    EXPECT_EQ(renderer->frameCount() - before, 1u);

    director.drawFrame();
    EXPECT_TRUE(director.frameWasDrawn());
    EXPECT_EQ(renderer->frameCount() - before, 2u) << "asked for, a still frame draws too";
    EXPECT_FALSE(director.tick(1.0 / 30));

    InputQueue::shared().touchBegan(1, Point(1, 1));
    EXPECT_TRUE(director.tick(1.0 / 30)) << "input";
    // Meets the request made by the touch, so that the next true can only come from the move.
    director.drawFrame();
    node->setPosition(3, 0);
    EXPECT_TRUE(director.tick(1.0 / 30)) << "a change";
    director.drawFrame();
    EXPECT_FALSE(director.tick(1.0 / 30));
    // Just the eleven ticks count as frames: two, five, and then four single ones. The four calls
    // to drawFrame() add nothing.
    EXPECT_EQ(director.getTotalFrames(), 11u);
}

TEST_F(RedrawTest, TouchesOnAStillSceneGoToTheNodeDrawnLast) {
    Scene* scene = runScene();
    ClaimingLayer* back = ClaimingLayer::make("back", &journal);
    ClaimingLayer* front = ClaimingLayer::make("front", &journal);
    scene->addChild(front, 1);
    scene->addChild(back, 0);
    frames(1);
    // Nodes are not visited in frames that draw nothing, so the order of reports from the last
    // drawn frame has to stay in force through these five.
    EXPECT_EQ(drawnIn(5), 0u);
    // Each touch is dispatched in a frame that drew nothing before it.
    InputQueue::shared().touchBegan(0, Point(10, 10));
    frames(3);
    // Hiding is a change, so the next frame draws and collects the reports again, this time
    // without front.
    front->setIsVisible(false);
    frames(3);
    InputQueue::shared().touchBegan(1, Point(10, 10));
    frames(1);
    EXPECT_EQ(journal, (Journal{"front", "back"}));
}

}  // namespace
