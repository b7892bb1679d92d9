#include "app/AppDelegate.h"

#include <utility>

#include "app/JavaBridge.h"
#include "core/TzAnimationFactory.h"
#include "core/TzPath.h"
#include "audio/TzAudioProcssor.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/scene/View.h"
#include "script/AppHooks.h"
#include "script/GameScene.h"
#include "script/GlobalFunctions.h"
#include "script/SaveStore.h"

AppDelegate::~AppDelegate() {
    engine::KeypadDispatcher::shared().removeDelegate(&m_keys);
}

bool AppDelegate::initInstance() {
    return true;
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    director.setOpenGLView(&engine::View::shared());
    director.setProjection2D();
    director.setAnimationInterval(1.0 / ENGINE_DEFAULT_FPS);
    TzEngine::TzPath::setFullName(false);
    TzEngine::setUrlOpener(AndroidOpenUrl);
    engine::KeypadDispatcher::shared().addDelegate(&m_keys);

    GameScene* scene = GameScene::node();
    ENGINE_FAIL_COND_V(!scene, false, "cannot build the root scene");
    director.runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // The system may end a background application without another frame.
    TzEngine::SaveStore::shared().flush();
    TzEngine::TzAnimationFactory::forceRemoveUnusedAnimation();
    engine::AudioPlayer& audio = engine::AudioPlayer::shared();
    // A second report of going away (no return between) keeps what the first one saw.
    m_musicWasPlaying = m_musicWasPlaying || audio.isBackgroundMusicPlaying();
    TzEngine::TzAudioProcssor::getSingleton()->stopBackgroundMusic(true);
    // Effects still playing (a looping one above all) must not go on sounding behind
    // another app; with everything paused the audio output stops.
    audio.pauseAll();
    TzEngine::callBackgroundHook();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::AudioPlayer::shared().resumeAll();
    if (std::exchange(m_musicWasPlaying, false))
        TzEngine::TzAudioProcssor::getSingleton()->playLastBackgroudMusc();
    TzEngine::callForegroundHook();
}
