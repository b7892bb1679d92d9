// Draws 2,000 textured sprites over 8 textures headless and reports the CPU time per frame
// and the GL draw calls per frame.
//
//   sorted:      the sprites of one texture are drawn together (8 texture changes)
//   interleaved: textures alternate sprite by sprite (2,000 texture changes)
//
// Batching should keep the draw calls near the number of texture changes in drawing order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"
#include "engine/window/GLContext.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kTextures = 8;

struct Stage {
    std::unique_ptr<engine::GLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    std::vector<engine::Texture2D*> textures;

    bool open() {
        std::string error;
        context = engine::GLContext::createHeadless(800, 480, &error);
        if (!context || !context->makeCurrent()) {
            std::fprintf(stderr, "no headless GL: %s\n", error.c_str());
            return false;
        }
        renderer = engine::Renderer::createGLES2();
        engine::Renderer::setCurrent(renderer.get());
        engine::View::shared().setFrameSize(800, 480);
        engine::View::shared().setDesignResolutionSize(800, 480);
        engine::Director::shared().setOpenGLView(&engine::View::shared());
        engine::Director::shared().useManualClock(true);
        for (int t = 0; t < kTextures; ++t) {
            engine::Image image(32, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    uint8_t* p = image.pixelAt(x, y);
                    p[0] = uint8_t(t * 30), p[1] = uint8_t(x * 8), p[2] = uint8_t(y * 8), p[3] = 255;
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
        if (director.getRunningScene()) director.replaceScene(scene);
        else director.runWithScene(scene);
        director.stepFrame(1.0 / 30);  // the scene switch settles
    }
};

Stage& stage() {
    static Stage s;
    static bool opened = s.open();
    (void)opened;
    return s;
}

void drawScene(benchmark::State& state, bool sorted) {
    Stage& s = stage();
    if (!s.renderer) {
        state.SkipWithError("no headless GL");
        return;
    }
    s.buildScene(sorted);
    for (auto _ : state) {
        engine::Director::shared().stepFrame(1.0 / 30);
        s.context->swapBuffers();
    }
    state.counters["draw_calls"] = s.renderer->frameStats().drawCalls;
    state.counters["quads"] = s.renderer->frameStats().quads;
}

void BM_Sprites_SortedByTexture(benchmark::State& state) { drawScene(state, true); }
void BM_Sprites_Interleaved(benchmark::State& state) { drawScene(state, false); }

}  // namespace

BENCHMARK(BM_Sprites_SortedByTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_Interleaved)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
