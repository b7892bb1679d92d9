/*
 * Plays small sprite-sheet animations from a scratch data folder and checks loading, timing,
 * geometry, drawing and caching. The factory reads a group list such as data/ani/1.json, follows
 * it to a sheet and its image, and returns an animation whose frames are shared with others from
 * the same sheet. Time advances by stepping the director's manual clock after onEnter, or by
 * calling update directly. Factory, path settings, texture cache and director are process-wide, so
 * the fixture purges or resets what it used. Malformed and extreme data get tests of their own.
 */
#include "core/TzAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/TzAnimationFactory.h"
#include "core/TzAnimationFrame.h"
#include "core/TzPath.h"
#include "engine/base/LogOnce.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/core/TempFolder.h"
#include "tests/unit/core/TzDrawTestFixture.h"

namespace {

using engine::Color4B;
using engine::Rect;
using tz_draw_test::pixelUp;
using tz_draw_test::rgba;
using TzEngine::TzAnimation;
using TzEngine::TzAnimationFactory;

// One colour per sheet region, so a pixel read back tells which frame was drawn; black is what the
// tests expect where nothing was drawn.
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kMagenta{255, 0, 255, 255}, kBlack{0, 0, 0, 255};

// A 32 x 16 sheet: f0 red, f1 green, f2 blue (8 x 16 each); f3 yellow, trimmed to the
// bottom half of an 8 x 16 picture; "big" magenta, an 8 x 8 region in a 16 x 16 picture.
const char* kSheet = R"({
  "frames": {
    "f0.png": {"frame": {"x": 0, "y": 0, "w": 8, "h": 16}, "rotated": false, "trimmed": false,
               "spriteSourceSize": {"x": 0, "y": 0, "w": 8, "h": 16}, "sourceSize": {"w": 8, "h": 16}},
    "f1.png": {"frame": {"x": 8, "y": 0, "w": 8, "h": 16}},
    "f2.png": {"frame": {"x": 16, "y": 0, "w": 8, "h": 16}},
    "f3.png": {"frame": {"x": 24, "y": 0, "w": 8, "h": 8}, "rotated": false, "trimmed": true,
               "spriteSourceSize": {"x": 0, "y": 8, "w": 8, "h": 8}, "sourceSize": {"w": 8, "h": 16}},
    "big.png": {"frame": {"x": 24, "y": 8, "w": 8, "h": 8}, "trimmed": true,
                "spriteSourceSize": {"x": 4, "y": 4, "w": 8, "h": 8}, "sourceSize": {"w": 16, "h": 16}}
  },
  "meta": {"image": "fx.png", "size": {"w": 32, "h": 16}, "scale": "1"}
})";

// The same image with its frames given as an array, each entry carrying its own name. The region
// starts at x = 8, the green part.
const char* kArraySheet = R"({
  "frames": [ {"filename": "a0", "frame": {"x": 8, "y": 0, "w": 8, "h": 16}} ],
  "meta": {"image": "fx.png"}
})";

// Keys at the top are defaults that an entry may override, as entry 2 does with speed and entry 7
// with anchor. Entries 4, 6, 8 and 9 are there to fail: an unknown frame, a missing sheet, a
// missing image and an empty list. The comment inside is deliberate data too, as the reader has to
// accept it.
const char* kGroup1 = R"({
  // group defaults
  "sheet": "data/ani/fx.json",
  "speed": 12,
  "anchor": [4, 16],
  "animations": {
    "1": {"frames": ["f0.png", "f1.png", "f2.png"]},
    "2": {"frames": ["f3.png"], "altAnchor": [4, 8], "speed": 7},
    "3": {"frames": ["f0.png", "big.png"]},
    "4": {"frames": ["nope.png"]},
    "5": {"frames": ["a0"], "sheet": "data/ani/arr.json"},
    "6": {"frames": ["f0.png"], "sheet": "data/ani/missing.json"},
    "7": {"frames": ["f0.png"], "anchor": [0, 16], "repeat": 1},
    "8": {"frames": ["f0.png"], "sheet": "data/ani/noimage.json"},
    "9": {"frames": []}
  }
})";

// Lays out the sheets and group lists under a fresh data folder for each test, on top of the
// drawing fixture.
class TzAnimationTest : public tz_draw_test::DrawingTest {
protected:
    // Null graphics unless a derived fixture asks for GL, so the timing and loading tests need no
    // real GL.
    explicit TzAnimationTest(testing_support::Graphics graphics = testing_support::Graphics::Null)
        : DrawingFixture(graphics) {}

    void SetUp() override {
        DrawingFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        engine::Image sheet(32, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                // The regions must agree with the rectangles in kSheet. Here y runs down from the
                // top, so yellow (f3) lies above magenta (big).
                const Color4B c = x < 8    ? kRed
                                  : x < 16 ? kGreen
                                  : x < 24 ? kBlue
                                  : y < 8  ? kYellow
                                           : kMagenta;
                tz_draw_test::setPixel(sheet, x, y, c);
            }
        folder.mkdir("data/ani");
        sheetImage = folder / "data/ani/fx.png";
        ASSERT_TRUE(sheet.savePng(sheetImage));
        folder.write("data/ani/fx.json", kSheet);
        folder.write("data/ani/arr.json", kArraySheet);
        // This sheet parses, but none.png is not written, which leaves the image as the sole cause
        // of failure.
        folder.write("data/ani/noimage.json", R"({"frames": {}, "meta": {"image": "none.png"}})");
        folder.write("data/ani/1.json", kGroup1);
        // Cut off in the middle of the object, for the case of a group file that is not JSON.
        folder.write("data/ani/2.json", "{ \"animations\": ");
        TzEngine::TzPath::setUncompressPath(nullptr);
        TzEngine::TzPath::setDataPath(folder.path().c_str());
        engine::Director::shared().useManualClock(true);
    }
    void TearDown() override {
        // The factory and its cached frames go before the base fixture takes the graphics down.
        TzAnimationFactory::purgeSingleton();
        TzEngine::TzPath::purgeSingleton();
        engine::Director::shared().useManualClock(false);
        DrawingFixture::TearDown();
    }

    // The caller gets no reference of its own: a test that drains the autorelease pool and still
    // needs the animation has to retain it first.
    static TzAnimation* make(int group, int index, int anchor = 0) {
        return TzAnimationFactory::getSingleton()->generateAnimationFormPlist(group, index, anchor);
    }
    // The key the sheet texture is cached under (the resolved path).
    static std::string cachedSheetKey() {
        // The lookup can give null, which becomes an empty key here.
        const char* path = TzEngine::TzPath::getResourceFile(nullptr, "data/ani/fx.png");
        return path ? path : "";
    }
    static void step(int frames = 1) {
        // One step is 1/60 s, so at 12 frames per second a frame lasts five steps.
        for (int i = 0; i < frames; ++i) engine::Director::shared().stepFrame(1.0 / 60);
    }

    // Destroyed with the fixture object, after TearDown, so the files outlive the singletons that
    // read them.
    TempFolder folder;
    std::string sheetImage;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzAnimationPixelTest : public TzAnimationTest {
protected:
    TzAnimationPixelTest() : TzAnimationTest(testing_support::Graphics::GL) {}
};

// Counts completions and remembers what it was given.
class Listener : public engine::Ref {
public:
    // The cast holds because the listener is attached to TzAnimation objects only.
    void done(engine::Node* node) {
        ++calls;
        last = static_cast<TzAnimation*>(node);
    }
    int calls = 0;
    TzAnimation* last = nullptr;
};

TEST_F(TzAnimationTest, FactoryReadsGroupListsSheetsAndAnchors) {
    TzAnimation* a = make(1, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFrameCount(), 3u);
    EXPECT_EQ(a->getSpeed(), 12.f);
    EXPECT_EQ(a->getRepeatCount(), 0);
    // Anchor (4, 16): the bottom middle of the picture sits at the position.
    a->setPosition(50, 50);
    // The anchor is measured from the picture's top left with y downwards, so the rectangle starts
    // at x = 50 - 4 = 46 and y = 50 - (16 - 16) = 50.
    EXPECT_EQ(a->getFrameRect(), Rect(46, 50, 8, 16));

    // The entry's own keys win; anchor 1 takes the alternative anchor.
    TzAnimation* normal = make(1, 2, 0);
    TzAnimation* inlined = make(1, 2, 1);
    ASSERT_TRUE(normal && inlined);
    EXPECT_EQ(normal->getSpeed(), 7.f);
    // The height is 16, the size of the untrimmed picture, although f3 has just 8 rows in the
    // sheet.
    EXPECT_EQ(normal->getFrameRect(), Rect(-4, 0, 8, 16));
    // The alternative anchor (4, 8) gives y = 0 - (16 - 8) = -8.
    EXPECT_EQ(inlined->getFrameRect(), Rect(-4, -8, 8, 16));
    EXPECT_EQ(make(1, 7)->getRepeatCount(), 1);

    // JSON-array sheets too.
    TzAnimation* fromArray = make(1, 5);
    ASSERT_NE(fromArray, nullptr);
    EXPECT_EQ(fromArray->getFrames()[0]->getRegion(), Rect(8, 0, 8, 16));

    // Frames are made once and shared.
    TzAnimation* again = make(1, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, a);
    // A new animation object, but the same frame objects as the first one.
    EXPECT_EQ(again->getFrames(), a->getFrames());

    // Each way of failing gives null rather than an animation with some frames left out.
    struct Case {
        const char* name;
        int group, index;
    } failures[] = {
        {"no group file", 3, 1},      {"group file not JSON", 2, 1},
        {"no such index", 1, 99},     {"frame not in the sheet", 1, 4},
        {"sheet file missing", 1, 6}, {"sheet image missing", 1, 8},
        {"empty frame list", 1, 9},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(make(c.group, c.index), nullptr);
    }
}

TEST_F(TzAnimationTest, CompletionFiresOnceAfterTheRepeatsUnderTheManualClock) {
    TzAnimation* a = make(1, 1);
    ASSERT_NE(a, nullptr);
    Listener* listener = new Listener();
    a->setRepeatCount(2);
    a->setIdentifier(11);
    a->setSelectorOnComplete(listener, callfuncN_selector(Listener::done));
    // This reference keeps the animation alive through all the steps below; it is given back at
    // the end.
    a->retain();
    // Entering is what starts the updates from the director's clock; cleanup() ends them.
    a->onEnter();

    // 3 frames at 12 frames per second, twice: 0.5 s = 30 steps of 1/60 s.
    for (int k = 1; k <= 29; ++k) {
        step();
        SCOPED_TRACE("step " + std::to_string(k));
        // The frame changes every five steps and wraps: step 14 gives 14 * 12 / 60 = 2, and step
        // 15 gives 3 % 3 = 0, the start of the second pass.
        ASSERT_EQ(a->getCurrentFrameIndex(), (k * 12 / 60) % 3);
        ASSERT_EQ(listener->calls, 0);
    }
    step();
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(listener->last, a);
    EXPECT_EQ(listener->last->getIdentifier(), 11);
    EXPECT_TRUE(a->getIsDone());
    step(60);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(a->getCurrentFrameIndex(), 2);  // holds the last frame

    // Rewinding plays the repeats again; a faster speed shortens them.
    a->setCurrentFrameIndex(0);
    a->setSpeed(20);  // 6 frames = 0.3 s = 18 steps
    // 17 steps are 0.283 s, just short of the 0.3 s that the six frames need at the new speed.
    step(17);
    EXPECT_EQ(listener->calls, 1);
    step();
    EXPECT_EQ(listener->calls, 2);

    // After clean-up nothing advances.
    a->setCurrentFrameIndex(0);
    a->cleanup();
    step(60);
    EXPECT_EQ(a->getCurrentFrameIndex(), 0);
    EXPECT_EQ(listener->calls, 2);
    a->release();
    listener->release();
}

TEST_F(TzAnimationTest, FrameChangesLandOnTheExpectedTickForAnyFrameRate) {
    // (frames per second, director frames per second); 1/25 s rounds below 0.04 as a float.
    const int cases[][2] = {{12, 60}, {25, 25}, {20, 30}, {7, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + " fps on " + std::to_string(c[1]) + " Hz");
        TzAnimation* a = make(1, 1);
        ASSERT_NE(a, nullptr);
        a->setSpeed(float(c[0]));
        a->onEnter();
        // Covers three seconds, long enough for a small rounding error per tick to add up and
        // shift a frame change.
        for (int k = 1; k <= 3 * c[1]; ++k) {
            engine::Director::shared().stepFrame(1.0 / c[1]);
            // Whole-number arithmetic gives the exact answer. At 7 frames per second on 60 Hz,
            // tick 8 gives 56 / 60 = 0 and tick 9 gives 63 / 60 = 1, so the first change belongs
            // on tick 9.
            ASSERT_EQ(a->getCurrentFrameIndex(), (k * c[0] / c[1]) % 3) << "step " << k;
        }
        a->cleanup();
    }
}

// The usual owner: it holds the only reference and drops it when the animation completes.
class Owner : public engine::Ref {
public:
    void done(engine::Node* node) {
        ++calls;
        // Clean up first, so that no update is still scheduled when the reference goes.
        node->cleanup();
        // This drops the last reference from inside the animation's own completion call, which
        // update() has to survive.
        animation->release();
        animation = nullptr;
    }
    // Holds the reference that the test takes with retain(); null once done() has run.
    TzAnimation* animation = nullptr;
    int calls = 0;
};

TEST_F(TzAnimationTest, CompletionMayReleaseTheAnimation) {
    Owner* owner = new Owner();
    owner->animation = make(1, 7);  // one frame, repeat 1 from the data
    ASSERT_NE(owner->animation, nullptr);
    owner->animation->retain();
    owner->animation->setSelectorOnComplete(owner, callfuncN_selector(Owner::done));
    owner->animation->onEnter();
    // Without the drain the pool would still hold a reference, and the release in done() would not
    // be the last.
    engine::AutoreleasePool::shared().drain();
    const size_t live = engine::Ref::liveObjectCount();
    // The animation completes on step 5, so the remaining steps run after it has been destroyed.
    step(12);  // 1 frame at 12 frames per second: 0.083 s = 5 steps
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(owner->animation, nullptr);
    // Exactly one object is gone, the animation itself; its frame stays with the factory's cache.
    EXPECT_EQ(engine::Ref::liveObjectCount(), live - 1);
    owner->release();
}

TEST_F(TzAnimationTest, RepeatZeroLoopsForEverAndSpeedZeroHolds) {
    TzAnimation* a = make(1, 1);
    ASSERT_NE(a, nullptr);
    Listener* listener = new Listener();
    a->setSelectorOnComplete(listener, callfuncN_selector(Listener::done));
    a->onEnter();
    // 100 steps are 1.667 s, or 20 frames at 12 per second, which leaves index 20 % 3 = 2. With
    // repeat 0 the wrap-arounds do not count as completion.
    step(100);  // 20 frame times
    EXPECT_EQ(a->getCurrentFrameIndex(), 20 % 3);
    EXPECT_EQ(listener->calls, 0);
    EXPECT_FALSE(a->getIsDone());
    // Speed 0 is valid and holds the current frame without finishing the animation.
    a->setSpeed(0);
    step(30);
    EXPECT_EQ(a->getCurrentFrameIndex(), 20 % 3);
    a->cleanup();
    listener->release();
}

TEST_F(TzAnimationTest, HostileSpeedsRepeatsAndFrameTimesStayBounded) {
    // Out-of-range file values are cut, with one line naming the file.
    folder.write("data/ani/30.json", R"({"sheet": "data/ani/fx.json", "speed": 1e300,
        "repeat": 2147483647, "animations": {"1": {"frames": ["f0.png", "f1.png", "f2.png"]}}})");
    testing_support::CapturedLog log;
    TzAnimation* a = make(30, 1);
    ASSERT_NE(a, nullptr);
    // Both the speed and the repeat count are cut on loading, and together they cost a single log
    // line.
    EXPECT_EQ(a->getSpeed(), TzAnimation::kMaxSpeed);
    EXPECT_EQ(a->getRepeatCount(), 1000000);
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_EQ(log.count("data/ani/30.json"), 1) << log.text();

    // However fast it plays and however long a frame lasts, an update ends: (speed, repeat,
    // dt in seconds, frame index after, done).
    struct Case {
        // Speeds are limited by the setter too: 1e30 and infinity act like 1000, so 1/30 s gives
        // frame 33 and index 0, while NaN does not move at all. The repeat limit for files does
        // not apply to the setter: 3 * 2147483647 is about 6.4e9 frames, so at 12 per second 1e6 s
        // (1.2e7 frames) is not done and 1e9 s (1.2e10 frames) is.
        float speed;
        int repeat;
        float dt;
        int index;
        bool done;
    } cases[] = {
        {1e30f, 0, 1.0f / 30, 1000 / 30 % 3, false},
        {std::numeric_limits<float>::infinity(), 0, 1.0f / 30, 1000 / 30 % 3, false},
        {std::nanf(""), 0, 1.0f / 30, 0, false},
        {12, 0, 1e9f, int(std::fmod(12e9, 3)), false},
        {12, 2147483647, 1e6f, 0, false},
        {12, 2147483647, 1e9f, 2, true},
        {12, 2, 1e9f, 2, true},
        {1000, 5, 1e30f, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " fps, repeat " + std::to_string(c.repeat) +
                     ", dt " + std::to_string(c.dt));
        // The cases share one animation, so each starts from frame 0 again.
        a->setCurrentFrameIndex(0);
        a->setSpeed(c.speed);
        a->setRepeatCount(c.repeat);
        // Called directly, without the director, so that a single update can be given any frame
        // time. Its cost must not grow with the number of frames skipped.
        a->update(c.dt);
        EXPECT_EQ(a->getCurrentFrameIndex(), c.index);
        EXPECT_EQ(a->getIsDone(), c.done);
    }
}

TEST_F(TzAnimationTest, AlternativeRectCoversFramesOfDifferentSizes) {
    TzAnimation* uniform = make(1, 1);
    TzAnimation* mixed = make(1, 3);
    ASSERT_TRUE(uniform && mixed);
    EXPECT_TRUE(uniform->getIsUniformFrames());
    // When the frames share one size, the alternative rectangle is simply the current one.
    EXPECT_EQ(uniform->getAlternativeRect(), uniform->getFrameRect());
    EXPECT_FALSE(mixed->getIsUniformFrames());
    mixed->setPosition(10, 0);
    EXPECT_EQ(mixed->getFrameRect(), Rect(6, 0, 8, 16));
    // The union over the frames: f0 covers (6, 0, 8, 16) and the 16 x 16 picture covers (6, 0, 16,
    // 16) from the same anchor. It does not depend on which frame is current.
    EXPECT_EQ(mixed->getAlternativeRect(), Rect(6, 0, 16, 16));
    mixed->setCurrentFrameIndex(1);
    EXPECT_EQ(mixed->getFrameRect(), Rect(6, 0, 16, 16));
    // Points follow the sheet's own density, not the screen's: a 2x sheet is half as large.
    engine::Director::shared().setContentScaleFactor(2);
    EXPECT_EQ(mixed->getFrameRect(), Rect(6, 0, 16, 16));
    mixed->getFrames().front()->getTexture()->setScale(2);
    // The scale divides the anchor as well as the size: x = 10 - 4 / 2 = 8, and 16 x 16 becomes 8
    // x 8.
    EXPECT_EQ(mixed->getFrameRect(), Rect(8, 0, 8, 8));
    // The texture is shared by the frames of the sheet, so its scale is put back.
    mixed->getFrames().front()->getTexture()->setScale(1);
}

TEST_F(TzAnimationPixelTest, DrawsTheCurrentFrameAtItsAnchorTrimmedTintedAndMirrored) {
    TzAnimation* a = make(1, 1);
    TzAnimation* trimmed = make(1, 2);
    TzAnimation* right = make(1, 7);
    TzAnimation* left = make(1, 7);
    ASSERT_TRUE(a && trimmed && right && left);
    // Smoothing would blend colours at the frame edges and break the exact comparisons below.
    for (TzAnimation* x : {a, trimmed, right, left})
        x->getFrames()[0]->getTexture()->setAntiAlias(false);
    a->setPosition(10, 2);
    a->setCurrentFrameIndex(1);
    trimmed->setPosition(30, 0);
    trimmed->setColor(Color4B(255, 0, 255, 255));  // yellow becomes red
    right->setPosition(50, 0);  // anchor (0, 16): the picture lies right of the position
    left->setPosition(50, 20);
    left->setFlipX(true);

    begin(80, 40);
    a->drawEx(engine::Size(80, 40));
    // An empty size does not cull the frame; the other calls pass the real area.
    trimmed->drawEx(engine::Size());
    right->drawEx(engine::Size(80, 40));
    left->drawEx(engine::Size(80, 40));
    const engine::Image image = endAndRead();

    // Frame 1 covers x 6 to 13 and y 2 to 17. Two opposite corners must be green, and the pixels
    // just outside must be black.
    EXPECT_EQ(rgba(pixelUp(image, 6, 2)), rgba(kGreen));
    EXPECT_EQ(rgba(pixelUp(image, 13, 17)), rgba(kGreen));
    EXPECT_EQ(rgba(pixelUp(image, 5, 10)), rgba(kBlack));
    EXPECT_EQ(rgba(pixelUp(image, 14, 10)), rgba(kBlack));
    EXPECT_EQ(rgba(pixelUp(image, 10, 18)), rgba(kBlack));
    // Trimmed: only the bottom half of the picture (26, 0)-(34, 16) has pixels.
    EXPECT_EQ(rgba(pixelUp(image, 27, 3)), rgba(kRed));
    EXPECT_EQ(rgba(pixelUp(image, 27, 12)), rgba(kBlack));
    EXPECT_EQ(rgba(pixelUp(image, 52, 5)), rgba(kRed));
    EXPECT_EQ(rgba(pixelUp(image, 48, 5)), rgba(kBlack));
    EXPECT_EQ(rgba(pixelUp(image, 48, 25)), rgba(kRed));
    EXPECT_EQ(rgba(pixelUp(image, 52, 25)), rgba(kBlack));
    // Mirroring turns the picture about the position: x 50 to 58 becomes 42 to 50.
    EXPECT_EQ(left->getFrameRect(), Rect(42, 20, 8, 16));

    // A frame wholly outside the owner's area is skipped; without textures only the
    // outline of the frame rectangle is drawn.
    begin(80, 40);
    a->setPosition(70, 2);
    // At position 70 the frame covers x 66 to 74, beyond the 40 wide area given here.
    a->drawEx(engine::Size(40, 40));
    trimmed->drawEx(engine::Size(), false);
    const engine::Image second = endAndRead();
    EXPECT_EQ(rgba(pixelUp(second, 70, 10)), rgba(kBlack));
    EXPECT_EQ(rgba(pixelUp(second, 26, 8)), rgba(kMagenta));   // the tint, at the left edge
    // The top edge is at y = 15, so the outline follows the whole picture and not the trimmed
    // half. The next check shows that its inside is left unfilled.
    EXPECT_EQ(rgba(pixelUp(second, 30, 15)), rgba(kMagenta));  // top edge
    EXPECT_EQ(rgba(pixelUp(second, 30, 8)), rgba(kBlack));
}

TEST_F(TzAnimationTest, ForceRemoveUnusedAnimationDropsOnlyFramesNoAnimationHolds) {
    TzAnimationFactory::forceRemoveUnusedAnimation();  // harmless before any use
    TzAnimation* kept = make(1, 1);
    // Nothing keeps this second animation, so f3 loses its user when the pool is drained.
    ASSERT_NE(make(1, 2), nullptr);
    ASSERT_NE(kept, nullptr);
    kept->retain();
    engine::AutoreleasePool::shared().drain();
    TzAnimationFactory* factory = TzAnimationFactory::getSingleton();
    // Three frames from entry 1 and one from entry 2. The cache holds on to f3 even though its
    // animation is gone.
    EXPECT_EQ(factory->getCachedFrameCount(), 4u);
    const std::string key = cachedSheetKey();
    ASSERT_NE(engine::TextureCache::shared().textureForKey(key), nullptr);

    TzAnimationFactory::forceRemoveUnusedAnimation();
    EXPECT_EQ(factory->getCachedFrameCount(), 3u);
    EXPECT_NE(engine::TextureCache::shared().textureForKey(key), nullptr);  // still drawn
    // A request after the sweep still gets the frames that survived it.
    TzAnimation* shared = make(1, 1);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getFrames(), kept->getFrames());

    kept->release();
    // The drain is needed for the animation made just above, which still uses the same frames
    // through the pool.
    engine::AutoreleasePool::shared().drain();
    TzAnimationFactory::forceRemoveUnusedAnimation();
    EXPECT_EQ(factory->getCachedFrameCount(), 0u);
    // With the last frame gone, the sheet's texture leaves the texture cache as well.
    EXPECT_EQ(engine::TextureCache::shared().textureForKey(key), nullptr);

    // The files are read again on the next request.
    ASSERT_NE(make(1, 1), nullptr);
    EXPECT_EQ(factory->getCachedFrameCount(), 3u);
}

}  // namespace

namespace {

// Data files are untrusted: whatever a group list or a sheet holds, a request fails (or
// falls back) without throwing, and the file at fault is named in one line per run.
TEST_F(TzAnimationTest, MalformedFilesAreSkippedWithOneLineNamingThem) {
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // A correct entry, spliced into the cases where only the sheet or its name is wrong.
    const std::string okEntry = R"("animations": {"1": {"frames": ["f0.png"]}})";
    const std::string sheetGroup = R"({"sheet": "data/ani/bad.json", )" + okEntry + "}";
    struct Case {
        const char* name;
        std::string group, sheet;  // sheet: written as data/ani/bad.json when not empty
        // The file the log line must name. For frame names that are not strings it is the sheet,
        // although the names stand in the group list.
        const char* namedFile;
    } cases[] = {
        {"top level an array", "[1, 2]", "", "data/ani/20.json"},
        {"nested past the parser's limit", deep, "", "data/ani/20.json"},
        {"animations a string", R"({"animations": "spin"})", "", "data/ani/20.json"},
        {"entry a string", R"({"animations": {"1": "spin"}})", "", "data/ani/20.json"},
        {"frames a string",
         R"({"sheet": "data/ani/fx.json", "animations": {"1": {"frames": "f0"}}})", "",
         "data/ani/20.json"},
        {"frame names not strings",
         R"({"sheet": "data/ani/fx.json", "animations": {"1": {"frames": [1, {}]}}})", "",
         "data/ani/fx.json"},
        {"sheet a number", R"({"sheet": 5, )" + okEntry + "}", "", "data/ani/20.json"},
        {"sheet frames a string", sheetGroup, R"({"frames": "x", "meta": {"image": "fx.png"}})",
         "data/ani/bad.json"},
        {"sheet meta a string", sheetGroup, R"({"frames": {}, "meta": "fx.png"})",
         "data/ani/bad.json"},
        {"sheet image a list", sheetGroup, R"({"frames": {}, "meta": {"image": ["fx.png"]}})",
         "data/ani/bad.json"},
        {"sheet array entry a string", sheetGroup,
         R"({"frames": ["f0.png"], "meta": {"image": "fx.png"}})", "data/ani/bad.json"},
        {"sheet rectangle a string", sheetGroup,
         R"({"frames": {"f0.png": {"frame": "0 0 8 16"}}, "meta": {"image": "fx.png"}})",
         "data/ani/bad.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same file names, so the factory must drop what it has read, and the
        // once-per-file log memory must be cleared, or later cases would see old data or no line.
        TzAnimationFactory::purgeSingleton();
        engine::forgetLoggedFiles();
        folder.write("data/ani/20.json", c.group);
        if (!c.sheet.empty()) folder.write("data/ani/bad.json", c.sheet);
        testing_support::CapturedLog log;
        EXPECT_EQ(make(20, 1), nullptr);
        EXPECT_EQ(make(20, 1), nullptr);  // asked again: no second line
        // One line in total for the two requests.
        EXPECT_EQ(log.lines(), 1) << log.text();
        EXPECT_EQ(log.count(c.namedFile), 1) << log.text();
    }

    // Values of the wrong kind where a default exists fall back to it.
    folder.write("data/ani/21.json", R"({"sheet": "data/ani/fx2.json", "speed": "fast",
        "anchor": ["a", 1], "repeat": 1.5, "animations": {"1": {"frames": ["f0.png"],
        "altAnchor": {}}}})");
    // The sourceSize here is an array instead of an object, so the picture falls back to the size
    // of the frame, 8 x 16.
    folder.write("data/ani/fx2.json", R"({"frames": {"f0.png": {"frame": {"x": "0", "y": 0,
        "w": 8, "h": 16}, "rotated": "no", "sourceSize": [8, 16]}}, "meta": {"image": "fx.png"}})");
    testing_support::CapturedLog log;
    TzAnimation* fallback = make(21, 1, 1);
    ASSERT_NE(fallback, nullptr);
    // The text "fast" gives the default speed of 10, and the fractional repeat 1.5 gives 0.
    EXPECT_EQ(fallback->getSpeed(), 10.f);
    EXPECT_EQ(fallback->getRepeatCount(), 0);
    fallback->setPosition(50, 50);
    // With no usable anchor the centre (4, 8) applies: x = 50 - 4 = 46 and y = 50 - 8 = 42.
    EXPECT_EQ(fallback->getFrameRect(), Rect(46, 42, 8, 16));  // the picture's centre
    EXPECT_EQ(fallback->getFrames()[0]->getRegion(), Rect(0, 0, 8, 16));
    // Unlike the malformed files above, these fallbacks are silent.
    EXPECT_TRUE(log.text().empty()) << log.text();
}

// The demo's animations (the waiting spinner and the fight effect) must stay loadable.
TEST_F(TzAnimationTest, DemoAnimationsLoad) {
    // Replaces the scratch folder set by SetUp; TearDown purges the path settings in either case.
    TzEngine::TzPath::setDataPath(testing_support::sourcePath("examples/demo").c_str());
    const int ids[][2] = {{9009, 9009}, {9009, 9010}, {9000, 9000}};
    for (const auto& id : ids) {
        SCOPED_TRACE(std::to_string(id[0]) + "/" + std::to_string(id[1]));
        TzAnimation* a = make(id[0], id[1]);
        ASSERT_NE(a, nullptr);
        EXPECT_GT(a->getFrameCount(), 1u);
        // The alternative anchor is requested too, since callers may ask for either one.
        EXPECT_NE(make(id[0], id[1], 1), nullptr);
    }
    // The order matters: the factory lets go of its frames, the drain frees the animations made in
    // the loop, and only then do the demo textures count as unused.
    TzAnimationFactory::purgeSingleton();
    engine::AutoreleasePool::shared().drain();
    engine::TextureCache::shared().removeUnusedTextures();
}

}  // namespace
