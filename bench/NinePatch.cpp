// A full-screen (800 x 480) nine-patch whose 1-pixel centre is tiled, against the same
// frame with its centre stretched: frame time and quads.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/support/Rows.h"
#include "bench/support/Stage.h"
#include "bench/support/Timing.h"
#include "core/TzPoint9Atlas.h"
#include "engine/render/Image.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;

struct Measured {
    double ms;
    size_t quads;
};

// Writes a description file for the given centre mode, loads the atlas from it and times whole
// frames. The mode word names the file as well as filling its center line, so the two runs don't
// overwrite each other.
Measured drawFrame(bench::Stage& stage, const std::string& image, const std::string& folder,
                   const char* centre) {
    const std::string description = folder + "/" + centre + ".txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // initWithFile reads it.
    std::ofstream(description) << "insets 4 4 4 4\ncenter " << centre << "\n";
    TzEngine::TzPoint9Atlas atlas;
    if (!atlas.initWithFile(image.c_str(), description.c_str())) std::exit(1);
    atlas.setRect(engine::Rect(0, kHeight, kWidth, kHeight));
    engine::Renderer& renderer = stage.renderer();
    const double seconds = bench::secondsPerCall([&] {
        renderer.beginFrame(kWidth, kHeight, engine::Size(kWidth, kHeight), {0, 0, 0, 255});
        atlas.draw();
        renderer.endFrame();
        bench::Stage::finish();
    });
    // The quads are those of the last timed frame; each frame draws the same atlas, so one stands
    // for all.
    return {seconds * 1000, renderer.frameStats().quads};
}

}  // namespace

int main() {
    bench::Stage stage;
    if (!stage.open(kWidth, kHeight)) return 1;
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/nine-patch-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    // 9 x 9: 4-pixel edges around a 1-pixel centre.
    engine::Image skin(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            uint8_t* p = skin.pixelAt(x, y);
            // The largest factor is 8, giving 224, so the gradient fits a byte; the centre pixel
            // (4, 4) becomes 112, 112, 160.
            p[0] = uint8_t(x * 28), p[1] = uint8_t(y * 28), p[2] = 160, p[3] = 255;
        }
    const std::string image = std::string(folder) + "/skin.png";
    if (!skin.savePng(image)) return 1;

    // Inside the 4-pixel edges the centre covers 792 x 472, so one quad per 1-pixel tile would
    // mean 373,824 quads.
    const Measured tiled = drawFrame(stage, image, folder, "tile");
    const Measured stretched = drawFrame(stage, image, folder, "stretch");
    bench::printRow("frame, full-screen nine-patch, 1-px centre tiled, vs stretched", tiled.ms,
                    stretched.ms, "ms");
    bench::printRow("quads, full-screen nine-patch, 1-px centre tiled, vs stretched",
                    double(tiled.quads), double(stretched.quads), "quads");
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
    return 0;
}
