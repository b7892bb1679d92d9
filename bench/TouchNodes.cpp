// Per-frame cost of visible touch-enabled toolkit nodes: every one reports itself to the
// touch dispatcher while it is visited, so that the node drawn last is offered touches
// first. Measured without GL (visiting only, each frame drawn) for 1,000 and 4,000 nodes, against
// the same nodes with touch off; the last row compares the touch cost a node at 4,000 with that at
// 1,000 (1.00x: linear).
#include "ui/Game/src/TzNode.h"
#include "bench/support/Rows.h"
#include "bench/support/Timing.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// Microseconds a frame with `count` nodes under the running scene.
double frameUs(int count, bool touch) {
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.useManualClock(true);
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < count; ++i) {
        TzEngine::TzNode* node = TzEngine::TzNode::node();
        node->setIsTouchEnabled(touch);
        scene->addChild(node);
    }
    director.runWithScene(scene);
    director.stepFrame(1.0 / 60);
    // Every frame asks to be drawn: a still scene would otherwise skip the visit measured.
    const double us = bench::secondsPerCall([&] {
                          director.setNeedsRedraw();
                          director.stepFrame(1.0 / 60);
                      }) *
                      1e6;
    director.reset();
    return us;
}

}  // namespace

int main() {
    double on[2], off[2];
    const int counts[2] = {1000, 4000};
    for (int i = 0; i < 2; ++i) {
        on[i] = frameUs(counts[i], true);
        off[i] = frameUs(counts[i], false);
    }
    bench::printRow("frame, 1,000 touch-enabled nodes, vs touch off", on[0], off[0], "us");
    bench::printRow("frame, 4,000 touch-enabled nodes, vs touch off", on[1], off[1], "us");
    bench::printRow("touch cost a node at 4,000, vs at 1,000", (on[1] - off[1]) / counts[1],
                    (on[0] - off[0]) / counts[0], "us");
    return 0;
}
