/*
 * Walks the drag node through its life: a press makes it wait, half a second later it is lifted
 * out of its container onto the UI node, it follows the finger, and a release or cancel puts it
 * back with its old tag, z-order and position. The fixture hangs two such nodes in one container
 * and lets a single recorder note the delegate calls. Other tests cover presses that must not
 * lift, the frame around the node and the script handlers.
 */
#include "ui/Game/src/TzDragNode.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>
#include <lua.h>

#include "tests/unit/ui/UiTestFixture.h"
#include "core/TzPath.h"
#include "core/TzPoint9Atlas.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "ui/Game/src/TzUiConstants.h"
#include "tests/support/TestPaths.h"

using engine::Point;
using engine::Rect;
using engine::Size;
using TzEngine::TzDragNode;
using TzEngine::TzNode;

namespace {

// The vectors grow in call order, and ends and drops share an index, so ends[0] was dropped at
// drops[0].
struct Recorder : TzEngine::TzDragNodeDelegate {
    void onDragBegin(TzDragNode* node) override { begins.push_back(node); }
    void onDragEnd(TzDragNode* node, const Point& drop) override {
        ends.push_back(node);
        drops.push_back(drop);
    }
    std::vector<TzDragNode*> begins, ends;
    std::vector<Point> drops;
};

class TzDragNodeTest : public tz_ui_test::UiTest {
protected:
    using UiTest::UiTest;

    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        useDemoData();
        // A container at (100, 100) holding a 50 x 40 drag node at (20, 10): world (120, 110).
        container = TzNode::node();
        container->setPosition(100, 100);
        ui()->addChild(container, 0, 5);
        // In the world a covers x 120 to 170 and b x 300 to 350, both y 110 to 150. The touch
        // points in the tests follow from these numbers.
        a = makeDragNode(Point(20, 10), 7, 3);
        b = makeDragNode(Point(200, 10), 8, 0);
        step();
    }

    TzDragNode* makeDragNode(const Point& position, int tag, int z) {
        TzDragNode* node = TzDragNode::node();
        node->setContentSize(Size(50, 40));
        node->setPosition(position);
        node->setDragEnabled(true);
        node->setDelegate(&recorder);
        container->addChild(node, z, tag);
        return node;
    }

    TzNode* container = nullptr;
    TzDragNode* a = nullptr;
    TzDragNode* b = nullptr;
    Recorder recorder;
};

// The same fixture on real GL, for the tests that read back drawn pixels.
class TzDragNodePixelTest : public TzDragNodeTest {
protected:
    TzDragNodePixelTest() : TzDragNodeTest(testing_support::Graphics::GL) {}
};

TEST_F(TzDragNodeTest, LongPressLiftsFollowsTheFingerAndPutsTheNodeBack) {
    began(Point(130, 120));
    EXPECT_EQ(a->getDragState(), TzDragNode::kDragWaiting);
    EXPECT_EQ(TzDragNode::getCurrentNode(), a);
    step(11);  // 0.4 s after the press
    EXPECT_EQ(a->getParent(), container);
    EXPECT_TRUE(recorder.begins.empty());

    step(4);  // past 0.5 s
    ASSERT_EQ(a->getDragState(), TzDragNode::kDragDragging);
    // A lifted node leaves its container for the UI node and takes INT_MAX as tag and z-order, so
    // its old values must be remembered for the way back.
    EXPECT_EQ(a->getParent(), ui());
    EXPECT_EQ(a->getTag(), INT_MAX);
    EXPECT_EQ(a->getZOrder(), INT_MAX);
    // Its anchor (0, 0) was at world (120, 110): 10 points left and up of it.
    EXPECT_EQ(a->getPosition().x, 110);
    EXPECT_EQ(a->getPosition().y, 120);
    ASSERT_EQ(recorder.begins.size(), 1u);
    EXPECT_EQ(recorder.begins[0], a);
    step(8);
    EXPECT_FLOAT_EQ(a->getScale(), 1.5f);

    moved(Point(150, 100));  // finger +20 right, -20 down
    // The node moves by the finger's change: 110 + 20 = 130 and 120 - 20 = 100.
    EXPECT_EQ(a->getPosition().x, 130);
    EXPECT_EQ(a->getPosition().y, 100);

    ended(Point(150, 100));
    EXPECT_EQ(a->getDragState(), TzDragNode::kDragIdle);
    EXPECT_EQ(TzDragNode::getCurrentNode(), nullptr);
    EXPECT_EQ(a->getParent(), container);
    EXPECT_EQ(a->getTag(), 7);
    EXPECT_EQ(a->getZOrder(), 3);
    EXPECT_EQ(a->getPosition().x, 20);
    EXPECT_EQ(a->getPosition().y, 10);
    EXPECT_FLOAT_EQ(a->getScale(), 1.0f);
    ASSERT_EQ(recorder.ends.size(), 1u);
    EXPECT_EQ(recorder.ends[0], a);
    // The delegate gets the node's own position, (130, 100), not the finger's (150, 100).
    EXPECT_EQ(recorder.drops[0].x, 130);
    EXPECT_EQ(recorder.drops[0].y, 100);
    EXPECT_EQ(container->getChildByTag(7), a);
}

TEST_F(TzDragNodeTest, PressesThatDoNotLift) {
    // Released before 0.5 s.
    began(Point(130, 120));
    step(10);
    ended(Point(130, 120));
    // One more second, so a wait timer that survived the release would have lifted the node by
    // now.
    step(30);
    EXPECT_EQ(a->getDragState(), TzDragNode::kDragIdle);
    EXPECT_EQ(TzDragNode::getCurrentNode(), nullptr);

    // The node moves in the world meanwhile (its list scrolled) and a move event comes.
    began(Point(130, 120));
    // Container and finger both go up by 4, so the finger rests on the same spot of the node; the
    // change of world position alone must end the wait.
    container->setPosition(100, 104);
    moved(Point(130, 124));
    step(30);
    EXPECT_EQ(a->getParent(), container);
    ended(Point(130, 124));
    EXPECT_EQ(a->getDragState(), TzDragNode::kDragIdle);
    container->setPosition(100, 100);

    // Outside the clip rectangle.
    a->m_bClip = true;
    // The clip ends at x 125: the finger at 130 is on the node but outside the clip, so no wait
    // begins.
    a->m_clipRect = Rect(0, 0, 125, 480);
    began(Point(130, 120));
    EXPECT_EQ(a->getDragState(), TzDragNode::kDragIdle);
    step(30);
    ended(Point(130, 120));
    a->m_bClip = false;

    // Outside the node.
    began(Point(180, 120));
    step(30);
    ended(Point(180, 120));

    // Cancelled while waiting.
    began(Point(130, 120));
    cancelled(Point(130, 120));
    step(29);

    EXPECT_EQ(a->getParent(), container);
    EXPECT_EQ(a->getDragState(), TzDragNode::kDragIdle);
    EXPECT_TRUE(recorder.begins.empty());
    EXPECT_TRUE(recorder.ends.empty());
}

TEST_F(TzDragNodeTest, OneNodeAtATimeAndTheDraggedOneKeepsOtherFingers) {
    began(Point(130, 120), 1);
    step(20);
    ASSERT_EQ(a->getDragState(), TzDragNode::kDragDragging);

    began(Point(310, 120), 2);  // on b
    step(20);
    EXPECT_EQ(b->getDragState(), TzDragNode::kDragIdle);
    EXPECT_EQ(a->getDragState(), TzDragNode::kDragDragging);

    // A cancel ends the drag like a release; the second finger's release then does nothing.
    cancelled(Point(130, 120));
    ended(Point(310, 120), 2);
    EXPECT_EQ(a->getParent(), container);
    EXPECT_EQ(a->getTag(), 7);
    EXPECT_EQ(recorder.ends.size(), 1u);
    EXPECT_EQ(recorder.begins.size(), 1u);

    // b can be pressed now.
    began(Point(310, 120), 3);
    EXPECT_EQ(b->getDragState(), TzDragNode::kDragWaiting);
    // Released before half a second, so the shared current node is cleared and no press is left
    // over for the next test.
    ended(Point(310, 120), 3);
}

TEST_F(TzDragNodeTest, DisabledNodesIgnoreTouches) {
    a->setDragEnabled(false);
    EXPECT_FALSE(a->getDragEnabled());
    began(Point(130, 120));
    step(20);
    ended(Point(130, 120));
    EXPECT_EQ(a->getParent(), container);
    EXPECT_TRUE(recorder.begins.empty());
}

TEST_F(TzDragNodePixelTest, FramesFollowTheSizeAndDrawOnlyWhenVisible) {
    a->setFrameType(TzEngine::EnumFrameTypeNone);
    EXPECT_EQ(a->getFrame(), nullptr);
    a->setFrameWithFile("no/such.png", "no/such.txt");
    EXPECT_EQ(a->getFrame(), nullptr);

    a->setFrameType(TzEngine::EnumFrameTypeListNormal);
    ASSERT_NE(a->getFrame(), nullptr);
    TzEngine::TzPoint9Atlas* frame = a->getFrame();
    // The rectangle's origin y is the node's height, 40 now and 44 after the resize, which must
    // reach the same frame object.
    EXPECT_EQ(frame->getRect().origin.y, 40);
    EXPECT_EQ(frame->getRect().size.width, 50);
    a->setContentSize(Size(60, 44));
    EXPECT_EQ(frame->getRect().origin.y, 44);
    EXPECT_EQ(frame->getRect().size.width, 60);
    EXPECT_EQ(frame->getRect().size.height, 44);

    // Type none and the unknown type 99 keep the frame that is there; a failed setFrameWithFile,
    // tested at the end, drops it.
    a->setFrameType(TzEngine::EnumFrameTypeNone);
    EXPECT_EQ(a->getFrame(), frame);
    a->setFrameType(99);
    EXPECT_EQ(a->getFrame(), frame);

    // Counts pixels that aren't black in the area of a after its resize: 60 columns from x 120 and
    // 44 rows from y 110. Rows are flipped because the image starts at the top.
    auto litPixels = [&] {
        engine::Image image;
        EXPECT_TRUE(renderer->readPixels(image));
        int lit = 0;
        for (int y = 110; y < 154; ++y)
            for (int x = 120; x < 180; ++x) {
                const uint8_t* p = image.pixelAt(x, image.height() - 1 - y);
                if (p[0] || p[1] || p[2]) ++lit;
            }
        return lit;
    };
    step();
    EXPECT_FALSE(a->getFrameVisibled());
    EXPECT_EQ(litPixels(), 0);
    a->setFrameVisibled(true);
    step();
    EXPECT_GT(litPixels(), 0);

    a->setFrameWithFile("no/such.png", "no/such.txt");
    EXPECT_EQ(a->getFrame(), nullptr);
}

TEST_F(TzDragNodeTest, ScriptHandlersGetTheHomeTagAndTheTruncatedDrop) {
    engine::ScriptEngineManager& manager = engine::ScriptEngineManager::shared();
    // An engine is created only if none is set, and only then removed at the end, so one set up
    // elsewhere stays.
    const bool own = manager.getScriptEngine() == nullptr;
    if (own) manager.setScriptEngine(engine::ScriptEngine::create());
    engine::ScriptEngine* script = manager.getScriptEngine();
    ASSERT_TRUE(script->executeString(
        "dragLog = {}\n"
        "function onDragBeginForTest(tag) dragLog[#dragLog + 1] = 'begin ' .. tag end\n"
        "function onDragEndForTest(tag, x, y)\n"
        "  dragLog[#dragLog + 1] = string.format('end %s %s %s', tag, x, y) end\n"
        "function dragLogIs(a, b) return (#dragLog == 2 and dragLog[1] == a and dragLog[2] == b)"
        " and 1 or 0 end"));
    // Pushes the named global function, has the engine keep a handle to it and pops it again,
    // which leaves the Lua stack as it was.
    auto handler = [&](const char* name) {
        lua_State* L = script->getLuaState();
        lua_getglobal(L, name);
        const int h = script->retainHandler(L, -1);
        lua_pop(L, 1);
        return h;
    };
    const int before = script->registryHandlerCount();
    a->luaSetSelectorOnDragBegin(handler("onDragBeginForTest"));
    a->luaSetSelectorOnDragEnd(handler("onDragEndForTest"));

    began(Point(130, 120));
    step(20);
    // The node ends at x 110 + 20.75 = 130.75 and y 120 - 19.5 = 100.5, and the script gets 130
    // and 100. The tag it gets is 7, the home tag, though the node carries INT_MAX while dragged.
    moved(Point(150.75f, 100.5f));
    ended(Point(150.75f, 100.5f));
    int matches = 0;
    ASSERT_TRUE(script->executeGlobalFunction("dragLogIs", {"begin 7", "end 7 130 100"}, &matches));
    EXPECT_EQ(matches, 1);

    // Handler 0 means none: the node frees the one it held, which brings the registry back to its
    // earlier count.
    a->luaSetSelectorOnDragBegin(0);
    a->luaSetSelectorOnDragEnd(0);
    EXPECT_EQ(script->registryHandlerCount(), before);
    if (own) manager.removeScriptEngine();
}

TEST_F(TzDragNodeTest, RuntimeClass) {
    EXPECT_TRUE(a->isKindOfClass(&TzDragNode::classTzDragNode));
    EXPECT_TRUE(a->isKindOfClass(&TzNode::classTzNode));
    EXPECT_FALSE(container->isKindOfClass(&TzDragNode::classTzDragNode));
}

}  // namespace
