// Draws 2,000 textured sprites over 8 textures headless and reports the time per frame
// and the GL draw calls per frame against the texture runs of the drawing order. The
// textures are small, so they share an atlas page: one draw call however they alternate.
//
//   sorted:      the sprites of one texture are drawn together (8 texture changes)
//   interleaved: textures alternate sprite by sprite (2,000 texture changes)
//
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/support/Rows.h"
#include "bench/support/Stage.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kTextures = 8;

struct Stage {
    bench::Stage gl;
    std::vector<engine::Texture2D*> textures;

    bool open() {
        if (!gl.open(800, 480)) return false;
        for (int t = 0; t < kTextures; ++t) {
            engine::Image image(32, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    uint8_t* p = image.pixelAt(x, y);
                    p[0] = uint8_t(t * 30), p[1] = uint8_t(x * 8), p[2] = uint8_t(y * 8),
                    p[3] = 255;
                }
            engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
            texture->retain();
            textures.push_back(texture);
        }
        return true;
    }

    void buildScene(bool sorted) {
        engine::Scene* scene = engine::Scene::create();
        for (int i = 0; i < kSprites; ++i) {
            int t = sorted ? i * kTextures / kSprites : i % kTextures;
            engine::Sprite* sprite = engine::Sprite::createWithTexture(textures[t]);
            sprite->setPosition(engine::Point(float((i * 37) % 800), float((i * 53) % 480)));
            sprite->setRotation(float(i % 360));
            scene->addChild(sprite);
        }
        engine::Director& director = engine::Director::shared();
        if (director.getRunningScene())
            director.replaceScene(scene);
        else
            director.runWithScene(scene);
        director.stepFrame(1.0 / 30);  // the scene switch settles
    }
};

// Null when there is no headless GL.
Stage* stage() {
    static Stage s;
    static bool opened = s.open();
    return opened ? &s : nullptr;
}

void drawScene(benchmark::State& state, bool sorted) {
    Stage* s = stage();
    if (!s) {
        state.SkipWithError("no headless GL");
        return;
    }
    s->buildScene(sorted);
    for (auto _ : state) {
        engine::Director::shared().stepFrame(1.0 / 30);
        bench::Stage::finish();
    }
    state.counters["draw_calls"] = s->gl.renderer().frameStats().drawCalls;
    state.counters["texture_runs"] = sorted ? kTextures : kSprites;
}

void BM_Sprites_SortedByTexture(benchmark::State& state) {
    drawScene(state, true);
}
void BM_Sprites_Interleaved(benchmark::State& state) {
    drawScene(state, false);
}

}  // namespace

BENCHMARK(BM_Sprites_SortedByTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_Interleaved)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Draw calls against the texture runs of the drawing order.
    return bench::runBenchmarks(
        argc, argv,
        {{"draw calls, 2,000 sprites in 8 texture runs, vs runs", "BM_Sprites_SortedByTexture",
          "BM_Sprites_SortedByTexture", "draw_calls", "calls", "texture_runs"},
         {"draw calls, 2,000 sprites in 2,000 texture runs, vs runs", "BM_Sprites_Interleaved",
          "BM_Sprites_Interleaved", "draw_calls", "calls", "texture_runs"}});
}
