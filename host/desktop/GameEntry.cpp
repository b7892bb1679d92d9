#include "host/desktop/GameEntry.h"

#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"

namespace tzgame {

namespace {

// Stands in for the game until its start-up path is linked in: a board-coloured
// background with the demo's images on it.
class PlainScene : public engine::Scene {
public:
    static PlainScene* create(const std::string& dataDir) {
        auto* scene = new PlainScene();
        scene->autorelease();
        scene->setContentSize(engine::Director::shared().getWinSize());
        if (auto* logo = engine::Sprite::createWithFile(dataDir + "/img/logo.png")) {
            const engine::Size size = scene->getContentSize();
            logo->setPosition(engine::Point(size.width / 2, size.height / 2));
            scene->addChild(logo);
        }
        return scene;
    }

    void draw() override {
        engine::Renderer* renderer = engine::Renderer::current();
        if (!renderer) return;
        const engine::Size size = getContentSize();
        renderer->fillRect(engine::Rect(0, 0, size.width, size.height), {32, 96, 64, 255});
        for (int i = 0; i <= 8; ++i) {
            float x = 200 + i * 50.0f;
            renderer->drawLine({x, 40}, {x, 440}, {220, 200, 150, 255}, 2);
            float y = 40 + i * 50.0f;
            renderer->drawLine({200, y}, {600, y}, {220, 200, 150, 255}, 2);
        }
    }
};

}  // namespace

bool startGame(const GameConfig& config, std::string& error) {
    engine::View& view = engine::View::shared();
    view.setFrameSize(config.pixelWidth, config.pixelHeight);
    engine::log("tzgame: surface %d x %d", config.pixelWidth, config.pixelHeight);
    view.setDesignResolutionSize(ENGINE_DESIGN_WIDTH, ENGINE_DESIGN_HEIGHT);

    engine::Director& director = engine::Director::shared();
    director.setOpenGLView(&view);
    director.setProjection2D();
    director.setAnimationInterval(1.0 / ENGINE_DEFAULT_FPS);
    director.runWithScene(PlainScene::create(config.dataDir));
    return true;
}

}  // namespace tzgame
