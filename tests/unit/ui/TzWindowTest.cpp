/*
 * Checks the modal window: the children it builds for itself, how it takes touches, and how
 * closing is reported. A helper puts a small window on the UI node with a native and a script
 * handler for both closing and touching, so an event shows up as a letter in the recorder's trace
 * and as a letter with the window's tag in the script sequence. The tests then tap at world
 * coordinates or remove nodes and compare both records. Removal from the stage is what reports a
 * close, so tests that reuse a record empty it or take the handlers off first. The last test draws
 * on real GL and checks single pixels and stored pictures.
 */
#include "ui/Game/src/TzWindow.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "ui/Game/src/TzButton.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Array.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"

using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzButton;
using TzEngine::TzNode;
using TzEngine::TzWindow;

namespace {

// Native callbacks of a window, appended to one trace.
class Recorder : public engine::Ref {
public:
    // Each callback adds one letter, so the trace shows count and order at once: "C" is exactly
    // one close, "BT" is back followed by touched.
    void closed(engine::Node*) { trace += "C"; }
    void touched(engine::Node*) { trace += "T"; }
    void back(engine::Node*) { trace += "B"; }
    std::string trace;
};

class TzWindowTest : public tz_ui_test::DemoUiTest {
protected:
    using DemoUiTest::DemoUiTest;

    // A 200 x 100 window at (100, 100) on the UI node, with its callbacks recorded.
    TzWindow* smallWindow(int tag = 7) {
        TzWindow* window = TzWindow::window();
        // EXPECT is used since ASSERT cannot be used in a function that returns a value; the lines
        // below still need a window.
        EXPECT_NE(window, nullptr);
        window->setContentSize(Size(200, 100));
        window->setPosition(Point(100, 100));
        window->setTag(tag);
        // Both kinds of handler are set for the same events, so one close of a window with tag 7
        // is expected as "C" in the trace and as "c7" in the script sequence.
        window->setSelectorOnClose(&recorder, callfuncN_selector(Recorder::closed));
        window->setSelectorOnTouched(&recorder, callfuncN_selector(Recorder::touched));
        window->luaSetSelectorOnClose(seqHandler("c"));
        window->luaSetSelectorOnTouched(seqHandler("t"));
        ui()->addChild(window);
        // A frame runs with the window on the stage before a test taps on it.
        step();
        return window;
    }

    // World centre of the close button.
    static Point closeCentre(TzWindow* window) {
        // The centre is taken in the button's own coordinates and then converted, so it stays
        // right wherever the window stands. The window must still have its close button.
        TzButton* close = window->getCloseButton();
        const Size size = close->getContentSize();
        return close->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    }

    // The windows get its address as a callback target; as a fixture member it exists for the
    // whole test body.
    Recorder recorder;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzWindowPixelTest : public TzWindowTest {
protected:
    TzWindowPixelTest() : TzWindowTest(testing_support::Graphics::GL) {}
};

TEST_F(TzWindowTest, InitBuildsTheBackdropAndTheCloseButton) {
    TzWindow* window = TzWindow::window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isKindOfClass(&TzWindow::classTzWindow));
    EXPECT_TRUE(window->isKindOfClass(&TzNode::classTzNode));
    EXPECT_EQ(window->getContentSize(), Size(800, 480));
    EXPECT_TRUE(window->getIsTouchenabled());
    EXPECT_FALSE(window->init());

    ASSERT_EQ(window->getChildren()->count(), 2u);
    auto* backdrop = dynamic_cast<TzNode*>(window->getChildren()->objectAtIndex(0));
    ASSERT_NE(backdrop, nullptr);
    // The backdrop reaches 4800 to each side of the window's origin, so it covers the whole 800 x
    // 480 screen even when the window is small and stands away from the corner.
    EXPECT_EQ(backdrop->getContentSize(), Size(9600, 9600));
    EXPECT_EQ(backdrop->getPosition(), Point(-4800, -4800));
    EXPECT_EQ(backdrop->getBackgroundColor(), Color4B(0, 0, 0, 180));

    TzButton* close = window->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(window->getChildByTag(TzWindow::kCloseButtonTag), close);
    // The highest possible order keeps the button above content that is added later.
    EXPECT_EQ(close->getZOrder(), INT_MAX);
    EXPECT_EQ(close->getAnchorPoint(), Point(1, 0.5f));
    // 800 x 480 is device class 1: UI scale 1.5.
    EXPECT_EQ(close->getPosition(), Point(800 - 7 * 1.5f, 480 - 10 * 1.5f));
    EXPECT_GT(close->getContentSize().width, 0);

    // The hit area is 1.5 times the image.
    Rect hit;
    close->getRectWithTouchScale(hit);
    EXPECT_FLOAT_EQ(hit.size.width, close->getContentSize().width * 1.5f);
    EXPECT_FLOAT_EQ(hit.size.height, close->getContentSize().height * 1.5f);

    window->setContentSize(Size(300, 200));
    // The button is placed from the right and top edges, so a resize has to move it: here to 300 -
    // 10.5 = 289.5 and 200 - 15 = 185.
    EXPECT_EQ(close->getPosition(), Point(300 - 7 * 1.5f, 200 - 10 * 1.5f));
}

TEST_F(TzWindowTest, AScriptMayRemoveTheCloseButtonLikeAnyChild) {
    TzWindow* window = TzWindow::window();
    ASSERT_NE(window, nullptr);
    ui()->addChild(window);
    window->removeChildByTag(TzWindow::kCloseButtonTag, true);
    engine::AutoreleasePool::shared().drain();  // the button is gone
    // The getter has to notice that the button is gone and return null, not a pointer to the
    // destroyed object.
    EXPECT_EQ(window->getCloseButton(), nullptr);
    // The next calls all deal with the close button in the normal case: a resize moves it, and
    // removing all children keeps it. Each has to cope with there being none.
    window->setContentSize(Size(300, 200));
    window->setCloseButtonVisibled(false);
    window->setCloseButtonSelector(&recorder, callfuncN_selector(Recorder::back));
    window->removeAllChildrenWithCleanup(true);
    step();  // draws the window
    // With no close button left to keep, the list really ends up empty, backdrop included.
    EXPECT_EQ(window->getChildren()->count(), 0u);
}

TEST_F(TzWindowTest, WithoutItsImagesTheWindowHasNoCloseButton) {
    // The data path is switched to an empty directory before the window is made, because the
    // button's images are looked up while the window is built.
    TzEngine::TzPath::setDataPath(testing_support::scratchDir("tzwindow-empty").c_str());
    TzWindow* window = TzWindow::window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getCloseButton(), nullptr);
    window->setCloseButtonVisibled(false);  // nothing to do, nothing breaks
    window->setCloseButtonSelector(&recorder, callfuncN_selector(Recorder::back));
    // Only the backdrop is left; the window itself is still created.
    EXPECT_EQ(window->getChildren()->count(), 1u);
}

TEST_F(TzWindowTest, IsModalForWhatLiesBelowButNotForItsOwnChildren) {
    // This probe fills the whole screen and is added first, so it gets a tap only if the window
    // above lets it through.
    tz_ui_test::TapProbe* below = tz_ui_test::TapProbe::create(Rect(0, 0, 800, 480));
    ui()->addChild(below);
    TzWindow* window = smallWindow();
    tz_ui_test::TapProbe* inside = tz_ui_test::TapProbe::create(Rect(10, 10, 50, 50));
    window->addChild(inside);
    step();

    tap(Point(20, 20));    // outside the window: still swallowed
    // The window stands at (100, 100), so this tap is at (50, 50) inside it, within the probe that
    // spans 10 to 60 on both axes.
    tap(Point(150, 150));  // inside, on its own probe
    EXPECT_EQ(below->taps, 0);
    EXPECT_EQ(inside->taps, 1);

    // A hidden window no longer takes touches, so the same point now reaches the probe below.
    window->setIsVisible(false);
    step();
    tap(Point(20, 20));
    EXPECT_EQ(below->taps, 1);
}

TEST_F(TzWindowTest, TouchEndingInsideCallsTouchedAndOutsideClosesOnlyWithAutoClose) {
    struct Case {
        Point at;
        bool autoClose;
        std::string trace, seq;
        bool attached;
    };
    // Auto close matters only for a touch that ends outside: inside, both settings report a touch
    // and keep the window; outside, nothing happens or the window closes and leaves its parent.
    const Case cases[] = {
        {{150, 150}, false, "T", "t7", true},
        {{150, 150}, true, "T", "t7", true},
        {{20, 20}, false, "", "", true},
        {{20, 20}, true, "C", "c7", false},
    };
    for (const Case& c : cases) {
        TzWindow* window = smallWindow();
        window->setAutoCloseOnTouchSpace(c.autoClose);
        // Auto close removes the window, so the extra reference keeps it valid for the parent
        // check and the clean-up.
        window->retain();
        recorder.trace.clear();
        tap(c.at);
        EXPECT_EQ(recorder.trace, c.trace) << c.at.x << " auto " << c.autoClose;
        EXPECT_EQ(seq(), c.seq) << c.at.x << " auto " << c.autoClose;
        EXPECT_EQ(window->getParent() != nullptr, c.attached);
        // Removing the window would report a close, so both handlers are taken off first;
        // otherwise the entry would turn up in the next case's records.
        window->setSelectorOnClose(nullptr, nullptr);
        window->luaSetSelectorOnClose(0);
        window->removeFromParentAndCleanup(true);
        window->release();
    }
}

// Three ways out are tried: the close button, a removal by the owner, and the removal of a parent.
// Each must leave exactly one native and one script entry.
TEST_F(TzWindowTest, ClosingIsReportedOnceWhateverRemovesTheWindow) {
    // The close button.
    TzWindow* window = smallWindow(3);
    window->retain();
    tap(closeCentre(window));
    EXPECT_EQ(window->getParent(), nullptr);
    window->release();
    EXPECT_EQ(recorder.trace, "C");
    EXPECT_EQ(seq(), "c3");

    // A removal by its owner.
    recorder.trace.clear();
    window = smallWindow(4);
    // No reference is kept here, so the window may be destroyed by this call and is not touched
    // again. The extra frames would show a second report.
    window->removeFromParentAndCleanup(true);
    step(2);
    EXPECT_EQ(recorder.trace, "C");
    EXPECT_EQ(seq(), "c4");

    // Its parent leaving the stage with it.
    recorder.trace.clear();
    window = smallWindow(5);
    TzNode* layer = TzNode::node();
    ui()->addChild(layer);
    window->retain();
    window->removeFromParentAndCleanup(false);
    // Reading the sequence also empties it. Together with the cleared trace this discards whatever
    // taking the window off its first parent has recorded.
    seq();
    recorder.trace.clear();
    layer->addChild(window);
    // The layer holds the window by now, so the test can let go of its own reference.
    window->release();
    step();
    // Only the layer is removed, while the window stays its child; leaving the stage in this way
    // counts as a close too.
    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(recorder.trace, "C");
    EXPECT_EQ(seq(), "c5");
}

TEST_F(TzWindowTest, StartedByNavigationTheCloseButtonCallsBack) {
    TzWindow* window = smallWindow();
    // In this mode the close button no longer closes the window but calls the back callback, and
    // the window stays attached until someone else removes it.
    window->startByNavigationController(true);
    tap(closeCentre(window));  // no back callback yet: nothing
    EXPECT_NE(window->getParent(), nullptr);
    window->setBackButtonSelector(&recorder, callfuncN_selector(Recorder::back));
    tap(closeCentre(window));
    EXPECT_EQ(recorder.trace, "B");
    EXPECT_NE(window->getParent(), nullptr);

    // A replaced close selector takes the button over.
    window->startByNavigationController(false);
    // The given selector replaces the button's own action: the tap adds "T" and the window
    // remains, although the back mode is off again.
    window->setCloseButtonSelector(&recorder, callfuncN_selector(Recorder::touched));
    tap(closeCentre(window));
    EXPECT_EQ(recorder.trace, "BT");
    EXPECT_NE(window->getParent(), nullptr);
}

TEST_F(TzWindowTest, RemovingAllChildrenKeepsAWorkingCloseButton) {
    TzWindow* window = smallWindow();
    TzNode* content = TzNode::node();
    // The reference keeps the content node valid after its removal, so its parent can still be
    // read.
    content->retain();
    window->addChild(content);
    step();
    window->removeAllChildrenWithCleanup(true);
    // The backdrop goes with the content; the close button alone survives.
    ASSERT_EQ(window->getChildren()->count(), 1u);
    EXPECT_EQ(window->getChildren()->objectAtIndex(0), window->getCloseButton());
    EXPECT_EQ(content->getParent(), nullptr);
    content->release();
    step();
    window->retain();
    // The button must also have kept its action, not just its place in the list, so it is used
    // once more.
    tap(closeCentre(window));
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(recorder.trace, "C");
    window->release();
}

TEST_F(TzWindowTest, TitlesAndTheirFailures) {
    TzWindow* window = smallWindow();
    window->setTitle("Options", "DejaVu Sans", 18);
    EXPECT_TRUE(window->hasTitle());
    window->setTitle(nullptr);
    EXPECT_FALSE(window->hasTitle());
    window->setTitleWithImage(
        testing_support::sourcePath("examples/demo/kernal/close-normal.png").c_str());
    EXPECT_TRUE(window->hasTitle());
    // A picture that cannot be loaded takes the earlier title away too, just as a null title does.
    window->setTitleWithImage("no/such.png", Rect(0, 0, 4, 4));
    EXPECT_FALSE(window->hasTitle());
    window->setTitle("Default font");
    EXPECT_TRUE(window->hasTitle());
    window->setFrameVisibled(false);
    step();  // drawn without the title
    EXPECT_FALSE(window->getFrameVisibled());
}

TEST_F(TzWindowPixelTest, DrawsTheBackdropTheCloseButtonAndTheTitle) {
    TzNode* below = TzNode::node();
    below->setBackgroundColor(Color4B(255, 0, 0, 255));
    ui()->addChild(below);
    TzWindow* window = TzWindow::window();
    window->setContentSize(Size(300, 200));
    window->setPosition(Point(250, 140));
    window->setBackgroundColor(Color4B(40, 60, 90, 255));
    window->setTitle("Options", "DejaVu Sans", 22, Color4B(255, 230, 120, 255));
    ui()->addChild(window);
    step(2);

    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    // The image's first row is the top of the screen while UI coordinates start at the bottom, so
    // y is flipped: y 20 is row height - 21.
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = image.pixelAt(x, image.height() - 1 - y);
        return Color4B(p[0], p[1], p[2], 255);
    };
    // Red dimmed by (0, 0, 0, 180) far from the window, its own fill dimmed too: the
    // backdrop is a child, drawn after the window's own drawing.
    const Color4B dimmedRed = pixel(20, 20);
    // An alpha of 180 lets 75 of 255 parts through, so the full red of 255 comes out near 75.
    EXPECT_NEAR(dimmedRed.r, 255 * 75 / 255, 3);
    EXPECT_EQ(dimmedRed.g, 0);
    // This point lies inside the window, which spans 250 to 550 by 140 to 340. Its blue of 90
    // comes out near 90 * 75 / 255, about 26.
    const Color4B dimmedFill = pixel(400, 200);
    EXPECT_NEAR(dimmedFill.b, 90 * 75 / 255, 3);
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/ui/window_title_close.png"), 2, 0.002,
        &report))
        << report;

    // Without the frame the title goes; the rest stays.
    window->setFrameVisibled(false);
    step();
    engine::Image untitled;
    ASSERT_TRUE(renderer->readPixels(untitled));
    EXPECT_TRUE(testing_support::compareImages(
        untitled, testing_support::sourcePath("tests/golden/ui/window_no_frame.png"), 2, 0.002,
        &report))
        << report;
}

}  // namespace
