// The sample game end to end: scripts/play-demo.sh runs the reference server and the
// simulator headless, bots play one seeded match of two or four seats through the sample's
// screens under --strict, and the screenshots the scripts take at the start show, on the
// board and at the result are compared with tests/golden/demo/ (two seats) and demo4/. The per-move
// timer is the one thing drawn from the clock's whole seconds, whose phase differs per run, hence
// the small bad-pixel allowance.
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

struct MatchCase {
    int seats;
    int moveLimit;
    const char* summary;
    const char* golden;  // folder below tests/golden/
};

// Plays the match headless and checks its summary line, its log and its screenshots.
void playMatch(const MatchCase& match) {
    const std::string work =
        testing_support::scratchDir("DemoMatchTest" + std::to_string(match.seats));
    const std::string command = "TZ_DEMO_SEED=7 TZ_DEMO_SEATS=" + std::to_string(match.seats) +
                                " TZ_DEMO_MOVE_LIMIT=" + std::to_string(match.moveLimit) +
                                " bash '" + testing_support::sourcePath("scripts/play-demo.sh") +
                                "' '" + TZ_TZGAME_PATH + "' '" + TZ_TZSERVER_PATH + "' '" + work +
                                "' headless --audio null --strict > '" + work + "/summary.txt'";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(work + "/game.log");

    // Bots of a seed play the same match: the move limit ends it on the count.
    EXPECT_EQ(readFile(work + "/summary.txt"), std::string(match.summary) + "\n");
    const std::string log = readFile(work + "/game.log");
    EXPECT_NE(log.find("demo: match starts, seed 7, seat 1 of " + std::to_string(match.seats)),
              std::string::npos);
    EXPECT_EQ(log.find("demo: ignored"), std::string::npos) << log;
    EXPECT_EQ(log.find("ALSA"), std::string::npos) << log;

    for (const char* shot : {"1-start", "2-board", "3-result"}) {
        engine::Image image;
        ASSERT_TRUE(image.initWithFile(work + "/shots/" + shot + ".png")) << shot;
        std::string report;
        EXPECT_TRUE(testing_support::compareImages(
            image,
            testing_support::sourcePath(std::string("tests/golden/") + match.golden + "/" + shot +
                                        ".png"),
            8, 0.004, &report))
            << shot << ": " << report;
    }
}

TEST(DemoMatchTest, TwoSeatsPlayToTheResultWithTheScreensOfTheReferenceRun) {
    playMatch({2, 40,
               "demo: match over: moves 40, captures 10, winner seat 1 Bot 1, experience 40/20, "
               "gold 240/170",
               "demo"});
}

TEST(DemoMatchTest, FourSeatsPlayToTheResultWithTheScreensOfTheReferenceRun) {
    playMatch(
        {4, 24,
         "demo: match over: moves 24, captures 5, winner seat 2 Bot 2, experience 14/30/14/12, "
         "gold 90/50/50/20",
         "demo4"});
}

}  // namespace
