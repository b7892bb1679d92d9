/*
 * Checks the text dumpNodeTree makes of a small tree built by hand: a line for each node, its
 * children below it and two spaces further in.
 */
#include "host/desktop/TreeDump.h"

#include <gtest/gtest.h>

#include "game/TimeNode.h"
#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzNode.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

TEST(TreeDump, OneIndentedLineANodeWithClassTagPlaceSizeVisibilityAndTouch) {
    engine::Node* root = engine::Node::create();
    // This reference keeps the root, and through it the children, alive until the release at the
    // end.
    root->retain();
    // Fractions print as they are and whole numbers without a decimal point: -3.25 beside 10.
    root->setPosition(engine::Point(-3.25f, 10));
    TzEngine::TzNode* layer = TzEngine::TzNode::node();
    layer->setContentSize(engine::Size(800, 480));
    root->addChild(layer, 0, 7);

    TzEngine::TzButton* button = TzEngine::TzButton::button();
    button->setContentSize(engine::Size(120, 32.5f));
    button->setPosition(engine::Point(664, 444));
    // A node that is not visible still gets its line, with visible=0.
    button->setIsVisible(false);
    layer->addChild(button, 0, 300);

    // A game class without a record of its own shows its class and the record it answers;
    // a node the engine added for itself is marked.
    TzEngine::TimeNode* clock = TzEngine::TimeNode::createImgTime();
    clock->setContentSize(engine::Size(10, 10));
    // The z orders rise in the order of adding, so both orders give the same lines.
    layer->addChild(clock, 1, 5);
    TzEngine::TzNode* hidden = TzEngine::TzNode::node();
    hidden->setIsInternal(true);
    hidden->setContentSize(engine::Size(0, 0));
    layer->addChild(hidden, 2, 6);

    EXPECT_EQ(tzgame::dumpNodeTree(root),
              "Node tag=-1 pos=(-3.25,10) size=(0,0) visible=1 touch=0\n"
              "  TzNode tag=7 pos=(0,0) size=(800,480) visible=1 touch=0\n"
              "    TzButton tag=300 pos=(664,444) size=(120,32.5) visible=0 touch=1\n"
              "    TimeNode record=TzNode tag=5 pos=(0,0) size=(10,10) visible=1 touch=0\n"
              "    TzNode internal tag=6 pos=(0,0) size=(0,0) visible=1 touch=0\n");
    EXPECT_EQ(tzgame::dumpNodeTree(nullptr), "");
    root->release();
    engine::AutoreleasePool::shared().drain();
}
