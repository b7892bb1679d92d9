#include "host/desktop/Simulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/input/IMEDelegate.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestPaths.h"

namespace {

// Writes down every touch the dispatcher hands it, in world points.
struct TouchLog : engine::TargetedTouchDelegate {
    std::vector<std::string> lines;
    void add(const char* what, engine::Touch* touch) {
        engine::Point p = touch->getLocation();
        // The conversion to int drops fractions. Touch 0 gets no suffix, while touch 1 reads like
        // "began 300 280 #1".
        std::string line =
            std::string(what) + " " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y));
        if (touch->getId() != 0) line += " #" + std::to_string(touch->getId());
        lines.push_back(line);
    }
    bool touchBegan(engine::Touch* touch) override {
        add("began", touch);
        // Claims the touch, so that its moved, ended or cancelled calls come here too.
        return true;
    }
    void touchMoved(engine::Touch* touch) override { add("moved", touch); }
    void touchEnded(engine::Touch* touch) override { add("ended", touch); }
    void touchCancelled(engine::Touch* touch) override { add("cancelled", touch); }
};

// An edit field stand-in: takes the input method and keeps what is typed.
struct TypedText : engine::IMEDelegate {
    std::string text;
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* t, size_t length) override { text.append(t, length); }
    void deleteBackward() override {
        // Removes one byte, which is one character for the ASCII text typed here. The check is
        // needed because pop_back on an empty string is undefined.
        if (!text.empty()) text.pop_back();
    }
};

// Options the tests share and then adjust field by field. Six frames are enough for the replayed
// session, whose last events are on frame 5.
tzgame::Options headlessRun(const std::string& replay, const std::string& record) {
    tzgame::Options options;
    options.dataDir = testing_support::sourcePath("tests/host/sample-board");
    options.headless = true;
    options.frames = 6;
    options.replayFile = replay;
    options.recordFile = record;
    options.audio = "null";
    options.nullRender = true;  // no pixels are read; the letterbox test asks for GL
    options.updateDir = "";     // not the update folder a game run of this user left behind
    return options;
}

TEST(SimulatorTest, ReplayDeliversTouchesOnTheirFramesAndRecordsThemBack) {
    const std::string dir = testing_support::scratchDir("SimulatorTest");
    const std::string replay = dir + "/session.txt";
    const std::string record = dir + "/recorded.txt";
    // Several events may share a frame and are delivered in file order. The typed text grows to
    // "hi there", loses its last letter to the delete, then gains "  ok " with its outer spaces
    // and a line feed.
    const std::string session =
        "# a tap and a drag\n"
        "1 began 100 80\n"
        "2 moved 110 90\n"
        "2 began 300 200 1\n"
        "3 ended 120 100\n"
        "3 cancelled 310 210 1\n"
        "4 text hi there\n"
        "5 delete\n"
        "5 text \"  ok \"\n"
        "5 return\n";
    ASSERT_TRUE(engine::FileUtils::writeFile(replay, session.data(), session.size()));

    // The log holds turned-over heights: y 80 in the session becomes 480 - 80 = 400, and 200
    // becomes 280.
    TouchLog touches;
    engine::TouchDispatcher::shared().addTargetedDelegate(&touches, 0, false);
    TypedText field;
    ASSERT_TRUE(field.attachWithIME());
    {
        // Lives only inside this block, so the recording is read after the simulator is gone.
        tzgame::Simulator simulator(headlessRun(replay, record));
        EXPECT_EQ(simulator.run(), 0);
        EXPECT_EQ(simulator.frame(), 6);
    }
    // View points (y down) arrive as world points (y up) on the 480-point-high design area.
    EXPECT_EQ(touches.lines,
              (std::vector<std::string>{"began 100 400", "moved 110 390", "began 300 280 #1",
                                        "ended 120 380", "cancelled 310 270 #1"}));

    // Return reaches the input method as a typed line feed, as on a phone.
    EXPECT_EQ(field.text, "hi ther  ok \n");

    std::string recorded;
    ASSERT_TRUE(engine::FileUtils::readTextFile(record, recorded));
    std::vector<tzgame::RecordedEvent> again;
    std::string error;
    ASSERT_TRUE(tzgame::parseRecording(recorded, again, error)) << error;
    // Nine events, because the session's comment line is not carried over.
    ASSERT_EQ(again.size(), 9u);
    EXPECT_EQ(again[5].text, "hi there");
    EXPECT_EQ(again[1].frame, 2);
    // Recorded in view points, (120, 100) and not the world point (120, 380), so the file can
    // serve as a replay again.
    EXPECT_EQ(again[3].location, engine::Point(120, 100));
    EXPECT_EQ(again[4].touchId, 1);
    EXPECT_EQ(again[7].text, "  ok ");
    EXPECT_EQ(again[8].kind, tzgame::RecordedEvent::Kind::Return);
}

TEST(SimulatorTest, AMalformedReplayStopsTheRunWithItsLine) {
    const std::string dir = testing_support::scratchDir("SimulatorTestBad");
    const std::string replay = dir + "/bad.txt";
    // The first line is valid and the second has an unknown event word.
    const std::string session = "1 began 1 2\n2 wiggle\n";
    ASSERT_TRUE(engine::FileUtils::writeFile(replay, session.data(), session.size()));
    tzgame::Simulator simulator(headlessRun(replay, ""));
    // A replay that cannot be parsed ends with 2, while a completed run gives 0.
    EXPECT_EQ(simulator.run(), 2);
}

// A tiny game folder in a scratch directory whose one script logs `text` when it starts.
std::string writeGame(const std::string& name, const std::string& script) {
    const std::string dir = testing_support::scratchDir(name);
    // Creates both levels at once, before the files are written into them.
    std::filesystem::create_directories(dir + "/data/main");
    // The list names the scripts to load, here a single one.
    const std::string list = "game.lua\n";
    // EXPECT and not ASSERT, which works only in functions returning void.
    EXPECT_TRUE(
        engine::FileUtils::writeFile(dir + "/data/main/mainLuaInfo.lua", list.data(), list.size()));
    EXPECT_TRUE(
        engine::FileUtils::writeFile(dir + "/data/main/game.lua", script.data(), script.size()));
    return dir;
}

TEST(SimulatorTest, AChangedScriptRestartsTheGameWithTheNewScriptsBeforeTheNextFrame) {
    // The script counts its loads in a global, so a script state that outlived the restart would
    // log "load 2".
    const std::string dir =
        writeGame("SimulatorTestReload",
                  "gLoads = (gLoads or 0) + 1\n"
                  "function gSetAndroid() luaLog('version 1, load ' .. gLoads) end\n");
    tzgame::Options options = headlessRun("", "");
    options.dataDir = dir;
    // Set up before the simulator, so that nothing it logs is missed.
    testing_support::CapturedLog log;
    tzgame::Simulator simulator(options);
    std::string error;
    ASSERT_TRUE(simulator.start(error)) << error;
    ASSERT_TRUE(simulator.runFrame(error));
    // Called before the edit, so the change is later seen against a state already looked at.
    EXPECT_FALSE(simulator.checkScriptChanges());  // the first look

    // Only one digit differs, so the file keeps its length and a comparison of sizes would not
    // notice the change.
    const std::string changed =
        "gLoads = (gLoads or 0) + 1\n"
        "function gSetAndroid() luaLog('version 2, load ' .. gLoads) end\n";
    ASSERT_TRUE(
        engine::FileUtils::writeFile(dir + "/data/main/game.lua", changed.data(), changed.size()));
    EXPECT_TRUE(simulator.checkScriptChanges());
    // By the end of this frame the new script has run, as the log checks below need.
    ASSERT_TRUE(simulator.runFrame(error));

    EXPECT_EQ(simulator.reloads(), 1);
    EXPECT_TRUE(log.contains("version 1, load 1")) << log.text();
    // A fresh script state: globals of the first run are gone.
    EXPECT_TRUE(log.contains("version 2, load 1"));
    EXPECT_NE(engine::Director::shared().getRunningScene(), nullptr);
    // A change is reported once; otherwise the game would restart over and over.
    EXPECT_FALSE(simulator.checkScriptChanges());
}

// A script chooses to fill a tall screen: the world around the design shows to the edges,
// where the script put its background, told where they are in design points; the bar
// colour is the game's too.
TEST(SimulatorTest, AScriptFillsATallScreenAndIsToldWhatIsVisible) {
    if (!testing_support::headlessGLAvailable()) GTEST_SKIP() << "no headless GL";
    const std::string dir = writeGame(
        "SimulatorTestFill",
        "function gSetAndroid()\n"
        "  luaLog('policy ' .. gGetDisplayPolicy())\n"
        "  gSetBarColor(Color4B(0, 0, 255, 255))\n"
        "  gSetDisplayPolicy(EnumDisplayFill)\n"
        "  gSetDisplayPolicy(7)\n"
        "  local r = gVisibleRect()\n"
        "  luaLog(string.format('policy %d visible %.1f %.1f %.1f %.1f', gGetDisplayPolicy(),\n"
        "      r.origin.x, r.origin.y, r.size.width, r.size.height))\n"
        "  local n = TzNode:node()\n"
        "  n:setContentSize(Size(100, r.size.height))\n"
        "  n:setBackgroundColor(Color4B(255, 255, 255, 255))\n"
        "  gGBL():addChild(n)\n"
        "  setPos(n, r.origin.x, 0)\n"
        "end\n");
    tzgame::Options options = headlessRun("", "");
    options.nullRender = false;
    options.dataDir = dir;
    options.width = 2400, options.height = 1080;
    options.frames = 2;
    options.screenshot = dir + "/shot.png";
    testing_support::CapturedLog log;
    {
        tzgame::Simulator simulator(options);
        ASSERT_EQ(simulator.run(), 0);
    }
    EXPECT_TRUE(log.contains("policy 0")) << log.text();  // start-up letterboxes
    EXPECT_TRUE(log.contains("gSetDisplayPolicy: unknown policy 7, kept"));
    EXPECT_TRUE(log.contains("policy 1 visible -133.3 0.0 1066.7 480.0")) << log.text();
    engine::Image shot;
    ASSERT_TRUE(shot.initWithFile(options.screenshot));
    // The node from x -133.3 (the screen's left edge), 100 points wide: 225 pixels, in what
    // letterboxed would be the left bar. Right of it the scene draws nothing: the frame shows
    // the colour it is cleared to, the bar colour.
    EXPECT_EQ(shot.pixelAt(10, 540)[0], 255);
    EXPECT_EQ(shot.pixelAt(220, 540)[0], 255);
    EXPECT_EQ(shot.pixelAt(230, 540)[2], 255);  // the cleared frame: the bar colour
}

TEST(SimulatorTest, AnotherAspectIsLetterboxedAndTheTreeDumpIsWritten) {
    if (!testing_support::headlessGLAvailable()) GTEST_SKIP() << "no headless GL";
    // A white node covers the whole 800 x 480 design area, so white pixels are the game's picture
    // and black ones the bars.
    const std::string dir = writeGame("SimulatorTestLetterbox",
                                      "function gSetAndroid()\n"
                                      "  local n = TzNode:node()\n"
                                      "  n:setContentSize(Size(800, 480))\n"
                                      "  n:setBackgroundColor(Color4B(255, 255, 255, 255))\n"
                                      "  gGBL():addChild(n, 0, 42)\n"
                                      "end\n");
    tzgame::Options options = headlessRun("", "");
    options.nullRender = false;  // the screenshot is read back
    options.dataDir = dir;
    // The smaller ratio decides the scale: 1280 / 800 = 1.6 and 720 / 480 = 1.5, so the picture is
    // scaled by 1.5 and leaves 80 pixels of width over.
    options.width = 1280, options.height = 720;  // 16:9
    options.frames = 2;
    options.screenshot = dir + "/shot.png";
    options.dumpTreeFile = dir + "/tree.txt";
    {
        tzgame::Simulator simulator(options);
        ASSERT_EQ(simulator.run(), 0);
    }
    engine::Image shot;
    ASSERT_TRUE(shot.initWithFile(options.screenshot));
    ASSERT_EQ(shot.width(), 1280);
    // 800 x 480 shown 1200 x 720 in the middle: 40-pixel bars on both sides.
    EXPECT_EQ(shot.pixelAt(20, 360)[0], 0);
    EXPECT_EQ(shot.pixelAt(1260, 360)[0], 0);
    // The picture covers columns 40 to 1239 and rows 0 to 719. These two points lie one pixel
    // inside opposite corners, and one channel is enough to tell white from black.
    EXPECT_EQ(shot.pixelAt(41, 1)[0], 255);
    EXPECT_EQ(shot.pixelAt(1238, 718)[0], 255);

    std::string tree;
    ASSERT_TRUE(engine::FileUtils::readTextFile(options.dumpTreeFile, tree));
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // first line of the dump.
    EXPECT_EQ(tree.rfind("GameScene tag=8888888 pos=(0,0) size=(800,480)", 0), 0u) << tree;
    // The line feed and the six spaces also fix the depth: two spaces a level put the node three
    // levels below the root.
    EXPECT_NE(tree.find("\n      TzNode tag=42 pos=(0,0) size=(800,480) visible=1 touch=0\n"),
              std::string::npos)
        << tree;
}

}  // namespace
