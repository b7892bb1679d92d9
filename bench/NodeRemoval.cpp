// Removing a screen of touch-enabled buttons: N TzButtons under one node on the running
// scene, removed with cleanup, the frame after included (orphan checks, the release pool).
// Rows: the time a node at 50,000 against at 1,000 (1.00x: linear), each the least of
// three builds; and the third removal of 50,000 in one process against the first (1.00x:
// nothing piles up across repeated builds).
#include <algorithm>
#include <vector>

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzNode.h"
#include "bench/support/Rows.h"
#include "bench/support/Timing.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace {

// Milliseconds to remove `count` buttons built under `scene`.
double removalMs(engine::Scene* scene, int count) {
    engine::Director& director = engine::Director::shared();
    TzEngine::TzNode* root = TzEngine::TzNode::node();
    scene->addChild(root);
    for (int i = 0; i < count; ++i) {
        TzEngine::TzButton* button = TzEngine::TzButton::button();
        button->setIsTouchEnabled(true);
        root->addChild(button);
    }
    director.stepFrame(1.0 / 30);
    const double start = bench::now();
    root->removeFromParentAndCleanup(true);
    director.stepFrame(1.0 / 30);
    return (bench::now() - start) * 1000;
}

}  // namespace

int main() {
    engine::Director& director = engine::Director::shared();
    engine::View::shared().setFrameSize(800, 480);
    director.setOpenGLView(&engine::View::shared());
    director.useManualClock(true);
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);

    constexpr int kFew = 1000, kMany = 50000;
    std::vector<double> few, many;
    for (int round = 0; round < 3; ++round) {
        few.push_back(removalMs(scene, kFew));
        many.push_back(removalMs(scene, kMany));
    }
    const double fewPerNode = *std::min_element(few.begin(), few.end()) * 1000 / kFew;
    const double manyPerNode = *std::min_element(many.begin(), many.end()) * 1000 / kMany;
    bench::printRow("removing 50,000 buttons, a node, vs 1,000", manyPerNode, fewPerNode, "us");
    bench::printRow("removing 50,000 buttons, the third build vs the first", many[2], many[0],
                    "ms");
    director.reset();
    return 0;
}
