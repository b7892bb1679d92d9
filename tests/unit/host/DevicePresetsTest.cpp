// Every --device preset (and a tall screen of one pixel a point) shows the sample's board and
// the widget gallery as the 800 x 480 phone does, only larger: the picture inside the bars,
// scaled back to 800 x 480, matches the phone's within a small tolerance, and the node tree
// has the same geometry in points, but for the text that the device class makes larger on
// purpose (getFontSize: 1.5 times on the phone, 2 times from 1280 x 720 up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/View.h"
#include "host/desktop/Options.h"
#include "host/desktop/Simulator.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestPaths.h"

namespace {

struct Shown {
    engine::Image shot;
    std::string tree;
};

Shown runGame(const std::string& game, std::vector<std::string> args, const std::string& dir) {
    args.insert(args.begin(), "tzgame");
    for (const char* a : {"--headless", "--audio", "null", "--update-dir", "", "--frames", "20"})
        args.push_back(a);
    args.insert(args.end(), {"--data", game, "--screenshot", dir + "/shot.png", "--dump-tree",
                             dir + "/tree.txt"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    tzgame::Options options;
    std::string error;
    EXPECT_TRUE(tzgame::parseOptions(int(argv.size()), argv.data(), options, error)) << error;
    Shown run;
    {
        tzgame::Simulator simulator(options);
        EXPECT_EQ(simulator.run(), 0);
    }
    EXPECT_TRUE(run.shot.initWithFile(dir + "/shot.png"));
    EXPECT_TRUE(engine::FileUtils::readTextFile(dir + "/tree.txt", run.tree));
    return run;
}

// The letterboxed design area of `shot` (as the view fits it) box-filtered down to
// 800 x 480: each output pixel averages the source pixels it covers, weighted by the area
// of each that falls inside it.
engine::Image designAt800x480(const engine::Image& shot) {
    engine::View view;
    view.setFrameSize(float(shot.width()), float(shot.height()));
    view.setDesignResolutionSize(800, 480);
    view.setPolicy(engine::View::Policy::Letterbox);
    const engine::Rect area = view.getDesignArea();
    const double left = area.getMinX(), top = shot.height() - area.getMaxY();
    const double sx = area.size.width / 800.0, sy = area.size.height / 480.0;
    engine::Image out(800, 480);
    for (int y = 0; y < 480; ++y) {
        const double y0 = top + y * sy, y1 = y0 + sy;
        for (int x = 0; x < 800; ++x) {
            const double x0 = left + x * sx, x1 = x0 + sx;
            double sum[4] = {0, 0, 0, 0}, weight = 0;
            for (int py = int(y0); py < int(std::ceil(y1)); ++py) {
                const double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
                for (int px = int(x0); px < int(std::ceil(x1)); ++px) {
                    const double w = wy * (std::min<double>(px + 1, x1) - std::max<double>(px, x0));
                    const uint8_t* p = shot.pixelAt(px, py);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
                    weight += w;
                }
            }
            uint8_t* q = out.pixelAt(x, y);
            for (int c = 0; c < 4; ++c) q[c] = uint8_t(std::lround(sum[c] / weight));
        }
    }
    return out;
}

// Pixels of two 800 x 480 images whose red, green or blue differ by more than 64.
int differingPixels(const engine::Image& a, const engine::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uint8_t *p = a.pixelAt(x, y), *q = b.pixelAt(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int(p[c]) - int(q[c])) > 64) {
                    ++n;
                    break;
                }
            }
        }
    return n;
}

// The tree's lines without the sizes of texts (labels, rich text): the device class sizes
// them, and a text's width in points rounds a little differently at each content scale.
std::string geometryBesidesText(const std::string& tree) {
    std::istringstream lines(tree);
    std::string line, out;
    while (std::getline(lines, line)) {
        if (line.find("TzLabel ") != std::string::npos ||
            line.find("TzText ") != std::string::npos) {
            const size_t size = line.find(" size=(");
            if (size != std::string::npos) line.erase(size, line.find(')', size) - size + 1);
        }
        out += line + '\n';
    }
    return out;
}

struct Game {
    const char* name;
    const char* folder;
    // Which run the others are held to: the phone's (800 x 480) or, for a game whose
    // layout follows its text on purpose, the first screen of the larger text class.
    bool heldToThePhone;
    // Pixels of 384,000 that may differ from it, after the box filter, by more than 64 in a
    // channel (see the test).
    int tolerance;
};

// Tolerances: the board's title bar text is 4/3 larger from 1280 x 720 up (about 3,100
// pixels), and the portrait phone shows the design at 0.9 of its size, so scaling it back
// blurs every edge (about 3,600 more): 2% of the picture. The gallery is mostly text, laid
// out anew at each content scale (a glyph's advance at 20, 40 or 60 pixels rounds its own
// way), so its letters land a pixel apart here and there: up to 2.5%, against the run of
// its own text class.
TEST(DevicePresetsTest, EveryPresetShowsThePhonesPictureLargerAndTheSameGeometry) {
    if (!testing_support::headlessGLAvailable()) GTEST_SKIP() << "no headless GL";
    const Game games[] = {{"board", "tests/host/sample-board", true, 7680},
                          {"gallery", "examples/widgets", false, 9600}};
    const std::vector<std::vector<std::string>> screens = {
        {"--device", "phone-hd"},   {"--device", "phone-fhd"},
        {"--device", "phone-tall"}, {"--device", "phone-portrait"},
        {"--device", "tablet"},     {"--device", "tablet-wide"},
        {"--device", "tablet-hd"},  {"--size", "2400x1080", "--content-scale", "1"}};
    for (const Game& game : games) {
        const std::string folder = testing_support::sourcePath(game.folder);
        const std::string base =
            testing_support::scratchDir(std::string("DevicePresets-") + game.name);
        Shown reference = runGame(folder, {"--device", "phone"}, base);
        ASSERT_EQ(reference.shot.width(), 800);
        for (const std::vector<std::string>& screen : screens) {
            const std::string what = std::string(game.name) + " " + screen[1];
            SCOPED_TRACE(what);
            Shown run = runGame(folder, screen, base);
            run.shot = designAt800x480(run.shot);
            if (!game.heldToThePhone && screen[1] == "phone-hd") {
                reference = run;
                continue;
            }
            const int differing = differingPixels(run.shot, reference.shot);
            std::printf("%s: %d of 384000 pixels differ\n", what.c_str(), differing);
            EXPECT_LE(differing, game.tolerance);
            EXPECT_EQ(geometryBesidesText(run.tree), geometryBesidesText(reference.tree));
        }
    }
}

}  // namespace
