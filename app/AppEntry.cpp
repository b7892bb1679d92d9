#include "app/AppEntry.h"

#include <memory>

#include "app/AppDelegate.h"
#include "script/SaveStore.h"
#include "ui/Game/src/DisplayScale.h"
#include "core/TzCoreFlags.h"
#include "core/TzPath.h"
#include "core/TzZip.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "script/Workers.h"

namespace {

std::unique_ptr<AppDelegate> s_delegate;
TzAppSurfaceStats s_stats;
void* s_javaVM = nullptr;
std::function<void()> s_finishHandler;

}  // namespace

void tzAppSurfaceCreated(int width, int height) {
    engine::Director& director = engine::Director::shared();
    if (director.getOpenGLView()) {
        engine::TextureCache::shared().reloadAllTextures();
        director.restoreDefaultState();
        s_need_to_reflash_map_texture = 1;
        ++s_stats.textureReloads;
        return;
    }

    // An update a power loss cut in the middle of its moves is taken back before the game
    // reads from the update folder.
    TzEngine::TzZip::recoverInterruptedUnpack(TzEngine::TzPath::getUncompressPath());

    engine::View& view = engine::View::shared();
    view.setFrameSize(width, height);
    engine::log("wwwwwwwwwwwwwwwwww %d  %d", width, height);
    view.setDesignResolutionSize(ENGINE_DESIGN_WIDTH, ENGINE_DESIGN_HEIGHT);
    // Every host shows the design whole, centred and never stretched, whatever the surface's
    // aspect; touches and resizes go through the same view.
    view.setPolicy(engine::View::Policy::Letterbox);
    director.setOpenGLView(&view);

    s_delegate = std::make_unique<AppDelegate>();
    ++s_stats.launches;
    // Hosts report pause and resume through the input queue; the director passes them on.
    director.setLifecycleListener([](bool paused) {
        if (paused) {
            tzAppDidEnterBackground();
        } else {
            tzAppWillEnterForeground();
        }
    });
    if (s_delegate->initInstance()) s_delegate->applicationDidFinishLaunching();
}

void tzAppDidEnterBackground() {
    if (s_delegate) s_delegate->applicationDidEnterBackground();
}

void tzAppWillEnterForeground() {
    if (s_delegate) s_delegate->applicationWillEnterForeground();
}

void tzAppSetFinishHandler(std::function<void()> handler) {
    s_finishHandler = std::move(handler);
}

void tzAppRequestFinish() {
    if (!s_finishHandler) {
        engine::log("app: the game asks to finish; no shell handles it");
        return;
    }
    engine::log("app: asking the shell to finish");
    s_finishHandler();
}

void tzAppSetJavaVM(void* vm) {
    s_javaVM = vm;
}

void* tzAppJavaVM() {
    return s_javaVM;
}

TzAppSurfaceStats tzAppSurfaceStats() {
    return s_stats;
}

void tzAppShutdown() {
    // The workers first, joined while everything they call into still exists.
    TzEngine::stopWorkers();
    // Saved data still waiting for the next frame is written before the scripts go; a
    // game started again reads it back from the file.
    TzEngine::SaveStore::shared().flush();
    TzEngine::SaveStore::shared().forget();
    s_delegate.reset();
    engine::Director& director = engine::Director::shared();
    director.setLifecycleListener(nullptr);
    director.purgeDirector();
    engine::View::shared().setDesignResolutionSize(0, 0);
    engine::View::shared().setPolicy(engine::View::Policy::Stretch);
    resetDisplayCacheForTesting();
    s_need_to_reflash_map_texture = 0;
}

void tzAppResetForTesting() {
    tzAppShutdown();
    s_stats = TzAppSurfaceStats();
}
