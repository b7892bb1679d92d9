// A clean director for each test: an 800 x 480 view, the manual clock, no renderer.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace enginetest {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Renderer::setCurrent(nullptr);
        engine::Director& director = engine::Director::shared();
        director.reset();
        engine::View::shared().setFrameSize(800, 480);
        engine::View::shared().setDesignResolutionSize(800, 480);
        engine::View::shared().setPolicy(engine::View::Policy::Stretch);
        director.setOpenGLView(&engine::View::shared());
        director.useManualClock(true);
        m_baseline = engine::Ref::liveObjectCount();
    }

    void TearDown() override {
        engine::Director::shared().reset();
        engine::Director::shared().useManualClock(false);
        // Whatever a test made is gone once the director let go of it.
        EXPECT_EQ(engine::Ref::liveObjectCount(), m_baseline);
    }

    // Runs a fresh scene; returns it (the director holds it).
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        return scene;
    }

    void frames(int count, double dt = 1.0 / 30) {
        for (int i = 0; i < count; ++i) engine::Director::shared().stepFrame(dt);
    }

    size_t m_baseline = 0;
};

}  // namespace enginetest
