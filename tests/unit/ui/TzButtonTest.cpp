/*
 * Exercises the button from its factories to its drawn look: how pictures and titles set its size,
 * when a touch counts as a click, which callbacks and sound follow, and who frees the script
 * handler. Callbacks leave letters in one Lua string, seq, and a probe node notes the touch phases
 * that reach it, so order and claiming can be compared as plain text. The touch tests send events
 * at world points to a red 40 x 20 button; the pixel tests read back colours or compare with a
 * stored picture.
 */
#include "ui/Game/src/TzButton.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "ui/Game/src/TzAnimationNode.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "core/TzPath.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"

using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzButton;
using TzEngine::TzNode;

namespace {

const char* const kFont = "DejaVu Sans";
const Color4B kRed(255, 0, 0, 255), kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255);

// Counts the events of every phase it is offered, claiming none.
class PhaseProbe : public TzNode {
public:
    static PhaseProbe* create() {
        PhaseProbe* probe = new PhaseProbe();
        probe->autorelease();
        probe->init();
        probe->setIsTouchEnabled(true);
        return probe;
    }
    // A standard delegate only listens, so a phase missing from seen was claimed by a node served
    // earlier.
    void registerWithTouchDispatcher() override {
        engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
    }
    void touchesBegan(engine::TouchSet*) override { seen += "b"; }
    void touchesMoved(engine::TouchSet*) override { seen += "m"; }
    void touchesEnded(engine::TouchSet*) override { seen += "e"; }
    std::string seen;
};

// The native click callback: records the call and what getCurClickButton said then.
class ClickTarget : public engine::Ref {
public:
    void clicked(engine::Node* node) {
        clicks.push_back(node);
        // Read during the call because the current button is null again once the click is over.
        current.push_back(TzButton::getCurClickButton());
        // The letter n goes into the same Lua string the script callbacks write to, so native and
        // script order can be compared.
        engine::ScriptEngineManager::shared().getScriptEngine()->executeString(
            "seq = (seq or '') .. 'n'");
    }
    std::vector<engine::Node*> clicks;
    std::vector<TzButton*> current;
};

class TzButtonTest : public tz_ui_test::DemoUiTest {
protected:
    using DemoUiTest::DemoUiTest;

    void SetUp() override {
        DemoUiTest::SetUp();
        if (IsSkipped()) return;
        // The sound switch is static and outlives a test, so it is set here and again in TearDown.
        TzButton::setMusicEnable(true);
        const std::string scratch = testing_support::scratchDir("tzbutton");
        redPath = scratch + "/red.png";
        whitePath = scratch + "/white.png";
        // The pictures differ in both width and height, so a button's size tells which one decided
        // it.
        writePicture(redPath, 40, 20, kRed);
        writePicture(whitePath, 10, 6, kWhite);
    }
    void TearDown() override {
        DemoUiTest::TearDown();
        TzEngine::TzAnimationFactory::purgeSingleton();
        TzButton::setMusicEnable(true);
    }

    // A 40 x 20 red button at `at` on the UI node, drawn once.
    TzButton* redButton(const Point& at) {
        TzButton* button = TzButton::button();
        button->setBackgroundImage(redPath.c_str());
        button->setPosition(at);
        ui()->addChild(button);
        step();
        return button;
    }

    std::string redPath, whitePath;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzButtonPixelTest : public TzButtonTest {
protected:
    TzButtonPixelTest() : TzButtonTest(testing_support::Graphics::GL) {}
};

TEST_F(TzButtonTest, FactoriesSetUpTheTypesAndTheAnimationForm) {
    TzButton* plain = TzButton::button();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isKindOfClass(&TzButton::classTzButton));
    EXPECT_TRUE(plain->isKindOfClass(&TzNode::classTzNode));
    EXPECT_EQ(plain->getContentSize(), Size(0, 0));
    EXPECT_TRUE(plain->getIsTouchenabled());
    EXPECT_EQ(plain->getMusicPath(), "btn.mp3");
    EXPECT_EQ(plain->getButtonType(), 0);
    EXPECT_FALSE(plain->init());  // once only

    TzButton* skinned = TzButton::button(1);
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->getButtonType(), 1);

    // The animation form: group 9009 of the demo data.
    TzButton* animated = TzButton::create(9009, 9009, 12);
    ASSERT_NE(animated, nullptr);
    ASSERT_NE(animated->getAnimationNode(), nullptr);
    EXPECT_EQ(animated->getAnimationNode()->getParent(), animated);
    EXPECT_EQ(animated->getAnimationNode()->getAnimation()->getSpeed(), 12);
    EXPECT_EQ(animated->getContentSize(), animated->getAnimationNode()->getContentSize());
    EXPECT_GT(animated->getContentSize().width, 0);
    EXPECT_EQ(animated->getButtonType(), 3);
    EXPECT_TRUE(animated->getIsTouchenabled());
    EXPECT_EQ(animated->getMusicPath(), "");

    // Without the animation: still a button, full-screen and deaf.
    TzButton* missing = TzButton::create(4242, 1);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getAnimationNode(), nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(800, 480));
    EXPECT_FALSE(missing->getIsTouchenabled());
}

TEST_F(TzButtonTest, SkinsAndTitlesDecideTheButtonSize) {
    // Each case builds a fresh button of the given type. The lambdas capture nothing, so they
    // convert to the plain function pointer build, and what names the case when a size is wrong.
    struct Case {
        const char* what;
        void (*build)(TzButton*, const std::string& red, const std::string& white);
        unsigned char type;
        Size expected;
    } cases[] = {
        {"image title without a skin", [](TzButton* b, auto&, auto& w) { b->setTitle(w.c_str()); },
         0, Size(10, 6)},
        {"part of an image title",
         [](TzButton* b, auto&, auto& w) { b->setTitle(w.c_str(), Rect(0, 0, 4, 3)); }, 0,
         Size(4, 3)},
        {"nine-patch type keeps its size",
         [](TzButton* b, auto&, auto& w) {
             // Sized before the title is set, so a title that resized the button would show as 10
             // x 6.
             b->setContentSize(Size(120, 40));
             b->setTitle(w.c_str());
         },
         1, Size(120, 40)},
        {"type 2 takes the title's size",
         [](TzButton* b, auto&, auto& w) { b->setTitle(w.c_str()); }, 2, Size(10, 6)},
        {"a background keeps its size against the title",
         [](TzButton* b, auto& r, auto& w) {
             b->setBackgroundImage(r.c_str());
             b->setTitle(w.c_str());
         },
         0, Size(40, 20)},
        {"background part",
         [](TzButton* b, auto& r, auto&) { b->setBackgroundImage(r.c_str(), Rect(0, 0, 30, 10)); },
         0, Size(30, 10)},
        {"selected image", [](TzButton* b, auto&, auto& w) { b->setSelectedImage(w.c_str()); }, 0,
         Size(10, 6)},
        {"missing images change nothing",
         [](TzButton* b, auto&, auto&) {
             // 7 x 7 matches neither picture, so a change made by a failed load or a null argument
             // would show.
             b->setContentSize(Size(7, 7));
             b->setTitle("no/such.png");
             b->setBackgroundImage("no/such.png");
             b->setSelectedImage(nullptr);
             b->setTitle(nullptr, kFont, 20);
         },
         0, Size(7, 7)},
    };
    for (const Case& c : cases) {
        TzButton* button = TzButton::button(c.type);
        ASSERT_NE(button, nullptr);
        c.build(button, redPath, whitePath);
        EXPECT_EQ(button->getContentSize(), c.expected) << c.what;
    }

    // A text title sizes an unskinned button to the rendered text.
    TzButton* text = TzButton::button();
    text->setTitle("Play", kFont, 20);
    // Only lower bounds, since the exact text size depends on the font and its rendering.
    EXPECT_GT(text->getContentSize().width, 20);
    EXPECT_GT(text->getContentSize().height, 10);
    TzButton* framed = TzButton::button(1);
    framed->setContentSize(Size(100, 30));
    framed->setTitle("Play", kFont, 20, kWhite);
    EXPECT_EQ(framed->getContentSize(), Size(100, 30));
}

TEST_F(TzButtonTest, TouchRectScaleGrowsOrShrinksTheHitRectangleAboutItsCentre) {
    TzButton* button = TzButton::button();
    button->setContentSize(Size(40, 20));
    struct Case {
        float x, y;
        Rect expected;
    } cases[] = {
        {1, 1, Rect(0, 0, 40, 20)},
        {2, 2, Rect(-20, -10, 80, 40)},
        {0.5f, 0.5f, Rect(10, 5, 20, 10)},
        {2, 1, Rect(-20, 0, 80, 20)},
    };
    // Scale 2 makes 40 x 20 into 80 x 40; the extra 40 and 20 are split between the sides, which
    // moves the origin to (-20, -10). The one button is reused for all rows, so each scale must
    // start from the unscaled size, not from the previous result.
    for (const Case& c : cases) {
        button->setTouchRectScale(c.x, c.y);
        Rect hit;
        button->getRectWithTouchScale(hit);
        EXPECT_EQ(hit, c.expected) << c.x << " x " << c.y;
    }

    // A tap just outside the drawn button, within half its size, clicks at scale (2, 2).
    TzButton* placed = redButton(Point(100, 100));
    const int handler = seqHandler("h");
    placed->luaSetSelectorOnClicked(handler);
    // The button covers x 100 to 140 and y 100 to 120, so (95, 95) misses it. At scale (2, 2) the
    // hit area is x 80 to 160 and y 90 to 130 and takes the same tap.
    tap(Point(95, 95));
    EXPECT_EQ(seq(), "");
    placed->setTouchRectScale(2, 2);
    tap(Point(95, 95));
    EXPECT_EQ(seq(), "h-1");  // the engine's default tag
}

TEST_F(TzButtonTest, AClickRunsTheCallbacksInOrderThenPlaysTheSound) {
    TzButton* button = redButton(Point(100, 100));
    button->setTag(7);
    ClickTarget target;
    button->setSelectorOnButtonClicked(&target, callfuncN_selector(ClickTarget::clicked));
    ASSERT_TRUE(scripts->executeString("function onPlay() seq = (seq or '') .. 'g' end"));
    button->setLuaFunction("onPlay");
    // The null call must leave onPlay in place, which the g in the expected string proves.
    button->setLuaFunction(nullptr);  // ignored
    button->luaSetSelectorOnClicked(seqHandler("h"));
    // Reading the effects also empties the list, so what is read after the tap comes from the
    // click alone.
    effects();

    tap(Point(110, 110));
    // The native callback adds n, the named Lua function g and the handler h with the tag 7.
    // Reading seq() clears it, so each later tap starts from an empty string.
    EXPECT_EQ(seq(), "ngh7");
    ASSERT_EQ(target.clicks.size(), 1u);
    EXPECT_EQ(target.clicks[0], button);
    EXPECT_EQ(target.current[0], button);
    EXPECT_EQ(TzButton::getCurClickButton(), nullptr);
    std::vector<std::string> played = effects();
    ASSERT_EQ(played.size(), 1u);
    // Only the end of the entry is compared, because the path before it depends on where the data
    // lies.
    EXPECT_NE(played[0].find("/data/audio/btn.mp3 loop=0"), std::string::npos) << played[0];

    // Switched off: the callbacks still run, silently. A missing sound is skipped too.
    TzButton::setMusicEnable(false);
    tap(Point(110, 110));
    EXPECT_EQ(seq(), "ngh7");
    EXPECT_TRUE(effects().empty());
    TzButton::setMusicEnable(true);
    button->setMusicPath("none.mp3");
    tap(Point(110, 110));
    EXPECT_EQ(seq(), "ngh7");
    EXPECT_TRUE(effects().empty());
    button->setMusicPath(nullptr);
    EXPECT_EQ(button->getMusicPath(), "");

    // An end outside the button is no click; a hidden button does not press.
    began(Point(110, 110));
    EXPECT_TRUE(button->getIsPressed());
    ended(Point(300, 300));
    EXPECT_FALSE(button->getIsPressed());
    button->setIsVisible(false);
    step();
    tap(Point(110, 110));
    EXPECT_EQ(seq(), "");
    // Three taps reached the native callback; the release outside and the hidden button added
    // none.
    EXPECT_EQ(target.clicks.size(), 3u);
}

TEST_F(TzButtonTest, APressEndsWithoutAClickAfterTheTimeoutOrWhenTheButtonMoves) {
    // The button hangs in a list node, so scrolling the list moves it in the world while its own
    // position stays the same.
    TzNode* list = TzNode::node();
    ui()->addChild(list);
    TzButton* button = TzButton::button();
    button->setBackgroundImage(redPath.c_str());
    button->setPosition(Point(100, 100));
    list->addChild(button);
    button->setTag(5);
    button->luaSetSelectorOnClicked(seqHandler("h"));
    step();

    // Held 0.7 s: a click. The timer keeps running after that click and is re-timed by the
    // next press, so wait it out first.
    began(Point(110, 110));
    step(20);
    ended(Point(110, 110));
    EXPECT_EQ(seq(), "h5");
    step(10);

    // Held past 0.8 s: the timer cleared the press.
    began(Point(110, 110));
    EXPECT_TRUE(button->getIsPressed());
    // The press itself takes a frame, so 24 more make 25 frames of 1/30 s, about 0.83 s.
    step(24);
    EXPECT_FALSE(button->getIsPressed());
    ended(Point(110, 110));
    EXPECT_EQ(seq(), "");
    step(30);

    // The list scrolls a fraction of a point during the press: no click.
    began(Point(110, 110));
    // Finger and list move up together by 0.25, so the touch stays on the same spot of the button.
    // Only the button's changed world position can end the press.
    list->setPosition(0, 0.25f);
    moved(Point(110, 110.25f));
    EXPECT_FALSE(button->getIsPressed());
    ended(Point(110, 110.25f));
    EXPECT_EQ(seq(), "");
    step(30);

    // A move without the button moving keeps the press.
    began(Point(110, 110));
    moved(Point(115, 112));
    ended(Point(115, 112));
    EXPECT_EQ(seq(), "h5");
}

TEST_F(TzButtonTest, ForcedButtonsClaimEveryTouchOnThemOrdinaryOnesOnlyClicks) {
    PhaseProbe* below = PhaseProbe::create();
    ui()->addChild(below);
    TzButton* button = redButton(Point(100, 100));

    // The move goes through to the probe; the end doesn't, because it completes a click.
    began(Point(110, 110));
    moved(Point(112, 110));
    ended(Point(112, 110));
    EXPECT_EQ(below->seen, "bm") << "an ordinary button hides only the click's end";

    below->seen.clear();
    began(Point(110, 110));
    ended(Point(300, 300));  // no click: the end goes on
    EXPECT_EQ(below->seen, "be");

    button->setTouchForce(true);
    EXPECT_TRUE(button->getTouchForce());
    below->seen.clear();
    began(Point(110, 110));
    moved(Point(112, 110));
    ended(Point(112, 110));
    tap(Point(105, 105));
    EXPECT_EQ(below->seen, "");
    tap(Point(300, 300));  // off the button
    EXPECT_EQ(below->seen, "be");
}

TEST_F(TzButtonTest, TouchesOutsideTheClipRectangleAreIgnored) {
    PhaseProbe* below = PhaseProbe::create();
    ui()->addChild(below);
    TzButton* button = redButton(Point(100, 100));
    button->setTag(3);
    button->luaSetSelectorOnClicked(seqHandler("h"));
    step();
    button->m_bClip = true;
    // The clip leaves only x 100 to 105 of the button open to touches: (110, 110) is on the button
    // but cut off, (102, 110) is inside both.
    button->m_clipRect = Rect(0, 0, 105, 480);

    tap(Point(110, 110));  // on the button, outside the clip: neither pressed nor claimed
    EXPECT_EQ(seq(), "");
    EXPECT_EQ(below->seen, "be");
    below->seen.clear();
    tap(Point(102, 110));
    EXPECT_EQ(seq(), "h3");
    EXPECT_EQ(below->seen, "b");
}

TEST_F(TzButtonTest, TheButtonOwnsItsScriptHandler) {
    const int before = scripts->registryHandlerCount();
    TzButton* button = TzButton::button();
    // The test's own reference keeps the button alive until it is given up below, whatever the
    // pool does.
    button->retain();
    const int first = seqHandler("h");
    button->luaSetSelectorOnClicked(first);
    const int second = seqHandler("h");
    button->luaSetSelectorOnClicked(second);
    EXPECT_FALSE(scripts->hasHandler(first));
    EXPECT_TRUE(scripts->hasHandler(second));
    // Replacing a handler frees the old one, so setting the same one must not free what is being
    // kept.
    button->luaSetSelectorOnClicked(second);  // the same handler again stays
    EXPECT_TRUE(scripts->hasHandler(second));
    // Several holders must let go before the button dies and frees its handler: the test, the
    // autorelease pool and the scheduler.
    button->release();
    engine::AutoreleasePool::shared().drain();
    step();  // the orphan check drops the scheduler's reference
    engine::AutoreleasePool::shared().drain();
    EXPECT_FALSE(scripts->hasHandler(second));
    EXPECT_EQ(scripts->registryHandlerCount(), before);
}

TEST_F(TzButtonPixelTest, PressedTitlesAreHalvedSelectedOnesKeepTheirColour) {
    TzButton* button = redButton(Point(100, 100));
    button->setTitle(whitePath.c_str());
    step();
    // The button's centre is (120, 110), and the 10 x 6 title covers x 115 to 125 and y 107 to 113
    // around it. (102, 102) lies clear of that.
    EXPECT_EQ(at(120, 110), kWhite);  // the centred title
    EXPECT_EQ(at(102, 102), kRed);    // the background around it

    button->setSelect(true);
    step();
    const Color4B selectedTitle = at(120, 110), selectedBack = at(102, 102);
    EXPECT_EQ(selectedTitle, kWhite);
    // Red 255 tinted by 150 and drawn at alpha 230 over black gives about 150 * 230 / 255 = 135,
    // well inside 100 to 200. Red has no green to tint, so g stays 0.
    EXPECT_LT(selectedBack.r, 200);  // tinted (150, 180, 170, 230)
    EXPECT_GT(selectedBack.r, 100);
    EXPECT_EQ(selectedBack.g, 0);

    button->setSelect(false);
    began(Point(120, 110));
    ASSERT_TRUE(button->getIsPressed());
    EXPECT_EQ(at(102, 102), selectedBack);
    const Color4B pressedTitle = at(120, 110);
    // The back has no green, so this value comes from the title alone: 255 halved by colour and
    // again by alpha is about 64, between 40 and 160.
    EXPECT_LT(pressedTitle.g, 160);  // half of white, half alpha, over the tinted back
    EXPECT_GT(pressedTitle.g, 40);
    ended(Point(120, 110));
}

TEST_F(TzButtonPixelTest, DrawsSkinsTitlesAndUnderlines) {
    TzNode* backdrop = TzNode::node();
    backdrop->setBackgroundColor(Color4B(30, 40, 60, 255));
    ui()->addChild(backdrop);
    TzButton* framed = TzButton::button(1);
    framed->setContentSize(Size(140, 44));
    framed->setTitle("Start", kFont, 22);
    framed->setPosition(40, 380);
    ui()->addChild(framed);

    // The same as the framed button apart from setSelect and its place, so the stored picture
    // holds both looks side by side.
    TzButton* selected = TzButton::button(1);
    selected->setContentSize(Size(140, 44));
    selected->setTitle("Start", kFont, 22);
    selected->setSelect(true);
    selected->setPosition(220, 380);
    ui()->addChild(selected);

    TzButton* form = TzButton::button(2);
    form->setContentSize(Size(160, 90));
    form->setPosition(400, 340);
    ui()->addChild(form);

    TzButton* underlined = TzButton::button();
    underlined->setTitle("More", kFont, 20, Color4B(120, 200, 255, 255));
    underlined->setUnderlineVisibled(true);
    underlined->setPosition(40, 300);
    ui()->addChild(underlined);

    TzButton* imaged = TzButton::button();
    imaged->setBackgroundImage(redPath.c_str());
    imaged->setTitle(whitePath.c_str());
    imaged->setPosition(220, 300);
    ui()->addChild(imaged);

    TzButton* animated = TzButton::create(9009, 9009);
    animated->setPosition(600, 300);
    ui()->addChild(animated);
    step(2);

    // The pressed look of the framed button, then the frame is read.
    began(Point(60, 400));
    // (60, 400) lies in the framed button alone, which covers x 40 to 180 and y 380 to 424.
    ASSERT_TRUE(framed->getIsPressed());
    engine::Image image;
    // Read before the touch ends, since the release would take the pressed look away.
    ASSERT_TRUE(renderer->readPixels(image));
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/ui/button_skins.png"), 2, 0.002, &report))
        << report;
    ended(Point(60, 400));
}

}  // namespace
