/*
 * Drives a scrolling list with simulated touches, direct calls and script handlers, and checks
 * item positions, the selection and the reports that come out. SetUp() builds the list; a test
 * that wants reports attaches `recorder` or script handlers itself. Touch points are in world
 * coordinates while item positions are in the list's own space, where 100 is the viewport's top,
 * world y 200. step() advances frames, which glides need to run their course.
 */
#include "ui/Game/src/TzListBox.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "engine/base/Array.h"
#include "engine/input/InputQueue.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"

using engine::Color4B;
using engine::Point;
using engine::Size;
using TzEngine::TzListBox;
using TzEngine::TzNode;

namespace {

TzNode* item(float height, const Color4B& colour = Color4B()) {
    TzNode* node = TzNode::node();
    node->setContentSize(Size(200, height));
    node->setBackgroundColor(colour);
    return node;
}

// Writes the three callbacks into one vector, so a test can compare their order across kinds and
// not just their presence.
class Recorder : public TzEngine::TzListBoxDelegate {
public:
    void onItemSelected(TzListBox*, TzNode* node, unsigned index) override {
        events.push_back("sel " + std::to_string(index) + " tag " + std::to_string(node->getTag()));
    }
    void onItemUnSelected(TzListBox*, TzNode* node, unsigned index) override {
        events.push_back("unsel " + std::to_string(index) + " tag " +
                         std::to_string(node->getTag()));
    }
    void onScrollToEnd(TzListBox*) override { events.push_back("end"); }
    std::vector<std::string> events;
};

// A list of 200 x 100 points with its bottom-left corner at world (100, 100), holding
// items 50, 80 and 30 points high.
class TzListBoxTest : public tz_ui_test::ScriptedUiTest {
protected:
    using ScriptedUiTest::ScriptedUiTest;

    // Frames after which a glide must be over: the end-of-list test reads an offset of exactly 60
    // after this many.
    static constexpr int kGlideFrames = 11;

    void SetUp() override {
        ScriptedUiTest::SetUp();
        // A skip in the base SetUp() returns from that function only, so without this check the
        // rest would run on a fixture that is not ready.
        if (IsSkipped()) return;
        useDemoData();
        list = TzListBox::boxWithWidthHeight(200, 100);
        ASSERT_NE(list, nullptr);
        list->setPosition(100, 100);
        ui()->addChild(list);
        // The heights add up to 160 against a viewport of 100, leaving 60 points to scroll; the
        // drag tests depend on that sum.
        list->addItem(item(50, Color4B(200, 40, 40, 255)));
        list->addItem(item(80, Color4B(40, 160, 60, 255)));
        list->addItem(item(30, Color4B(40, 60, 200, 255)));
        step();
    }

    TzNode* at(unsigned index) const {
        return static_cast<TzNode*>(list->getItems()->objectAtIndex(index));
    }
    // Top edges and tags of the items, in order.
    std::vector<float> tops() const {
        // Items are anchored at their top-left corner, (0, 1), which makes position y the top
        // edge.
        std::vector<float> result;
        for (unsigned i = 0; i < list->itemCount(); ++i) result.push_back(at(i)->getPosition().y);
        return result;
    }
    std::vector<int> tags() const {
        std::vector<int> result;
        for (unsigned i = 0; i < list->itemCount(); ++i) result.push_back(at(i)->getTag());
        return result;
    }

    TzListBox* list = nullptr;
    Recorder recorder;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzListBoxPixelTest : public TzListBoxTest {
protected:
    TzListBoxPixelTest() : TzListBoxTest(testing_support::Graphics::GL) {}
};

// Stacking starts at the viewport's top and subtracts heights: 100, then 100 - 50 = 50, then 50 -
// 80 = -30. A top below 0 lies out of view until the list scrolls.
TEST_F(TzListBoxTest, ItemsStackDownwardsAndTheContentFollowsThem) {
    EXPECT_TRUE(list->isKindOfClass(&TzEngine::TzScrollBox::classTzScrollBox));
    EXPECT_FALSE(list->getScrollHorizontal());
    EXPECT_EQ(list->itemCount(), 3u);
    EXPECT_EQ(tops(), (std::vector<float>{100, 50, -30}));
    EXPECT_EQ(tags(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(at(0)->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(at(0)->getParent(), list->getContainer());
    EXPECT_EQ(list->getContentSize(), Size(200, 160));

    // An insert at the front moves the others down by its 20 points and renumbers their tags, so a
    // tag is no lasting identity for an item.
    TzNode* first = item(20);
    list->insertItemAtIndex(first, 0);
    EXPECT_EQ(at(0), first);
    EXPECT_EQ(tops(), (std::vector<float>{100, 80, 30, -50}));
    EXPECT_EQ(tags(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list->getContentSize(), Size(200, 180));

    // Beyond the end: nothing is inserted.
    list->insertItemAtIndex(item(10), 9);
    EXPECT_EQ(list->itemCount(), 4u);

    list->removeItem(at(2));  // the 80-point item
    EXPECT_EQ(tops(), (std::vector<float>{100, 80, 30}));
    EXPECT_EQ(tags(), (std::vector<int>{0, 1, 2}));
    // Index 7 is past the end and changes nothing; index 0 takes out the 20-point item. The
    // remaining 50 + 30 = 80 points are less than the viewport, yet the height stays at 180. Only
    // emptying the list, below, brings it back to 100.
    list->removeItemAtIndex(7);
    list->removeItemAtIndex(0);
    EXPECT_EQ(tops(), (std::vector<float>{100, 50}));
    EXPECT_EQ(list->getContentSize(), Size(200, 180)) << "the rest fit: the height is kept";

    list->setSelectItem(1);
    list->removeAllItems();
    EXPECT_EQ(list->itemCount(), 0u);
    EXPECT_EQ(list->getChildren()->count(), 0u);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    EXPECT_EQ(list->getContentSize(), Size(200, 100));
}

TEST_F(TzListBoxTest, TapsSelectReportingThePreviousItemFirst) {
    list->setDelegate(&recorder);
    tap(Point(150, 180));  // inside item 0 (world 150..200)
    EXPECT_EQ(list->getSelectedItem(), at(0));
    tap(Point(150, 120));  // inside item 1
    EXPECT_EQ(list->getSelectedItem(), at(1));
    // This tap is not swallowed: it reports an unselect and a select for the same item, and
    // listeners must expect that pair.
    tap(Point(150, 120));  // the selected item again
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"sel 0 tag 0", "unsel 0 tag 0", "sel 1 tag 1",
                                        "unsel 1 tag 1", "sel 1 tag 1"}));

    // A tap outside the viewport neither selects nor unselects.
    recorder.events.clear();
    // World y 90 lies within item 1, which spans 70..150, but below the viewport's edge at 100, so
    // it is the viewport that rejects the tap.
    tap(Point(150, 90));
    EXPECT_TRUE(recorder.events.empty());

    // setSelectItem reports the new item only; out of range clears without reports.
    list->setSelectItem(2);
    EXPECT_EQ(list->getSelectedItem(), at(2));
    list->setSelectItem(5);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"sel 2 tag 2"}));

    // Removing the selected item clears the selection.
    list->setSelectItem(0);
    list->removeItemAtIndex(0);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
}

TEST_F(TzListBoxTest, ASmallDragStillSelectsALongerOneDoesNot) {
    list->setDelegate(&recorder);
    // The content moves 10 points up with the finger: still a tap, found where the
    // finger lifts (item 0 now spans world 160..210).
    began(Point(150, 150));
    moved(Point(150, 160));
    // The starting y of 150 would now fall in item 1 (80..160), so getting item 0 proves that the
    // lift point counts. The second drag below travels 11 points, one more than this one, and is
    // no tap.
    ended(Point(150, 195));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"sel 0 tag 0"}));

    list->setOffset(Point(0, 0));
    step(kGlideFrames);
    recorder.events.clear();
    began(Point(150, 150));
    moved(Point(150, 161));
    ended(Point(150, 161));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(list->getSelectedItem(), at(0)) << "unchanged";
}

// Dragging from 110 to 190 scrolls 80 = 60 + 20 points and stays silent; 191 crosses the limit.
// The moves after it go out, back and out again to show that the report is not repeated within a
// drag.
TEST_F(TzListBoxTest, PullingPastTheEndReportsOncePerDrag) {
    list->setDelegate(&recorder);
    // The content is 160 high in a 100-point viewport: the end is 60 points down, and
    // the report needs more than 20 points beyond it.
    began(Point(150, 110));
    moved(Point(150, 150));
    moved(Point(150, 190));
    EXPECT_TRUE(recorder.events.empty()) << "exactly 20 points past the end";
    moved(Point(150, 191));
    moved(Point(150, 230));
    moved(Point(150, 195));
    moved(Point(150, 240));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"end"}));
    ended(Point(150, 240));
    step(kGlideFrames);
    EXPECT_EQ(list->getOffset(), Point(0, 60)) << "glided back to the end";

    // A new drag may report again.
    began(Point(150, 110));
    moved(Point(150, 140));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"end", "end"}));
    ended(Point(150, 140));
}

// Three points of travel would pass as a tap if a listener were attached. With none the release
// starts a coast instead, and the 40 extra frames rule out a late selection.
TEST_F(TzListBoxTest, WithoutListenersATapSelectsNothingAndTheListCoasts) {
    began(Point(150, 150));
    moved(Point(150, 153));
    engine::InputQueue::shared().touchEnded(1, toView(Point(150, 153)));
    step();
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    const float released = list->getOffset().y;
    step();
    EXPECT_GT(list->getOffset().y, released) << "coasting on after release";
    step(40);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
}

// Handlers are script functions that append their arguments to the global `seq`.
class TzListBoxScriptTest : public TzListBoxTest {
protected:
    // Returns the handle of a retained Lua function with `name` baked in. A call of `sel` with 7,
    // 0 and 0 appends `sel(7,0,0)`.
    int handler(const std::string& name) {
        return retainedFunction("__f = function(...) seq = (seq or '') .. '" + name +
                                "(' .. table.concat({...}, ',') .. ')' end");
    }
};

TEST_F(TzListBoxScriptTest, HandlersGetTheListTagItemTagAndIndex) {
    // Counting from a baseline leaves out handlers that the fixture already holds. Four are
    // registered below and one is replaced, hence three more.
    const int before = scripts->registryHandlerCount();
    list->setTag(7);
    list->luaSetSelectorOnItemSelected(handler("sel"));
    list->luaSetSelectorOnItemUnSelected(handler("unsel"));
    list->luaSetSelectorOnScrollToEnd(handler("end"));
    list->luaSetSelectorOnScrollToEnd(handler("end"));
    EXPECT_EQ(scripts->registryHandlerCount(), before + 3) << "the replaced one is released";

    tap(Point(150, 180));
    tap(Point(150, 120));
    EXPECT_EQ(seq(), "sel(7,0,0)unsel(7,0,0)sel(7,1,1)");

    // The drag of 90 points ends 30 past the end at 60. Reading seq() also empties it, so the taps
    // do not show up in the next check.
    began(Point(150, 110));
    moved(Point(150, 200));
    ended(Point(150, 200));
    EXPECT_EQ(seq(), "end(7)");

    // Removal may free the list, so the pointer is cleared. The frames and the pool drain let go
    // of deferred references before the handlers are counted.
    list->removeFromParentAndCleanup(true);
    list = nullptr;
    step(kGlideFrames);
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(scripts->registryHandlerCount(), before) << "the list released its handlers";
}

TEST_F(TzListBoxPixelTest, DrawsTheVisibleItemsClipped) {
    // Offset 20 lifts item 0 to 170..220, cut at 200, and item 1 to 90..170, cut at 100. Item 2
    // lies wholly below the view and must not appear.
    list->setOffset(Point(0, 20));
    step(kGlideFrames);
    engine::Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    std::string report;
    EXPECT_TRUE(testing_support::compareImages(
        image, testing_support::sourcePath("tests/golden/ui/list_box.png"), 2, 0.001, &report))
        << report;
}

}  // namespace
