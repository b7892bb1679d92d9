// The sample game end to end: scripts/play-demo.sh runs the reference server and the
// simulator headless, two bots play one seeded match through the sample's screens, and
// the screenshots the scripts take at the start show, on the board and at the result are
// compared with tests/golden/demo/. The per-move timer is the one thing drawn from the
// clock's whole seconds, whose phase differs per run, hence the small bad-pixel allowance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ImageCompare.h"
#include "tests/support/TestPaths.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DemoMatchTest, SeededBotMatchPlaysToItsResultWithTheScreensOfTheReferenceRun) {
    const std::string work = testing_support::scratchDir("DemoMatchTest");
    const std::string command = "TZ_DEMO_SEED=7 TZ_DEMO_MOVE_LIMIT=40 bash '" +
                                testing_support::sourcePath("scripts/play-demo.sh") + "' '" +
                                TZ_TZGAME_PATH + "' '" + TZ_TZSERVER_PATH + "' '" + work +
                                "' headless --audio null > '" + work + "/summary.txt'";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(work + "/game.log");

    // Bots of a seed play the same match: the move limit ends it on the count.
    EXPECT_EQ(readFile(work + "/summary.txt"),
              "demo: match over: moves 40, captures 10, winner seat 1 Bot 1, experience 40/20, "
              "gold 240/170\n");
    const std::string log = readFile(work + "/game.log");
    EXPECT_NE(log.find("demo: match starts, seed 7, seat 1 of 2"), std::string::npos);
    EXPECT_EQ(log.find("[LUA ERROR]"), std::string::npos) << log;

    for (const char* shot : {"1-start", "2-board", "3-result"}) {
        engine::Image image;
        ASSERT_TRUE(image.initWithFile(work + "/shots/" + shot + ".png")) << shot;
        std::string report;
        EXPECT_TRUE(testing_support::compareImages(
            image, testing_support::sourcePath(std::string("tests/golden/demo/") + shot + ".png"),
            8, 0.004, &report))
            << shot << ": " << report;
    }
}

}  // namespace
