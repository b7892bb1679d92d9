/*
 * Checks a stack of window controllers that slides, zooms and removes windows in a scene, along
 * with the sounds, hooks and script events this causes. controller() makes a window and a
 * controller wired to three traces: C++ hooks go to `hooks`, while script events and window
 * closings go to seq(). Calls on `nav` change the stack at once, but windows move and finish over
 * kAnimationFrames steps, so the tests look both right after a call and after the last frame.
 * seq() and effects() start afresh after being read; `hooks` has to be cleared by hand.
 */
#include "ui/Game/src/TzNavigationController.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzWindow.h"
#include "ui/Game/src/TzWindowController.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/base/Array.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/TextureCache.h"
#include "ui/Game/src/TzUiConstants.h"
#include "tests/support/TestPaths.h"

using engine::Point;
using engine::Size;
using TzEngine::TzNavigationController;
using TzEngine::TzWindow;
using TzEngine::TzWindowController;
using namespace TzEngine;  // the script constants

namespace {

// A controller that records its hooks into a shared trace.
class HookedController : public TzWindowController {
public:
    // The result is autoreleased, so a test that needs it beyond the current frame must retain it
    // or hand it to the stack. The trace has to be set before a hook fires, since the hooks write
    // through the pointer unchecked.
    static HookedController* create(TzWindow* window, std::string* trace) {
        auto* controller = new HookedController();
        controller->autorelease();
        controller->init(window);
        controller->m_trace = trace;
        return controller;
    }
    // One letter per hook, so a sequence reads as a word: `ARK` is add ended, remove began, and
    // the controller below back on top.
    void onPushEnded() override { *m_trace += "P"; }
    void onPopBegan() override { *m_trace += "O"; }
    void onAddEnded() override { *m_trace += "A"; }
    void onRemovBegan() override { *m_trace += "R"; }
    void onBackToSelf() override { *m_trace += "K"; }

private:
    std::string* m_trace = nullptr;
};

class TzNavigationControllerTest : public tz_ui_test::DemoUiTest {
protected:
    void SetUp() override {
        DemoUiTest::SetUp();
        if (IsSkipped()) return;
        // The open-window sound sits in the update folder, the skins in the demo data.
        update = setUpdateFolder("tznavigation");
        std::filesystem::create_directories(update + "/common/Audio");
        // The file has to exist because a push stays silent when the sound is not found; its
        // content does not matter to these tests.
        std::ofstream(update + "/common/Audio/openWindow.mp3") << "ID3";
        nav = scene->getNavigationController();
        TzNavigationController::setMusicEnable(true);
    }
    void TearDown() override {
        DemoUiTest::TearDown();
        // The switch is static and outlives the fixture, so a test that turns it off would silence
        // the pushes of later ones.
        TzNavigationController::setMusicEnable(true);
    }

    // An event handler appending "<tag>:<event> " to the global seq.
    int eventHandler() {
        // Event numbers as the tests see them: 0 when a push has ended, 1 when a pop begins, 2
        // when an add has ended, 3 when a removal begins, 4 when a controller is on top again. Tag
        // 2 finishing a push appends `2:0 `.
        return retainedFunction(
            "__f = function(tag, ev) seq = (seq or '') .. tag .. ':' .. ev .. ' ' end");
    }
    int closeHandler() {
        return retainedFunction(
            "__f = function(tag) seq = (seq or '') .. 'closed' .. tag .. ' ' end");
    }
    // The open-window sounds played since the last call (buttons click with their own).
    std::vector<std::string> effects() { return DemoUiTest::effects("openWindow"); }

    // A 200 x 100 window with `tag`, its controller with the event handler, a close handler.
    HookedController* controller(int tag) {
        TzWindow* window = TzWindow::window();
        EXPECT_NE(window, nullptr);
        window->setContentSize(Size(200, 100));
        // The tag must be set before the controller is created, because init() copies it from the
        // window.
        window->setTag(tag);
        window->luaSetSelectorOnClose(closeHandler());
        HookedController* c = HookedController::create(window, &hooks);
        c->luaSetSelectorOnEvent(eventHandler());
        return c;
    }
    static Point closeCentre(TzWindow* window) {
        TzEngine::TzButton* close = window->getCloseButton();
        const Size size = close->getContentSize();
        // Converting from the button's own space takes in the window's current place and scale, so
        // the point is right for a tap only as long as the window stays still.
        return close->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    }

    static constexpr int kAnimationFrames = 6;  // 0.2 s at 30 frames per second
    std::string update;
    TzNavigationController* nav = nullptr;
    std::string hooks;
};

TEST_F(TzNavigationControllerTest, TheBaseSceneBindsItsController) {
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->bindScene(), scene);
    EXPECT_EQ(nav->rootWindowController(), nullptr);
    EXPECT_EQ(nav->topWindowController(), nullptr);
    EXPECT_EQ(nav->getWindowControllers()->count(), 0u);
}

TEST_F(TzNavigationControllerTest, ControllerInitTakesTheWindowAndItsTag) {
    EXPECT_EQ(TzWindowController::controllerWithWindow(nullptr), nullptr);
    TzWindow* window = TzWindow::window();
    window->setTag(12);
    TzWindowController* c = TzWindowController::controllerWithWindow(window);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getWindow(), window);
    EXPECT_EQ(c->getTag(), 12);
    EXPECT_EQ(c->bindNavigationController(), nullptr);
    EXPECT_FALSE(c->getRemoveIng());
    c->setTag(3);
    EXPECT_EQ(c->getTag(), 3);
}

TEST_F(TzNavigationControllerTest, PushSlidesInFromEachStyleAndPopSlidesOut) {
    struct Case {
        int style;
        Point start;   // where a push starts
        Point popEnd;  // where a pop with the same style ends
    };
    // The centre is (400, 240) in a view of 800 x 480, and the other points lie one full view away
    // from it, for example 400 + 800 = 1200. A pop goes on in the direction of its style: right to
    // left comes in from the right and leaves to the left.
    const Case cases[] = {
        {NavigateStyleRightToLeft, {1200, 240}, {-400, 240}},
        {NavigateStyleLeftToRight, {-400, 240}, {1200, 240}},
        {NavigateStyleBottomToTop, {400, -240}, {400, 720}},
        {NavigateStyleTopToBottom, {400, 720}, {400, -240}},
    };
    for (const Case& c : cases) {
        HookedController* wc = controller(20 + c.style);
        TzWindow* window = wc->getWindow();
        nav->pushWindowController(wc, c.style);
        EXPECT_EQ(window->getParent(), scene->getUINode());
        EXPECT_EQ(window->getAnchorPoint(), Point(0.5f, 0.5f));
        EXPECT_EQ(window->getPosition(), c.start) << c.style;
        EXPECT_EQ(wc->bindNavigationController(), nav);
        EXPECT_TRUE(window->getStartByNavigationController());

        // One frame short of the end, neither the position nor the event may be final; the sixth
        // frame brings both.
        step(kAnimationFrames - 1);
        EXPECT_NE(window->getPosition(), Point(400, 240));
        EXPECT_EQ(seq(), "");
        step();
        EXPECT_EQ(window->getPosition(), Point(400, 240));
        EXPECT_EQ(hooks, "P");
        EXPECT_EQ(seq(), std::to_string(20 + c.style) + ":0 ");
        // The expected id is the style plus one, which holds because the cases run in the order of
        // their style values and each push plays one sound. Reordering the table would break this.
        EXPECT_EQ(effects(), std::vector<std::string>{"playEffect " + update +
                                                      "/common/Audio/openWindow.mp3 loop=0 id=" +
                                                      std::to_string(c.style + 1)});

        // The stack lets go of the controller at once, while the window stays in the scene and
        // bound to it until the slide is over.
        nav->popWindowController(c.style);
        EXPECT_EQ(nav->topWindowController(), nullptr);
        EXPECT_TRUE(wc->getRemoveIng());
        EXPECT_EQ(wc->bindNavigationController(), nullptr);
        EXPECT_EQ(window->getBindWndCtrl(), wc);
        EXPECT_EQ(hooks, "PO");
        EXPECT_EQ(seq(), std::to_string(20 + c.style) + ":1 ");
        // Keeps the window readable after its removal from the scene.
        window->retain();
        step(kAnimationFrames - 1);
        const Point end = window->getPosition();
        // The dot product measures progress along the expected path, so one check serves the four
        // directions. For right to left the whole way is (-800, 0), and the window must be more
        // than 0.6 x 800 = 480 points left of the centre, at x below -80.
        const Point toward = end - Point(400, 240);
        const Point whole = c.popEnd - Point(400, 240);
        EXPECT_GT(toward.x * whole.x + toward.y * whole.y,
                  0.6f * (whole.x * whole.x + whole.y * whole.y))
            << c.style;
        EXPECT_NE(window->getParent(), nullptr);
        // The last frame: at the end, moved back and removed (the closing reported, no
        // event: the stack is empty and the popped controller lost its handler).
        step();
        EXPECT_EQ(window->getParent(), nullptr);
        EXPECT_EQ(window->getPosition(), Point(400, 240));
        EXPECT_EQ(window->getBindWndCtrl(), nullptr);
        EXPECT_EQ(seq(), "closed" + std::to_string(20 + c.style) + " ");
        EXPECT_TRUE(effects().empty());
        window->release();
        hooks.clear();
    }
}

TEST_F(TzNavigationControllerTest, PushedTagsAreUniqueAndTheEndEventGoesToTheTop) {
    HookedController* first = controller(-1);
    HookedController* same = controller(-1);
    // Even the tag -1 may be on the stack only once: the second push is refused and its window
    // never enters the scene.
    nav->pushWindowController(first);
    nav->pushWindowController(same);
    EXPECT_EQ(nav->getWindowControllers()->count(), 1u);
    EXPECT_EQ(same->getWindow()->getParent(), nullptr);

    // A second push while the first still slides: both ends go to the top controller.
    step(3);
    HookedController* second = controller(2);
    nav->pushWindowController(second);
    step(kAnimationFrames);
    // The first window ends its slide when the second is already on top, so tag 2 is reported
    // twice and tag -1 not at all. The refused push made no sound, hence two effects.
    EXPECT_EQ(seq(), "2:0 2:0 ");
    EXPECT_EQ(effects().size(), 2u);
}

TEST_F(TzNavigationControllerTest, PushesAreSilentWithoutTheSwitchOrTheFile) {
    TzNavigationController::setMusicEnable(false);
    nav->pushWindowController(controller(1));
    step(kAnimationFrames);
    EXPECT_EQ(seq(), "1:0 ");
    EXPECT_TRUE(effects().empty());

    TzNavigationController::setMusicEnable(true);
    // The second half keeps the switch on and takes the file away instead. In both cases the push
    // still ends with its event.
    TzEngine::TzPath::setUncompressPath(nullptr);
    TzEngine::TzPath::setDataPath(testing_support::scratchDir("no-sounds").c_str());
    nav->pushWindowController(controller(2));
    step(kAnimationFrames);
    EXPECT_EQ(seq(), "2:0 ");
    EXPECT_TRUE(effects().empty());
}

TEST_F(TzNavigationControllerTest, PopSkipsStaleEntriesAndTellsTheNewTop) {
    HookedController* bottom = controller(1);
    HookedController* middle = controller(2);
    HookedController* top = controller(3);
    nav->pushWindowController(bottom);
    nav->pushWindowController(middle);
    nav->pushWindowController(top);
    step(kAnimationFrames);
    seq();
    hooks.clear();

    // A script removed the top window itself: the pop slides out the middle one.
    top->getWindow()->removeFromParentAndCleanup(true);
    EXPECT_EQ(seq(), "closed3 ");
    // Controller 3 is still on the stack although its window has gone. The pop drops it without an
    // event and goes on to the next one with a window in the scene, so the event names tag 2.
    nav->popWindowController();
    EXPECT_EQ(nav->topWindowController(), bottom);
    EXPECT_EQ(seq(), "2:1 ");
    step(kAnimationFrames + 1);
    // The closing comes before event 4: the new top is told only once the popped window has left.
    EXPECT_EQ(seq(), "closed2 1:4 ");
    EXPECT_EQ(hooks, "OK");
}

TEST_F(TzNavigationControllerTest, ThePushedWindowsCloseButtonPopsToTheRight) {
    HookedController* bottom = controller(1);
    HookedController* top = controller(2);
    nav->pushWindowController(bottom);
    nav->pushWindowController(top);
    step(kAnimationFrames);
    seq();
    TzWindow* window = top->getWindow();
    window->retain();
    // The button goes through the controller's pop, not a plain removal, as event 1 shows. tap()
    // itself uses up a frame of the slide, which the step counts below allow for.
    tap(closeCentre(window));
    EXPECT_EQ(nav->topWindowController(), bottom);
    EXPECT_EQ(seq(), "2:1 ");
    // The tap's frame already moved it once.
    step(kAnimationFrames - 2);
    EXPECT_GT(window->getPosition().x, 400 + 600);  // sliding out to the right
    step();
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(seq(), "closed2 1:4 ");
    window->release();
}

TEST_F(TzNavigationControllerTest, AddZoomsInAndRemoveShrinksAway) {
    HookedController* bottom = controller(1);
    nav->pushWindowController(bottom);
    step(kAnimationFrames);
    seq();
    hooks.clear();

    HookedController* added = controller(2);

    TzWindow* window = added->getWindow();
    window->retain();
    window->setPosition(Point(50, 60));
    // Unlike a push, an add does not centre the window or play a sound; it grows the window in
    // place from a scale of 0.1 to 1.
    nav->addWindowController(added);
    EXPECT_EQ(window->getPosition(), Point(50, 60));  // left where the caller put it
    EXPECT_FLOAT_EQ(window->getScale(), 0.1f);
    step(3);
    EXPECT_GT(window->getScale(), 0.1f);
    EXPECT_LT(window->getScale(), 1);
    step(kAnimationFrames - 3);
    EXPECT_FLOAT_EQ(window->getScale(), 1);
    EXPECT_EQ(seq(), "2:2 ");
    EXPECT_EQ(hooks, "A");
    EXPECT_TRUE(effects().size() == 1u);  // the push only

    // Its close button removes the top controller.
    tap(closeCentre(window));
    EXPECT_EQ(seq(), "2:3 ");
    EXPECT_EQ(nav->topWindowController(), bottom);
    step(kAnimationFrames - 2);  // the tap's frame was the first
    EXPECT_LT(window->getScale(), 0.3f);
    EXPECT_NE(window->getParent(), nullptr);
    step();
    EXPECT_EQ(window->getParent(), nullptr);
    // The scale is restored after the shrinking, so the window could be shown again at full size.
    EXPECT_FLOAT_EQ(window->getScale(), 1);
    EXPECT_EQ(seq(), "closed2 1:4 ");
    EXPECT_EQ(hooks, "ARK");
    EXPECT_TRUE(effects().empty());
    window->release();
}

TEST_F(TzNavigationControllerTest, BringToTopReportsClosingThenZoomsIn) {
    HookedController* a = controller(1);
    HookedController* b = controller(2);
    nav->pushWindowController(a);
    nav->pushWindowController(b);
    step(kAnimationFrames);
    seq();
    nav->bringWindowControllerToTop(b);  // already on top: nothing
    EXPECT_EQ(seq(), "");
    // The move reorders the stack at once, leaving `b` as the root. The window's close handler
    // runs although the window ends up in the scene again, so a script must not take `closed1` to
    // mean that the controller is gone. The zoom then ends with an add event.
    nav->bringWindowControllerToTop(a);
    EXPECT_EQ(nav->topWindowController(), a);
    EXPECT_EQ(nav->rootWindowController(), b);
    EXPECT_EQ(a->getWindow()->getParent(), scene->getUINode());
    EXPECT_FLOAT_EQ(a->getWindow()->getScale(), 0.1f);
    EXPECT_EQ(seq(), "closed1 ");
    step(kAnimationFrames);
    EXPECT_EQ(seq(), "1:2 ");
}

TEST_F(TzNavigationControllerTest, TagLookupDropsStaleControllers) {
    HookedController* a = controller(5);
    nav->pushWindowController(a);
    step(kAnimationFrames);
    seq();
    EXPECT_EQ(nav->getWindowControllerByTag(5), a);
    EXPECT_EQ(nav->getWindowControllerByTag(6), nullptr);
    a->getWindow()->removeFromParentAndCleanup(true);
    seq();
    // The lookup changes the stack: finding that the window has left the scene, it drops the
    // controller, reports event 3 and returns null. Without that, the tag would stay taken and the
    // push below would be refused.
    EXPECT_EQ(nav->getWindowControllerByTag(5), nullptr);
    EXPECT_EQ(nav->getWindowControllers()->count(), 0u);
    EXPECT_EQ(seq(), "5:3 ");

    // Now the tag is free again.
    HookedController* again = controller(5);
    nav->pushWindowController(again);
    EXPECT_EQ(nav->topWindowController(), again);
    step(kAnimationFrames + 1);
}

TEST_F(TzNavigationControllerTest, RemoveAllWithAndWithoutAnimation) {
    nav->pushWindowController(controller(1));
    nav->pushWindowController(controller(2));
    step(kAnimationFrames);
    seq();
    nav->removeAllWindowControllers(false);
    EXPECT_EQ(nav->getWindowControllers()->count(), 0u);
    // Without animation the windows close inside the call, from the bottom up, and no removal
    // events are sent.
    EXPECT_EQ(seq(), "closed1 closed2 ");
    step(2);
    EXPECT_EQ(seq(), "");

    nav->pushWindowController(controller(3));
    nav->addWindowController(controller(4));
    step(kAnimationFrames);
    seq();
    nav->removeAllWindowControllers(true);
    EXPECT_EQ(nav->getWindowControllers()->count(), 0u);
    // With animation the order is from the top down and event 3 comes at once, for pushed
    // controllers too; the closings follow when the windows have shrunk. No event 4 appears, since
    // the stack is already empty.
    EXPECT_EQ(seq(), "4:3 3:3 ");
    step(kAnimationFrames + 1);
    EXPECT_EQ(seq(), "closed4 closed3 ");
}

TEST_F(TzNavigationControllerTest, RootNeedsAnEmptyStackAndAnimatesNothing) {
    HookedController* root = controller(1);
    EXPECT_TRUE(nav->setRootWindowController(root));
    EXPECT_EQ(root->getWindow()->getParent(), scene->getUINode());
    // A root window keeps the position it had, while a push would have centred it.
    EXPECT_EQ(root->getWindow()->getPosition(), Point(0, 0));
    EXPECT_FALSE(nav->setRootWindowController(controller(2)));
    EXPECT_FALSE(nav->setRootWindowController(nullptr));
    step(kAnimationFrames);
    EXPECT_EQ(seq(), "");
    EXPECT_EQ(nav->rootWindowController(), root);
}

TEST_F(TzNavigationControllerTest, AControllerHandedOverLateHasLostItsHandler) {
    HookedController* late = controller(1);
    // The reference keeps the autoreleased controller alive across the frame. In that frame it
    // belongs to no navigation controller, and its script handler is cleared. The later push still
    // works and calls the C++ hook, but scripts hear nothing.
    late->retain();
    step();  // the orphan check runs
    EXPECT_EQ(late->getEventHandler(), 0);
    nav->pushWindowController(late);
    late->release();
    step(kAnimationFrames);
    EXPECT_EQ(seq(), "");
    EXPECT_EQ(hooks, "P");

    // Handed over in the same frame, it keeps it.
    HookedController* onTime = controller(2);
    nav->pushWindowController(onTime);
    step(kAnimationFrames);
    EXPECT_EQ(seq(), "2:0 ");
}

TEST_F(TzNavigationControllerTest, TheSceneMayEndWhileWindowsAreMoving) {
    nav->pushWindowController(controller(1));
    nav->pushWindowController(controller(2));
    step(kAnimationFrames);
    // Leaves different states for the teardown to meet: window 3 in two animations at once, window
    // 1 being removed from the bottom of the stack, and controller 2 still on it.
    nav->addWindowController(controller(3));
    nav->popWindowController();  // the added one slides away while it still zooms in
    nav->removeWindowController(nav->rootWindowController());
    step(2);
    seq();
    // The director's reset in TearDown ends the scene now: every window reports closing
    // and nothing outlives it (the sanitizer run checks the memory).
}

}  // namespace
