#include "host/desktop/Simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/input/IMEDelegate.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/support/TestPaths.h"

namespace {

// Writes down every touch the dispatcher hands it, in world points.
struct TouchLog : engine::TargetedTouchDelegate {
    std::vector<std::string> lines;
    void add(const char* what, engine::Touch* touch) {
        engine::Point p = touch->getLocation();
        lines.push_back(std::string(what) + " " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
    }
    bool touchBegan(engine::Touch* touch) override {
        add("began", touch);
        return true;
    }
    void touchMoved(engine::Touch* touch) override { add("moved", touch); }
    void touchEnded(engine::Touch* touch) override { add("ended", touch); }
};

// An edit field stand-in: takes the input method and keeps what is typed.
struct TypedText : engine::IMEDelegate {
    std::string text;
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* t, size_t length) override { text.append(t, length); }
    void deleteBackward() override {
        if (!text.empty()) text.pop_back();
    }
};

tzgame::Options headlessRun(const std::string& replay, const std::string& record) {
    tzgame::Options options;
    options.dataDir = testing_support::sourcePath("tests/host/sample-board");
    options.headless = true;
    options.frames = 6;
    options.replayFile = replay;
    options.recordFile = record;
    options.audio = "null";
    return options;
}

TEST(SimulatorTest, ReplayDeliversTouchesOnTheirFramesAndRecordsThemBack) {
    const std::string dir = testing_support::scratchDir("SimulatorTest");
    const std::string replay = dir + "/session.txt";
    const std::string record = dir + "/recorded.txt";
    const std::string session = "# a tap and a drag\n"
                                "1 began 100 80\n"
                                "2 moved 110 90\n"
                                "3 ended 120 100\n"
                                "4 text hi there\n"
                                "5 delete\n";
    ASSERT_TRUE(engine::FileUtils::writeFile(replay, session.data(), session.size()));

    TouchLog touches;
    engine::TouchDispatcher::shared().addTargetedDelegate(&touches, 0, false);
    TypedText field;
    ASSERT_TRUE(field.attachWithIME());
    {
        tzgame::Simulator simulator(headlessRun(replay, record));
        EXPECT_EQ(simulator.run(), 0);
        EXPECT_EQ(simulator.frame(), 6);
    }
    // View points (y down) arrive as world points (y up) on the 480-point-high design area.
    EXPECT_EQ(touches.lines, (std::vector<std::string>{"began 100 400", "moved 110 390", "ended 120 380"}));

    EXPECT_EQ(field.text, "hi ther");

    std::string recorded;
    ASSERT_TRUE(engine::FileUtils::readTextFile(record, recorded));
    std::vector<tzgame::RecordedEvent> again;
    std::string error;
    ASSERT_TRUE(tzgame::parseRecording(recorded, again, error)) << error;
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[3].text, "hi there");
    EXPECT_EQ(again[1].frame, 2);
    EXPECT_EQ(again[2].location, engine::Point(120, 100));
}

TEST(SimulatorTest, AMalformedReplayStopsTheRunWithItsLine) {
    const std::string dir = testing_support::scratchDir("SimulatorTestBad");
    const std::string replay = dir + "/bad.txt";
    const std::string session = "1 began 1 2\n2 wiggle\n";
    ASSERT_TRUE(engine::FileUtils::writeFile(replay, session.data(), session.size()));
    tzgame::Simulator simulator(headlessRun(replay, ""));
    EXPECT_EQ(simulator.run(), 2);
}

}  // namespace
