/*
 * Checks a rendered image against a stored PNG and puts the reason for a failure into a text
 * report. An environment switch is looked at first and turns the call into a rewrite of the
 * reference. Otherwise the reference is loaded, the sizes are compared, and then the pixels are
 * counted as good or bad. A missing reference, a size mismatch and too many bad pixels each save
 * the rendered image through one helper, whose result is appended to the report.
 */
#include "tests/support/ImageCompare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace testing_support {

namespace {
// Returns text in both cases, the path or a placeholder, so callers can append it without a check.
// Only the stem of the golden's name is used: tests/golden/menu.png gives menu.actual.png.
std::string writeActual(const engine::Image& actual, const std::string& goldenPath) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(TZ_BINARY_DIR) / "test-scratch" / "golden";
    std::error_code ignored;
    // The error_code overload keeps a filesystem error from throwing; a folder that could not be
    // made shows up as a failed savePng.
    fs::create_directories(dir, ignored);
    fs::path out = dir / (fs::path(goldenPath).stem().string() + ".actual.png");
    return actual.savePng(out.string()) ? out.string() : std::string("(could not be written)");
}
}  // namespace

bool compareImages(const engine::Image& actual, const std::string& goldenPath,
                   int tolerancePerChannel, double maxBadPixelFraction, std::string* report) {
    std::string ignored;
    // With a local string behind a null report, the code below can write through the pointer
    // unconditionally.
    if (!report) report = &ignored;
    const char* update = std::getenv("TZ_UPDATE_GOLDEN");
    // Exactly "1" switches to rewriting; "0" or "true" still compares.
    if (update && std::strcmp(update, "1") == 0) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path(), ec);
        if (!actual.savePng(goldenPath)) {
            *report = "cannot write golden " + goldenPath;
            return false;
        }
        *report = "golden updated: " + goldenPath;
        return true;
    }

    engine::Image golden;
    if (!golden.initWithFile(goldenPath)) {
        *report = "no golden at " + goldenPath +
                  " (run with TZ_UPDATE_GOLDEN=1); actual: " + writeActual(actual, goldenPath);
        return false;
    }
    std::ostringstream why;
    // This has to come before the loop, which uses the actual image's coordinates to read both
    // images.
    if (golden.width() != actual.width() || golden.height() != actual.height()) {
        why << "size " << actual.width() << " x " << actual.height() << ", golden "
            << golden.width() << " x " << golden.height();
        *report = why.str() + "; actual: " + writeActual(actual, goldenPath);
        return false;
    }
    size_t bad = 0;
    int worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const uint8_t* a = actual.pixelAt(x, y);
            const uint8_t* g = golden.pixelAt(x, y);
            int diff = 0;
            // The pixel's difference is its largest channel difference, not a sum. Pixels
            // (10,20,30,255) and (12,20,25,255) give 5, which passes a tolerance of 5 and fails
            // one of 4.
            for (int c = 0; c < 4; ++c) diff = std::max(diff, std::abs(int(a[c]) - int(g[c])));
            if (diff > tolerancePerChannel) {
                // The old count is 0 just once, so this keeps the first bad pixel in row order:
                // the topmost row, then the leftmost in it.
                if (bad++ == 0) firstX = x, firstY = y;
                worst = std::max(worst, diff);
            }
        }
    }
    // Widening before the multiplication keeps the pixel count out of int range limits. 480 bad
    // pixels of 800 x 480 give 0.00125, reported as 0.125%.
    const double fraction = double(bad) / (double(actual.width()) * actual.height());
    if (fraction <= maxBadPixelFraction) {
        // A pass leaves an empty report even if the caller's string held older text.
        report->clear();
        return true;
    }
    why << bad << " pixels (" << fraction * 100 << "%) differ by more than " << tolerancePerChannel
        << ", worst " << worst << ", first at (" << firstX << ", " << firstY
        << ") from the top left";
    *report = why.str() + "; actual: " + writeActual(actual, goldenPath);
    return false;
}

}  // namespace testing_support
