/*
 * Exercises the toolkit's base node through whole frames: runtime-class records, one-time init,
 * the check that stops nodes nobody attached, the rules for children, script content, tag paths,
 * touch order, clipping and drawing. The helper classes make a result observable: one flags its
 * destruction, one logs the touches it is offered, and three carry class records. Most tests build
 * a small tree under ui(), let step() run frames and then look at state, because touch order and
 * clip state change with a frame and not with the call that causes them. Factory-made nodes are
 * auto-released, so a test that uses one after a step attaches it or retains it first. Tests that
 * read pixels back use a second fixture on real GL.
 */
#include "ui/Game/src/TzNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Game/src/TzBaseScene.h"
#include "ui/Game/src/TzRoleNode.h"
#include "ui/Game/src/TzRuntimeClass.h"
#include "tests/unit/ui/UiTestFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/actions/ActionInterval.h"
#include "tests/support/HeadlessGL.h"

using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzNode;
using TzEngine::TzRoleNode;
using TzEngine::TzRuntimeClass;

namespace {

// Three records shaped like the scroll box, list box and table: the table-like record names
// TzNode as its base although the class derives from the list-like one.
class BoxLike : public TzNode {
    DECLARE_TZ_CLASS(BoxLike)
};
class ListLike : public BoxLike {
    DECLARE_TZ_CLASS(ListLike)
};
class TableLike : public ListLike {
    DECLARE_TZ_CLASS(TableLike)
};
// The second argument becomes the record's base and is what isKindOfClass climbs through. It is
// written by hand and may differ from the C++ base, as the TableLike line does on purpose.
IMPLEMENT_TZ_CLASS(BoxLike, TzNode)
IMPLEMENT_TZ_CLASS(ListLike, BoxLike)
IMPLEMENT_TZ_CLASS(TableLike, TzNode)

// Auto-released and initialised, as the widgets' factories make them.
template <typename T>
T* make() {
    // The caller gets a borrowed pointer: with the autorelease pending, the node lasts past the
    // next pool drain only if something retains it or takes it as a child.
    T* node = new T();
    node->autorelease();
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and does not compile
    // in a function that returns T*.
    EXPECT_TRUE(node->init());
    return node;
}

// Flags its destruction.
class ProbeNode : public TzNode {
public:
    // The destructor writes through this pointer, so the flag has to outlive the node, including a
    // node that is freed only when the scene is torn down.
    explicit ProbeNode(bool* destroyed) : m_destroyed(destroyed) {}
    ~ProbeNode() override { *m_destroyed = true; }
    static ProbeNode* create(bool* destroyed) {
        ProbeNode* node = new ProbeNode(destroyed);
        node->autorelease();
        node->init();
        return node;
    }
    // Counts calls that arrive through virtual dispatch. A size set by TzNode without going
    // through the virtual setter leaves it unchanged, which is how the init test tells the two
    // apart.
    int contentSizeOverrides = 0;
    void setContentSize(const Size& size) override {
        ++contentSizeOverrides;
        TzNode::setContentSize(size);
    }

private:
    bool* m_destroyed;
};

// A widget of the touch model: a standard delegate of priority -128 that logs every touch
// it is offered ("name") and claims those inside its content rectangle ("name*"), unless
// its clip state excludes them.
class ClaimWidget : public TzNode {
public:
    // The frame is in the parent's coordinates: its origin becomes the position and its size the
    // content size. Name and log are filled in before touches are enabled, since touchesBegan uses
    // m_log without a null check. The log belongs to the test and has to outlive every tap.
    static ClaimWidget* create(std::string name, std::vector<std::string>* log, const Rect& frame) {
        ClaimWidget* widget = make<ClaimWidget>();
        widget->m_name = std::move(name);
        widget->m_log = log;
        widget->setPosition(frame.origin);
        widget->setContentSize(frame.size);
        widget->setIsTouchEnabled(true);
        return widget;
    }
    void registerWithTouchDispatcher() override {
        engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
    }
    void touchesBegan(engine::TouchSet* touches) override {
        engine::Touch* touch = touches->anyObject();
        // The clip test takes the touch's world location and comes before the rectangle test, so a
        // touch on the widget but outside its clip is logged as clipped and stays in the set for
        // the widgets below.
        if (!isTouchInsideClip(touch->getLocation())) {
            m_log->push_back(m_name + " clipped");
            return;
        }
        // In node space the widget's own rectangle starts at (0, 0) wherever its parents stand, so
        // the content size alone describes it.
        const Point local = convertToNodeSpace(touch->getLocation());
        const Size& size = getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) {
            m_log->push_back(m_name + "*");
            // Removing the touch from the set is the claim. With a single finger the set is then
            // empty, and the tests expect no later widget to log that touch.
            touches->removeObject(touch);
        } else {
            m_log->push_back(m_name);
        }
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

// Inheriting the constructors lets the pixel fixture below hand its choice of graphics through to
// UiTest.
class TzNodeTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    // Outlives the scene, which TearDown frees with the probes still on it.
    bool destroyed = false;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzNodePixelTest : public TzNodeTest {
protected:
    TzNodePixelTest() : TzNodeTest(testing_support::Graphics::GL) {}
};

// TableLike derives from ListLike in C++, yet its record names TzNode, so the climb goes from
// TableLike straight to TzNode and never meets the list or box records. ListLike climbs through
// BoxLike to TzNode and matches all three. A null record matches nothing, even though the climb
// ends at a null base.
TEST_F(TzNodeTest, KindOfFollowsTheRecordChainNotTheCxxBases) {
    TzNode* plain = TzNode::node();
    BoxLike* box = make<BoxLike>();
    ListLike* list = make<ListLike>();
    TableLike* table = make<TableLike>();
    const TzRuntimeClass* node = &TzNode::classTzNode;
    const TzRuntimeClass* boxRecord = &BoxLike::classBoxLike;
    const TzRuntimeClass* listRecord = &ListLike::classListLike;
    struct Case {
        const TzNode* node;
        const TzRuntimeClass* record;
        bool expected;
    } cases[] = {
        {plain, node, true},        {plain, boxRecord, false},
        {box, node, true},          {box, boxRecord, true},
        {box, listRecord, false},   {list, boxRecord, true},
        {list, node, true},         {list, listRecord, true},
        {list, nullptr, false},     {table, &TableLike::classTableLike, true},
        {table, node, true},        {table, boxRecord, false},
        {table, listRecord, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->isKindOfClass(c.record), c.expected)
            << c.node->getRuntimeClass()->m_lpszClassName << " kind of "
            << (c.record ? c.record->m_lpszClassName : "null");
    }
    EXPECT_STREQ(table->getRuntimeClass()->m_lpszClassName, "TableLike");
    // The size has to be that of the most derived class, so a record wrongly inherited from
    // ListLike would show up in the name check above or in the base-class cases.
    EXPECT_EQ(table->getRuntimeClass()->m_nObjectSize, static_cast<int>(sizeof(TableLike)));
    EXPECT_EQ(TzNode::classTzNode.m_pBaseClass, nullptr);
    const TzRuntimeClass* role = TzRoleNode::node()->getRuntimeClass();
    EXPECT_STREQ(role->m_lpszClassName, "TzRoleNode");
    EXPECT_EQ(role->m_pBaseClass, node);
}

// Needs no fixture, as it walks static records from pFirstClass to the null that ends the list.
// Only membership is checked, so the order in which the records were linked does not matter.
// TzNode is missing from the list although other records name it as their base.
TEST(TzRuntimeClassTest, RegistryHoldsDerivedRecordsButNotTzNode) {
    std::vector<const TzRuntimeClass*> seen;
    for (const TzRuntimeClass* r = TzRuntimeClass::pFirstClass; r; r = r->m_pNextClass)
        seen.push_back(r);
    auto has = [&](const TzRuntimeClass* r) {
        return std::find(seen.begin(), seen.end(), r) != seen.end();
    };
    EXPECT_TRUE(has(&BoxLike::classBoxLike));
    EXPECT_TRUE(has(&ListLike::classListLike));
    EXPECT_TRUE(has(&TableLike::classTableLike));
    EXPECT_FALSE(has(&TzNode::classTzNode));
}

// Frames drawn while nothing changes are skipped; the touch order of the last drawn frame
// holds meanwhile.
TEST_F(TzNodeTest, TapsOnAStillScreenReachTheWidgetOnTop) {
    using tz_ui_test::TapProbe;
    // The front probe covers 50 to 150 on both axes, inside the back one's 0 to 200. A tap at
    // (100, 100) therefore lies on both and should count for the front alone, while (20, 20) lies
    // on the back one only.
    TapProbe* back = TapProbe::create(Rect(0, 0, 200, 200));
    TapProbe* front = TapProbe::create(Rect(50, 50, 100, 100));
    ui()->addChild(back);
    ui()->addChild(front);
    // Lets the new nodes be drawn and the screen settle before the frame count is taken; otherwise
    // their first frames would count as redraws of a still screen.
    step(5);
    engine::NullRenderer* null = engine::NullRenderer::current();
    ASSERT_NE(null, nullptr);
    const unsigned drawn = null->frameCount();
    step(10);
    EXPECT_EQ(null->frameCount(), drawn) << "a still screen draws nothing";

    tap(Point(100, 100));
    step(10);
    tap(Point(20, 20));
    step(10);
    EXPECT_EQ(front->taps, 1);
    EXPECT_EQ(back->taps, 1);

    // Hiding the front probe changes the screen, so a new frame is drawn and the touch order is
    // rebuilt without it. The same tap at (100, 100) then reaches the back probe, whose count goes
    // from 1 to 2.
    front->setIsVisible(false);
    step(10);
    tap(Point(100, 100));
    EXPECT_EQ(front->taps, 1);
    EXPECT_EQ(back->taps, 2);
}

// The factory has already run init, so the zero count shows that the window size of 800 x 480 was
// set without calling the subclass's setContentSize. This matters to widgets whose override
// expects members that are not set up yet.
TEST_F(TzNodeTest, InitRunsOnceAndSizesToTheWindowWithoutOverrides) {
    ProbeNode* node = ProbeNode::create(&destroyed);
    EXPECT_EQ(node->contentSizeOverrides, 0);
    EXPECT_EQ(node->getContentSize(), Size(800, 480));
    EXPECT_TRUE(node->getIsRelativeAnchorPoint());
    EXPECT_EQ(node->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(node->getPosition(), Point(0, 0));

    // Values unlike the defaults, so that a second init which reset the node would be noticed. It
    // has to return false and leave both alone.
    node->setContentSize(Size(10, 10));
    node->setPosition(5, 6);
    EXPECT_FALSE(node->init());
    EXPECT_EQ(node->getContentSize(), Size(10, 10));
    EXPECT_EQ(node->getPosition(), Point(5, 6));
}

TEST_F(TzNodeTest, UnattachedNodeIsStoppedAtTheNextTick) {
    ProbeNode* node = ProbeNode::create(&destroyed);
    node->runAction(engine::MoveBy::create(1, Point(300, 0)));
    // Keeps the node alive past the pool drain, so that its actions and position can still be read
    // after the check has stopped it.
    node->retain();
    step();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Read after the stop rather than assumed to be zero, so the test holds whether or not the
    // action moved the node during the tick that stopped it. What counts is that five more frames
    // leave it there.
    const Point stoppedAt = node->getPosition();
    step(5);
    EXPECT_EQ(node->getPosition(), stoppedAt);
    EXPECT_FALSE(destroyed);
    node->release();
    EXPECT_TRUE(destroyed);
}

// Makes a node with a running action on its first tick (inside the scheduler's tick).
struct NodeMaker : engine::Ref {
    // Unschedules itself in its first call; a second call would overwrite made and lose the
    // retained node. The retain keeps that node readable after the frame in which it was made.
    void make(float) {
        made = ProbeNode::create(&destroyed);
        made->runAction(engine::MoveBy::create(1, Point(300, 0)));
        made->retain();
        engine::Director::shared().getScheduler()->unscheduleSelector(
            schedule_selector(NodeMaker::make), this);
    }
    ProbeNode* made = nullptr;
    bool destroyed = false;
};

// Nodes 0 and 2 stay unattached and lose their action in the first tick, while node 1, attached
// between them, keeps it. The mix shows that one checked node does not decide the fate of its
// neighbours. The fourth node is made while that tick runs, so its turn comes one tick later.
TEST_F(TzNodeTest, EachNodeIsCheckedAtTheFirstTickAfterItWasMade) {
    bool destroyedNodes[3] = {};
    ProbeNode* nodes[3];
    for (int i = 0; i < 3; ++i) {
        nodes[i] = ProbeNode::create(&destroyedNodes[i]);
        nodes[i]->runAction(engine::MoveBy::create(1, Point(300, 0)));
        nodes[i]->retain();
    }
    ui()->addChild(nodes[1]);
    auto* maker = new NodeMaker();
    engine::Director::shared().getScheduler()->scheduleSelector(schedule_selector(NodeMaker::make),
                                                                maker, 0, false);

    step();  // checks the three; the maker's node is made during this tick
    EXPECT_EQ(nodes[0]->numberOfRunningActions(), 0u);
    EXPECT_EQ(nodes[1]->numberOfRunningActions(), 1u);
    EXPECT_EQ(nodes[2]->numberOfRunningActions(), 0u);
    ASSERT_TRUE(maker->made);
    EXPECT_EQ(maker->made->numberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(maker->made->numberOfRunningActions(), 0u);
    // Takes away the parent's reference to node 1, so that the release in the loop below can be
    // the last one and its flag gets set.
    nodes[1]->removeFromParentAndCleanup(true);
    // Released before the maker, because the node's destructor writes to a flag that is a member
    // of the maker.
    maker->made->release();
    maker->release();
    for (ProbeNode* node : nodes) node->release();
    step();  // before the flags go out of scope
    EXPECT_TRUE(std::all_of(std::begin(destroyedNodes), std::end(destroyedNodes),
                            [](bool d) { return d; }));
}

TEST_F(TzNodeTest, UnattachedNodeIsFreedWhenThePoolDrains) {
    ProbeNode::create(&destroyed)->runAction(engine::MoveBy::create(1, Point(300, 0)));
    step();  // the creation's autorelease and the check's reference both go in this frame
    EXPECT_TRUE(destroyed);
}

// Attaching before the next tick is enough, even though the action was started while the node had
// no parent. The action lasts one second, or 30 frames, so 15 frames cover half of the 300 points,
// 150, and 15 more the rest. The tolerance allows for summed float time steps.
TEST_F(TzNodeTest, NodeAttachedInTheSameFrameKeepsItsAction) {
    ProbeNode* node = ProbeNode::create(&destroyed);
    node->runAction(engine::MoveBy::create(1, Point(300, 0)));
    ui()->addChild(node);
    step(15);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_NEAR(node->getPosition().x, 150, 1e-3);
    step(15);
    EXPECT_NEAR(node->getPosition().x, 300, 1e-3);
}

TEST_F(TzNodeTest, KeptNodeSurvivesTheCheck) {
    ProbeNode* node = ProbeNode::create(&destroyed);
    node->retain();
    // Takes the node out of the check, which would otherwise stop its action at the next tick. The
    // retain before it is needed as well: it keeps the node past the pool drain, as there is no
    // parent to hold it. Three frames of a 30-frame move by 300 then give 30 points.
    node->undoCleanupIfNotBeAdded();
    node->runAction(engine::MoveBy::create(1, Point(300, 0)));
    step(3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_NEAR(node->getPosition().x, 30, 1e-3);
    // The node is still used after this release, so the test counts on the running action holding
    // it. Stopping the action then lets it go, and the flag is set within the next step.
    node->release();
    node->stopAllActions();
    step();
    EXPECT_TRUE(destroyed);
}

// A plain engine node is refused by each addChild overload, silently and without gaining a parent.
// The call through an engine::Node pointer shows that the refusal is virtual, so engine code that
// knows only the base class cannot slip such a child in.
TEST_F(TzNodeTest, OnlyToolkitNodesBecomeChildren) {
    TzNode* parent = TzNode::node();
    ui()->addChild(parent);
    engine::Node* plain = engine::Node::create();
    engine::Node* asEngineNode = parent;
    parent->addChild(plain);
    parent->addChild(plain, 1);
    parent->addChild(plain, 1, 2);
    asEngineNode->addChild(plain, 3, 4);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(plain->getParent(), nullptr);

    TzNode* child = TzNode::node();
    // The tag is set before the two-argument addChild, which has to keep it: the child is
    // afterwards found under 7 with z order 5.
    child->setTag(7);
    parent->addChild(child, 5);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getTag(), 7);
    EXPECT_EQ(child->getZOrder(), 5);
    EXPECT_TRUE(parent->m_bChildrenDirty);
    EXPECT_EQ(parent->getChildByTag(7), child);
    // The flag moves down one level per frame: the UI node marks `parent` again after
    // `parent` cleared it.
    step(2);
    EXPECT_FALSE(parent->m_bChildrenDirty);

    parent->removeChildByTag(7, true);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(TzNodeTest, ScriptContentIsCopiedAndKeptOnEmptyInput) {
    TzNode* node = TzNode::node();
    // Starts from a non-null pointer that is never dereferenced and a non-zero size, so the test
    // can tell that the getter writes both outputs when there is no content.
    void* data = reinterpret_cast<void*>(1);
    unsigned size = 9;
    node->getScriptContent(&data, size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);

    // The zero byte in the middle shows that the given length, not a terminator, sets how much is
    // copied. Changing the first byte afterwards shows that the node has its own copy. A null
    // pointer with a length of 5 and a valid pointer with a length of 0 both leave the stored
    // three bytes in place.
    char blob[] = {'a', '\0', 'b'};
    node->setScriptContent(blob, 3);
    blob[0] = 'z';
    node->setScriptContent(nullptr, 5);
    node->setScriptContent(blob, 0);
    node->getScriptContent(&data, size);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::string(static_cast<char*>(data), 3), std::string("a\0b", 3));
}

// Below the UI node the path leaves out that node and everything above it, so the leaf gives
// "7-3". On a branch that hangs directly from the scene there is no UI node to stop at, and the
// scene's tag leads: "9-5-4". A node without a parent gives its own tag, and null or the UI node
// itself gives an empty string.
TEST_F(TzNodeTest, UIlistJoinsTagsDownFromTheUINode) {
    scene->setTag(9);
    TzNode* layer = TzNode::node();
    TzNode* leaf = TzNode::node();
    ui()->addChild(layer, 0, 7);
    layer->addChild(leaf, 0, 3);

    TzNode* onScene = TzNode::node();
    TzNode* belowOnScene = TzNode::node();
    scene->addChild(onScene, 0, 5);
    onScene->addChild(belowOnScene, 0, 4);

    TzNode* loose = TzNode::node();
    loose->setTag(12);

    struct Case {
        TzNode* node;
        const char* expected;
    } cases[] = {
        {nullptr, ""},           {ui(), ""},    {layer, "7"}, {leaf, "7-3"}, {onScene, "9-5"},
        {belowOnScene, "9-5-4"}, {loose, "12"},
    };
    for (const Case& c : cases) EXPECT_EQ(TzNode::getUIlist(c.node), c.expected) << c.expected;
}

TEST_F(TzNodeTest, TopMostWidgetIsOfferedTouchesFirst) {
    std::vector<std::string> log;
    ClaimWidget* lower = ClaimWidget::create("lower", &log, Rect(0, 0, 100, 100));
    ClaimWidget* upper = ClaimWidget::create("upper", &log, Rect(50, 0, 100, 100));
    ui()->addChild(lower);
    ui()->addChild(upper);
    step();  // the frame's reports order the delegates

    // The widgets overlap from x = 50 to 100. At x = 75 the upper one claims the touch and the
    // lower one is never asked; at x = 25 the upper one is asked first, misses, and the lower one
    // claims it.
    tap(Point(75, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"upper*"}));
    log.clear();
    tap(Point(25, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"upper", "lower*"}));

    // Moves lower from z 0 to 1, above upper. The step that follows is needed, because the
    // delegates are ordered by a frame's reports and not by reorderChild itself.
    ui()->reorderChild(lower, 1);
    step();
    log.clear();
    tap(Point(75, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"lower*"}));

    // A hidden widget stays registered but no longer reports, so the visible one moves
    // ahead of it.
    lower->setIsVisible(false);
    step();
    log.clear();
    tap(Point(75, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"upper*"}));
}

// A child is drawn over its parent and is therefore asked first. At (25, 25) the child claims the
// touch; (150, 150) misses its 50 x 50 area, so the child logs the offer and the parent, 200 x
// 200, claims it.
TEST_F(TzNodeTest, ChildIsOfferedTouchesBeforeItsParent) {
    std::vector<std::string> log;
    ClaimWidget* parent = ClaimWidget::create("parent", &log, Rect(0, 0, 200, 200));
    ClaimWidget* child = ClaimWidget::create("child", &log, Rect(0, 0, 50, 50));
    parent->addChild(child);
    ui()->addChild(parent);
    step();

    tap(Point(25, 25));
    EXPECT_EQ(log, (std::vector<std::string>{"child*"}));
    log.clear();
    tap(Point(150, 150));
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent*"}));
}

// The chain is viewport, content, item. With the clip set on the viewport, the first frame brings
// it to the content and the second to the item, the rectangle arriving unchanged at each level. A
// touch test that relies on the clip is therefore good only after as many frames as there are
// levels below the viewport.
TEST_F(TzNodeTest, ClipStateFlowsDownOneLevelPerFrame) {
    std::vector<std::string> log;
    TzNode* viewport = TzNode::node();
    TzNode* content = TzNode::node();
    // Covers the whole window and is added before the viewport, so it lies underneath and receives
    // whatever the item passes up.
    ClaimWidget* lower = ClaimWidget::create("lower", &log, Rect(0, 0, 800, 480));
    ClaimWidget* item = ClaimWidget::create("item", &log, Rect(0, 0, 400, 100));
    content->addChild(item);
    viewport->addChild(content);
    ui()->addChild(lower);
    ui()->addChild(viewport);
    viewport->m_bClip = true;
    viewport->m_clipRect = Rect(0, 0, 200, 100);

    step();
    EXPECT_TRUE(content->m_bClip);
    EXPECT_EQ(content->m_clipRect, Rect(0, 0, 200, 100));
    EXPECT_FALSE(item->m_bClip);
    step();
    EXPECT_TRUE(item->m_bClip);
    EXPECT_EQ(item->m_clipRect, Rect(0, 0, 200, 100));

    // On the item but outside the viewport: ignored, the widget below takes it.
    tap(Point(300, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"item clipped", "lower*"}));
    log.clear();
    tap(Point(150, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"item*"}));
}

// Pixel of world point (x, y) in a read-back image (rows top to bottom, 480 rows).
const uint8_t* pixel(const engine::Image& image, int x, int y) {
    // World y grows upwards while image rows run downwards, so world y 0 is row 479 and world y 40
    // is row 439.
    return image.pixelAt(x, image.height() - 1 - y);
}

TEST_F(TzNodePixelTest, BackgroundColourFillsTheContentRectangleUnlessTransparent) {
    TzNode* node = TzNode::node();
    node->setContentSize(Size(100, 50));
    node->setPosition(10, 20);
    ui()->addChild(node);

    // Full red with zero alpha: nothing may be drawn, so the red channel at a point inside the
    // rectangle has to stay 0.
    node->setBackgroundColor(engine::Color4B(255, 0, 0, 0));
    step();
    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    EXPECT_EQ(pixel(image, 50, 40)[0], 0);

    node->setBackgroundColor(engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(node->getBackgroundColor(), engine::Color4B(255, 0, 0, 255));
    step();
    ASSERT_TRUE(renderer->readPixels(image));
    // The node covers x 10 to 110 and y 20 to 70. Three probes lie inside, two of them close to
    // opposite corners, and four lie two points outside, one beyond each edge, so a rectangle that
    // is shifted or has the wrong size fails at least one of them.
    struct Probe {
        int x, y;
        bool red;
    } probes[] = {{11, 21, true},   {108, 68, true}, {60, 45, true}, {8, 40, false},
                  {112, 40, false}, {50, 18, false}, {50, 72, false}};
    for (const Probe& p : probes) {
        const uint8_t* px = pixel(image, p.x, p.y);
        EXPECT_EQ(px[0], p.red ? 255 : 0) << p.x << "," << p.y;
        EXPECT_EQ(px[1], 0) << p.x << "," << p.y;
    }
}

}  // namespace

namespace {

// Opacity and tint multiply what a node and its children draw: a half-opaque window over a
// colour shows the colour through the window and through its content.
TEST_F(TzNodePixelTest, OpacityAndTintReachTheChildren) {
    using engine::Color4B;
    auto box = [](const Rect& r, Color4B colour) {
        TzNode* node = TzNode::node();
        node->setContentSize(r.size);
        node->setPosition(r.origin);
        node->setBackgroundColor(colour);
        return node;
    };
    // The opaque blue backdrop is added first, so it is drawn beneath the window and shows
    // wherever the window lets it through.
    ui()->addChild(box(Rect(0, 0, 800, 480), Color4B(0, 0, 255, 255)));
    TzNode* window = box(Rect(100, 100, 200, 100), Color4B(255, 255, 255, 255));
    // The position is relative to the window, so this box covers world 110 to 130 on both axes.
    // The probe at (120, 120) hits it, while (250, 150) hits the window alone.
    window->addChild(box(Rect(10, 10, 20, 20), Color4B(255, 0, 0, 255)));
    ui()->addChild(window);
    // Allows each colour channel to be off by 2, for rounding in the blend, and does not compare
    // alpha.
    auto near = [](Color4B a, Color4B b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    // At opacity 128 the window turns blue into about (128, 128, 255), and the red content, also
    // half opaque, blends over that result: half of 255 plus half of 128 gives red 191, half of
    // 128 gives green 64. In the last case the green tint multiplies channel by channel, so white
    // becomes green and red becomes black.
    const struct {
        uint8_t opacity;
        Color4B tint, window, content;
    } cases[] = {
        {255, Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 255), Color4B(255, 0, 0, 255)},
        // Half white over blue, then half red over that.
        {128, Color4B(255, 255, 255, 255), Color4B(128, 128, 255, 255), Color4B(191, 64, 128, 255)},
        {0, Color4B(255, 255, 255, 255), Color4B(0, 0, 255, 255), Color4B(0, 0, 255, 255)},
        {255, Color4B(0, 255, 0, 7), Color4B(0, 255, 0, 255), Color4B(0, 0, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("opacity " + std::to_string(c.opacity));
        window->setOpacity(c.opacity);
        window->setTint(c.tint);
        EXPECT_EQ(window->getTint().a, 255);  // the tint's alpha is no opacity
        step();
        EXPECT_PRED2(near, at(250, 150), c.window);
        EXPECT_PRED2(near, at(120, 120), c.content);
        EXPECT_EQ(at(50, 50), Color4B(0, 0, 255, 255));  // beside the window: untouched
    }
    // Scripts pass a float, which is rounded to the nearest whole number and limited to 0 to 255:
    // 127.6 gives 128 and 300 gives 255. NaN is listed because it compares false with both limits,
    // so a plain clamp would pass it on; the expected result is 0.
    const struct {
        float given;
        int kept;
    } clamps[] = {{-5, 0}, {0.4f, 0}, {127.6f, 128}, {300, 255}, {NAN, 0}, {INFINITY, 255}};
    for (const auto& c : clamps) {
        window->setOpacityFromScript(c.given);
        EXPECT_EQ(window->getOpacity(), c.kept) << c.given;
    }
}

TEST_F(TzNodeTest, ZOrderMovesANodeAmongItsSiblings) {
    TzNode* parent = TzNode::node();
    ui()->addChild(parent);
    TzNode *a = TzNode::node(), *b = TzNode::node(), *c = TzNode::node();
    parent->addChild(a);
    parent->addChild(b);
    c->setZOrder(-1);  // not yet added: the z it is added with
    parent->addChild(c);
    // Spells the children in list order, lowest z first.
    auto order = [&] {
        std::string out;
        for (unsigned i = 0; i < parent->getChildren()->count(); ++i) {
            auto* child = parent->getChildren()->objectAtIndex(i);
            out += child == a ? "a" : child == b ? "b" : "c";
        }
        return out;
    };
    EXPECT_EQ(order(), "cab");
    a->setZOrder(5);
    EXPECT_EQ(order(), "cba");
    EXPECT_EQ(a->getZOrder(), 5);
    // Now a and c both have z 5. The node whose z was set last goes behind its equals in the list,
    // so the order becomes b, a, c.
    c->setZOrder(5);
    EXPECT_EQ(order(), "bac");
}

}  // namespace
