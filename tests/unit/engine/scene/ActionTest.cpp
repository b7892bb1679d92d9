/*
 * Checks actions by stepping time and reading the node's position, scale, rotation and number of
 * running actions. The usual path is stageNode(), runAction() and then frames(), whose step is a
 * thirtieth of a second unless one is given. Expected values follow from the total time stepped,
 * since time left over from one action passes to the next in a sequence or round. Other tests
 * cover callbacks, pausing off the stage, the references that are held, and what the factories
 * refuse.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Actions.h"
#include "engine/scene/Node.h"
#include "tests/unit/engine/scene/SceneFixture.h"

using namespace engine;

namespace {

class ActionTest : public enginetest::SceneFixture {
protected:
    // A node on the running scene, so nothing is paused.
    Node* stageNode() {
        Node* node = Node::create();
        runScene()->addChild(node);
        return node;
    }
};

TEST_F(ActionTest, MoveToLandsExactlyOnTheLastOfThirtyFrames) {
    Node* node = stageNode();
    // These coordinates have no exact binary form, so adding a scaled difference to the start
    // could miss the target in the last bits. The final comparison is exact to catch that.
    node->setPosition(0.1f, 3.7f);
    const Point target(123.45f, -67.89f);
    node->runAction(MoveTo::create(1.0f, target));
    frames(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_NE(node->getPosition(), target);
    frames(1);
    EXPECT_EQ(node->getPosition(), target);  // exact, not start + delta rounded
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, IntervalActionValuesAtKnownTimes) {
    struct Case {
        const char* name;
        // A function rather than a finished action, so each action is created only when its case
        // runs.
        std::function<FiniteTimeAction*()> make;
        int steps;       // of 0.1 s
        Point position;  // expected after the steps
        float scale, rotation;
    };
    // Every case starts at (10, 10) with scale 1 and rotation 0. MoveBy halfway, for example, runs
    // 5 steps of 0.1 s out of 1 s and adds half of (10, -20), which gives (15, 0). RotateTo 270
    // ends at -90, the same direction reached by the shorter turn.
    const Case cases[] = {
        {"MoveBy halfway", [] { return MoveBy::create(1, Point(10, -20)); }, 5, {15, 0}, 1, 0},
        {"ScaleTo", [] { return ScaleTo::create(0.4f, 3); }, 2, {10, 10}, 2, 0},
        {"ScaleBy doubles", [] { return ScaleBy::create(0.2f, 2); }, 3, {10, 10}, 2, 0},
        {"RotateBy", [] { return RotateBy::create(1, 90); }, 5, {10, 10}, 1, 45},
        {"RotateTo takes the short way",
         [] { return RotateTo::create(1, 270); },
         10,
         {10, 10},
         1,
         -90},
        {"Sequence carries the leftover",
         [] {
             // After 0.3 s the first move is complete and 0.05 s is left for the second. That is a
             // tenth of its 0.5 s, so y gains 1 and becomes 11. Dropping the leftover would leave
             // y at 10.
             return Sequence::create(
                 {MoveBy::create(0.25f, Point(10, 0)), MoveBy::create(0.5f, Point(0, 10))});
         },
         3,
         {20, 11},
         1,
         0},
        {"Spawn runs together",
         [] {
             // At 0.5 s the rotation has finished at 90 while the move is only halfway, so the
             // shorter action must hold its end value.
             return Spawn::create({MoveBy::create(1, Point(10, 0)), RotateBy::create(0.5f, 90)});
         },
         5,
         {15, 10},
         1,
         90},
        {"Repeat restarts each round",
         [] { return Repeat::create(MoveBy::create(0.2f, Point(10, 0)), 3); },
         3,
         {25, 10},
         1,
         0},
        {"Repeat ends after its rounds",
         [] { return Repeat::create(MoveBy::create(0.2f, Point(10, 0)), 3); },
         9,
         {40, 10},
         1,
         0},
        {"Reverse of a sequence",
         [] {
             // Reversing swaps the order and negates the move: 0.2 s of delay, then (-10, 0) over
             // 0.2 s. At 0.3 s half of the move is done, so x is 10 - 5 = 5.
             return Sequence::create({MoveBy::create(0.2f, Point(10, 0)), DelayTime::create(0.2f)})
                 ->reverse();
         },
         3,
         {5, 10},
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = stageNode();
        node->setPosition(10, 10);
        node->runAction(c.make());
        frames(c.steps, 0.1);
        EXPECT_NEAR(node->getPosition().x, c.position.x, 1e-4);
        EXPECT_NEAR(node->getPosition().y, c.position.y, 1e-4);
        EXPECT_NEAR(node->getScaleX(), c.scale, 1e-5);
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-3);
        // stageNode() runs a new scene for each case, so the director is reset first.
        Director::shared().reset();
    }
}

TEST_F(ActionTest, EaseBounceOutFollowsTheBounceCurve) {
    Node* node = stageNode();
    node->runAction(EaseBounceOut::create(MoveTo::create(1, Point(100, 0))));
    // At 0.25 the curve is still in its first arc, 7.5625 * t * t, which gives 0.47265625 of the
    // 100 points.
    const float expected[] = {47.265625f, 76.5625f, 97.265625f, 100};  // at 0.25, 0.5, 0.75, 1
    for (float x : expected) {
        frames(1, 0.25);
        EXPECT_NEAR(node->getPosition().x, x, 1e-3);
    }
    EXPECT_EQ(node->getPosition().x, 100);
    // ease() is called directly and the inner action never runs, so a plain delay will do. The
    // in-curve is the out-curve mirrored, and the second half of in-out is the out-curve squeezed
    // into 0.5..1: at 0.75 it takes the out-curve at 0.5.
    EXPECT_NEAR(EaseBounceIn::create(DelayTime::create(1))->ease(0.25f), 1 - bounceTime(0.75f),
                1e-6);
    EXPECT_NEAR(EaseBounceInOut::create(DelayTime::create(1))->ease(0.75f),
                0.5f + 0.5f * bounceTime(0.5f), 1e-6);
}

TEST_F(ActionTest, CallbacksFireInTheFrameTheirTurnComes) {
    Node* node = stageNode();
    std::vector<uint64_t> callFrames;
    Node* calledWith = nullptr;
    node->runAction(Sequence::create({
        DelayTime::create(0.1f),
        CallFuncN::createWithFunction([&](Node* n) {
            calledWith = n;
            callFrames.push_back(Director::shared().getTotalFrames());
        }),
        DelayTime::create(0.2f),
        CallFunc::createWithFunction(
            [&] { callFrames.push_back(Director::shared().getTotalFrames()); }),
    }));
    // 0.1 s is three default frames and the next 0.2 s is six more, so the callbacks are due in
    // frames 3 and 9. The last three frames would show a callback that fired twice.
    frames(12);
    // getTotalFrames counts finished frames: the callbacks ran in frames 3 and 9 (1-based).
    EXPECT_EQ(callFrames, (std::vector<uint64_t>{2, 8}));
    EXPECT_EQ(calledWith, node);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverIntoTheNextRound) {
    Node* node = stageNode();
    int rounds = 0;
    node->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(0.25f, Point(4, 0)), CallFunc::createWithFunction([&] { ++rounds; })})));
    // One second holds four rounds of 0.25 s at 4 points each, so x is 16. If each round dropped
    // its leftover, it would take three steps of 0.1 s; only three rounds would finish and x would
    // end at 13.6.
    frames(10, 0.1);
    EXPECT_NEAR(node->getPosition().x, 16, 1e-4);
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, StoppingFromInsideItsOwnCallbackIsSafeAndFinal) {
    Node* node = stageNode();
    const size_t alive = Ref::liveObjectCount();
    // The callback runs in the sequence's first step and removes the very sequence that is calling
    // it, so the manager must cope with removal while it is stepping. The second action was added
    // later and is stopped before its first step moves the node.
    node->runAction(
        Sequence::create({CallFuncN::createWithFunction([](Node* n) { n->stopAllActions(); }),
                          MoveBy::create(1, Point(10, 0))}));
    Action* other = node->runAction(MoveBy::create(1, Point(0, 10)));
    other->setTag(7);
    EXPECT_EQ(node->getActionByTag(7), other);
    frames(5, 0.1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(),
              Point(0, 0));  // neither the rest of the sequence nor the other ran
    // Since `alive` was taken before the actions were made, a count below alive + 1 means that
    // none of them is still held.
    EXPECT_LT(Ref::liveObjectCount(), alive + 1);  // the actions are gone
}

TEST_F(ActionTest, StopByTagAndPauseOnExit) {
    Node* parent = stageNode();
    Node* node = Node::create();
    parent->addChild(node);
    node->runAction(MoveBy::create(1, Point(10, 0)))->setTag(1);
    node->runAction(MoveBy::create(1, Point(0, 10)))->setTag(2);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    frames(2, 0.1);
    EXPECT_NEAR(node->getPosition().y, 2, 1e-4);

    // Removal drops the parent's reference, so the test holds one of its own until the node has
    // been added back.
    node->retain();
    node->removeFromParentAndCleanup(false);  // exits the stage: paused, not stopped
    frames(3, 0.1);
    EXPECT_NEAR(node->getPosition().y, 2, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    parent->addChild(node);
    node->release();
    // Time off the stage does not count: y goes on from 2 by three steps of 1 point to 5.
    frames(3, 0.1);
    EXPECT_NEAR(node->getPosition().y, 5, 1e-4);
}

TEST_F(ActionTest, ManagerRetainsTargetAndActionWhileRunning) {
    const size_t before = Ref::liveObjectCount();
    Node* orphan = Node::create();
    orphan->runAction(MoveBy::create(0.2f, Point(1, 1)));
    // The node has no parent and the pool has let go of it, so what still lives is held by the
    // action manager. Once the action ends after 0.2 s, both must be freed.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Ref::liveObjectCount(), before + 2);  // node + action, both kept by the manager
    frames(2, 0.1);                                 // the orphan's action runs and finishes
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

// Factories return null for a null child, an empty list or a missing inner action instead of
// building something that fails later. MoveTo has no reverse because it knows only its target, and
// a sequence holding one has none either. An ease can be reversed when its inner action can.
TEST_F(ActionTest, FactoriesRefuseNullAndMissingReverse) {
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Point()), nullptr}), nullptr);
    EXPECT_EQ(Spawn::createWithArray({}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(MoveTo::create(1, Point())->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({MoveTo::create(1, Point())})->reverse(), nullptr);
    EXPECT_NE(EaseBounceOut::create(MoveBy::create(1, Point(1, 0)))->reverse(), nullptr);
}

}  // namespace
