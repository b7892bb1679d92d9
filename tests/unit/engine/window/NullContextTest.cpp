/*
 * Checks that the null context reports its size, accepts the calls of a real one, delivers no
 * events and refuses an empty size.
 */
#include "engine/window/null/NullContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NullContextTest, HasItsSizeCountsFramesAndHasNoEvents) {
    auto context = engine::GLContext::createNull(64, 32);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->isHeadless());
    EXPECT_TRUE(context->makeCurrent());
    EXPECT_EQ(context->pixelWidth(), 64);
    EXPECT_EQ(context->pixelHeight(), 32);
    context->swapBuffers();
    context->swapBuffers();
    // The frame counter is read through the concrete class, hence the cast from GLContext.
    EXPECT_EQ(static_cast<engine::NullContext&>(*context).framesSwapped(), 2u);
    std::vector<engine::WindowEvent> events;
    context->pollEvents(events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine::GLContext::createNull(0, 10), nullptr);
}

}  // namespace
