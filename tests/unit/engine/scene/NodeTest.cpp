/*
 * Checks the node tree: child order and drawing, parent links and lifetimes, stage events,
 * cleanup, and the conversion between node and world space. Named nodes write to a shared journal
 * when they draw, enter or exit, so an order of calls becomes a list that can be compared. Tests
 * on stage events and timers first run a scene, since nodes become active by joining one that is
 * running. No test here steps a frame, so autoreleased nodes stay alive, and their pointers
 * usable, until the pool is drained by hand or the test is over.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Actions.h"
#include "engine/scene/Scheduler.h"
#include "tests/unit/engine/scene/SceneFixture.h"

using namespace engine;

namespace {

// Logs its draw and stage events under its name.
class Named : public Node {
public:
    // The node is returned autoreleased, so a parent has to take it if it is to outlive the next
    // drain. m_journal has no default and must be set here, before a draw or stage event uses it.
    static Named* make(const std::string& name, std::vector<std::string>* journal) {
        Named* node = new Named();
        node->autorelease();
        node->m_name = name;
        node->m_journal = journal;
        return node;
    }
    void draw() override { m_journal->push_back(m_name); }
    // The base call enters the children, so a child logs before its parent. onExit logs before its
    // base call instead, which puts the node's own line ahead of what that call sets off.
    void onEnter() override {
        Node::onEnter();
        m_journal->push_back("enter " + m_name);
    }
    void onExit() override {
        m_journal->push_back("exit " + m_name);
        Node::onExit();
    }
    void tick(float) {}

    std::string m_name;
    std::vector<std::string>* m_journal;
};

class NodeTest : public enginetest::SceneFixture {
protected:
    std::vector<std::string> journal;  // outlives TearDown, where nodes still log their exit
};

// The parent must have had a child added, because getChildren returns null until then. The cast is
// valid as long as the children are all Named.
std::vector<std::string> childNames(Node* parent) {
    std::vector<std::string> names;
    for (Ref* child : *parent->getChildren()) names.push_back(static_cast<Named*>(child)->m_name);
    return names;
}

TEST_F(NodeTest, ChildrenOrderedByZThenInsertionAndVisitedAroundDraw) {
    Named* parent = Named::make("parent", &journal);
    EXPECT_EQ(parent->getChildren(), nullptr);
    parent->addChild(Named::make("a", &journal), 1);
    parent->addChild(Named::make("b", &journal), -1);
    parent->addChild(Named::make("c", &journal), 0);
    parent->addChild(Named::make("d", &journal), 1);
    parent->addChild(Named::make("e", &journal), 0, 42);
    // Lower z comes first and equal z keeps the order of insertion: b at -1, c and e at 0, a and d
    // at 1.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "c", "e", "a", "d"}));
    EXPECT_EQ(static_cast<Named*>(parent->getChildByTag(42))->m_name, "e");

    parent->visit();
    // Children with negative z are drawn before the parent, those at zero or above after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "parent", "c", "e", "a", "d"}));

    // A reordered child goes behind those that already have its new z. Moving b to 1 gives c, e,
    // a, d, b; moving e to -3 then puts it in front.
    parent->reorderChild(static_cast<Node*>(parent->getChildren()->objectAtIndex(0)), 1);
    parent->reorderChild(parent->getChildByTag(42), -3);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"e", "c", "a", "d", "b"}));

    journal.clear();
    parent->getChildByTag(42)->setIsVisible(false);
    parent->visit();
    // Hidden e is skipped when visiting but keeps its place among the children.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "c", "a", "d", "b"}));
}

TEST_F(NodeTest, AddAndRemoveKeepParentsAndLifetimesStraight) {
    const size_t before = Ref::liveObjectCount();
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    child->setTag(5);
    first->addChild(child);  // keeps its tag
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(first->getChildByTag(5), child);
    second->addChild(child);  // refused: already has a parent
    EXPECT_EQ(second->getChildrenCount(), 0u);
    // Adding null, or a node to itself, is ignored, so the count stays at one.
    first->addChild(nullptr);
    first->addChild(first);
    EXPECT_EQ(first->getChildrenCount(), 1u);

    second->removeChild(child, true);  // not its child: nothing happens
    EXPECT_EQ(child->getParent(), first);
    // Removal drops the parent's reference, but the pool still holds the child, so it can be
    // inspected and added to second below.
    first->removeChildByTag(5, true);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(first->getChildrenCount(), 0u);

    second->addChild(child, 3);
    EXPECT_EQ(child->getZOrder(), 3);
    AutoreleasePool::shared().drain();  // frees both parents, and the child with second
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

// Nothing is logged while the parent is off stage. Joining the running scene enters the whole
// subtree, child first. The order of the exits comes from the two separate removals, not from one
// walk through the tree.
TEST_F(NodeTest, StageEventsReachTheSubtreeInOrder) {
    Scene* scene = runScene();
    Named* parent = Named::make("p", &journal);
    parent->addChild(Named::make("c", &journal));
    EXPECT_FALSE(parent->getIsRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->getIsRunning());
    parent->removeAllChildrenWithCleanup(true);
    scene->removeChild(parent, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter c", "enter p", "exit c", "exit p"}));
}

TEST_F(NodeTest, CleanupStopsActionsAndTimersOfTheSubtree) {
    Scene* scene = runScene();
    Named* nodes[3] = {Named::make("root", &journal), Named::make("child", &journal),
                       Named::make("grandchild", &journal)};
    scene->addChild(nodes[0]);
    nodes[0]->addChild(nodes[1]);
    nodes[1]->addChild(nodes[2]);
    // Each node gets an action, a timer and an update, so the checks below can tell which levels
    // of the tree a removal reaches.
    for (Named* node : nodes) {
        node->runAction(MoveBy::create(10, Point(1, 0)));
        node->schedule(schedule_selector(Named::tick), 0.5f);
        node->scheduleUpdate();
    }
    Scheduler* scheduler = Director::shared().getScheduler();

    // The child is removed, but the checks look at the grandchild, which shows that pausing passes
    // down the subtree. Adding the child back resumes it.
    nodes[0]->removeChild(nodes[1], false);  // no cleanup: kept but paused
    EXPECT_EQ(nodes[2]->numberOfRunningActions(), 1u);
    EXPECT_TRUE(scheduler->isTargetPaused(nodes[2]));

    nodes[0]->addChild(nodes[1]);
    EXPECT_FALSE(scheduler->isTargetPaused(nodes[2]));
    nodes[0]->removeChild(nodes[1], true);
    // The removed nodes are still held by the pool, so they can be read here. Their work is gone
    // at both levels, while the root, which was not removed, keeps its own.
    for (Named* node : {nodes[1], nodes[2]}) {
        SCOPED_TRACE(node->m_name);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        EXPECT_FALSE(scheduler->isScheduled(schedule_selector(Named::tick), node));
    }
    EXPECT_EQ(nodes[0]->numberOfRunningActions(), 1u);
    EXPECT_TRUE(scheduler->isScheduled(schedule_selector(Named::tick), nodes[0]));
}

struct TransformCase {
    const char* name;
    Point position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool relative;
    Point local, world;  // a node-space point and where it lands (parent at (100, 50))
};

TEST_F(NodeTest, ConvertsBetweenNodeAndWorldSpace) {
    // With a relative anchor the anchor point sits at the position; otherwise the bottom-left
    // corner does, before scaling and rotation about the anchor. In the rotated case the anchor is
    // at (110, 70) in the world and local (0, 0) lies (-20, -10) from it. Doubled, that is (-40,
    // -20); a clockwise quarter turn maps (x, y) to (y, -x) and gives (-20, 40), hence (90, 110).
    const TransformCase cases[] = {
        {"plain", {10, 20}, {0, 0}, {40, 20}, 1, 1, 0, true, {5, 5}, {115, 75}},
        {"relative anchor sits at the position",
         {10, 20},
         {0.5f, 0.5f},
         {40, 20},
         1,
         1,
         0,
         true,
         {0, 0},
         {90, 60}},
        {"non-relative: bottom-left at the position",
         {10, 20},
         {0.5f, 0.5f},
         {40, 20},
         1,
         1,
         0,
         false,
         {0, 0},
         {110, 70}},
        {"non-relative scales about the anchor",
         {10, 20},
         {0.5f, 0.5f},
         {40, 20},
         2,
         2,
         0,
         false,
         {0, 0},
         {90, 60}},
        {"scale x only", {0, 0}, {0, 0}, {10, 10}, 3, 1, 0, true, {2, 2}, {106, 52}},
        {"rotation is clockwise",
         {10, 20},
         {0.5f, 0.5f},
         {40, 20},
         2,
         2,
         90,
         true,
         {0, 0},
         {90, 110}},
        {"anchor stays put under rotation",
         {10, 20},
         {0.5f, 0.5f},
         {40, 20},
         2,
         2,
         90,
         true,
         {20, 10},
         {110, 70}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setPosition(100, 50);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        node->setIsRelativeAnchorPoint(c.relative);
        parent->addChild(node);

        const Point world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-3);
        EXPECT_NEAR(world.y, c.world.y, 1e-3);
        // Starts from the expected world point rather than the computed one, so an error in the
        // forward conversion cannot cancel out an error in the inverse.
        const Point back = node->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
    }
}

// The anchor is the centre, so the unrotated box starts at 100 - 20 = 80 and 100 - 10 = 90. Scaled
// by 2 the content is 80 x 40, and the quarter turn makes it 40 wide and 80 high, with its origin
// at 100 - 20 = 80 and 100 - 40 = 60. The tolerance absorbs rounding in the rotation.
TEST_F(NodeTest, BoundingBoxCoversTheTransformedContent) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(100, 100);
    EXPECT_EQ(node->boundingBox(), Rect(80, 90, 40, 20));
    node->setRotation(90);
    node->setScale(2);
    const Rect box = node->boundingBox();
    EXPECT_NEAR(box.origin.x, 80, 1e-3);
    EXPECT_NEAR(box.origin.y, 60, 1e-3);
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);
}

}  // namespace
